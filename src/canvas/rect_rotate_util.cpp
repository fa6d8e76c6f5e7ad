#include "canvas/rect_rotate_util.h"

#include <algorithm>
#include <cmath>
#include <limits>

QPointF RectRotateUtil::rotatePoint(const QPointF &point, const QPointF &centre, double cos, double sin)
{
    const double dx = point.x() - centre.x();
    const double dy = point.y() - centre.y();
    return {centre.x() + dx * cos - dy * sin, centre.y() + dx * sin + dy * cos};
}

std::array<QPointF, 4> RectRotateUtil::computeRotatedRectVertices(const QRectF &rect, double radians)
{
    const QPointF c = rect.center();
    const double cos = std::cos(radians);
    const double sin = std::sin(radians);
    return {rotatePoint(rect.topLeft(), c, cos, sin), rotatePoint(rect.topRight(), c, cos, sin),
            rotatePoint(rect.bottomRight(), c, cos, sin), rotatePoint(rect.bottomLeft(), c, cos, sin)};
}

std::vector<QPointF> RectRotateUtil::getSeparatingAxes(const std::array<QPointF, 4> &vertices)
{
    std::vector<QPointF> axes;
    axes.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const QPointF edge = vertices[(i + 1) % vertices.size()] - vertices[i];
        axes.emplace_back(-edge.y(), edge.x());
    }
    return axes;
}

Projection RectRotateUtil::projectVertices(const std::array<QPointF, 4> &vertices, const QPointF &axis)
{
    Projection p{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    for (const QPointF &v : vertices) {
        const double d = v.x() * axis.x() + v.y() * axis.y();
        p.min = std::min(p.min, d);
        p.max = std::max(p.max, d);
    }
    return p;
}

bool RectRotateUtil::isRotatedRectIntersecting(const QRectF &rect, const QRectF &other, double angle)
{
    const std::array<QPointF, 4> turned = computeRotatedRectVertices(rect, angle * M_PI / 180.0);
    const std::array<QPointF, 4> corners = {other.topLeft(), other.topRight(), other.bottomRight(),
                                            other.bottomLeft()};
    std::vector<QPointF> axes = getSeparatingAxes(turned);
    axes.emplace_back(1, 0);
    axes.emplace_back(0, 1);
    for (const QPointF &axis : axes) {
        const Projection a = projectVertices(turned, axis);
        const Projection b = projectVertices(corners, axis);
        if (a.max < b.min || b.max < a.min)
            return false;
    }
    return true;
}
