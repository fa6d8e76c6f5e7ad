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
    : QWidget(parent), m_args(std::move(args))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void TemplateCheckCell::setArgs(TemplateCheckCellArgs args)
{
    m_args = std::move(args);
    rebuild();
}

void TemplateCheckCell::rebuild()
{
    if (m_click) {
        m_click->hide();
        m_click->setParent(nullptr);
        m_click->deleteLater();
    }
    m_cover = nullptr;
    m_check = nullptr;
    m_delete = nullptr;
    BNClickOptions options;
    options.borderRadius = kCellRadius;
    m_click = new BNClick(buildContent(), m_args.onTap, options);
    layout()->addWidget(m_click);
}

BNButton *TemplateCheckCell::makeDeleteButton() const
{
    BNButtonOptions options;
    options.onTap = m_args.onDelete ? m_args.onDelete : [] {};
    options.width = kDeleteButton;
    options.height = kDeleteButton;
    options.cornerRadius = 4;
    options.iconSize = QSize(kDeleteIcon, kDeleteIcon);
    options.icon = AppImages::pixmap(QStringLiteral("icon_delete.png"), kDeleteIcon);
    return new BNButton(std::move(options));
}
