/*
 * Lays out a fixed-height bar with a stretching title and a close button, and paints its
 * background. The close handler is shared by the button and the dialog's close key. Painting
 * rounds the top corners alone, so the bar joins the content below with a straight edge.
 */
#include "vevuzevido/views/widgets/label_dialog_title_bar.h"
#include "design/dialog_keys.h"

#include "design/bn_palette.h"
#include "vevuzevido/state/mv_image_asset.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

LabelDialogTitleBar::LabelDialogTitleBar(const QString &title, std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(20, 0, 10, 0);
    row->setSpacing(0);
    title_ = new QLabel(title, this);
    BNTextStyle style{QColor::fromRgba(0xFF111111), 16, 600, std::nullopt};
    title_->setFont(style.font());
    BNPalette::setTextColor(title_, style.color);
    row->addWidget(title_, 1);

    LabelButtonOptions close;
    close.icon = QPixmap::fromImage(MvImageAsset::load(QStringLiteral("icon_popup_close.png"), 16, 16));
    close.padding = QMargins(10, 10, 10, 10);
    close.onPressed = std::move(onClose);
    close_ = new LabelButton(close, this);
    // onClose has been moved from by now, so the key takes its handler from close.onPressed; an
    // empty one registers no key.
    if (close.onPressed)
        DialogKeys::set(close_, DialogKeys::Key::close, close.onPressed);
    row->addWidget(close_);
}

void LabelDialogTitleBar::paintEvent(QPaintEvent *)
{
    // The frame rounds its corners by 4; the bar's top corners follow them.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The path reaches 4 below the bar: at height 48 the lower arcs lie between 48 and 52, where
    // the clip cuts them off.
    path.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 4), 4, 4);
    painter.setClipRect(rect());
    painter.fillPath(path, QColor::fromRgba(kBackground));
}
