#include "views/image/edit/image_edit_circle_crop_layer_painter.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

void ImageEditCircleCropLayerPainter::paintMask(QPainter &painter, const CropLayerStyle &style,
                                                const CropLayerGeometry &geometry) const
{
    const QRectF view = geometry.viewRect;
    const QSize size(int(std::ceil(view.width())), int(std::ceil(view.height())));
    if (size.isEmpty())
        return;
    // The disc is punched out of a layer of its own, so the picture below shows through it unchanged.
    QImage layer(size, QImage::Format_ARGB32_Premultiplied);
    layer.fill(style.maskColor);
    QPainter punch(&layer);
    punch.setRenderHint(QPainter::Antialiasing);
    punch.setCompositionMode(QPainter::CompositionMode_Clear);
    punch.setPen(Qt::NoPen);
    punch.setBrush(Qt::black);
    const double radius = geometry.cropRect.width() / 2;
    punch.drawEllipse(geometry.cropRect.center() - view.topLeft(), radius, radius);
    punch.end();
    painter.drawImage(view.topLeft(), layer);
}

void ImageEditCircleCropLayerPainter::paintLines(QPainter &painter, const CropLayerStyle &style,
                                                 const CropLayerGeometry &geometry) const
{
    if (!geometry.pointerDown)
        return;
    QPainterPath ellipse;
    ellipse.addEllipse(geometry.cropRect);
    painter.save();
    painter.setClipPath(ellipse, Qt::IntersectClip);
    EditorCropLayerPainter::paintLines(painter, style, geometry);
    painter.restore();
}
