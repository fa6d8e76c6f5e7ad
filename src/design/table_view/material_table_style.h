// The look of a data table: frame padding and colour, corner radius, row height and cell text size.
#pragma once

#include <QColor>
#include <QMarginsF>

struct MaterialTableStyle {
    QMarginsF padding{8, 8, 8, 8};
    QColor color = QColor::fromRgba(0xFFEDEEF1);
    qreal borderRadius = 6;
    // Height of the header and of every row.
    qreal rowHeight = 28;
    qreal fontSize = 12;
};
