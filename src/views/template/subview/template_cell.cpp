#include "views/template/subview/template_cell.h"

#include "design/bn_retire.h"
#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"

#include "design/bn_button.h"
#include "design/bn_click.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace template_cell_parts;

TemplateCell::TemplateCell(TemplateCellArgs args, int checkSide, QWidget *parent)
    : QWidget(parent), args_(std::move(args)), checkSide_(checkSide)
{
    setAttribute(Qt::WA_Hover);
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
}

void TemplateCell::setArgs(TemplateCellArgs args)
{
    args_ = std::move(args);
    rebuild();
}

void TemplateCell::rebuild()
{
    // The old content may hold the button whose press led here, so it goes once that press has returned.
    if (click_) {
        layout()->removeWidget(click_);
        BNRetire::later(click_);
    }
    cover_ = nullptr;
    more_ = nullptr;
    default_ = nullptr;
    check_ = nullptr;
    checkHost_ = nullptr;
    BNClickOptions options;
    options.borderRadius = kCellRadius;
    options.decoration = BNBoxDecoration{QColor(Qt::white), kCellRadius,
                                         BNBorderSide{1, args_.isMoreOpen ? QColor::fromRgba(kOpenBorder) : QColor(Qt::white)},
                                         std::nullopt};
    options.hoverColor = Qt::transparent;
    click_ = new BNClick(buildContent(), args_.onTap ? args_.onTap : [] {}, options);
    if (cover_) {
        checkHost_ = new QWidget(cover_);
        checkHost_->setGeometry(0, 0, checkSide_, checkSide_);
    }
    layout()->addWidget(click_);
    applyCheckBox();
}

void TemplateCell::applyCheckBox()
{
    if (!checkHost_)
        return;
    const bool shown = isHover_ || args_.isCheck;
    if (shown == (check_ != nullptr))
        return;
    if (check_) {
        BNRetire::later(check_);
        check_ = nullptr;
        return;
    }
    check_ = checkBox(args_.isCheck, checkSide_, args_.onCheck);
    check_->setParent(checkHost_);
    check_->move(0, 0);
    check_->show();
    check_->raise();
}

void TemplateCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!args_.checkable || isHover_)
        return;
    isHover_ = true;
    applyCheckBox();
}

void TemplateCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!isHover_)
        return;
    isHover_ = false;
    applyCheckBox();
}
