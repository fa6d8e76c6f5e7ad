#include "canvas/resize_geometry.h"

#include <cmath>
#include <numbers>

namespace resize_geometry_detail {

// Clamps one side with the lower bound tested first, as the node's own size limits do.
double clampSide(double value, double minimum, double maximum)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

// Shortens one delta component by the part that would have crossed a limit.
double shortenComponent(double component, double limited, double proposed)
{
    if (limited == proposed)
        return component;
    const double g = limited - proposed;
    if (g > 0)
        return component >= 0 ? component - g : component + g;
    return component >= 0 ? component + g : component - g;
}

} // namespace resize_geometry_detail

QPointF ResizeGeometry::dragDelta(QPointF delta, bool keepRatio, QSizeF size, bool mouseDown,
                                  std::optional<PanAxis> panAxis,
                                  std::optional<NodeDecorationPosition> position)
{
    if (!mouseDown)
        return {0, 0};
    const double dx = delta.x();
    const double dy = delta.y();
    if ((dx == 0 && dy == 0) || !keepRatio)
        return delta;

    const double k = size.width() / size.height();
    const bool horizontalLead = (size.width() > size.height() && !panAxis) || panAxis == PanAxis::horizontal;
    double rx = 0;
    double ry = 0;
    if (horizontalLead) {
        rx = dx;
        ry = std::abs(dx / k);
    } else {
        ry = dy;
        rx = std::abs(k * dy);
    }
    // The derived component takes the sign of the raw movement on its own axis.
    constexpr double pi = std::numbers::pi;
    const double phi = std::atan2(dy, dx);
    enum class Direction { none, downRight, downLeft, upRight, upLeft } direction = Direction::none;
    if (phi == pi) {
        if (horizontalLead)
            ry = -ry;
    } else if (phi == -pi / 2) {
        if (!horizontalLead)
            rx = -rx;
    } else if (phi > 0 && phi < pi / 2) {
        direction = Direction::downRight;
    } else if (phi > pi / 2 && phi < pi) {
        direction = Direction::downLeft;
        if (!horizontalLead)
            rx = -rx;
    } else if (phi > -pi / 2 && phi < 0) {
        direction = Direction::upRight;
        if (horizontalLead)
            ry = -ry;
    } else if (phi > -pi && phi < -pi / 2) {
        direction = Direction::upLeft;
        if (horizontalLead)
            ry = -ry;
        else
            rx = -rx;
    }

    if (position) {
        bool keep = false;
        switch (*position) {
        case NodeDecorationPosition::topLeft:
        case NodeDecorationPosition::bottomRight:
            keep = direction == Direction::downRight || direction == Direction::upLeft;
            break;
        case NodeDecorationPosition::topRight:
        case NodeDecorationPosition::bottomLeft:
            keep = direction == Direction::upRight || direction == Direction::downLeft;
            break;
        default:
            keep = false;
            break;
        }
        if (!keep)
            return {0, 0};
    }
    return {rx, ry};
}

QPointF ResizeGeometry::limitDelta(QPointF delta, QSizeF currentSize, QSizeF proposedSize, QSizeF minSize,
                                   QSizeF maxSize, bool keepRatio)
{
    using namespace resize_geometry_detail;
    if (delta.x() == 0 && delta.y() == 0)
        return delta;

    double width = 0;
    double height = 0;
    if (keepRatio) {
        const double a = currentSize.width() / currentSize.height();
        width = clampSide(proposedSize.width(), minSize.width(), maxSize.width());
        const double h0 = width != proposedSize.width() ? width / a : proposedSize.height();
        if (h0 < minSize.height()) {
            height = minSize.height();
            width = height * a;
        } else if (h0 > maxSize.height()) {
            height = maxSize.height();
            width = height * a;
        } else {
            height = h0;
        }
    } else {
        width = clampSide(proposedSize.width(), minSize.width(), maxSize.width());
        height = clampSide(proposedSize.height(), minSize.height(), maxSize.height());
    }
    return {shortenComponent(delta.x(), width, proposedSize.width()),
            shortenComponent(delta.y(), height, proposedSize.height())};
}

QSizeF ResizeGeometry::proposedSize(NodeDecorationPosition position, QSizeF size, QPointF e, bool ratioBox)
{
    const double w = size.width();
    const double h = size.height();
    switch (position) {
    case NodeDecorationPosition::bottomRight:
        return {w + e.x(), h + e.y()};
    case NodeDecorationPosition::topLeft:
        return {w - e.x(), h - e.y()};
    case NodeDecorationPosition::topRight:
        return {w + e.x(), h - e.y()};
    case NodeDecorationPosition::bottomLeft:
        return {w - e.x(), h + e.y()};
    case NodeDecorationPosition::rightCenter:
        return ratioBox ? QSizeF(w + e.x(), h + e.y()) : QSizeF(w + e.x(), h);
    case NodeDecorationPosition::leftCenter:
        return ratioBox ? QSizeF(w - e.x(), h - e.y()) : QSizeF(w - e.x(), h);
    case NodeDecorationPosition::bottomCenter:
        return ratioBox ? QSizeF(w + e.x(), h + e.y()) : QSizeF(w, h + e.y());
    case NodeDecorationPosition::topCenter:
        return ratioBox ? QSizeF(w - e.x(), h - e.y()) : QSizeF(w, h - e.y());
    }
    return size;
}

ResizeGeometry::Box ResizeGeometry::resized(NodeDecorationPosition position, QPointF offset, QSizeF size,
                                            double angle, bool ratioBox, QPointF d)
{
    const double w = size.width();
    const double h = size.height();
    const double dx = d.x();
    const double dy = d.y();
    const QPointF t = angleShift(d, angle);
    const QPointF tx = angleShift({dx, 0}, angle);
    const QPointF ty = angleShift({0, dy}, angle);
    const QPointF o = offset;
    switch (position) {
    case NodeDecorationPosition::bottomRight:
        return {o - t, {w + dx, h + dy}};
    case NodeDecorationPosition::topLeft:
        return {o + d - t, {w - dx, h - dy}};
    case NodeDecorationPosition::topRight:
        return {QPointF(o.x(), o.y() + dy) - t, {w + dx, h - dy}};
    case NodeDecorationPosition::bottomLeft:
        return {QPointF(o.x() + dx, o.y()) - t, {w - dx, h + dy}};
    case NodeDecorationPosition::rightCenter:
        if (ratioBox)
            return {{o.x() - t.x() + ty.x(), o.y() - t.y() - dy / 2 + ty.y()}, {w + dx, h + dy}};
        return {o - t, {w + dx, h}};
    case NodeDecorationPosition::leftCenter:
        if (ratioBox)
            return {{o.x() - t.x() + dx + ty.x(), o.y() - t.y() + dy / 2 + ty.y()}, {w - dx, h - dy}};
        return {QPointF(o.x() + dx, o.y()) - t, {w - dx, h}};
    case NodeDecorationPosition::bottomCenter:
        if (ratioBox)
            return {{o.x() - t.x() - dx / 2 + tx.x(), o.y() - t.y() + tx.y()}, {w + dx, h + dy}};
        return {o - t, {w, h + dy}};
    case NodeDecorationPosition::topCenter:
        if (ratioBox)
            return {{o.x() - t.x() + dx / 2 + tx.x(), o.y() - t.y() + dy + tx.y()}, {w - dx, h - dy}};
        return {QPointF(o.x(), o.y() + dy) - t, {w, h - dy}};
    }
    return {offset, size};
}

QPointF ResizeGeometry::angleShift(QPointF v, double angleDegrees)
{
    const double a = angleDegrees * std::numbers::pi / 180.0;
    const QPointF m = v / 2;
    return {m.x() - (m.x() * std::cos(a) - m.y() * std::sin(a)), m.y() - (m.x() * std::sin(a) + m.y() * std::cos(a))};
}

std::optional<PanAxis> ResizeGeometry::panAxisOf(NodeDecorationPosition position)
{
    switch (position) {
    case NodeDecorationPosition::leftCenter:
    case NodeDecorationPosition::rightCenter:
        return PanAxis::horizontal;
    case NodeDecorationPosition::topCenter:
    case NodeDecorationPosition::bottomCenter:
        return PanAxis::vertical;
    default:
        return std::nullopt;
    }
}

double ResizeGeometry::baseCursorAngle(NodeDecorationPosition position)
{
    switch (position) {
    case NodeDecorationPosition::topLeft:
    case NodeDecorationPosition::bottomRight:
        return 45;
    case NodeDecorationPosition::topRight:
    case NodeDecorationPosition::bottomLeft:
        return 135;
    case NodeDecorationPosition::topCenter:
    case NodeDecorationPosition::bottomCenter:
        return 90;
    case NodeDecorationPosition::leftCenter:
    case NodeDecorationPosition::rightCenter:
        return 0;
    }
    return 0;
}

int ResizeGeometry::cursorIndex(NodeDecorationPosition position, double nodeAngle)
{
    double turned = std::fmod(baseCursorAngle(position) + nodeAngle, 180.0);
    if (turned < 0)
        turned += 180.0;
    const int index = static_cast<int>(turned);
    return index >= 180 ? 0 : index;
}
