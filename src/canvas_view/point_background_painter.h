// The dotted surface around the label: a flat fill with a dot every 30 canvas points.
#pragma once

#include <QPointF>
#include <QRectF>
#include <QRgb>

#include <optional>
#include <vector>

class QPainter;

class PointBackgroundPainter {
public:
    static constexpr double kSpacing = 30.0;          // canvas points between dots
    static constexpr double kDotRadius = 1.1;         // screen pixels
    static constexpr double kMinDotScale = 0.5;       // at this zoom or below no dots are drawn
    static constexpr QRgb kSurfaceColor = 0xFFEDEEF1; // also the rulers' band
    static constexpr QRgb kDotColor = 0xFFCDCDCF;

    // visible: the visible canvas rectangle; scale: the current zoom.
    PointBackgroundPainter(QRectF visible, double scale);

    // The dot centres for the visible rectangle, row by row.
    std::vector<QPointF> dots() const;

    // Paints in canvas coordinates (the painter carries the view transform).
    void paint(QPainter &painter) const;

    // The crossing of the line through p1 and p2 with the line through p3 and p4; none when parallel.
    static std::optional<QPointF> getIntersectionPoint(QPointF p1, QPointF p2, QPointF p3, QPointF p4);

private:
    QRectF visible_;
    double scale_;
};
