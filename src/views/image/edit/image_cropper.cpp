#include "views/image/edit/image_cropper.h"

#include "print/animated_image_codec.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// One wheel notch (120 eighths of a degree) zooms by this factor.
constexpr double kWheelStep = 1.1;
// Edges closer than this to the image's edges count as the whole image.
constexpr double kWholeTolerance = 0.5;

const EditorCropLayerPainter &standardLayer()
{
    static const EditorCropLayerPainter painter;
    return painter;
}

} // namespace

ImageCropper::ImageCropper(QWidget *parent)
    : QWidget(parent)
{
    setMouseTracking(true);
    setMinimumSize(120, 120);
}

void ImageCropper::setConfig(ImageCropperConfig config)
{
    config_ = std::move(config);
    restart();
}

bool ImageCropper::setImage(const QByteArray &bytes)
{
    const auto decoded = AnimatedImageCodec::decode(bytes);
    bytes_ = decoded ? bytes : QByteArray();
    image_ = decoded ? decoded->frames.first().image : QImage();
    reset();
    return decoded.has_value();
}

void ImageCropper::reset()
{
    turns_ = 0;
    restart();
}

void ImageCropper::rotateRight()
{
    turns_ = (turns_ + 1) % 4;
    restart();
}

void ImageCropper::rotateLeft()
{
    turns_ = (turns_ + 3) % 4;
    restart();
}

void ImageCropper::restart()
{
    zoom_ = 1;
    offset_ = {};
    crop_ = hasImage() ? fitRatio(imageRectOnScreen() & paddedView()) : QRectF();
    update();
}

QRectF ImageCropper::paddedView() const
{
    const double pad = config_.cropRectPadding;
    return QRectF(rect()).adjusted(pad, pad, -pad, -pad);
}

QTransform ImageCropper::imageToView() const
{
    if (!hasImage())
        return {};
    const QRectF view = paddedView();
    const bool across = turns_ % 2 == 1;
    const double w = across ? image_.height() : image_.width();
    const double h = across ? image_.width() : image_.height();
    const double fit = std::max(0.0, std::min(view.width() / w, view.height() / h));
    QTransform t;
    t.translate(view.center().x() + offset_.x(), view.center().y() + offset_.y());
    t.rotate(90 * turns_);
    t.scale(fit * zoom_, fit * zoom_);
    t.translate(-image_.width() / 2.0, -image_.height() / 2.0);
    return t;
}

QRectF ImageCropper::imageRectOnScreen() const
{
    return hasImage() ? imageToView().mapRect(QRectF(QPointF(0, 0), QSizeF(image_.size()))) : QRectF();
}

QRectF ImageCropper::fitRatio(const QRectF &bounds) const
{
    const auto ratio = config_.cropAspectRatio;
    if (!ratio || !(*ratio > 0) || bounds.isEmpty())
        return bounds;
    QSizeF size(bounds.width(), bounds.width() / *ratio);
    if (size.height() > bounds.height())
        size = QSizeF(bounds.height() * *ratio, bounds.height());
    QRectF out(QPointF(0, 0), size);
    out.moveCenter(bounds.center());
    return out;
}

void ImageCropper::keepCropCovered()
{
    const QRectF image = imageRectOnScreen();
    if (image.width() >= crop_.width())
        offset_.rx() += std::clamp(0.0, crop_.right() - image.right(), crop_.left() - image.left());
    if (image.height() >= crop_.height())
        offset_.ry() += std::clamp(0.0, crop_.bottom() - image.bottom(), crop_.top() - image.top());
    const QRectF covered = imageRectOnScreen() & paddedView() & crop_;
    if (covered != crop_)
        crop_ = fitRatio(covered);
}

void ImageCropper::zoomBy(double factor)
{
    if (!hasImage())
        return;
    const double zoom = std::clamp(zoom_ * factor, 1.0, config_.maxScale);
    // Zoom about the crop area's centre, so what the user framed stays in frame.
    const QPointF centre = crop_.center() - paddedView().center();
    offset_ = centre + (offset_ - centre) * (zoom / zoom_);
    zoom_ = zoom;
    keepCropCovered();
    update();
}

std::optional<ImageCropperState> ImageCropper::state() const
{
    if (!hasImage())
        return std::nullopt;
    const QRectF whole(QPointF(0, 0), QSizeF(image_.size()));
    const QRectF rect = imageToView().inverted().mapRect(crop_) & whole;
    ImageCropperState state;
    state.data = bytes_;
    state.cropRect = rect;
    state.cropChanged = std::abs(rect.left()) > kWholeTolerance || std::abs(rect.top()) > kWholeTolerance
                        || std::abs(rect.right() - whole.right()) > kWholeTolerance
                        || std::abs(rect.bottom() - whole.bottom()) > kWholeTolerance;
    state.rotation = turns_ * std::numbers::pi / 2;
    return state;
}

void ImageCropper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), config_.cornerRadius, config_.cornerRadius);
    painter.setClipPath(rounded);
    painter.fillRect(rect(), QColor(0xF5, 0xF5, 0xF6));
    if (!hasImage())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(imageToView(), true);
    painter.drawImage(QPointF(0, 0), image_);
    painter.restore();
    const auto &layer = config_.cropLayerPainter ? *config_.cropLayerPainter : standardLayer();
    layer.paint(painter, config_.layerStyle, {QRectF(rect()), crop_, drag_ != Drag::None});
}

void ImageCropper::resizeEvent(QResizeEvent *)
{
    restart();
}

void ImageCropper::mousePressEvent(QMouseEvent *event)
{
    if (!hasImage() || event->button() != Qt::LeftButton)
        return;
    const QPointF at = event->position();
    const QPointF corners[] = {crop_.topLeft(), crop_.topRight(), crop_.bottomLeft(), crop_.bottomRight()};
    const QPointF opposite[] = {crop_.bottomRight(), crop_.bottomLeft(), crop_.topRight(), crop_.topLeft()};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(at.x() - corners[i].x()) <= config_.hitTestSize
            && std::abs(at.y() - corners[i].y()) <= config_.hitTestSize) {
            drag_ = Drag::Corner;
            anchor_ = opposite[i];
            update();
            return;
        }
    }
    if (crop_.contains(at)) {
        drag_ = Drag::Pan;
        last_ = at;
        update();
    }
}

void ImageCropper::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (drag_ == Drag::Pan) {
        offset_ += (at - last_) * config_.speed;
        last_ = at;
        keepCropCovered();
        update();
    } else if (drag_ == Drag::Corner) {
        dragCorner(at);
        update();
    }
}

void ImageCropper::dragCorner(QPointF to)
{
    const QRectF bounds = imageRectOnScreen() & paddedView();
    to.setX(std::clamp(to.x(), bounds.left(), bounds.right()));
    to.setY(std::clamp(to.y(), bounds.top(), bounds.bottom()));
    double w = std::max(std::abs(to.x() - anchor_.x()), kMinCropSide);
    double h = std::max(std::abs(to.y() - anchor_.y()), kMinCropSide);
    if (const auto ratio = config_.cropAspectRatio; ratio && *ratio > 0) {
        // The larger of the two moves decides; the other side follows the ratio.
        if (w / h > *ratio)
            h = w / *ratio;
        else
            w = h * *ratio;
    }
    const double sx = to.x() < anchor_.x() ? -1 : 1, sy = to.y() < anchor_.y() ? -1 : 1;
    const QRectF wanted = QRectF(anchor_, QPointF(anchor_.x() + sx * w, anchor_.y() + sy * h)).normalized();
    // A corner pulled past the image keeps the last area that still fitted.
    if ((wanted & bounds) == wanted)
        crop_ = wanted;
}

void ImageCropper::mouseReleaseEvent(QMouseEvent *)
{
    if (drag_ == Drag::None)
        return;
    drag_ = Drag::None;
    update();
}

void ImageCropper::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const double notches = delta / 120.0 * (config_.reverseMousePointerScrollDirection ? -1 : 1);
    zoomBy(std::pow(kWheelStep, notches));
    event->accept();
}
