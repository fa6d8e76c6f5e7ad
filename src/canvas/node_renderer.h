// Draws one node on the canvas: decoration background, content, selection frame and handle layer.
#pragma once

#include "canvas/node_desktop_drag_decoration.h"

#include <QTransform>

#include <memory>

class InfiniteCanvasController;
class InfiniteCanvasNode;
struct NodeBuildContext;

class NodeRenderer {
public:
    static constexpr double kHandlePixels = 10.0;
    static constexpr double kFramePaddingPixels = 2.0;
    static constexpr double kFrameWidthPixels = 1.0;

    NodeRenderer(InfiniteCanvasNode &node, InfiniteCanvasController &controller,
                 std::shared_ptr<NodeDesktopDragDecoration> defaultDecoration);

    // Keeps the controller's handle side and hit radius at 10 and 7 screen pixels for the current zoom.
    static void updateHandleMetrics(InfiniteCanvasController &controller);

    // The node's own decoration merged over the default, or the default.
    std::shared_ptr<NodeDesktopDragDecoration> decoration() const { return decoration_; }
    bool showFrame() const;
    // Selected and allowed to resize.
    bool showHandles() const;
    // The handle layer (empty unless showHandles), in the node box as shown on the canvas.
    std::vector<HandleView> handles() const;

    // From the node box (0, 0, realSize), turned by the node's angle, to canvas points.
    QTransform boxTransform() const;
    // From the node's content box (sides exchanged for odd quarter turns) to the node box.
    QTransform contentTransform() const;
    QSizeF contentSize() const;
    // The same two for a node without making its renderer: content box to canvas points, and its size.
    static QTransform contentToCanvas(const InfiniteCanvasNode &node);
    static QSizeF contentSizeOf(const InfiniteCanvasNode &node);

    // Paints with the painter in canvas coordinates.
    void paint(QPainter &painter, const NodeBuildContext &context) const;
    // Only the decoration's background and the node's content: no frame, no handles.
    void paintContent(QPainter &painter, const NodeBuildContext &context) const;
    // Only the selection frame and the handles, over the content.
    void paintFrame(QPainter &painter) const;

private:
    InfiniteCanvasNode &node_;
    InfiniteCanvasController &controller_;
    std::shared_ptr<NodeDesktopDragDecoration> decoration_;
};
