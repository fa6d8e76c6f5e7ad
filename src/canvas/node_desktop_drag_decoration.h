// The desktop handle decoration: up to eight square resize handles with angle-matched cursors.
#pragma once

#include "canvas/node_button_decoration.h"

#include <array>

class NodeDesktopDragDecoration : public NodeButtonDecoration {
public:
    // Replaces the default resize of one handle; it alone changes and notifies the node.
    using DragUpdate = std::function<void(const DragDetails &details, InfiniteCanvasNode &node)>;

    struct Args {
        QImage lockIcon;
        std::optional<double> lockIconSize;
        DecorationBackgroundBuilder builderBackground;
        std::optional<QColor> btnBorderColor;
        std::vector<NodeDecorationPosition> buttons;
    };

    NodeDesktopDragDecoration() = default;
    explicit NodeDesktopDragDecoration(const Args &args);

    // Border colour of the handles; empty: the theme's primary colour.
    std::optional<QColor> btnBorderColor;

    // The handles to show; empty: all eight.
    virtual std::vector<NodeDecorationPosition> buttons() const { return buttons_; }
    // The replacement of one handle's drag update, or none.
    virtual DragUpdate dragUpdateFor(NodeDecorationPosition position) const;
    void setDragUpdate(NodeDecorationPosition position, DragUpdate update);

    std::vector<HandleView> buildChildren(InfiniteCanvasController &controller,
                                          const InfiniteCanvasNode &node) const override;
    void paintHandle(QPainter &painter, const HandleView &handle, double zoom) const override;

    // One update of a handle drag: the replacement when there is one, else the default resize.
    void dragUpdate(NodeDecorationPosition position, const DragDetails &details, InfiniteCanvasNode &node,
                    InfiniteCanvasController &controller) const;
    // The default resize: the opposite corner or edge stays in place at the node's angle.
    static void defaultResize(NodeDecorationPosition position, const DragDetails &details, InfiniteCanvasNode &node,
                              const InfiniteCanvasController &controller);

    // A handle drag starts, ends or is cancelled.
    static void dragStarted(InfiniteCanvasController &controller, QPointF position);
    static void dragEnded(InfiniteCanvasController &controller, InfiniteCanvasNode &node);

    // This decoration with every empty field taken from the other; replacements are not carried over.
    virtual std::shared_ptr<NodeDesktopDragDecoration> merge(const NodeDesktopDragDecoration &other) const;

    // The theme's primary colour, the handles' border when none is given.
    static constexpr QRgb kPrimaryColor = 0xFF3370FF;

private:
    std::vector<NodeDecorationPosition> buttons_;
    std::array<DragUpdate, 8> dragUpdates_;
};
