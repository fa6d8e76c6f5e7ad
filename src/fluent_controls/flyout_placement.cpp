/*
 * Computes flyout and sub-menu positions as plain arithmetic on rectangles, keeping no state
 * between calls. For a flyout, an automatic mode is first turned into a concrete one by comparing
 * the room on a side with the content's extent. The size is then cut if asked, the corner is
 * worked out from that size, and the box is pulled inside the root last. Sub-menus take a separate
 * path that tries the row's right, then its left, then the layer's right edge.
 */
#include "fluent_controls/flyout_placement.h"

#include <array>
#include <cmath>

namespace flyout_placement_detail {

enum class Side { above, below, left, right };

// The automatic mode would fall into the default and count as below, so callers resolve it first.
Side sideOf(FlyoutPlacementMode mode)
{
    switch (mode) {
    case FlyoutPlacementMode::topLeft:
    case FlyoutPlacementMode::topCenter:
    case FlyoutPlacementMode::topRight:
        return Side::above;
    case FlyoutPlacementMode::left:
        return Side::left;
    case FlyoutPlacementMode::right:
        return Side::right;
    default:
        return Side::below;
    }
}

// Room between the target (plus the gap) and the root's edge less the margin on the mode's side.
qreal roomFor(const FlyoutPlacementRequest &r, FlyoutPlacementMode mode)
{
    // The result is negative when the target sits too near the edge. With a root 600 high, a
    // target ending at 500 and offset and margin of 8, the room below is 600 - 8 - 508 = 84.
    const QRectF &t = r.target;
    switch (sideOf(mode)) {
    case Side::above:
        return t.top() - r.additionalOffset - r.margin;
    case Side::below:
        return r.root.height() - r.margin - (t.bottom() + r.additionalOffset);
    case Side::left:
        return t.left() - r.additionalOffset - r.margin;
    case Side::right:
        return r.root.width() - r.margin - (t.right() + r.additionalOffset);
    }
    return 0;
}

bool vertical(FlyoutPlacementMode mode)
{
    const Side side = sideOf(mode);
    return side == Side::above || side == Side::below;
}

qreal extentFor(const FlyoutPlacementRequest &r, FlyoutPlacementMode mode)
{
    return vertical(mode) ? r.content.height() : r.content.width();
}

FlyoutPlacementMode resolveAutomatic(const FlyoutPlacementRequest &r)
{
    std::vector<FlyoutPlacementMode> order;
    // An automatic preference is dropped because the result must be a concrete side.
    if (r.autoModeConfiguration && r.autoModeConfiguration->preferredMode != FlyoutPlacementMode::automatic)
        order.push_back(r.autoModeConfiguration->preferredMode);
    for (auto mode : {FlyoutPlacementMode::bottomLeft, FlyoutPlacementMode::topLeft, FlyoutPlacementMode::right,
                      FlyoutPlacementMode::left})
        order.push_back(mode);
    for (auto mode : order) {
        if (roomFor(r, mode) >= extentFor(r, mode))
            return mode;
    }
    FlyoutPlacementMode best = order.front();
    for (auto mode : order) {
        // Room less extent is compared, since heights and widths are mixed here. The strict
        // comparison leaves a tie with the earlier mode.
        if (roomFor(r, mode) - extentFor(r, mode) > roomFor(r, best) - extentFor(r, best))
            best = mode;
    }
    return best;
}

qreal clampInto(qreal value, qreal extent, qreal rootExtent, qreal margin)
{
    const qreal high = rootExtent - margin - extent;
    // The box is larger than the root allows. std::clamp needs low <= high, so the box is pinned
    // to the margin and overflows at the far edge instead.
    if (high < margin)
        return margin;
    return std::clamp(value, margin, high);
}

} // namespace flyout_placement_detail

FlyoutPlacementResult FlyoutPlacement::place(const FlyoutPlacementRequest &request)
{
    using namespace flyout_placement_detail;
    const FlyoutPlacementMode mode =
        request.mode == FlyoutPlacementMode::automatic ? resolveAutomatic(request) : request.mode;

    QSizeF size = request.content;
    // The cut must come before the corner is computed, because the modes above and left subtract
    // the size from the target's edge.
    if (request.forceAvailableSpace) {
        const qreal room = std::max<qreal>(0, roomFor(request, mode));
        if (vertical(mode))
            size.setHeight(std::min(size.height(), room));
        else
            size.setWidth(std::min(size.width(), room));
    }

    const QRectF &t = request.target;
    const qreal gap = request.additionalOffset;
    // The starting corner is that of bottomLeft; each case changes only the coordinates in which
    // its mode differs.
    qreal x = t.left();
    qreal y = t.bottom() + gap;
    switch (mode) {
    case FlyoutPlacementMode::topLeft:
        y = t.top() - gap - size.height();
        break;
    case FlyoutPlacementMode::topCenter:
        x = t.center().x() - size.width() / 2;
        y = t.top() - gap - size.height();
        break;
    case FlyoutPlacementMode::topRight:
        x = t.right() - size.width();
        y = t.top() - gap - size.height();
        break;
    case FlyoutPlacementMode::bottomCenter:
        x = t.center().x() - size.width() / 2;
        break;
    case FlyoutPlacementMode::bottomRight:
        x = t.right() - size.width();
        break;
    case FlyoutPlacementMode::left:
        x = t.left() - gap - size.width();
        y = t.center().y() - size.height() / 2;
        break;
    case FlyoutPlacementMode::right:
        x = t.right() + gap;
        y = t.center().y() - size.height() / 2;
        break;
    default:
        break;
    }

    // This may slide the box over its target: in a root 600 high, a flyout 100 high at y = 508
    // moves up to 600 - 8 - 100 = 492.
    if (request.shouldConstrainToRootBounds) {
        x = clampInto(x, size.width(), request.root.width(), request.margin);
        y = clampInto(y, size.height(), request.root.height(), request.margin);
    }
    return {QRectF(QPointF(x, y), size), mode};
}

QPointF FlyoutPlacement::subMenu(const QSizeF &layer, const QSizeF &sub, const QRectF &row, qreal menuPadding,
                                 qreal margin)
{
    qreal x = row.right() + menuPadding / 2;
    if (x + sub.width() + margin > layer.width()) {
        x = row.left() - sub.width() - menuPadding / 2;
        // Neither side has room, so the sub-menu goes to the layer's right edge and may cover its
        // parent. The negated test also takes this branch for a NaN.
        if (!(x > margin)) {
            x = layer.width() - sub.width() - margin;
            if (std::isnan(x))
                x = layer.width();
            else
                x = std::clamp<qreal>(x, 0, std::max<qreal>(0, layer.width()));
        }
    }
    // The sub-menu's top lines up with the row, or its bottom does when it would run past the
    // layer's end.
    qreal y = row.top();
    if (y + sub.height() + margin > layer.height())
        y = row.bottom() - sub.height();
    return {x, y};
}
