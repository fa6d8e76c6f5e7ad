/*
 * Lays out the turn buttons, two count cells, the switch and Finish in one row and passes their
 * events to the owner's callbacks. The counts live in the two text controllers, which the caller
 * supplies and can read directly.
 */
#include "views/image/edit/pdf/image_edit_pdf_menu_bar.h"

#include "design/bn_button.h"
#include "design/bn_switch.h"
#include "design/design_translation.h"
#include "views/image/edit/image_edit_menu_bar.h"
#include "views/image/edit/pdf/image_edit_pdf_num_cell.h"
#include "views/image/edit/pdf/pdf_editor_row.h"

#include <QHBoxLayout>

ImageEditPdfMenuBar::ImageEditPdfMenuBar(BNTextController *horizontal, BNTextController *vertical, bool useAll,
                                         Actions actions, QWidget *parent)
    : QWidget(parent)
{
    QHBoxLayout *row = ImageEditMenuBar::toolRow(this);
    turns_ = ImageEditMenuBar::addTurnButtons(row, std::move(actions.onReset), std::move(actions.onRotateRight),
                                              std::move(actions.onRotateLeft));
    // The callback is copied here, not moved, because the second cell needs it too.
    horizontal_ = new ImageEditPdfNumCell(DesignTranslation::tr(QStringLiteral("dialog_horizontal_divider")),
                                          horizontal, actions.onCountChanged);
    vertical_ = new ImageEditPdfNumCell(DesignTranslation::tr(QStringLiteral("dialog_vertical_divider")), vertical,
                                        actions.onCountChanged);
    useAll_ = pdf_editor_row::useAllSwitch(useAll, std::move(actions.onUseAll));
    finish_ = ImageEditMenuBar::finishButton(std::move(actions.onFinish));
    row->addWidget(pdf_editor_row::divider());
    row->addWidget(horizontal_);
    row->addWidget(vertical_);
    // Pushes the switch and Finish to the right end, away from the editing tools.
    row->addStretch(1);
    pdf_editor_row::addUseAll(row, useAll_);
    row->addWidget(finish_);
}

// Lets the owner bring the switch in line with its own state after a change.
void ImageEditPdfMenuBar::setUseAll(bool useAll)
{
    useAll_->setValue(useAll);
}
