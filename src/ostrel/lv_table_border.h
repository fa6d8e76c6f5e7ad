// The table's border painter: every border segment and the selection highlight, drawn over the cells.
#pragma once

#include "ostrel/lv_table_border_side.h"
#include "ostrel/lv_table_selection.h"

#include <QLineF>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

class LvTableBorder {
public:
    using Lines = std::vector<std::vector<LvTableBorderSide>>;

    LvTableBorderSide selectionSide;
    std::optional<LvTableSelection> selection;
    QColor selectionColor;
    int rowCount = 0;
    int columnCount = 0;
    // The table's live lists; they must outlive the painter.
    const Lines *horizontalBorderRows = nullptr;
    const Lines *verticalBorderRows = nullptr;

    // One segment as it is drawn, in the painter's coordinates.
    struct Segment {
        const LvTableBorderSide *side;
        QLineF line;
    };
    // Where everything lands for a table rectangle and its inner row and column boundaries (offsets
    // from the rectangle's top-left corner), in drawing order.
    struct Geometry {
        std::vector<Segment> segments;
        // The selection's filled highlight and its outline; empty without a selection or when the
        // selection lies outside the grid.
        std::optional<QRectF> highlight;
        std::optional<QRectF> outline;
    };
    Geometry geometry(const QRectF &table, const std::vector<double> &innerRows,
                      const std::vector<double> &innerColumns) const;

    void paint(QPainter &painter, const QRectF &table, const std::vector<double> &innerRows,
               const std::vector<double> &innerColumns) const;
    // Nothing for a hidden side; a solid stroke, or the side's dash pattern along the line.
    static void drawLine(QPainter &painter, const LvTableBorderSide &side, const QPointF &from, const QPointF &to);
    static void drawDottedLine(QPainter &painter, const LvTableBorderSide &side, const QPointF &from,
                               const QPointF &to, const LvDottedLineStyle &style);

    bool operator==(const LvTableBorder &other) const;
};

size_t qHash(const LvTableBorder &border, size_t seed = 0);
