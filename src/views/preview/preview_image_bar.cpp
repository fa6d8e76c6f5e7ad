/*
 * Turns and flips the picture once on construction, then paints it through the controller's
 * current transformation. Wheel and drag events don't move anything themselves: they write a new
 * transformation to the controller, whose change signal brings the repaint. Without a controller
 * the picture is still drawn, fitted and still.
 */
#include "views/preview/preview_image_bar.h"

#include "views/preview/preview_frame.h"
#include "views/preview/preview_image_controller.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PreviewImageBar::PreviewImageBar(int type, const std::optional<QByteArray> &image, int quarterTurns, int mirror,
                                 PreviewImageController *controller, QWidget *parent)
    : QWidget(parent), type_(type), controller_(controller)
{
    if (image && !image->isEmpty())
        image_ = shown(QImage::fromData(*image), quarterTurns, mirror);
    shown_ = BNShrunkImage(image_);
    if (controller)
        connect(controller, &PreviewImageController::transformationChanged, this, qOverload<>(&QWidget::update));
    setMinimumSize(PreviewFrame::rightContentImageWidth + 2 * space, PreviewFrame::rightContentImageHeight + 2 * space);
}

QImage PreviewImageBar::shown(const QImage &image, int quarterTurns, int mirror)
{
    if (image.isNull())
        return image;
    // The remainder keeps the sign of a negative count, so -1 becomes 3 and still turns, while 4
    // or -4 becomes 0 and skips the transform.
    const QImage turned = ((quarterTurns % 4) + 4) % 4 == 0 ? image
                                                            : image.transformed(QTransform().rotate(90.0 * quarterTurns));
    return mirror == 0 ? turned : turned.mirrored(mirror == 1, mirror == 2);
}

QRectF PreviewImageBar::imageRect(const QSizeF &area, const QSize &image, int type)
{
    QRectF box(QPointF(0, 0), area);
    if (type == circleType) {
        const double diameter = PreviewFrame::rightContentImageHeight;
        box = QRectF(area.width() / 2 - diameter / 2, area.height() / 2 - diameter / 2, diameter, diameter);
    }
    // An empty image would divide by zero in the scale below.
    if (image.isEmpty())
        return {};
    // The 1.0 keeps small images at their own size. A 772 by 336 image in a 386 by 336 area gets
    // scale 0.5, becomes 386 by 168 and starts at (0, 84).
    const double scale = std::min({1.0, box.width() / image.width(), box.height() / image.height()});
    const QSizeF size(image.width() * scale, image.height() * scale);
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

QRectF PreviewImageBar::viewerRect() const
{
    return QRectF(rect()).adjusted(space, space, -space, -space);
}

void PreviewImageBar::paintEvent(QPaintEvent *)
{
    if (image_.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF viewer = viewerRect();
    // Set before the zoom is applied, so an enlarged image stays out of the margin around the
    // viewer.
    painter.setClipRect(viewer);
    painter.translate(viewer.topLeft());
    if (controller_)
        painter.setTransform(controller_->transformation(), true);
    const QRectF target = imageRect(viewer.size(), image_.size(), type_);
    if (type_ == circleType) {
        const double diameter = PreviewFrame::rightContentImageHeight;
        QPainterPath circle;
        circle.addEllipse(QRectF(viewer.width() / 2 - diameter / 2, viewer.height() / 2 - diameter / 2, diameter, diameter));
        // Added after the zoom, so the circle pans and grows with the image but stays cut to the
        // viewer.
        painter.setClipPath(circle, Qt::IntersectClip);
    }
    shown_.draw(painter, target);
}

void PreviewImageBar::wheelEvent(QWheelEvent *event)
{
    if (!controller_ || image_.isNull())
        return;
    const QTransform current = controller_->transformation();
    const double now = std::sqrt(std::abs(current.determinant()));
    // The exponent makes equal turns multiply equally: a delta of 120 gives exp(0.24), about 1.27
    // times, and -120 undoes it unless a bound cut in.
    const double wanted = std::clamp(now * std::exp(event->angleDelta().y() / wheelScaleFactor),
                                     PreviewImageController::minScale, PreviewImageController::maxScale);
    if (now <= 0 || wanted == now)
        return;
    const double factor = wanted / now;
    const QPointF at = event->position() - viewerRect().topLeft();
    // The leftmost matrix applies first. The point under the pointer goes to the origin, is scaled
    // there and comes back, so it stays put while a point 10 pixels to its right moves to 15 at a
    // factor of 1.5.
    controller_->setTransformation(current * QTransform::fromTranslate(-at.x(), -at.y())
                                    * QTransform::fromScale(factor, factor) * QTransform::fromTranslate(at.x(), at.y()));
    event->accept();
}

void PreviewImageBar::mousePressEvent(QMouseEvent *event)
{
    lastDrag_ = event->position();
}

void PreviewImageBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!controller_ || !(event->buttons() & Qt::LeftButton))
        return;
    const QPointF delta = event->position() - lastDrag_;
    lastDrag_ = event->position();
    // Multiplied on the right, the shift comes after the zoom, so the image follows the pointer
    // pixel for pixel at every scale.
    controller_->setTransformation(controller_->transformation() * QTransform::fromTranslate(delta.x(), delta.y()));
}
