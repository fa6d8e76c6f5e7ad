#include "canvas/node_desktop_drag_decoration.h"

#include "canvas/infinite_canvas_controller.h"
#include "canvas/infinite_canvas_node.h"
#include "canvas/resize_geometry.h"

#include <QPainter>

namespace desktop_decoration_detail {

// The order in which handles are built: later ones lie on top.
constexpr std::array<NodeDecorationPosition, 8> kBuildOrder{
    NodeDecorationPosition::topLeft,      NodeDecorationPosition::topRight,   NodeDecorationPosition::bottomLeft,
    NodeDecorationPosition::bottomRight,  NodeDecorationPosition::topCenter,  NodeDecorationPosition::bottomCenter,
    NodeDecorationPosition::leftCenter,   NodeDecorationPosition::rightCenter,
};

constexpr double kHandleBorderPixels = 1.0;
constexpr double kHandleRadiusPixels = 3.0;

} // namespace desktop_decoration_detail

NodeDesktopDragDecoration::NodeDesktopDragDecoration(const Args &args)
    : btnBorderColor(args.btnBorderColor), buttons_(args.buttons)
{
    lockIcon = args.lockIcon;
    lockIconSize = args.lockIconSize;
    setBuilderBackground(args.builderBackground);
}

NodeDesktopDragDecoration::DragUpdate NodeDesktopDragDecoration::dragUpdateFor(NodeDecorationPosition position) const
{
    return dragUpdates_[static_cast<std::size_t>(position)];
}

void NodeDesktopDragDecoration::setDragUpdate(NodeDecorationPosition position, DragUpdate update)
{
    dragUpdates_[static_cast<std::size_t>(position)] = std::move(update);
}

std::vector<HandleView> NodeDesktopDragDecoration::buildChildren(InfiniteCanvasController &controller,
                                                                 const InfiniteCanvasNode &node) const
{
    std::vector<NodeDecorationPosition> shown = buttons();
    if (shown.empty())
        shown.assign(kAllNodeDecorationPositions.begin(), kAllNodeDecorationPositions.end());
    std::vector<HandleView> handles;
    for (NodeDecorationPosition position : desktop_decoration_detail::kBuildOrder) {
        if (std::find(shown.begin(), shown.end(), position) == shown.end())
            continue;
        handles.push_back({HandleView::Kind::resize, position,
                           buildPositioned(node.realSize(), controller, position),
                           ResizeGeometry::cursorIndex(position, node.angle)});
    }
    return handles;
}

void NodeDesktopDragDecoration::paintHandle(QPainter &painter, const HandleView &handle, double zoom) const
{
    if (handle.kind == HandleView::Kind::unlock) {
        NodeButtonDecoration::paintHandle(painter, handle, zoom);
        return;
    }
    using namespace desktop_decoration_detail;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = kHandleBorderPixels / zoom;
    painter.setPen(QPen(btnBorderColor.value_or(QColor::fromRgba(kPrimaryColor)), border));
    painter.setBrush(Qt::white);
    const double radius = kHandleRadiusPixels / zoom;
    painter.drawRoundedRect(handle.rect.adjusted(border / 2, border / 2, -border / 2, -border / 2), radius, radius);
    painter.restore();
}

void NodeDesktopDragDecoration::dragUpdate(NodeDecorationPosition position, const DragDetails &details,
                                           InfiniteCanvasNode &node, InfiniteCanvasController &controller) const
{
    if (const DragUpdate replacement = dragUpdateFor(position)) {
        replacement(details, node);
        return;
    }
    defaultResize(position, details, node, controller);
}

void NodeDesktopDragDecoration::defaultResize(NodeDecorationPosition position, const DragDetails &details,
                                              InfiniteCanvasNode &node, const InfiniteCanvasController &controller)
{
    const bool corner = isCornerPosition(position);
    const QPointF e = nodeDragDeltaOffset(node, controller, details, ResizeGeometry::panAxisOf(position),
                                          corner ? std::optional(position) : std::nullopt);
    const QSizeF size = node.realSize();
    const bool ratio = node.ratioBox();
    const QPointF d = deltaOffsetCheck(e, node, ResizeGeometry::proposedSize(position, size, e, ratio));
    const ResizeGeometry::Box box = ResizeGeometry::resized(position, node.offset(), size, node.angle, ratio, d);
    NodeUpdate change;
    change.offset = box.offset;
    change.size = box.size;
    node.update(change);
    node.notifyListeners();
}

void NodeDesktopDragDecoration::dragStarted(InfiniteCanvasController &controller, QPointF position)
{
    controller.handleDragging = true;
    controller.dragStart = position;
}

void NodeDesktopDragDecoration::dragEnded(InfiniteCanvasController &controller, InfiniteCanvasNode &node)
{
    node.panEndResize();
    controller.handleDragging = false;
    controller.dragStart.reset();
}

std::shared_ptr<NodeDesktopDragDecoration> NodeDesktopDragDecoration::merge(const NodeDesktopDragDecoration &other) const
{
    Args args;
    args.lockIcon = lockIcon.isNull() ? other.lockIcon : lockIcon;
    args.lockIconSize = lockIconSize ? lockIconSize : other.lockIconSize;
    args.builderBackground = builderBackground() ? builderBackground() : other.builderBackground();
    args.btnBorderColor = btnBorderColor ? btnBorderColor : other.btnBorderColor;
    const auto own = buttons();
    args.buttons = own.empty() ? other.buttons() : own;
    return std::make_shared<NodeDesktopDragDecoration>(args);
}
