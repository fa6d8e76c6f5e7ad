// The resize handles of a selected text node: edges re-wrap plain text by changing its frame, tiled text
// scales instead (corners proportionally); the opposite side stays put on screen at any angle.
#pragma once

#include "canvas/node_desktop_drag_decoration.h"

class LvTextNode;

class TextNodeDecoration : public NodeDesktopDragDecoration {
public:
    explicit TextNodeDecoration(LvTextNode *node, std::optional<QColor> btnBorderColor = std::nullopt,
                                QImage lockIcon = {}, std::optional<double> lockIconSize = std::nullopt);

    LvTextNode *node() const { return node_; }

    // None while the node is edited in place; all eight for tiled text; top and bottom for an odd number
    // of quarter turns; otherwise left and right.
    std::vector<NodeDecorationPosition> buttons() const override;
    std::vector<HandleView> buildChildren(InfiniteCanvasController &controller,
                                          const InfiniteCanvasNode &node) const override;
    DragUpdate dragUpdateFor(NodeDecorationPosition position) const override;
    // A node bound to a variable shows the tiled variable picture while it is selected.
    DecorationBackgroundBuilder builderBackground() const override;
    // Same node; lock icon, its size and the handle border from this decoration, else from the other.
    std::shared_ptr<NodeDesktopDragDecoration> merge(const NodeDesktopDragDecoration &other) const override;

    // The drag updates of the eight handles; each notifies the node.
    static void onRightCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onLeftCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onTopCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onBottomCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onTopLeftDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onTopRightDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onBottomLeftDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);
    static void onBottomRightDragUpdate(const DragDetails &details, InfiniteCanvasNode &node);

    // Tiled text can be squeezed to this share of its minimum size.
    static constexpr double kTiledMinShare = 0.01;

private:
    static void edgeDrag(NodeDecorationPosition position, const DragDetails &details, InfiniteCanvasNode &node);
    static void cornerDrag(NodeDecorationPosition position, const DragDetails &details, InfiniteCanvasNode &node);

    LvTextNode *node_;
};
