#include "views/image/edit/editor_crop_line_layer_painter.h"

#include <QPainter>

void EditorCropLineLayerPainter::paintLines(QPainter &painter, const CropLayerStyle & /*style*/,
                                            const CropLayerGeometry &geometry) const
{
    const QRectF &crop = geometry.cropRect;
    const QColor blue = QColor::fromRgba(CropLayerStyle::kAccentBlue);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(blue, 1));
    painter.drawRect(crop);
    QPen dashed(blue, 1, Qt::CustomDashLine, Qt::FlatCap);
    dashed.setDashPattern({dashLength, dashGap});
    painter.setPen(dashed);
    for (int i = 1; i <= horizontalLines; ++i) {
        const double y = crop.top() + crop.height() / (horizontalLines + 1) * i;
        painter.drawLine(QPointF(crop.left(), y), QPointF(crop.right(), y));
    }
    for (int i = 1; i <= verticalLines; ++i) {
        const double x = crop.left() + crop.width() / (verticalLines + 1) * i;
        painter.drawLine(QPointF(x, crop.top()), QPointF(x, crop.bottom()));
    }
    painter.restore();
}
