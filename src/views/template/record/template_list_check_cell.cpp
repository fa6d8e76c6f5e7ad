/*
 * Lays a record out as one row of fixed height: check box, cover, title, size, time and delete
 * button. As with the grid tile, the base class's rebuild() asks buildContent() for all of it
 * again when the arguments change, so no label is updated in place.
 */
#include "views/template/record/template_list_check_cell.h"

#include "design/bn_button.h"
#include "views/template/subview/template_cell_parts.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/unit_text.h"

#include <QHBoxLayout>

using namespace template_cell_parts;

namespace {

constexpr int kInset = 8;
constexpr int kCheckSide = 16;

} // namespace

TemplateListCheckCell::TemplateListCheckCell(TemplateCheckCellArgs args, QWidget *parent)
    : TemplateCheckCell(std::move(args), parent)
{
    setFixedHeight(kHeight);
    rebuild();
}

QWidget *TemplateListCheckCell::buildContent()
{
    const TemplateCheckCellArgs &a = args();
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    // Only the left margin is set here; the gap on the right is the 4 pixels of spacing added
    // after the delete button.
    row->setContentsMargins(kInset, 0, 0, 0);
    row->setSpacing(0);
    check_ = checkBox(a.isCheck, kCheckSide, a.onCheck);
    row->addWidget(check_);
    row->addSpacing(12);
    cover_ = new TemplateCoverView(a.cover, a.isFileError, 4, 2);
    cover_->setFixedSize(kCover, kCover);
    row->addWidget(cover_);
    row->addSpacing(18);
    // This is the row's only stretch factor, so the title takes the spare width and the size, time
    // and delete button stay at the right.
    row->addWidget(titleLabel(a.title), 1);
    row->addWidget(new UnitText(a.width, a.height));
    row->addSpacing(10);
    row->addWidget(listTimeLabel(a.time));
    delete_ = makeDeleteButton();
    row->addWidget(delete_);
    row->addSpacing(4);
    return content;
}
