/*
 * Draws one straight line inside a widget whose margins are part of its own size. The constructor
 * fixes the thickness direction, and the length too if one is given; otherwise the layout decides
 * the length. line() works out the position from the current size, and painting uses it unchanged.
 */
#include "vevuzevido/views/widgets/label_divider.h"

#include <QPainter>

LabelDivider::LabelDivider(LabelDividerOptions options, QWidget *parent) : QWidget(parent), options_(options)
{
    // Margins along the line add to its length: an upright line of 20 with 4 above and below fixes
    // the height at 28.
    const int extra = options_.direction == Qt::Vertical ? options_.margin.top() + options_.margin.bottom()
                                                         : options_.margin.left() + options_.margin.right();
    if (options_.length) {
        if (options_.direction == Qt::Vertical)
            setFixedHeight(*options_.length + extra);
        else
            setFixedWidth(*options_.length + extra);
    }
    // A fractional thickness takes whole pixels: 1.5 reserves 2.
    const int across = int(std::ceil(options_.thickness));
    if (options_.direction == Qt::Vertical)
        setFixedWidth(across + options_.margin.left() + options_.margin.right());
    else
        setFixedHeight(across + options_.margin.top() + options_.margin.bottom());
}

QLineF LabelDivider::line() const
{
    const QRectF box = QRectF(rect()).marginsRemoved(QMarginsF(options_.margin));
    if (options_.direction == Qt::Vertical)
        return QLineF(box.center().x(), box.top(), box.center().x(), box.bottom());
    return QLineF(box.left(), box.center().y(), box.right(), box.center().y());
}

QSize LabelDivider::sizeHint() const
{
    const QSize line = options_.direction == Qt::Vertical ? QSize(1, options_.length.value_or(16))
                                                          : QSize(options_.length.value_or(16), 1);
    // The limits correct the nominal 1 across: a thickness of 3 without margins has a fixed width
    // of 3, so the hint becomes 3 wide.
    return line.grownBy(options_.margin).expandedTo(minimumSize()).boundedTo(maximumSize());
}

void LabelDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(QPen(options_.color, options_.thickness, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(line());
}
