// The schematic frame of the table panel's border section: the outer edges and the inner lines of the
// selected cells, each in its own colour, width and style, on a fixed grey box.
#pragma once

#include "ostrel/lv_dash_painter.h"
#include "ostrel/lv_table_border_side.h"

#include <QLineF>
#include <QWidget>

#include <optional>

class TableBorderPreview : public QWidget {
public:
    static constexpr QSize kSize{176, 112};
    static constexpr int kPaddingX = 36;
    static constexpr int kPaddingY = 25;
    static constexpr QRgb kBackground = 0xFFF5F5F5;

    // First side of each border group, none for an empty group.
    struct Sides {
        std::optional<LvTableBorderSide> top;
        std::optional<LvTableBorderSide> centerHorizontal;
        std::optional<LvTableBorderSide> bottom;
        std::optional<LvTableBorderSide> left;
        std::optional<LvTableBorderSide> centerVertical;
        std::optional<LvTableBorderSide> right;
    };

    // One side as painted: its line in the painting area and the stretches along it that get ink.
    struct Stroke {
        LvTableBorderSide side;
        QLineF line;
        QList<LvDashPainter::Piece> pieces;
    };

    explicit TableBorderPreview(QWidget *parent = nullptr);
    void setSides(const Sides &sides);
    const Sides &sides() const { return sides_; }

    // The painting area inside the padding.
    static QSizeF area();
    // The drawn sides in painting order (later over earlier); outer lines lie half their width inside
    // the area so their strokes end at its edge.
    static QList<Stroke> strokes(const Sides &sides, const QSizeF &area);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Sides sides_;
};
