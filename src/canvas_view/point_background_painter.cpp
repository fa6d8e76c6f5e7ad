#include "canvas_view/point_background_painter.h"

#include <QPainter>

PointBackgroundPainter::PointBackgroundPainter(QRectF visible, double scale) : visible_(visible), scale_(scale) {}

std::vector<QPointF> PointBackgroundPainter::dots() const
{
    std::vector<QPointF> result;
    if (scale_ <= kMinDotScale)
        return result;
    const QRectF &r = visible_;
    const auto firstRow = static_cast<long long>(std::trunc(r.top() / kSpacing));
    const auto lastRow = static_cast<long long>(std::trunc(r.bottom() / kSpacing));
    const auto firstColumn = static_cast<long long>(std::trunc(r.left() / kSpacing));
    const auto lastColumn = static_cast<long long>(std::trunc(r.right() / kSpacing));
    if (lastRow >= firstRow && lastColumn >= firstColumn)
        result.reserve(static_cast<std::size_t>((lastRow - firstRow + 1) * (lastColumn - firstColumn + 1)));
    for (long long i = firstRow; i <= lastRow; ++i) {
        const double y = kSpacing * static_cast<double>(i);
        for (long long j = firstColumn; j <= lastColumn; ++j) {
            const double x = kSpacing * static_cast<double>(j);
            const auto dot = getIntersectionPoint({r.left(), y}, {r.right(), y}, {x, r.top()}, {x, r.bottom()});
            if (dot)
                result.push_back(*dot);
        }
    }
    return result;
}

void PointBackgroundPainter::paint(QPainter &painter) const
{
    painter.fillRect(visible_, QColor::fromRgba(kSurfaceColor));
    const std::vector<QPointF> points = dots();
    if (points.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kDotColor));
    const double radius = kDotRadius / scale_;
    for (const QPointF &dot : points)
        painter.drawEllipse(dot, radius, radius);
    painter.restore();
}

std::optional<QPointF> PointBackgroundPainter::getIntersectionPoint(QPointF p1, QPointF p2, QPointF p3, QPointF p4)
{
    const double a1 = p2.y() - p1.y();
    const double b1 = p1.x() - p2.x();
    const double c1 = a1 * p1.x() + b1 * p1.y();
    const double a2 = p4.y() - p3.y();
    const double b2 = p3.x() - p4.x();
    const double c2 = a2 * p3.x() + b2 * p3.y();
    const double d = a1 * b2 - a2 * b1;
    if (d == 0)
        return std::nullopt;
    return QPointF((b2 * c1 - b1 * c2) / d, (a1 * c2 - a2 * c1) / d);
}
