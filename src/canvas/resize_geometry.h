// The arithmetic of resizing a node by one of its handles: drag deltas, size limits, new box.
#pragma once

#include "canvas/drag_details.h"
#include "canvas/node_decoration_position.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

class ResizeGeometry {
public:
    struct Box {
        QPointF offset;
        QSizeF size;
    };

    // The drag delta a handle applies: nothing while no pointer is down on the canvas; with
    // keepRatio the second component follows the first in the size's proportion, and a corner
    // only reacts to diagonal moves that grow or shrink it.
    static QPointF dragDelta(QPointF delta, bool keepRatio, QSizeF size, bool mouseDown,
                             std::optional<PanAxis> panAxis = std::nullopt,
                             std::optional<NodeDecorationPosition> position = std::nullopt);

    // Shortens the delta so that the size it leads to stays within [minSize, maxSize].
    static QPointF limitDelta(QPointF delta, QSizeF currentSize, QSizeF proposedSize, QSizeF minSize,
                              QSizeF maxSize, bool keepRatio);

    // The size a handle proposes for the raw delta e.
    static QSizeF proposedSize(NodeDecorationPosition position, QSizeF size, QPointF e, bool ratioBox);

    // The new offset and size for the limited delta d, keeping the opposite corner or edge in place
    // on the canvas at the node's angle.
    static Box resized(NodeDecorationPosition position, QPointF offset, QSizeF size, double angle,
                       bool ratioBox, QPointF d);

    // How far the top-left corner of a box of size v moves when it turns by the angle about its centre.
    static QPointF angleShift(QPointF v, double angleDegrees);

    // The drag kind of a handle: edges drag along one axis, corners freely.
    static std::optional<PanAxis> panAxisOf(NodeDecorationPosition position);

    // Direction of the handle's double arrow before the node turns: 0 horizontal, 90 vertical.
    static double baseCursorAngle(NodeDecorationPosition position);

    // Index into the 180 resize cursors for a handle of a node turned by nodeAngle degrees.
    static int cursorIndex(NodeDecorationPosition position, double nodeAngle);
};
