/*
 * Keeps the life cycle that the cells share: setArgs() stores new arguments, and rebuild()
 * discards the whole tap area and wraps fresh content from the subclass's buildContent(). The
 * constructor makes only an empty layout, because a pure virtual cannot be called there; a
 * subclass must call rebuild() from its own constructor.
 */
#include "views/template/record/template_check_cell.h"

#include "design/bn_button.h"
#include "design/bn_click.h"
#include "views/main/app_images.h"
#include "views/template/subview/template_cell_parts.h"

#include <QVBoxLayout>

using namespace template_cell_parts;

namespace {

constexpr int kDeleteButton = 30;
constexpr int kDeleteIcon = 18;

} // namespace

TemplateCheckCell::TemplateCheckCell(TemplateCheckCellArgs args, QWidget *parent)
    : QWidget(parent), args_(std::move(args))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TemplateCheckCell::setArgs(TemplateCheckCellArgs args)
{
    args_ = std::move(args);
    rebuild();
}

void TemplateCheckCell::rebuild()
{
    if (click_) {
        click_->hide();
        // Without a parent the old area leaves the layout at once and does not share the space
        // with the new one until it is deleted.
        click_->setParent(nullptr);
        click_->deleteLater();
    }
    // These pointed into the old content and would dangle after its deletion; buildContent() sets
    // them again.
    cover_ = nullptr;
    check_ = nullptr;
    delete_ = nullptr;
    BNClickOptions options;
    options.borderRadius = kCellRadius;
    click_ = new BNClick(buildContent(), args_.onTap, options);
    layout()->addWidget(click_);
}

BNButton *TemplateCheckCell::makeDeleteButton() const
{
    BNButtonOptions options;
    // An empty onDelete is replaced by a function that does nothing, so the button gets a callable
    // handler either way.
    options.onTap = args_.onDelete ? args_.onDelete : [] {};
    options.width = kDeleteButton;
    options.height = kDeleteButton;
    options.cornerRadius = 4;
    options.iconSize = QSize(kDeleteIcon, kDeleteIcon);
    options.icon = AppImages::pixmap(QStringLiteral("icon_delete.png"), kDeleteIcon);
    return new BNButton(std::move(options));
}
