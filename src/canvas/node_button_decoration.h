// The handle layer of a selected node: which handles or unlock button it shows, where, and the drag maths.
#pragma once

#include "canvas/drag_details.h"
#include "canvas/node_decoration_position.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class InfiniteCanvasController;
class InfiniteCanvasNode;
class QPainter;

// Draws behind a node's content: (painter, node box size, controller, node selected, frame padding,
// frame width), sizes in canvas points.
using DecorationBackgroundBuilder =
    std::function<void(QPainter &painter, const QSizeF &box, InfiniteCanvasController &controller, bool selected,
                       double padding, double frameWidth)>;

// One element of a handle layer, in the node's box as shown on the canvas (turned only by its angle).
struct HandleView {
    enum class Kind { resize, unlock };
    Kind kind = Kind::resize;
    NodeDecorationPosition position = NodeDecorationPosition::bottomRight;
    QRectF rect;
    // Index into the resize cursors; empty for the unlock button.
    std::optional<int> cursorIndex;
};

class NodeButtonDecoration {
public:
    NodeButtonDecoration() = default;
    virtual ~NodeButtonDecoration() = default;

    // The unlock button's picture; null: an open padlock drawn by us.
    QImage lockIcon;
    // Side of the unlock button in screen pixels; empty: the handle size.
    std::optional<double> lockIconSize;
    // Anchor of the unlock button; always the bottom-right corner.
    const NodeDecorationPosition position = NodeDecorationPosition::bottomRight;

    virtual DecorationBackgroundBuilder builderBackground() const { return background_; }
    void setBuilderBackground(DecorationBackgroundBuilder builder) { background_ = std::move(builder); }

    // The handle layer: the unlock button alone when locked, else the drag handles.
    std::vector<HandleView> build(InfiniteCanvasController &controller, const InfiniteCanvasNode &node, bool lock,
                                  double padding) const;
    HandleView buildLock(InfiniteCanvasController &controller, const InfiniteCanvasNode &node, double padding) const;
    // The rectangle of a child placed at a position of the node box; offset and size default to the
    // controller's handle geometry.
    static QRectF buildPositioned(const QSizeF &box, const InfiniteCanvasController &controller,
                                  NodeDecorationPosition position, std::optional<double> iconOffset = std::nullopt,
                                  std::optional<double> iconSize = std::nullopt);
    virtual std::vector<HandleView> buildChildren(InfiniteCanvasController &controller,
                                                  const InfiniteCanvasNode &node) const;

    // The delta shortened to the size limits (the node's own unless given).
    static QPointF deltaOffsetCheck(QPointF delta, const InfiniteCanvasNode &node, const QSizeF &proposedSize,
                                    std::optional<QSizeF> minSize = std::nullopt,
                                    std::optional<QSizeF> maxSize = std::nullopt,
                                    std::optional<bool> ratioBox = std::nullopt);
    static QPointF nodeDragDeltaOffset(const InfiniteCanvasNode &node, const InfiniteCanvasController &controller,
                                       const DragDetails &details, std::optional<PanAxis> panAxis = std::nullopt,
                                       std::optional<NodeDecorationPosition> position = std::nullopt);
    static QPointF dragDeltaOffset(const DragDetails &details, bool keepRatio, const QSizeF &size, bool mouseDown,
                                   std::optional<PanAxis> panAxis = std::nullopt,
                                   std::optional<NodeDecorationPosition> position = std::nullopt);

    // Paints one handle element (rect in the node box, canvas points) at the given zoom.
    virtual void paintHandle(QPainter &painter, const HandleView &handle, double zoom) const;

    // The unlock button was pressed and released: flips the lock and notifies.
    static void toggleLock(InfiniteCanvasNode &node);

private:
    DecorationBackgroundBuilder background_;
};
