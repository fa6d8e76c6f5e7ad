#include "design/bn_shrunk_image.h"

#include <QPainter>

void BNShrunkImage::draw(QPainter &painter, const QRectF &target) const
{
    if (image_.isNull() || target.isEmpty())
        return;
    const QSize device = painter.deviceTransform().mapRect(target).size().toSize();
    if (device.width() >= image_.width() || device.height() >= image_.height() || device.isEmpty()) {
        painter.drawImage(target, image_);
        return;
    }
    // Qt's smooth scaling averages the pixels each target pixel covers when it shrinks a picture.
    if (shrunk_.size() != device)
        shrunk_ = image_.scaled(device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(target, shrunk_);
}
