#include "views/template/subview/template_cover_view.h"

#include "app/utils/app_images.h"
#include "design/bn_network_image.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

TemplateCoverView::TemplateCoverView(const TemplateCover &cover, bool isFileError, qreal radius, int margin,
                                     QWidget *parent)
    : QWidget(parent), radius_(radius), margin_(margin)
{
    if (isFileError) {
        kind_ = Kind::error;
        image_ = QImage(imageErrorPlaceholder);
    } else if (const auto *bytes = std::get_if<QByteArray>(&cover)) {
        kind_ = Kind::bytes;
        bytes_ = *bytes;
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

void TemplateCoverView::resizeEvent(QResizeEvent *)
{
    scaled_ = QPixmap();
    if (network_)
        network_->setGeometry(rect().adjusted(margin_, margin_, -margin_, -margin_));
}

void TemplateCoverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBoxColor));
    painter.drawRoundedRect(QRectF(rect()), radius_, radius_);
    // Bytes are decoded only once the cell is painted, so cells scrolled past cost nothing.
    if (kind_ == Kind::bytes && image_.isNull() && !bytes_.isEmpty()) {
        image_ = QImage::fromData(bytes_);
        bytes_.clear();
    }
    if (image_.isNull())
        return;
    const QRect box = rect().adjusted(margin_, margin_, -margin_, -margin_);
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
