/*
 * Sizes, positions and paints a tooltip's bubble. The widget is larger than the visible box by the
 * margin its shadow needs, so the constructor and place add that margin to the box, and paintEvent
 * takes it off again before drawing. place measures the message anew, picks a side of the anchor
 * and sets the geometry.
 */
#include "vevuzevido/views/widgets/fluent_tooltip_bubble.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>

FluentTooltipBubble::FluentTooltipBubble(const QString &message, QMargins padding, BNTextStyle style, QWidget *overlay)
    : QWidget(overlay), message_(message), padding_(padding), style_(style)
{
    // Covers nothing the pointer could want.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 51));
    shadow->setOffset(1, 1);
    shadow->setBlurRadius(10);
    setGraphicsEffect(shadow);
    resize(boxSize().grownBy(shadowRoom()));
}

QSize FluentTooltipBubble::boxSize() const
{
    const QSizeF text = BNTextPainter::measure(message_, style_, 10000, 0);
    return QSize(int(std::ceil(text.width())), int(std::ceil(text.height()))).grownBy(padding_);
}

void FluentTooltipBubble::place(QPoint anchor, qreal verticalOffset, bool preferBelow, int screenMargin)
{
    const QSize box = boxSize();
    const QSize room = parentWidget() ? parentWidget()->size() : QSize(box.width(), box.height());
    const int belowY = anchor.y() + int(verticalOffset);
    const int aboveY = anchor.y() - int(verticalOffset) - box.height();
    const bool fitsBelow = belowY + box.height() <= room.height() - screenMargin;
    const bool fitsAbove = aboveY >= screenMargin;
    // The preferred side wins if it fits, and also when neither does. With a box 30 high, an
    // anchor at y 20 and an offset of 24, aboveY is -34, so a tall overlay gets the bubble below
    // even when above is preferred.
    below_ = preferBelow ? (fitsBelow || !fitsAbove) : (!fitsAbove && fitsBelow);
    const int y = below_ ? belowY : aboveY;
    int x = anchor.x() - box.width() / 2;
    // A box too wide for both margins is centred, because std::clamp needs a lower bound no
    // greater than its upper one.
    if (box.width() > room.width() - 2 * screenMargin)
        x = (room.width() - box.width()) / 2;
    else
        x = std::clamp(x, screenMargin, room.width() - screenMargin - box.width());
    setGeometry(QRect(QPoint(x, y), box).marginsAdded(shadowRoom()));
}

void FluentTooltipBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
    QPainterPath path;
    path.addRoundedRect(box, kRadius, kRadius);
    painter.fillPath(path, Qt::white);
    BNTextPainter::draw(painter, box.marginsRemoved(QMarginsF(padding_)), message_, style_, 0, Qt::AlignCenter);
}
