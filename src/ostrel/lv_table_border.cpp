/*
 * Lays out and paints a table's grid lines and its selected cell range. geometry turns the row and
 * column offsets into line segments plus an optional highlight and outline, without drawing; paint
 * then draws that result in a fixed order, sending each segment through drawLine, which hands
 * dotted sides to drawDottedLine. The border arrays are reached through pointers that may be null,
 * and segments point at sides inside them, so the arrays must outlive the geometry. Equality and
 * hashing look at the arrays' contents, not their addresses.
 */
#include "ostrel/lv_table_border.h"

#include "ostrel/lv_dash_painter.h"

#include <QPainter>
#include <QPainterPath>

namespace lv_table_border_detail {

// Segments other than the last of their line reach this far into the next one, so that neighbouring
// segments leave no hairline gap.
constexpr double kSegmentOverlap = 0.1;

// Adds both outer edges to the inner offsets, so cell k spans entries k to k + 1: inner 10 and 30
// with total 50 give 0, 10, 30, 50. The inner values are distances from the table's edge, not cell
// sizes.
std::vector<double> boundaries(const std::vector<double> &inner, double total)
{
    std::vector<double> all{0.0};
    all.insert(all.end(), inner.begin(), inner.end());
    all.push_back(total);
    return all;
}

// Two null pointers are equal, but null differs from an empty array.
bool sameLines(const LvTableBorder::Lines *a, const LvTableBorder::Lines *b)
{
    if (!a || !b)
        return a == b;
    return *a == *b;
}

} // namespace lv_table_border_detail

LvTableBorder::Geometry LvTableBorder::geometry(const QRectF &table, const std::vector<double> &innerRows,
                                                const std::vector<double> &innerColumns) const
{
    using namespace lv_table_border_detail;
    const std::vector<double> y = boundaries(innerRows, table.height());
    const std::vector<double> x = boundaries(innerColumns, table.width());
    const Lines empty;
    const Lines &horizontal = horizontalBorderRows ? *horizontalBorderRows : empty;
    const Lines &vertical = verticalBorderRows ? *verticalBorderRows : empty;

    Geometry result;
    // A stale selection that no longer fits the grid is not drawn.
    std::optional<LvTableSelection> range = selection;
    // endRow + 1 and endColumn + 1 index the far edge of the range below, so they must be valid
    // entries: with two inner rows y has four entries and endRow may be at most 2. Only the local
    // copy is reset; the selection member stays.
    if (range && (range->startRow < 0 || range->startColumn < 0 || range->endRow + 1 >= int(y.size())
                  || range->endColumn + 1 >= int(x.size()) || range->startRow > range->endRow
                  || range->startColumn > range->endColumn))
        range.reset();
    QRectF highlight;
    if (range) {
        // Insetting by half the selection's line width keeps an outline stroke centred on this
        // rectangle within the selected cells.
        const double h = selectionSide.width / 2;
        highlight = QRectF(table.left() + x[range->startColumn] + h, table.top() + y[range->startRow] + h,
                           x[range->endColumn + 1] - x[range->startColumn] - 2 * h,
                           y[range->endRow + 1] - y[range->startRow] - 2 * h);
    }
    // Each holds how far the grid line on that side reaches into the selection. The first drawn
    // segment found along the side decides, and a side with none counts as 0.
    std::optional<double> top, bottom, left, right;
    // Both bounds are inclusive because n rows have n + 1 horizontal lines and n columns n + 1
    // vertical ones. The size checks inside skip positions that the arrays or offsets do not
    // cover.
    for (int i = 0; i <= rowCount; ++i) {
        for (int j = 0; j <= columnCount; ++j) {
            if (i < int(horizontal.size()) && j < int(horizontal[i].size()) && j + 1 < int(x.size())
                && i < int(y.size())) {
                const LvTableBorderSide &side = horizontal[i][j];
                if (side.draw) {
                    const double w = side.width;
                    // The outermost lines move inward by half their width so that their stroke
                    // stays inside the table; inner lines stay centred on the boundary. A top line
                    // of width 2 is drawn at y = 1.
                    double dy = i == 0 ? w / 2 : 0;
                    if (i == int(horizontal.size()) - 1)
                        dy = -w / 2;
                    const double e = j == int(horizontal[i].size()) - 1 ? 0 : kSegmentOverlap;
                    const double lineY = table.top() + y[i] + dy;
                    result.segments.push_back(
                        {&side, QLineF(table.left() + x[j], lineY, table.left() + x[j + 1] + e, lineY)});
                    if (range && range->startColumn <= j && j <= range->endColumn) {
                        if (i == range->startRow) {
                            if (!top)
                                top = dy + w / 2;
                        } else if (i == range->endRow + 1) {
                            if (!bottom)
                                bottom = -dy + w / 2;
                        }
                    }
                }
            }
            if (i < int(vertical.size()) && j < int(vertical[i].size()) && i + 1 < int(y.size())
                && j < int(x.size())) {
                const LvTableBorderSide &side = vertical[i][j];
                if (side.draw) {
                    const double w = side.width;
                    // Same inward shift as for the horizontal lines, applied to the left and right
                    // edges.
                    double dx = j == 0 ? w / 2 : 0;
                    if (j == int(vertical[i].size()) - 1)
                        dx = -w / 2;
                    const double e = i == int(vertical.size()) - 1 ? 0 : kSegmentOverlap;
                    const double lineX = table.left() + x[j] + dx;
                    result.segments.push_back(
                        {&side, QLineF(lineX, table.top() + y[i], lineX, table.top() + y[i + 1] + e)});
                    if (range && range->startRow <= i && i <= range->endRow) {
                        if (j == range->startColumn) {
                            if (!left)
                                left = dx + w / 2;
                        } else if (j == range->endColumn + 1) {
                            if (!right)
                                right = -dx + w / 2;
                        }
                    }
                }
            }
        }
    }
    if (range) {
        result.highlight = highlight;
        // Only the outline moves in past the grid lines; the highlight keeps its size. With
        // selection width 2, an inner border of width 1 and a column edge at 40, the highlight
        // starts at 41 and the outline at 41.5.
        result.outline = QRectF(QPointF(highlight.left() + left.value_or(0), highlight.top() + top.value_or(0)),
                                QPointF(highlight.right() - right.value_or(0),
                                        highlight.bottom() - bottom.value_or(0)));
    }
    return result;
}

void LvTableBorder::paint(QPainter &painter, const QRectF &table, const std::vector<double> &innerRows,
                          const std::vector<double> &innerColumns) const
{
    const Geometry shape = geometry(table, innerRows, innerColumns);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill goes first so that grid lines stay visible over it, and the outline goes last so
    // that no grid line covers it.
    if (shape.highlight)
        painter.fillRect(*shape.highlight, selectionColor);
    for (const Segment &segment : shape.segments)
        drawLine(painter, *segment.side, segment.line.p1(), segment.line.p2());
    if (shape.outline) {
        painter.setPen(selectionSide.toPaint());
        // Without this, drawRect would fill the selection with whatever brush the caller had set.
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(*shape.outline);
    }
    painter.restore();
}

void LvTableBorder::drawLine(QPainter &painter, const LvTableBorderSide &side, const QPointF &from, const QPointF &to)
{
    // geometry already leaves out sides that are not drawn, so this check matters for direct
    // calls.
    if (!side.draw)
        return;
    if (const auto style = side.dottedStyle()) {
        drawDottedLine(painter, side, from, to, *style);
        return;
    }
    painter.setPen(side.toPaint());
    painter.drawLine(from, to);
}

void LvTableBorder::drawDottedLine(QPainter &painter, const LvTableBorderSide &side, const QPointF &from,
                                   const QPointF &to, const LvDottedLineStyle &style)
{
    // The dash painter takes a path, so the segment becomes one with a single line.
    QPainterPath path(from);
    path.lineTo(to);
    painter.setPen(side.toPaint());
    painter.setBrush(Qt::NoBrush);
    LvDashPainter::drawDashed(painter, path, style);
}

bool LvTableBorder::operator==(const LvTableBorder &other) const
{
    using namespace lv_table_border_detail;
    // Colours are compared as RGBA because QColor's own comparison also tells colour models apart;
    // qHash uses the same value, so equal borders hash alike.
    return selectionSide == other.selectionSide && selection == other.selection
        && selectionColor.rgba() == other.selectionColor.rgba() && rowCount == other.rowCount
        && columnCount == other.columnCount && sameLines(horizontalBorderRows, other.horizontalBorderRows)
        && sameLines(verticalBorderRows, other.verticalBorderRows);
}

size_t qHash(const LvTableBorder &border, size_t seed)
{
    // has_value is hashed separately so that no selection and a selection of cell 0, 0 feed
    // different input.
    size_t hash = qHashMulti(seed, border.selectionSide, border.selection.has_value(),
                             border.selection.value_or(LvTableSelection(0, 0)), border.selectionColor.rgba(),
                             border.rowCount, border.columnCount);
    // A null array adds nothing, so it hashes like an empty one although the two compare unequal;
    // a hash may collide that way.
    for (const auto *lines : {border.horizontalBorderRows, border.verticalBorderRows}) {
        if (!lines)
            continue;
        for (const auto &line : *lines)
            hash = qHashRange(line.begin(), line.end(), hash);
    }
    return hash;
}
