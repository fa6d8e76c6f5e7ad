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
    setFixedHeight(kHeight);
    reset_ = ImageEditMenuBar::iconButton("rotate_reset.png", std::move(actions.onReset));
    right_ = ImageEditMenuBar::iconButton("rotate_90_n.png", std::move(actions.onRotateRight));
    left_ = ImageEditMenuBar::iconButton("rotate_-90_n.png", std::move(actions.onRotateLeft));
    horizontal_ = new ImageEditPdfNumCell(DesignTranslation::tr(QStringLiteral("dialog_horizontal_divider")),
                                          horizontal, actions.onCountChanged);
    vertical_ = new ImageEditPdfNumCell(DesignTranslation::tr(QStringLiteral("dialog_vertical_divider")), vertical,
                                        actions.onCountChanged);
    useAll_ = pdf_editor_row::useAllSwitch(useAll, std::move(actions.onUseAll));
    finish_ = ImageEditMenuBar::finishButton(std::move(actions.onFinish));

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(12);
    row->addWidget(reset_);
    row->addWidget(right_);
    row->addWidget(left_);
    row->addWidget(pdf_editor_row::divider());
    row->addWidget(horizontal_);
    row->addWidget(vertical_);
    row->addStretch(1);
    pdf_editor_row::addUseAll(row, useAll_);
    row->addWidget(finish_);
}

void ImageEditPdfMenuBar::setUseAll(bool useAll)
{
    useAll_->setValue(useAll);
}
