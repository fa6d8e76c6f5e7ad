#include "views/template/subview/template_cover_view.h"

#include "app/utils/app_images.h"
#include "design/bn_network_image.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

TemplateCoverView::TemplateCoverView(const TemplateCover &cover, bool isFileError, qreal radius, int margin,
                                     QWidget *parent)
    : QWidget(parent), m_radius(radius), m_margin(margin)
{
    if (isFileError) {
        m_kind = Kind::error;
        m_image = QImage(imageErrorPlaceholder);
    } else if (const auto *bytes = std::get_if<QByteArray>(&cover)) {
        m_kind = Kind::bytes;
        m_bytes = *bytes;
    } else if (const auto *address = std::get_if<QString>(&cover)) {
        m_kind = Kind::url;
        auto *placeholder = new QLabel;
        placeholder->setPixmap(QPixmap(imagePlaceholder));
        placeholder->setAlignment(Qt::AlignCenter);
        placeholder->setScaledContents(false);
        BNNetworkImageOptions options;
        options.placeholder = placeholder;
        m_network = new BNNetworkImage(*address, options, this);
    }
}

void TemplateCoverView::resizeEvent(QResizeEvent *)
{
    m_scaled = QPixmap();
    if (m_network)
        m_network->setGeometry(rect().adjusted(m_margin, m_margin, -m_margin, -m_margin));
}

void TemplateCoverView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBoxColor));
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    // Bytes are decoded only once the cell is painted, so cells scrolled past cost nothing.
    if (m_kind == Kind::bytes && m_image.isNull() && !m_bytes.isEmpty()) {
        m_image = QImage::fromData(m_bytes);
        m_bytes.clear();
    }
    if (m_image.isNull())
        return;
    const QRect box = rect().adjusted(m_margin, m_margin, -m_margin, -m_margin);
    const qreal ratio = devicePixelRatioF();
    if (m_scaled.isNull()) {
        const QSize fitted = m_image.size().scaled(box.size() * ratio, Qt::KeepAspectRatio);
        m_scaled = QPixmap::fromImage(m_image.scaled(fitted, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(ratio);
    }
    const QSizeF shown = m_scaled.deviceIndependentSize();
    const QPointF at(box.x() + (box.width() - shown.width()) / 2, box.y() + (box.height() - shown.height()) / 2);
    painter.drawPixmap(at, m_scaled);
}
