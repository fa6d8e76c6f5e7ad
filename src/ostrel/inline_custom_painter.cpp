#include "ostrel/inline_custom_painter.h"

#include <QPainter>

void InlineCustomPainter::paint(QPainter &painter, const QSizeF &size)
{
    const QRectF rect(QPointF(0, 0), size);
    brush.antiAlias = true;
    painter.save();
    if (onPaint)
        onPaint(brush, painter, rect);
    painter.restore();
}
