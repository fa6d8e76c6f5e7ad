/*
 * Runs a paint function on a transparent pixmap scaled by the device ratio, so that the function
 * can draw in logical coordinates.
 */
#include "vevuzevido/views/widgets/kit_painted_widget.h"

#include <QApplication>

QPixmap KitPaintedWidget::pixmap(QSize size, const Paint &paint)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return pixmap;
}
