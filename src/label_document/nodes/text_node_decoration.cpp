/*
 * Gives a text node its resize handles and turns their drags into a new frame or new scales.
 * buttons picks the handles from the node's state, dragUpdateFor maps a handle to its handler, and
 * the handlers pass their position on to edgeDrag or cornerDrag. Tiled text is stretched through
 * its scales, while plain text gets a new frame and keeps its scales. In both cases the drag is
 * first checked against size limits, then the offset is corrected for rotation, and listeners are
 * told last.
 */
#include "label_document/nodes/text_node_decoration.h"

#include "canvas/canvas_pictures.h"
#include "canvas/canvor_utils.h"
#include "canvas/infinite_canvas_controller.h"
#include "ostrel/label_canvas_controller.h"
#include "ostrel/lv_text_node.h"
#include "label_document/nodes/mv_text_node.h"

namespace text_node_decoration_detail {

using Position = NodeDecorationPosition;

// The engine's angle correction: how far the top-left corner moves when the box grows by v and turns
// about its new centre.
QPointF angleCorrection(QPointF v, double angle)
{
    // The size serves as a signed vector here: a drag to the left or upwards passes negative
    // components.
    return CanvorUtils::offsetAngleTransform(QSizeF(v.x(), v.y()), angle);
}

bool isTiled(const LvTextNode &node)
{
    return node.textAlign == NodeTextAlign::tiling;
}

} // namespace text_node_decoration_detail

TextNodeDecoration::TextNodeDecoration(LvTextNode *node, std::optional<QColor> btnBorderColor, QImage lockIcon,
                                       std::optional<double> lockIconSize)
    : node_(node)
{
    // These settings are inherited members, so they can't go into the initializer list, and the
    // parameters of the same name make "this->" necessary.
    this->btnBorderColor = btnBorderColor;
    this->lockIcon = std::move(lockIcon);
    this->lockIconSize = lockIconSize;
}

// The order of the tests matters: editing hides the handles even on tiled text, and tiled text
// keeps all eight whatever its quarter turns. For plain text an odd number of turns (1 or 3) gives
// top and bottom, an even number (0 or 2) left and right.
std::vector<NodeDecorationPosition> TextNodeDecoration::buttons() const
{
    using P = NodeDecorationPosition;
    if (const auto *editable = dynamic_cast<const MvTextNode *>(node_); editable && editable->editing())
        return {};
    if (node_ && text_node_decoration_detail::isTiled(*node_))
        return {P::topLeft,    P::topCenter,   P::topRight,   P::bottomLeft,
                P::bottomCenter, P::bottomRight, P::leftCenter, P::rightCenter};
    if (node_ && (node_->quarterTurns.value_or(0) & 1) != 0)
        return {P::topCenter, P::bottomCenter};
    return {P::leftCenter, P::rightCenter};
}

std::vector<HandleView> TextNodeDecoration::buildChildren(InfiniteCanvasController &controller,
                                                          const InfiniteCanvasNode &node) const
{
    // The engine reads an empty handle list as "all eight"; here it means none.
    if (buttons().empty())
        return {};
    return NodeDesktopDragDecoration::buildChildren(controller, node);
}

// Covers all eight positions, including those buttons doesn't offer at the moment. The empty
// result is left for a value outside the enum.
NodeDesktopDragDecoration::DragUpdate TextNodeDecoration::dragUpdateFor(NodeDecorationPosition position) const
{
    using P = NodeDecorationPosition;
    switch (position) {
    case P::rightCenter:
        return &TextNodeDecoration::onRightCenterDragUpdate;
    case P::leftCenter:
        return &TextNodeDecoration::onLeftCenterDragUpdate;
    case P::topCenter:
        return &TextNodeDecoration::onTopCenterDragUpdate;
    case P::bottomCenter:
        return &TextNodeDecoration::onBottomCenterDragUpdate;
    case P::topLeft:
        return &TextNodeDecoration::onTopLeftDragUpdate;
    case P::topRight:
        return &TextNodeDecoration::onTopRightDragUpdate;
    case P::bottomLeft:
        return &TextNodeDecoration::onBottomLeftDragUpdate;
    case P::bottomRight:
        return &TextNodeDecoration::onBottomRightDragUpdate;
    }
    return {};
}

DecorationBackgroundBuilder TextNodeDecoration::builderBackground() const
{
    // The variable binding is tested when the builder is requested, the selection each time the
    // builder paints. The lambda captures nothing, so it doesn't depend on the node staying alive.
    if (!node_ || !node_->isLinkVariable())
        return {};
    return [](QPainter &painter, const QSizeF &box, InfiniteCanvasController &controller, bool selected, double,
              double) {
        if (!selected)
            return;
        CanvasPictures::tile(painter, QRectF(QPointF(0, 0), box), CanvasPictures::image(QStringLiteral("bg_variable_selection")),
                             controller.getScale());
    };
}

std::shared_ptr<NodeDesktopDragDecoration> TextNodeDecoration::merge(const NodeDesktopDragDecoration &other) const
{
    // Values set here win and gaps are filled from the other decoration. The node is this
    // decoration's own in any case.
    return std::make_shared<TextNodeDecoration>(node_, btnBorderColor ? btnBorderColor : other.btnBorderColor,
                                                lockIcon.isNull() ? other.lockIcon : lockIcon,
                                                lockIconSize ? lockIconSize : other.lockIconSize);
}

void TextNodeDecoration::edgeDrag(NodeDecorationPosition position, const DragDetails &details,
                                  InfiniteCanvasNode &canvasNode)
{
    using P = NodeDecorationPosition;
    using text_node_decoration_detail::angleCorrection;
    // Works on the node handed in, not on node_; a node that isn't text is left alone.
    auto *node = dynamic_cast<LvTextNode *>(&canvasNode);
    if (!node)
        return;
    const bool horizontal = position == P::leftCenter || position == P::rightCenter;
    // An edge handle drags along its own axis only.
    const QPointF d = horizontal ? QPointF(details.delta.x(), 0) : QPointF(0, details.delta.y());
    const QSizeF frame = node->boxSize();
    const QSizeF real = node->realSize();
    const double sx = node->transformScaleX;
    const double sy = node->transformScaleY;
    QPointF offset = node->offset();

    if (text_node_decoration_detail::isTiled(*node)) {
        // Right and bottom edges grow with a positive move, left and top edges with a negative
        // one, hence the opposite signs. The default branch stands for topCenter.
        QSizeF proposed = real;
        switch (position) {
        case P::rightCenter:
            proposed.setWidth(real.width() + d.x());
            break;
        case P::leftCenter:
            proposed.setWidth(real.width() - d.x());
            break;
        case P::bottomCenter:
            proposed.setHeight(real.height() + d.y());
            break;
        default:
            proposed.setHeight(real.height() - d.y());
            break;
        }
        // From here on e, the move the check returns, replaces the raw drag. Scale and offset must
        // both use it, or the box would drift once a limit cuts the drag short.
        const QPointF e = deltaOffsetCheck(d, *node, proposed, node->minBundleSize() * kTiledMinShare,
                                           QSizeF(kInfiniteSize, kInfiniteSize), false);
        const QPointF c = angleCorrection(e, node->angle);
        switch (position) {
        case P::rightCenter:
            // The drag becomes a share of the unscaled frame: with a frame 100 wide, scale 1 and
            // e.x = 20 the scale becomes 1.2.
            node->transformScaleX = sx + e.x() / frame.width();
            offset -= c;
            break;
        case P::leftCenter:
            node->transformScaleX = sx - e.x() / frame.width();
            // The left edge moves while the right one stays. With e.x = -20, a frame 100 wide and
            // no rotation, the scale rises from 1 to 1.2 and the offset shifts 20 to the left.
            offset = QPointF(offset.x() + e.x(), offset.y()) - c;
            break;
        case P::bottomCenter:
            node->transformScaleY = sy + e.y() / frame.height();
            offset -= c;
            break;
        default:
            node->transformScaleY = sy - e.y() / frame.height();
            offset = QPointF(offset.x(), offset.y() + e.y()) - c;
            break;
        }
        // The update carries the offset alone, since the scales were already written to the node.
        // Notifying comes last so that listeners see both changes together.
        NodeUpdate change;
        change.offset = offset;
        node->update(change);
        node->notifyListeners();
        return;
    }

    // Plain text: the frame changes and the text wraps anew; the scales stay.
    const QPointF unscaled(d.x() / sx, d.y() / sy);
    QSizeF proposed = real;
    switch (position) {
    case P::rightCenter:
        proposed.setWidth(real.width() + unscaled.x());
        break;
    case P::leftCenter:
        proposed.setWidth(real.width() - unscaled.x());
        break;
    case P::bottomCenter:
        proposed.setHeight(real.height() + unscaled.y());
        break;
    default:
        proposed.setHeight(real.height() - unscaled.y());
        break;
    }
    const QPointF e = deltaOffsetCheck(unscaled, *node, proposed);
    // Two units are in play: e is measured before the scales and goes into the frame, grown is
    // measured after them and goes into the offset. At scale 2 a drag of 10 gives 5 for the frame
    // and, if the check lets it pass whole, 10 again for the offset.
    const QPointF grown(e.x() * sx, e.y() * sy);
    const QPointF c = angleCorrection(grown, node->angle);
    // Starts from the current frame, so the side across the drag keeps its length.
    QSizeF newFrame = frame;
    switch (position) {
    case P::rightCenter:
        offset -= c;
        newFrame.setWidth(frame.width() + e.x());
        break;
    case P::leftCenter:
        // For scale 2, e.x = -5 and no rotation, a frame of 50 becomes 55 and the offset moves 10
        // to the left, which keeps the right edge where it was.
        offset = QPointF(offset.x() + grown.x(), offset.y()) - c;
        newFrame.setWidth(frame.width() - e.x());
        break;
    case P::bottomCenter:
        offset -= c;
        newFrame.setHeight(frame.height() + e.y());
        break;
    default:
        offset = QPointF(offset.x(), offset.y() + grown.y()) - c;
        newFrame.setHeight(frame.height() - e.y());
        break;
    }
    // Frame and offset travel in one update, so the node never holds the new size at the old
    // position.
    NodeUpdate change;
    change.offset = offset;
    change.size = newFrame;
    node->update(change);
    node->notifyListeners();
}

void TextNodeDecoration::cornerDrag(NodeDecorationPosition position, const DragDetails &details,
                                    InfiniteCanvasNode &canvasNode)
{
    using P = NodeDecorationPosition;
    using text_node_decoration_detail::angleCorrection;
    auto *node = dynamic_cast<LvTextNode *>(&canvasNode);
    // Corners scale both axes, which applies to tiled text alone; a plain text node is left
    // unchanged.
    if (!node || !text_node_decoration_detail::isTiled(*node))
        return;
    const QSizeF frame = node->boxSize();
    const QSizeF real = node->realSize();
    const LabelCanvasController *owner = node->controller();
    // The move is worked out for this particular corner from the current real size. A node without
    // a controller is treated as if the mouse button were down.
    const QPointF along = dragDeltaOffset(details, true, real, owner ? owner->mouseDown() : true, std::nullopt, position);
    QSizeF proposed;
    // Width follows x at the right corners and runs against it at the left ones; height does the
    // same with y for bottom and top. The default branch is topLeft.
    switch (position) {
    case P::bottomRight:
        proposed = QSizeF(real.width() + along.x(), real.height() + along.y());
        break;
    case P::bottomLeft:
        proposed = QSizeF(real.width() - along.x(), real.height() + along.y());
        break;
    case P::topRight:
        proposed = QSizeF(real.width() + along.x(), real.height() - along.y());
        break;
    default:
        proposed = QSizeF(real.width() - along.x(), real.height() - along.y());
        break;
    }
    // As in edgeDrag, everything below relies on the checked move e, with the same lower limit for
    // tiled text.
    const QPointF e = deltaOffsetCheck(along, *node, proposed, node->minBundleSize() * kTiledMinShare,
                                       QSizeF(kInfiniteSize, kInfiniteSize), true);
    const QPointF c = angleCorrection(e, node->angle);
    double sx = node->transformScaleX;
    double sy = node->transformScaleY;
    QPointF offset = node->offset();
    switch (position) {
    case P::bottomRight:
        // With a frame of 100 x 40, both scales at 1 and e = (10, 4), each scale becomes 1.1. The
        // top-left corner stays in place, so the offset takes the rotation correction and nothing
        // else.
        sx += e.x() / frame.width();
        sy += e.y() / frame.height();
        offset -= c;
        break;
    case P::bottomLeft:
        sx -= e.x() / frame.width();
        sy += e.y() / frame.height();
        // The offset follows the drag just on the axis whose near edge moves: x here, y for
        // topRight, both for topLeft.
        offset = QPointF(offset.x() + e.x(), offset.y()) - c;
        break;
    case P::topRight:
        sx += e.x() / frame.width();
        sy -= e.y() / frame.height();
        offset = QPointF(offset.x(), offset.y() + e.y()) - c;
        break;
    default:
        sx -= e.x() / frame.width();
        sy -= e.y() / frame.height();
        offset = offset + e - c;
        break;
    }
    // Written before the update and the notification, so neither runs with the new offset and the
    // old scales.
    node->transformScaleX = sx;
    node->transformScaleY = sy;
    NodeUpdate change;
    change.offset = offset;
    node->update(change);
    node->notifyListeners();
}

// This handler and the ones after it add nothing but their position, which the shared drag code
// needs to tell the edges and corners apart.
void TextNodeDecoration::onRightCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    edgeDrag(NodeDecorationPosition::rightCenter, details, node);
}

void TextNodeDecoration::onLeftCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    edgeDrag(NodeDecorationPosition::leftCenter, details, node);
}

// edgeDrag handles this position in its default branches, so any new edge position would behave
// like the top edge until it gets a case of its own.
void TextNodeDecoration::onTopCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    edgeDrag(NodeDecorationPosition::topCenter, details, node);
}

void TextNodeDecoration::onBottomCenterDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    edgeDrag(NodeDecorationPosition::bottomCenter, details, node);
}

// cornerDrag likewise treats topLeft as its default case.
void TextNodeDecoration::onTopLeftDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    cornerDrag(NodeDecorationPosition::topLeft, details, node);
}

void TextNodeDecoration::onTopRightDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    cornerDrag(NodeDecorationPosition::topRight, details, node);
}

void TextNodeDecoration::onBottomLeftDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    cornerDrag(NodeDecorationPosition::bottomLeft, details, node);
}

// The simplest corner: both signs are positive and the offset needs no shift by the drag itself.
void TextNodeDecoration::onBottomRightDragUpdate(const DragDetails &details, InfiniteCanvasNode &node)
{
    cornerDrag(NodeDecorationPosition::bottomRight, details, node);
}
