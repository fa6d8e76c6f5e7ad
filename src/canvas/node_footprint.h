// Where a node lies on its label: the area it covers, turned as it is drawn, and whether any of it is on
// the label at all (a node wholly beside the label is never printed).
#pragma once

#include <QPolygonF>
#include <QRectF>

class InfiniteCanvasNode;

class NodeFootprint {
public:
    // The node's rectangle turned by its angle about its centre, in canvas points.
    static QPolygonF of(const InfiniteCanvasNode &node);
    // No point of the node is on `label` (canvas points); a node that only touches its edge is outside too.
    static bool outside(const InfiniteCanvasNode &node, const QRectF &label);
};
