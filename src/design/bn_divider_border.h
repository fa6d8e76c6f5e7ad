// A box border that draws divider lines on chosen sides only (table cells, list rows).
#pragma once

#include <QColor>
#include <QLineF>
#include <QMarginsF>
#include <QRectF>

class QPainter;

enum class DividerBorderPosition { top = 1, bottom = 2, left = 4, right = 8 };

class BNDividerBorder {
public:
    BNDividerBorder(qreal width, QColor color, std::initializer_list<DividerBorderPosition> sides);

    bool has(DividerBorderPosition side) const { return m_sides & int(side); }
    // The line of one side inside box, moved inwards by the inset; a null line when the side is not drawn.
    QLineF line(DividerBorderPosition side, const QRectF &box) const;
    qreal inset() const { return m_width >= 1 ? m_width / 2 : m_width; }
    void paint(QPainter &painter, const QRectF &box) const;
    // The lines stand over the box's own edges and do not move its content.
    QMarginsF dimensions() const { return {}; }

private:
    qreal m_width;
    QColor m_color;
    int m_sides = 0;
};
