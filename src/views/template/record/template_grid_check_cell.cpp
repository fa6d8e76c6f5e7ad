/*
 * Builds the content of a grid tile from top to bottom: cover, title row, size and time. It
 * supplies only buildContent(); the base class's rebuild() calls it, first from the constructor
 * here and later from setArgs().
 */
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

} // namespace

TemplateGridCheckCell::TemplateGridCheckCell(TemplateCheckCellArgs args, QWidget *parent)
    : TemplateCheckCell(std::move(args), parent)
{
    // Virtual calls reach this override only once the base constructor has finished.
    rebuild();
}

QWidget *TemplateGridCheckCell::buildContent()
{
    const TemplateCheckCellArgs &a = args();
    auto *content = new QWidget;
    auto *column = tileColumn(content);

    cover_ = new TemplateCoverView(a.cover, a.isFileError, kCellRadius, kInset);
    cover_->setFixedHeight(kCover);
    column->addWidget(cover_);
    check_ = checkBox(a.isCheck, kCheckSide, a.onCheck);
    // The check box is in no layout: as a child of the cover it lies over the picture's top left
    // corner and is destroyed with it.
    check_->setParent(cover_);
    check_->move(0, 0);

    delete_ = makeDeleteButton();
    // The helper's returned layout takes the delete button, which puts it in the title's row.
    addTileTitle(column, a.title)->addWidget(delete_);
    addTileLine(column, new UnitText(a.width, a.height));
    column->addSpacing(3);
    addTileLine(column, timeLabel(a.time));
    column->addStretch(1);
    return content;
}
