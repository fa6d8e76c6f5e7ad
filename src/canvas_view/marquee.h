// The rubber-band rectangle shown while a marquee selection is dragged.
#pragma once

#include <QPointF>
#include <QRectF>

class QPainter;

class Marquee {
public:
    // Two opposite corners in canvas points, in either order.
    Marquee(QPointF marqueeFrom, QPointF marqueeTo) : from_(marqueeFrom), to_(marqueeTo) {}

    QRectF rect() const { return QRectF(from_, to_).normalized(); }
    // A fill in the primary colour at 20% opacity, no outline.
    void paint(QPainter &painter) const;

private:
    QPointF from_;
    QPointF to_;
};
