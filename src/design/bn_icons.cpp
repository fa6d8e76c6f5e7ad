/*
 * Draws the kit's small icons in code, each on a fresh transparent square pixmap. Points are
 * fractions of the side, so a shape scales with the size asked for, and stroke widths scale too
 * but have a lower limit that keeps small icons visible.
 */
#include "design/bn_icons.h"

#include <QPainter>
#include <QPainterPath>

namespace icons_detail {

QPixmap blank(int side)
{
    QPixmap pixmap(side, side);
    // A new pixmap's pixels are undefined until filled, so this must come before any painting.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen strokePen(QColor color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace icons_detail

QPixmap BNIcons::close(int side, QColor color)
{
    QPixmap pixmap = icons_detail::blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // At side 20 the stroke is about 1.67 wide and the cross runs from 5.6 to 14.4; below side 12
    // the width stays at 1.
    p.setPen(icons_detail::strokePen(color, std::max(1.0, side / 12.0)));
    const qreal a = side * 0.28, b = side * 0.72;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    return pixmap;
}

QPixmap BNIcons::arrowDown(int side, QColor color)
{
    QPixmap pixmap = icons_detail::blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(side * 0.2, side * 0.35), QPointF(side * 0.8, side * 0.35),
                             QPointF(side * 0.5, side * 0.7)}));
    return pixmap;
}

QPixmap BNIcons::checkMark(int side, QColor color)
{
    QPixmap pixmap = icons_detail::blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(icons_detail::strokePen(color, std::max(1.5, side / 8.0)));
    p.drawPolyline(QPolygonF({QPointF(side * 0.18, side * 0.52), QPointF(side * 0.42, side * 0.74),
                              QPointF(side * 0.84, side * 0.28)}));
    return pixmap;
}

QPixmap BNIcons::cancel(int side, QColor color)
{
    QPixmap pixmap = icons_detail::blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(0, 0, side, side).adjusted(0.5, 0.5, -0.5, -0.5));
    // The white cross goes on after the disc, which would otherwise cover it. At side 16 it runs
    // from 5.44 to 10.56.
    p.setPen(icons_detail::strokePen(Qt::white, std::max(1.0, side / 10.0)));
    const qreal a = side * 0.34, b = side * 0.66;
    p.drawLine(QPointF(a, a), QPointF(b, b));
    p.drawLine(QPointF(b, a), QPointF(a, b));
    return pixmap;
}

QPixmap BNIcons::chevron(int side, bool left, QColor color)
{
    QPixmap pixmap = icons_detail::blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(icons_detail::strokePen(color, std::max(1.0, side / 10.0)));
    // The right-hand values mirror the left-hand ones about the middle. At side 20 a left chevron
    // has its tip at x = 7 and its tails at 12.4.
    const qreal tip = left ? side * 0.35 : side * 0.65;
    const qreal tail = left ? side * 0.62 : side * 0.38;
    p.drawPolyline(QPolygonF({QPointF(tail, side * 0.22), QPointF(tip, side * 0.5), QPointF(tail, side * 0.78)}));
    return pixmap;
}

QPixmap BNIcons::refresh(int side, QColor color)
{
    QPixmap pixmap = icons_detail::blank(side);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(icons_detail::strokePen(color, std::max(1.0, side / 10.0)));
    const QRectF ring = QRectF(0, 0, side, side).adjusted(side * 0.18, side * 0.18, -side * 0.18, -side * 0.18);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // runs from 30 to 330 degrees and leaves a gap of 60 at the right.
    p.drawArc(ring, 30 * 16, 300 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The arc's 30 degree point, where the arrowhead sits. The sine is subtracted because y grows
    // downwards: at side 100 the ring's radius is 32 and the point is about (77.7, 34).
    const QPointF end(ring.center().x() + ring.width() / 2 * std::cos(M_PI / 6),
                      ring.center().y() - ring.height() / 2 * std::sin(M_PI / 6));
    p.drawPolygon(QPolygonF({end + QPointF(-side * 0.16, -side * 0.02), end + QPointF(side * 0.1, -side * 0.12),
                             end + QPointF(side * 0.06, side * 0.16)}));
    return pixmap;
}
