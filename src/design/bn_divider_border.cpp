/*
 * Keeps the chosen sides as bits in one mask and draws a line for each, shifted inwards from the
 * box edge.
 */
#include "design/bn_divider_border.h"

#include <QPainter>

BNDividerBorder::BNDividerBorder(qreal width, QColor color, std::initializer_list<DividerBorderPosition> sides)
    : m_width(width), m_color(color)
{
    // Sides are or-ed together, so naming one twice changes nothing.
    for (auto side : sides)
        m_sides |= int(side);
}

QLineF BNDividerBorder::line(DividerBorderPosition side, const QRectF &box) const
{
    if (!has(side))
        return {};
    // A pen is centred on its line: at width 2 the inset is 1, so a top line at y = 10 covers 10
    // to 12.
    const qreal d = inset();
    switch (side) {
    case DividerBorderPosition::top:
        return {box.left(), box.top() + d, box.right(), box.top() + d};
    case DividerBorderPosition::bottom:
        return {box.left(), box.bottom() - d, box.right(), box.bottom() - d};
    case DividerBorderPosition::left:
        return {box.left() + d, box.top(), box.left() + d, box.bottom()};
    case DividerBorderPosition::right:
        return {box.right() - d, box.top(), box.right() - d, box.bottom()};
    }
    return {};
}

void BNDividerBorder::paint(QPainter &painter, const QRectF &box) const
{
    painter.save();
    // Flat caps end the lines exactly at the box's corners.
    painter.setPen(QPen(m_color, m_width, Qt::SolidLine, Qt::FlatCap));
    for (auto side : {DividerBorderPosition::top, DividerBorderPosition::bottom, DividerBorderPosition::left,
                      DividerBorderPosition::right}) {
        if (has(side))
            painter.drawLine(line(side, box));
    }
    painter.restore();
}
