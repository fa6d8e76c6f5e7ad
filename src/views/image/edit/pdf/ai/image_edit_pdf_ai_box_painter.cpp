#include "views/image/edit/pdf/ai/image_edit_pdf_ai_box_painter.h"

#include "views/image/edit/editor_crop_layer_painter.h"

#include <QPainter>
#include <QPainterPath>

QList<QRectF> ImageEditPdfAiBoxPainter::boxes(const QSizeF &painted) const
{
    QList<QRectF> scaled;
    if (offsets_.width <= 0 || offsets_.height <= 0)
        return scaled;
    const double sx = painted.width() / offsets_.width;
    const double sy = painted.height() / offsets_.height;
    for (const QRect &rect : offsets_.rects)
        scaled << QRectF(rect.x() * sx, rect.y() * sy, rect.width() * sx, rect.height() * sy);
    return scaled;
}

void ImageEditPdfAiBoxPainter::paint(QPainter &painter, const QSizeF &painted) const
{
    QPen pen(QColor::fromRgba(CropLayerStyle::kAccentBlue), kStrokeWidth, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({kDash / kStrokeWidth, kGap / kStrokeWidth});
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(pen);
    for (const QRectF &box : boxes(painted)) {
        // One path per box, so the dashes run on round the corners.
        QPainterPath outline;
        outline.addRect(box);
        painter.drawPath(outline);
    }
    painter.restore();
}
