#include "views/image/edit/image_cropper.h"

#include "views/image/edit/animated_image_codec.h"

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
    m_config = std::move(config);
    restart();
}

bool ImageCropper::setImage(const QByteArray &bytes)
{
    const auto decoded = AnimatedImageCodec::decode(bytes);
    m_bytes = decoded ? bytes : QByteArray();
    m_image = decoded ? decoded->frames.first().image : QImage();
    reset();
    return decoded.has_value();
}

void ImageCropper::reset()
{
    m_turns = 0;
    restart();
}

void ImageCropper::rotateRight()
{
    m_turns = (m_turns + 1) % 4;
    restart();
}

void ImageCropper::rotateLeft()
{
    m_turns = (m_turns + 3) % 4;
    restart();
}

void ImageCropper::restart()
{
    m_zoom = 1;
    m_offset = {};
    m_crop = hasImage() ? fitRatio(imageRectOnScreen() & paddedView()) : QRectF();
    update();
}

QRectF ImageCropper::paddedView() const
{
    const double pad = m_config.cropRectPadding;
    return QRectF(rect()).adjusted(pad, pad, -pad, -pad);
}

QTransform ImageCropper::imageToView() const
{
    if (!hasImage())
        return {};
    const QRectF view = paddedView();
    const bool across = m_turns % 2 == 1;
    const double w = across ? m_image.height() : m_image.width();
    const double h = across ? m_image.width() : m_image.height();
    const double fit = std::max(0.0, std::min(view.width() / w, view.height() / h));
    QTransform t;
    t.translate(view.center().x() + m_offset.x(), view.center().y() + m_offset.y());
    t.rotate(90 * m_turns);
    t.scale(fit * m_zoom, fit * m_zoom);
    t.translate(-m_image.width() / 2.0, -m_image.height() / 2.0);
    return t;
}

QRectF ImageCropper::imageRectOnScreen() const
{
    return hasImage() ? imageToView().mapRect(QRectF(QPointF(0, 0), QSizeF(m_image.size()))) : QRectF();
}

QRectF ImageCropper::fitRatio(const QRectF &bounds) const
{
    const auto ratio = m_config.cropAspectRatio;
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
    if (image.width() >= m_crop.width())
        m_offset.rx() += std::clamp(0.0, m_crop.right() - image.right(), m_crop.left() - image.left());
    if (image.height() >= m_crop.height())
        m_offset.ry() += std::clamp(0.0, m_crop.bottom() - image.bottom(), m_crop.top() - image.top());
    const QRectF covered = imageRectOnScreen() & paddedView() & m_crop;
    if (covered != m_crop)
        m_crop = fitRatio(covered);
}

void ImageCropper::zoomBy(double factor)
{
    if (!hasImage())
        return;
    const double zoom = std::clamp(m_zoom * factor, 1.0, m_config.maxScale);
    // Zoom about the crop area's centre, so what the user framed stays in frame.
    const QPointF centre = m_crop.center() - paddedView().center();
    m_offset = centre + (m_offset - centre) * (zoom / m_zoom);
    m_zoom = zoom;
    keepCropCovered();
    update();
}

std::optional<ImageCropperState> ImageCropper::state() const
{
    if (!hasImage())
        return std::nullopt;
    const QRectF whole(QPointF(0, 0), QSizeF(m_image.size()));
    const QRectF rect = imageToView().inverted().mapRect(m_crop) & whole;
    ImageCropperState state;
    state.data = m_bytes;
    state.cropRect = rect;
    state.cropChanged = std::abs(rect.left()) > kWholeTolerance || std::abs(rect.top()) > kWholeTolerance
                        || std::abs(rect.right() - whole.right()) > kWholeTolerance
                        || std::abs(rect.bottom() - whole.bottom()) > kWholeTolerance;
    state.rotation = m_turns * std::numbers::pi / 2;
    return state;
}

void ImageCropper::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(rect()), m_config.cornerRadius, m_config.cornerRadius);
    painter.setClipPath(rounded);
    painter.fillRect(rect(), QColor(0xF5, 0xF5, 0xF6));
    if (!hasImage())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setTransform(imageToView(), true);
    painter.drawImage(QPointF(0, 0), m_image);
    painter.restore();
    const auto &layer = m_config.cropLayerPainter ? *m_config.cropLayerPainter : standardLayer();
    layer.paint(painter, m_config.layerStyle, {QRectF(rect()), m_crop, m_drag != Drag::None});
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
    const QPointF corners[] = {m_crop.topLeft(), m_crop.topRight(), m_crop.bottomLeft(), m_crop.bottomRight()};
    const QPointF opposite[] = {m_crop.bottomRight(), m_crop.bottomLeft(), m_crop.topRight(), m_crop.topLeft()};
    for (int i = 0; i < 4; ++i) {
        if (std::abs(at.x() - corners[i].x()) <= m_config.hitTestSize
            && std::abs(at.y() - corners[i].y()) <= m_config.hitTestSize) {
            m_drag = Drag::Corner;
            m_anchor = opposite[i];
            update();
            return;
        }
    }
    if (m_crop.contains(at)) {
        m_drag = Drag::Pan;
        m_last = at;
        update();
    }
}

void ImageCropper::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (m_drag == Drag::Pan) {
        m_offset += (at - m_last) * m_config.speed;
        m_last = at;
        keepCropCovered();
        update();
    } else if (m_drag == Drag::Corner) {
        dragCorner(at);
        update();
    }
}

void ImageCropper::dragCorner(QPointF to)
{
    const QRectF bounds = imageRectOnScreen() & paddedView();
    to.setX(std::clamp(to.x(), bounds.left(), bounds.right()));
    to.setY(std::clamp(to.y(), bounds.top(), bounds.bottom()));
    double w = std::max(std::abs(to.x() - m_anchor.x()), kMinCropSide);
    double h = std::max(std::abs(to.y() - m_anchor.y()), kMinCropSide);
    if (const auto ratio = m_config.cropAspectRatio; ratio && *ratio > 0) {
        // The larger of the two moves decides; the other side follows the ratio.
        if (w / h > *ratio)
            h = w / *ratio;
        else
            w = h * *ratio;
    }
    const double sx = to.x() < m_anchor.x() ? -1 : 1, sy = to.y() < m_anchor.y() ? -1 : 1;
    const QRectF wanted = QRectF(m_anchor, QPointF(m_anchor.x() + sx * w, m_anchor.y() + sy * h)).normalized();
    // A corner pulled past the image keeps the last area that still fitted.
    if ((wanted & bounds) == wanted)
        m_crop = wanted;
}

void ImageCropper::mouseReleaseEvent(QMouseEvent *)
{
    if (m_drag == Drag::None)
        return;
    m_drag = Drag::None;
    update();
}

void ImageCropper::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const double notches = delta / 120.0 * (m_config.reverseMousePointerScrollDirection ? -1 : 1);
    zoomBy(std::pow(kWheelStep, notches));
    event->accept();
}
