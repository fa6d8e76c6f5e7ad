#include "ostrel/lv_dash_painter.h"

#include <QPainter>

namespace lv_dash_painter_detail {

// Curves are flattened at this magnification so the polyline stays within a few hundredths of a
// canvas point of the true curve at every print resolution.
constexpr double flattenScale = 16.0;

struct Polyline {
    QPolygonF points;
    QList<double> distances; // cumulative length at each point
};

QList<Polyline> contours(const QPainterPath &path)
{
    QList<Polyline> result;
    const QTransform up = QTransform::fromScale(flattenScale, flattenScale);
    for (const QPolygonF &scaled : path.toSubpathPolygons(up)) {
        Polyline line;
        double total = 0;
        for (int i = 0; i < scaled.size(); ++i) {
            const QPointF p = scaled[i] / flattenScale;
            if (i > 0)
                total += QLineF(line.points.last(), p).length();
            line.points << p;
            line.distances << total;
        }
        if (line.points.size() > 1)
            result << line;
    }
    return result;
}

QPointF pointAt(const Polyline &line, double distance, int &segment)
{
    const int last = int(line.points.size()) - 1;
    while (segment < last - 1 && line.distances[segment + 1] < distance)
        ++segment;
    const double from = line.distances[segment];
    const double span = line.distances[segment + 1] - from;
    const double t = span > 0 ? std::clamp((distance - from) / span, 0.0, 1.0) : 0.0;
    return line.points[segment] + (line.points[segment + 1] - line.points[segment]) * t;
}

QPainterPath extract(const Polyline &line, double start, double end)
{
    QPainterPath piece;
    int segment = 0;
    piece.moveTo(pointAt(line, start, segment));
    const int last = int(line.points.size()) - 1;
    while (segment < last && line.distances[segment + 1] < end) {
        piece.lineTo(line.points[segment + 1]);
        ++segment;
    }
    segment = std::min(segment, last - 1);
    piece.lineTo(pointAt(line, end, segment));
    return piece;
}

} // namespace lv_dash_painter_detail

QList<LvDashPainter::Piece> LvDashPainter::pieces(double length, const LvDottedLineStyle &style)
{
    const double period = style.period();
    if (!(period > 0) || !std::isfinite(period))
        return {{0, length}};
    const double dash = style.dottedStep;
    const double gap = style.dottedSpan;
    const double dot = style.dottedPointWidth;
    const int dots = std::max(style.dottedPointCount, 0);
    QList<Piece> result;
    const auto periods = static_cast<long long>(length / period);
    for (long long i = 0; i < periods; ++i) {
        const double c = double(i) * period;
        result.append({c, c + dash});
        for (int j = 1; j <= dots; ++j) {
            const double start = c + dash + gap * j + dot * (j - 1);
            result.append({start, start + dot});
        }
    }
    result.append({length - std::fmod(length, period), length});
    return result;
}

QList<QPainterPath> LvDashPainter::dashPaths(const QPainterPath &path, const std::optional<LvDottedLineStyle> &style)
{
    using namespace lv_dash_painter_detail;
    const LvDottedLineStyle pattern = style.value_or(LvDottedLineStyle());
    QList<QPainterPath> result;
    for (const Polyline &line : contours(path)) {
        const double length = line.distances.last();
        for (const Piece &piece : pieces(length, pattern)) {
            if (piece.end > piece.start)
                result << extract(line, piece.start, std::min(piece.end, length));
        }
    }
    return result;
}

void LvDashPainter::drawDashed(QPainter &painter, const QPainterPath &path, const std::optional<LvDottedLineStyle> &style)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    for (const QPainterPath &piece : dashPaths(path, style))
        painter.drawPath(piece);
    painter.restore();
}
