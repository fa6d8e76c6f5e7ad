/*
 * Works out what a selected node shows around its box and how drags on it are measured. build
 * picks either the unlock button or the handles of the virtual buildChildren, and buildPositioned
 * turns an anchor into a rectangle in the node's box, which paintHandle later draws. The drag
 * functions hold no state: they gather limits, ratio and mouse state from the node and controller
 * and leave the arithmetic to ResizeGeometry.
 */
#include "canvas/node_button_decoration.h"

#include "canvas/infinite_canvas_controller.h"
#include "canvas/infinite_canvas_node.h"
#include "canvas/resize_geometry.h"

#include <QPainter>
#include <QPainterPath>

std::vector<HandleView> NodeButtonDecoration::build(InfiniteCanvasController &controller,
                                                    const InfiniteCanvasNode &node, bool lock, double padding) const
{
    if (lock)
        return {buildLock(controller, node, padding)};
    return buildChildren(controller, node);
}

// The base class offers no drag handles, so an unlocked node shows none unless a subclass
// overrides this.
std::vector<HandleView> NodeButtonDecoration::buildChildren(InfiniteCanvasController &, const InfiniteCanvasNode &) const
{
    return {};
}

HandleView NodeButtonDecoration::buildLock(InfiniteCanvasController &controller, const InfiniteCanvasNode &node,
                                           double padding) const
{
    double size = controller.handleSize;
    double offset = -controller.handleHitRadius;
    // The icon size is in screen pixels, so dividing by the scale keeps it constant on screen. The
    // offset puts the button's centre padding beyond the corner on both axes: size 24 at scale 2
    // gives 12, and with padding 4 the offset is -10. In a box 100 wide it spans 98 to 110,
    // centred on 104.
    if (lockIconSize) {
        size = *lockIconSize / controller.getScale();
        offset = -(size / 2 + padding);
    }
    return {HandleView::Kind::unlock, position,
            buildPositioned(node.realSize(), controller, position, offset, size), std::nullopt};
}

QRectF NodeButtonDecoration::buildPositioned(const QSizeF &box, const InfiniteCanvasController &controller,
                                             NodeDecorationPosition position, std::optional<double> iconOffset,
                                             std::optional<double> iconSize)
{
    // A negative offset moves the child outwards and a positive one inwards, alike on every side,
    // because right and bottom subtract it. The centred anchors ignore it along the axis they are
    // centred on.
    const double o = iconOffset.value_or(-controller.handleHitRadius);
    const double s = iconSize.value_or(controller.handleSize);
    const double left = o;
    const double right = box.width() - o - s;
    const double centreX = (box.width() - s) / 2;
    const double top = o;
    const double bottom = box.height() - o - s;
    const double centreY = (box.height() - s) / 2;
    switch (position) {
    case NodeDecorationPosition::topLeft:
        return {left, top, s, s};
    case NodeDecorationPosition::topCenter:
        return {centreX, top, s, s};
    case NodeDecorationPosition::topRight:
        return {right, top, s, s};
    case NodeDecorationPosition::bottomLeft:
        return {left, bottom, s, s};
    case NodeDecorationPosition::bottomCenter:
        return {centreX, bottom, s, s};
    case NodeDecorationPosition::bottomRight:
        return {right, bottom, s, s};
    case NodeDecorationPosition::leftCenter:
        return {left, centreY, s, s};
    case NodeDecorationPosition::rightCenter:
        return {right, centreY, s, s};
    }
    return {};
}

QPointF NodeButtonDecoration::deltaOffsetCheck(QPointF delta, const InfiniteCanvasNode &node, const QSizeF &proposedSize,
                                               std::optional<QSizeF> minSize, std::optional<QSizeF> maxSize,
                                               std::optional<bool> ratioBox)
{
    // Each limit falls back to the node's own separately, so a caller may override just one of
    // them.
    return ResizeGeometry::limitDelta(delta, node.realSize(), proposedSize, minSize.value_or(node.minBundleSize()),
                                      maxSize.value_or(node.maxBundleSize()), ratioBox.value_or(node.ratioBox()));
}

QPointF NodeButtonDecoration::nodeDragDeltaOffset(const InfiniteCanvasNode &node,
                                                  const InfiniteCanvasController &controller,
                                                  const DragDetails &details, std::optional<PanAxis> panAxis,
                                                  std::optional<NodeDecorationPosition> position)
{
    return dragDeltaOffset(details, node.ratioBox(), node.realSize(), controller.mouseDown(), panAxis, position);
}

// Takes the size and ratio rule as plain values, so a drag can be measured for a box other than a
// node's current one.
QPointF NodeButtonDecoration::dragDeltaOffset(const DragDetails &details, bool keepRatio, const QSizeF &size,
                                              bool mouseDown, std::optional<PanAxis> panAxis,
                                              std::optional<NodeDecorationPosition> position)
{
    return ResizeGeometry::dragDelta(details.delta, keepRatio, size, mouseDown, panAxis, position);
}

void NodeButtonDecoration::paintHandle(QPainter &painter, const HandleView &handle, double zoom) const
{
    // Resize handles are not drawn here; a subclass that returns them from buildChildren has to
    // paint them in its own override.
    if (handle.kind != HandleView::Kind::unlock)
        return;
    if (!lockIcon.isNull()) {
        painter.drawImage(handle.rect, lockIcon);
        return;
    }
    // An open padlock: body below, shackle lifted to the right.
    const QRectF r = handle.rect;
    const double w = r.width();
    const QRectF body(r.left() + 0.15 * w, r.top() + 0.45 * w, 0.7 * w, 0.5 * w);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(body, 0.08 * w, 0.08 * w);
    QPainterPath shackle;
    shackle.moveTo(body.left() + 0.18 * w, body.top());
    shackle.lineTo(body.left() + 0.18 * w, r.top() + 0.3 * w);
    // Sweeps clockwise from the left leg over the top. The arc's centre lies at 0.08 + 0.22 = 0.3
    // of the width, the height where the left leg ends, so the two join without a step.
    shackle.arcTo(QRectF(body.left() + 0.18 * w, r.top() + 0.08 * w, 0.44 * w, 0.44 * w), 180, -180);
    // The right leg stops at 0.34 of the width while the body starts at 0.45; this gap is what
    // makes the padlock look open.
    shackle.lineTo(body.left() + 0.62 * w, r.top() + 0.34 * w);
    painter.setBrush(Qt::NoBrush);
    // The line is a tenth of the icon but at least 1.5 screen pixels: at zoom 0.5 the minimum is 3
    // canvas points, which wins for an icon narrower than 30.
    painter.setPen(QPen(Qt::black, std::max(0.1 * w, 1.5 / zoom), Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(shackle);
    painter.restore();
}

void NodeButtonDecoration::toggleLock(InfiniteCanvasNode &node)
{
    NodeUpdate change;
    change.lock = !node.lock;
    // The change is applied before listeners are told, so they read the new lock state.
    node.update(change);
    node.notifyListeners();
}
