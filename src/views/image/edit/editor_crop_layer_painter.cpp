#include "views/image/edit/editor_crop_layer_painter.h"

#include <QPainter>
#include <QPainterPath>

void EditorCropLayerPainter::paint(QPainter &painter, const CropLayerStyle &style,
                                   const CropLayerGeometry &geometry) const
{
    painter.save();
    paintMask(painter, style, geometry);
    paintLines(painter, style, geometry);
    paintCorners(painter, style, geometry);
    painter.restore();
}

void EditorCropLayerPainter::paintMask(QPainter &painter, const CropLayerStyle &style,
                                       const CropLayerGeometry &geometry) const
{
    QPainterPath outside;
    outside.setFillRule(Qt::OddEvenFill);
    outside.addRect(geometry.viewRect);
    outside.addRect(geometry.cropRect);
    painter.fillPath(outside, style.maskColor);
}

void EditorCropLayerPainter::paintLines(QPainter &painter, const CropLayerStyle &style,
                                        const CropLayerGeometry &geometry) const
{
    if (!geometry.pointerDown)
        return;
    const QRectF &crop = geometry.cropRect;
    painter.setPen(QPen(style.lineColor, style.lineHeight));
    for (int i = 1; i <= 2; ++i) {
        const double x = crop.left() + crop.width() * i / 3;
        const double y = crop.top() + crop.height() * i / 3;
        painter.drawLine(QPointF(x, crop.top()), QPointF(x, crop.bottom()));
        painter.drawLine(QPointF(crop.left(), y), QPointF(crop.right(), y));
    }
}

void EditorCropLayerPainter::paintCorners(QPainter &painter, const CropLayerStyle &style,
                                          const CropLayerGeometry &geometry) const
{
    const QRectF &crop = geometry.cropRect;
    const double length = style.cornerSize.width(), thickness = style.cornerSize.height();
    // Each corner is an L of two bars lying just outside the crop area.
    const struct {
        QPointF corner;
        double dx, dy;
    } corners[] = {{crop.topLeft(), 1, 1}, {crop.topRight(), -1, 1}, {crop.bottomLeft(), 1, -1},
                   {crop.bottomRight(), -1, -1}};
    for (const auto &c : corners) {
        const QPointF outer = c.corner - QPointF(c.dx * thickness, c.dy * thickness);
        painter.fillRect(QRectF(outer, QSizeF(c.dx * length, c.dy * thickness)).normalized(), style.cornerColor);
        painter.fillRect(QRectF(outer, QSizeF(c.dx * thickness, c.dy * length)).normalized(), style.cornerColor);
    }
}
