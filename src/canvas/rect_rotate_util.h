// Separating-axis intersection test of a rotated rectangle with an axis-aligned one.
#pragma once

#include <QPointF>
#include <QRectF>

#include <array>
#include <vector>

// The interval a polygon covers when projected on an axis.
struct Projection {
    double min;
    double max;
};

class RectRotateUtil {
public:
    // Whether `rect` turned by `angle` degrees about its centre touches or overlaps `other`.
    static bool isRotatedRectIntersecting(const QRectF &rect, const QRectF &other, double angle);

    // The corners top-left, top-right, bottom-right, bottom-left turned about the centre.
    static std::array<QPointF, 4> computeRotatedRectVertices(const QRectF &rect, double radians);
    // One (unnormalised) normal per polygon edge.
    static std::vector<QPointF> getSeparatingAxes(const std::array<QPointF, 4> &vertices);
    static Projection projectVertices(const std::array<QPointF, 4> &vertices, const QPointF &axis);
    static QPointF rotatePoint(const QPointF &point, const QPointF &centre, double cos, double sin);
};
