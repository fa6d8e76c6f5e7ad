#include "canvas/node_footprint.h"

#include "canvas/infinite_canvas_node.h"

#include <QTransform>

QPolygonF NodeFootprint::of(const InfiniteCanvasNode &node)
{
    QRectF box = node.rect();
    // A line drawn along an edge of its box may have a box without height or width: it still covers its stroke.
    constexpr double kHalfStroke = 0.5;
    if (box.width() <= 0)
        box.adjust(-kHalfStroke, 0, kHalfStroke, 0);
    if (box.height() <= 0)
        box.adjust(0, -kHalfStroke, 0, kHalfStroke);
    // Quarter turns turn the content inside the box; the angle turns the box itself.
    QTransform turn;
    turn.translate(box.center().x(), box.center().y());
    turn.rotate(node.angle);
    turn.translate(-box.center().x(), -box.center().y());
    return turn.map(QPolygonF(box));
}

bool NodeFootprint::outside(const InfiniteCanvasNode &node, const QRectF &label)
{
    const QPolygonF covered = of(node).intersected(QPolygonF(label));
    // What the two share, if anything, must have an area: a shared edge or corner prints nothing.
    const QRectF shared = covered.boundingRect();
    return covered.isEmpty() || shared.width() <= 0 || shared.height() <= 0;
}
