#include "views/template/record/template_grid_check_cell.h"

#include "design/bn_button.h"
#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/unit_text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace template_cell_parts;

namespace {

constexpr int kInset = 8;
constexpr int kCheckSide = 30;
constexpr int kCover = 158;
constexpr int kTitleLine = 33;

} // namespace

TemplateGridCheckCell::TemplateGridCheckCell(TemplateCheckCellArgs args, QWidget *parent)
    : TemplateCheckCell(std::move(args), parent)
{
    rebuild();
}

QWidget *TemplateGridCheckCell::buildContent()
{
    const TemplateCheckCellArgs &a = args();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, kInset);
    column->setSpacing(0);

    cover_ = new TemplateCoverView(a.cover, a.isFileError, kCellRadius, kInset);
    cover_->setFixedHeight(kCover);
    column->addWidget(cover_);
    check_ = checkBox(a.isCheck, kCheckSide, a.onCheck);
    check_->setParent(cover_);
    check_->move(0, 0);

    auto *titleLine = new QWidget;
    titleLine->setFixedHeight(kTitleLine);
    auto *row = new QHBoxLayout(titleLine);
    row->setContentsMargins(kInset, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(new ElidedLabel(a.title, QColor::fromRgba(kTitleColor), 13), 1);
    delete_ = makeDeleteButton();
    row->addWidget(delete_);
    column->addWidget(titleLine);

    auto *size = new UnitText(a.width, a.height);
    size->setContentsMargins(kInset, 0, 0, 0);
    column->addWidget(size);
    column->addSpacing(3);
    auto *time = new ElidedLabel(a.time, QColor::fromRgba(kGrey), 12);
    time->setContentsMargins(kInset, 0, 0, 0);
    column->addWidget(time);
    column->addStretch(1);
    return content;
}
