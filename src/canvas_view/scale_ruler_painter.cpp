#include "canvas_view/scale_ruler_painter.h"

#include "canvas_view/point_background_painter.h"

#include <QFont>
#include <QPainter>

namespace scale_ruler_detail {

constexpr double kTargetMajorSpacing = 50.0; // screen pixels
constexpr double kFontPixels = 12.0;
constexpr int kExtraTicks = 10;

} // namespace scale_ruler_detail

ScaleRulerPainter::ScaleRulerPainter(Qt::Orientation axis, QRectF visible, double scale, double unit,
                                     double labelExtent, std::optional<std::pair<double, double>> selection,
                                     LabelBuilder labelBuilder)
    : axis_(axis), visible_(visible), scale_(scale), unit_(unit), labelExtent_(labelExtent),
      selection_(selection), labelBuilder_(std::move(labelBuilder))
{
}

double ScaleRulerPainter::fontSize() const
{
    return std::round(scale_ruler_detail::kFontPixels * 10.0 / scale_) / 10.0;
}

int ScaleRulerPainter::step() const
{
    const double perStep = 10.0 * unit_ * scale_;
    int h = std::max(1, static_cast<int>(std::ceil(scale_ruler_detail::kTargetMajorSpacing / perStep)));
    while (h > 1 && 10.0 * (h - 1) * unit_ * scale_ >= scale_ruler_detail::kTargetMajorSpacing)
        --h;
    while (10.0 * h * unit_ * scale_ < scale_ruler_detail::kTargetMajorSpacing)
        ++h;
    return h;
}

double ScaleRulerPainter::majorSpacing() const
{
    return 10.0 * step() * unit_ * scale_;
}

double ScaleRulerPainter::axisStart() const
{
    return axis_ == Qt::Horizontal ? visible_.left() : visible_.top();
}

double ScaleRulerPainter::axisEnd() const
{
    return axis_ == Qt::Horizontal ? visible_.right() : visible_.bottom();
}

std::vector<ScaleRulerPainter::Tick> ScaleRulerPainter::ticks() const
{
    const int first = static_cast<int>(std::trunc(axisStart() / unit_)) - scale_ruler_detail::kExtraTicks;
    const int last = static_cast<int>(std::trunc(axisEnd() / unit_)) + scale_ruler_detail::kExtraTicks;
    const int h = step();
    const int g = 10 * h;
    const double spacing = majorSpacing();
    const double t = thickness();
    std::vector<Tick> result;
    for (int n = first; n <= last; ++n) {
        const bool major = n % g == 0;
        if (!major && !(spacing > scale_ruler_detail::kTargetMajorSpacing && n % h == 0))
            continue;
        result.push_back({n, n * unit_, major ? t : 0.2 * t, major, major && n < last});
    }
    return result;
}

std::pair<double, double> ScaleRulerPainter::highlight() const
{
    if (selection_)
        return {selection_->first - 2.0 / scale_, selection_->second + 2.0 / scale_};
    return {0.0, labelExtent_};
}

QRectF ScaleRulerPainter::rulerRect(double alongStart, double alongEnd, double acrossStart, double acrossEnd) const
{
    if (axis_ == Qt::Horizontal)
        return QRectF(QPointF(alongStart, visible_.top() + acrossStart), QPointF(alongEnd, visible_.top() + acrossEnd));
    return QRectF(QPointF(visible_.left() + acrossStart, alongStart), QPointF(visible_.left() + acrossEnd, alongEnd));
}

void ScaleRulerPainter::paint(QPainter &painter) const
{
    const double t = thickness();
    const QColor surface = QColor::fromRgba(PointBackgroundPainter::kSurfaceColor);
    const QColor line = QColor::fromRgba(kLineColor);
    painter.save();
    painter.fillRect(rulerRect(axisStart(), axisEnd(), 0, t), surface);
    const auto [highlightStart, highlightEnd] = highlight();
    painter.fillRect(rulerRect(highlightStart, highlightEnd, 0, t), QColor::fromRgba(kHighlightColor));

    QPen pen(line, 1.0 / scale_);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const std::vector<Tick> allTicks = ticks();
    for (const Tick &tick : allTicks) {
        if (axis_ == Qt::Horizontal)
            painter.drawLine(QPointF(tick.position, visible_.top() + t - tick.length),
                             QPointF(tick.position, visible_.top() + t));
        else
            painter.drawLine(QPointF(visible_.left() + t - tick.length, tick.position),
                             QPointF(visible_.left() + t, tick.position));
    }

    // Text is laid out at 12 pixels and scaled to the font size in canvas points, which keeps the
    // font's integer pixel size out of the way at every zoom.
    QFont font = painter.font();
    font.setPixelSize(static_cast<int>(scale_ruler_detail::kFontPixels));
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0);
    font.setWordSpacing(0);
    font.setWeight(QFont::Normal);
    painter.setFont(font);
    const double size = fontSize();
    const double textScale = size / scale_ruler_detail::kFontPixels;
    const double textTop = t - 0.3 * t - size;
    if (labelBuilder_) {
        for (const Tick &tick : allTicks) {
            if (!tick.labelled)
                continue;
            const QString text = labelBuilder_(axis_, tick.n);
            painter.save();
            if (axis_ == Qt::Horizontal) {
                painter.translate(tick.position + 2.0 / scale_, visible_.top() + textTop);
            } else {
                // Turned a quarter clockwise: the text reads downwards, glyph tops towards the inner edge.
                painter.translate(visible_.left(), 0);
                painter.rotate(90);
                painter.translate(tick.position + 2.0 / scale_, -(t - 0.3 * t));
            }
            painter.scale(textScale, textScale);
            painter.drawText(QRectF(0, 0, 10000, scale_ruler_detail::kFontPixels), Qt::AlignLeft | Qt::AlignVCenter,
                             text);
            painter.restore();
        }
    }
    painter.fillRect(rulerRect(axisStart(), axisStart() + t, 0, t), surface);
    painter.restore();
}
