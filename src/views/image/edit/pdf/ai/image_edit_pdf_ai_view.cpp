/*
 * Paints the page and its blocks and turns wheel and drag input into a new transform. The
 * transform lives in the controller, so the view reads it afresh for each paint and writes it back
 * through setTransform. Layout happens in two steps: imageRect fits the page into the widget, then
 * the transform zooms and moves that result.
 */
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_view.h"

#include "views/image/edit/pdf/ai/image_edit_pdf_ai_box_painter.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_util.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

ImageEditPdfAiView::ImageEditPdfAiView(ImageEditPdfAiUtil *util, const QByteArray &image, QWidget *parent)
    : QWidget(parent)
    , util_(util)
    , image_(QImage::fromData(image))
{
}

QRectF ImageEditPdfAiView::imageRect() const
{
    if (image_.isNull())
        return {};
    const QRectF room = QRectF(rect()).adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // In a 624 by 424 view the room is 600 by 400, so a 1200 by 1600 page gets min(1, 0.5, 0.25) =
    // 0.25 and is placed as 300 by 400 at (162, 12).
    const double scale = std::min({1.0, room.width() / image_.width(), room.height() / image_.height()});
    QRectF placed(0, 0, image_.width() * scale, image_.height() * scale);
    placed.moveCenter(room.center());
    return placed;
}

QRectF ImageEditPdfAiView::imageRectOnScreen() const
{
    return util_->transformController.mapRect(imageRect());
}

QList<QRectF> ImageEditPdfAiView::boxes() const
{
    if (!util_->offsets)
        return {};
    const QRectF placed = imageRect();
    QList<QRectF> boxes = ImageEditPdfAiBoxPainter(*util_->offsets).boxes(placed.size());
    for (QRectF &box : boxes)
        box.translate(placed.topLeft());
    return boxes;
}

QList<QRectF> ImageEditPdfAiView::boxesOnScreen() const
{
    QList<QRectF> shown = boxes();
    for (QRectF &box : shown)
        box = util_->transformController.mapRect(box);
    return shown;
}

void ImageEditPdfAiView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor::fromRgba(kBackground));
    if (image_.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set after the background fill, so the ground covers the whole widget at any zoom.
    painter.setTransform(util_->transformController);
    const QRectF placed = imageRect();
    painter.drawImage(placed, image_);
    if (util_->offsets) {
        // The box painter draws from (0, 0), so the origin moves to the page's corner, still under
        // the zoom.
        painter.translate(placed.topLeft());
        ImageEditPdfAiBoxPainter(*util_->offsets).paint(painter, placed.size());
    }
}

void ImageEditPdfAiView::wheelEvent(QWheelEvent *event)
{
    const QTransform &current = util_->transformController;
    // m11 is the zoom because only even scaling and shifts are ever combined here. One notch from
    // 1 gives about 1.22.
    const double scale = std::clamp(current.m11() * std::exp(event->angleDelta().y() / kWheelZoomFactor), kMinScale,
                                    kMaxScale);
    // The step left after clamping: at 2.4 a notch in stops at 2.5, a factor of about 1.04. At the
    // limit it is 1 and the page stays put.
    const double factor = scale / current.m11();
    const QPointF focal = event->position();
    // The page point under the pointer stays under it.
    util_->setTransform(current * QTransform::fromTranslate(-focal.x(), -focal.y()) * QTransform::fromScale(factor, factor)
                        * QTransform::fromTranslate(focal.x(), focal.y()));
    update();
    event->accept();
}

void ImageEditPdfAiView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    last_ = event->position();
}

void ImageEditPdfAiView::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragging_)
        return;
    const QPointF delta = event->position() - last_;
    last_ = event->position();
    // Appended after the zoom, so the page follows the pointer pixel for pixel at any scale.
    util_->setTransform(util_->transformController * QTransform::fromTranslate(delta.x(), delta.y()));
    update();
}

void ImageEditPdfAiView::mouseReleaseEvent(QMouseEvent *)
{
    dragging_ = false;
}
