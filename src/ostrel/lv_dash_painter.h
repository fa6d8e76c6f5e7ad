// Lays a dash-and-dot pattern along a path: whole periods from the start of each contour, then the
// remainder of the contour drawn whole (QPen's own dash pattern would cut the remainder instead).
#pragma once

#include "ostrel/lv_dotted_line_style.h"

#include <QList>
#include <QPainterPath>

#include <optional>

class QPainter;

class LvDashPainter {
public:
    struct Piece {
        double start;
        double end;
        bool operator==(const Piece &) const = default;
    };

    // Distances along a contour of the given length at which pieces are drawn, in drawing order.
    // A pattern whose period is not positive (only possible from a stored document) yields one piece
    // covering the whole contour: the line is drawn solid.
    static QList<Piece> pieces(double length, const LvDottedLineStyle &style);

    // The pieces of every contour of the path as separate open paths.
    static QList<QPainterPath> dashPaths(const QPainterPath &path, const std::optional<LvDottedLineStyle> &style);

    // Strokes each piece with the painter's current pen.
    static void drawDashed(QPainter &painter, const QPainterPath &path, const std::optional<LvDottedLineStyle> &style);
};
