#include "views/template/subview/template_cover_view.h"

#include "views/template/subview/template_cover_cache.h"

#include "app/utils/app_images.h"
#include "design/bn_network_image.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// Shown in the box until the cover's picture arrives.
const QPixmap &placeholderPicture()
{
    static const QPixmap picture(imagePlaceholder);
    return picture;
}

} // namespace

TemplateCoverView::TemplateCoverView(const TemplateCover &cover, bool isFileError, qreal radius, int margin,
                                     QWidget *parent, const QString &identity)
    : QWidget(parent), identity_(identity), radius_(radius), margin_(margin)
{
    if (isFileError) {
        kind_ = Kind::error;
        image_ = QImage(imageErrorPlaceholder);
    } else if (const auto *bytes = std::get_if<QByteArray>(&cover)) {
        kind_ = Kind::bytes;
        bytes_ = *bytes;
        // Only the latest ticket is taken: a picture for a box this view no longer has is dropped.
        connect(&TemplateCoverCache::instance(), &TemplateCoverCache::decoded, this,
                [this](const QString &ticket, const QImage &image) {
                    if (ticket != ticket_)
                        return;
                    ticket_.clear();
                    image_ = image;
                    scaled_ = QPixmap();
                    update();
                });
    } else if (const auto *address = std::get_if<QString>(&cover)) {
        kind_ = Kind::url;
        auto *placeholder = new QLabel;
        placeholder->setPixmap(QPixmap(imagePlaceholder));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setScaledContents(false);
        BNNetworkImageOptions options;
        options.placeholder = placeholder;
        network_ = new BNNetworkImage(*address, options, this);
    }
}

QSize TemplateCoverView::boxPixels() const
{
    const QRect box = rect().adjusted(margin_, margin_, -margin_, -margin_);
    return box.isEmpty() ? QSize() : (QSizeF(box.size()) * devicePixelRatioF()).toSize();
}

void TemplateCoverView::requestCover()
{
    if (kind_ != Kind::bytes || bytes_.isEmpty())
        return;
    const QSize box = boxPixels();
    if (box.isEmpty() || box == imageBox_)
        return;
    imageBox_ = box;
    TemplateCoverCache &cache = TemplateCoverCache::instance();
    if (const std::optional<QImage> kept = cache.cached(identity_, box)) {
        ticket_.clear();
        image_ = *kept;
        scaled_ = QPixmap();
        update();
        return;
    }
    ticket_ = cache.load(identity_, bytes_, box);
}

void TemplateCoverView::resizeEvent(QResizeEvent *)
{
    scaled_ = QPixmap();
    if (network_)
        network_->setGeometry(rect().adjusted(margin_, margin_, -margin_, -margin_));
    // A box that changes after its first paint asks for the picture at its new size.
    if (imageBox_.isValid())
        requestCover();
}

void TemplateCoverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBoxColor));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    const QRect box = rect().adjusted(margin_, margin_, -margin_, -margin_);
    // The picture is decoded once the cell is first painted, so cells never shown cost nothing.
    if (boxPixels() != imageBox_)
        requestCover();
    if (image_.isNull()) {
        if (kind_ == Kind::bytes && !bytes_.isEmpty()) {
            const QPixmap &placeholder = placeholderPicture();
            const QSizeF shown = placeholder.deviceIndependentSize();
            painter.drawPixmap(QPointF(box.x() + (box.width() - shown.width()) / 2,
                                       box.y() + (box.height() - shown.height()) / 2),
                               placeholder);
        }
        return;
    }
    const qreal ratio = devicePixelRatioF();
    if (scaled_.isNull()) {
        const QSize fitted = image_.size().scaled(box.size() * ratio, Qt::KeepAspectRatio);
        scaled_ = QPixmap::fromImage(image_.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        scaled_.setDevicePixelRatio(ratio);
    }
    const QSizeF shown = scaled_.deviceIndependentSize();
    const QPointF at(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2);
    painter.drawPixmap(at, scaled_);
}
