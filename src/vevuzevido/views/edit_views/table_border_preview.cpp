/*
 * Computes where the border lines of a small table schematic lie and paints them over a plain
 * background. setSides stores the sides and schedules a repaint, and paintEvent shifts the origin
 * past the padding and draws what strokes returns for area(). The static strokes needs no painter:
 * it yields geometry and dash pieces, while painting hands drawLine the side and the two end
 * points.
 */
#include "vevuzevido/views/edit_views/table_border_preview.h"

#include "ostrel/lv_table_border.h"

#include <QPainter>

#include <functional>

TableBorderPreview::TableBorderPreview(QWidget *parent) : QWidget(parent)
{
    setFixedSize(kSize);
}

void TableBorderPreview::setSides(const Sides &sides)
{
    sides_ = sides;
    update();
}

QSizeF TableBorderPreview::area()
{
    // 176 - 2 * 36 by 112 - 2 * 25 gives a painting area of 104 by 62.
    return QSizeF(kSize.width() - 2 * kPaddingX, kSize.height() - 2 * kPaddingY);
}

QList<TableBorderPreview::Stroke> TableBorderPreview::strokes(const Sides &sides, const QSizeF &area)
{
    const double w = area.width();
    const double h = area.height();
    const auto horizontal = [w](double y) { return QLineF(0, y, w, y); };
    const auto vertical = [h](double x) { return QLineF(x, 0, x, h); };
    using Place = std::function<QLineF(double)>;
    // The array order is the painting order. With a height of 62 and a bottom width of 4, the line
    // runs at y = 60 and its ink covers 58 to 62.
    const std::pair<const std::optional<LvTableBorderSide> *, Place> order[] = {
        {&sides.top, [&](double width) { return horizontal(width / 2); }},
        {&sides.centerHorizontal, [&](double) { return horizontal(h / 2); }},
        {&sides.bottom, [&](double width) { return horizontal(h - width / 2); }},
        {&sides.left, [&](double width) { return vertical(width / 2); }},
        {&sides.centerVertical, [&](double) { return vertical(w / 2); }},
        {&sides.right, [&](double width) { return vertical(w - width / 2); }},
    };
    QList<Stroke> result;
    for (const auto &[side, place] : order) {
        // Must come before place, which reads the width through the optional.
        if (!*side || !(*side)->draw)
            continue;
        Stroke stroke{**side, place((*side)->width), {}};
        const double length = stroke.line.length();
        const auto style = stroke.side.dottedStyle();
        for (const LvDashPainter::Piece &piece :
             style ? LvDashPainter::pieces(length, *style) : QList<LvDashPainter::Piece>{{0, length}}) {
            // Pieces without length would put no ink down, so they are dropped.
            if (piece.end > piece.start)
                stroke.pieces.append(piece);
        }
        result.append(stroke);
    }
    return result;
}

void TableBorderPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
    painter.translate(kPaddingX, kPaddingY);
    for (const Stroke &stroke : strokes(sides_, area()))
        LvTableBorder::drawLine(painter, stroke.side, stroke.line.p1(), stroke.line.p2());
}
