/*
 * Builds a row of controls and hands each click to a callback the owner passed in. The constructor
 * makes the controls first and then places them from left to right. The row keeps no spacing or
 * choice beyond what its widgets show: the owner pushes its state in through setValues, and until
 * the first such call both spacing boxes are blank.
 */
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_menu_bar.h"

#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_switch.h"
#include "views/image/edit/image_edit_menu_bar.h"
#include "views/image/edit/pdf/pdf_editor_row.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

// Scales the asset to exactly the given size, so a picture of other proportions is stretched to
// fit.
QLabel *picture(const char *asset, QSize size)
{
    auto *label = new QLabel;
    label->setPixmap(QPixmap(QStringLiteral(":/assets/images/") + QLatin1String(asset))
                         .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(size);
    return label;
}

// A framed box showing a spacing with a down arrow; tapping it opens the picker below it.
BNClick *spaceBox(QLabel *&text, std::function<void(QWidget *)> onTap)
{
    auto *box = new QWidget;
    box->setFixedSize(ImageEditPdfAiMenuBar::kSpaceBoxSize);
    // The label goes back through the caller's pointer so that setValues can write to it later,
    // while the box's layout gives it its parent.
    text = new QLabel;
    text->setStyleSheet(QStringLiteral("color: #484A4D; font-size: 12px;"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 0, 10, 0);
    row->addWidget(text, 1);
    row->addWidget(picture("arrow_data_down.png", {14, 11}));
    BNBoxDecoration frame;
    frame.color = QColor(Qt::white);
    frame.radius = 4;
    frame.border = BNBorderSide{1, QColor::fromRgba(0xFFDCDCDC)};
    auto *click = new BNClick(box, {}, BNClickOptions{4, frame, std::nullopt});
    // The click widget passes itself as the anchor and is also the connection's context, so the
    // captured pointer is not used after the widget is gone.
    QObject::connect(click, &BNClick::tapped, click, [click, onTap = std::move(onTap)] {
        if (onTap)
            onTap(click);
    });
    return click;
}

} // namespace

ImageEditPdfAiMenuBar::ImageEditPdfAiMenuBar(Actions actions, QWidget *parent)
    : QWidget(parent)
{
    reset_ = ImageEditMenuBar::iconButton("rotate_reset.png", std::move(actions.onReset));
    spaceXBox_ = spaceBox(spaceX_, std::move(actions.onSpaceX));
    spaceYBox_ = spaceBox(spaceY_, std::move(actions.onSpaceY));
    useAll_ = pdf_editor_row::useAllSwitch(false, std::move(actions.onUseAll));
    finish_ = ImageEditMenuBar::finishButton(std::move(actions.onFinish));

    QHBoxLayout *row = ImageEditMenuBar::toolRow(this);
    row->addWidget(reset_);
    row->addWidget(pdf_editor_row::divider());
    row->addWidget(picture("ai_split_space_x.png", {20, 20}));
    row->addWidget(spaceXBox_);
    row->addWidget(picture("ai_split_space_y.png", {20, 20}));
    row->addWidget(spaceYBox_);
    // Takes up the spare width, which keeps the switch and Finish at the right end.
    row->addStretch(1);
    pdf_editor_row::addUseAll(row, useAll_);
    row->addWidget(finish_);
}

void ImageEditPdfAiMenuBar::setValues(const QString &spaceX, const QString &spaceY, bool useAll)
{
    spaceX_->setText(spaceX);
    spaceY_->setText(spaceY);
    useAll_->setValue(useAll);
}

QString ImageEditPdfAiMenuBar::spaceXText() const
{
    return spaceX_->text();
}

QString ImageEditPdfAiMenuBar::spaceYText() const
{
    return spaceY_->text();
}
