#include "views/home/pdf/view/pdf_content_image.h"

#include "app/utils/app_events.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/view/pdf_images.h"

#include <QPainter>

#include <cmath>

namespace {

bool usable(double value)
{
    return value != 0 && std::isfinite(value);
}

} // namespace

PdfContentImage::PdfContentImage(PdfPageUtil *util, QWidget *parent)
    : QWidget(parent), m_util(util), m_frame(new PdfWaterFrame(&m_water, [this] {
          if (m_util)
              m_util->onWaterDelete();
      }, this))
{
    setMouseTracking(true);
    m_frame->hide();
    m_subscription = eventBus().onAll([this](const BusMessage &message) { onEvent(message); });
}

QImage PdfContentImage::decoded(const QByteArray &data, qint64 printIndex, QByteArray *key, qint64 *keyIndex,
                                QImage *cache)
{
    if (key->constData() != data.constData() || key->size() != data.size() || *keyIndex != printIndex) {
        *key = data;
        *keyIndex = printIndex;
        *cache = PdfImages::showImage(data, printIndex);
    }
    return *cache;
}

void PdfContentImage::apply(const QSizeF &box, double zoom)
{
    if (!m_util)
        return;
    m_boxWidth = box.width();
    m_zoom = zoom > 0 ? zoom : 1;
    setFixedSize(qRound(box.width() * m_zoom), qRound(box.height() * m_zoom));
    const PdfPageUtil::Page page = m_util->currentPage();
    if (page)
        decoded(page->showData, m_util->setting.printIndex, &m_pageKey, &m_pageEffect, &m_page);
    else
        m_page = QImage();
    m_util->contentKey = this;
    placeWater();
    update();
}

void PdfContentImage::placeWater()
{
    HomePdfSettingBean &setting = m_util->setting;
    if (!setting.editWaterData) {
        setting.waterScaleWidth = 0;
        m_frame->hide();
        return;
    }
    if (!m_water.placed()) {
        m_water.waterLeft = setting.water_x + kFrameInset;
        m_water.waterTop = setting.water_y + kFrameInset;
        if (setting.waterMark_width > 0 && setting.waterMark_height > 0) {
            m_water.waterWidth = setting.waterMark_width;
            m_water.waterHeight = setting.waterMark_height;
            m_water.waterRatio = m_water.waterWidth / m_water.waterHeight;
        }
    }
    if (usable(m_boxWidth) && usable(setting.waterScaleWidth))
        m_water.waterScale = m_boxWidth / setting.waterScaleWidth;
    else
        setting.waterScaleWidth = m_boxWidth;
    // The mark is drawn as it is: opacity is already in it, and no print effect applies to it.
    m_frame->apply(decoded(*setting.editWaterData, -1, &m_markKey, &m_markEffect, &m_mark),
                   m_water.waterScale * m_zoom, m_util->waterEdit);
    m_frame->show();
    m_util->waterKey = m_frame;
    m_util->waterImageKey = m_frame->imageView();
    m_util->waterRepaintKey = m_frame->imageView();
}

void PdfContentImage::onEvent(const BusMessage &message)
{
    if (!m_util)
        return;
    if (message.is<HomePdfDetailWaterFrameChangeEvent>()) {
        const HomePdfSettingBean &setting = m_util->setting;
        m_util->setting.waterScaleWidth = m_boxWidth;
        m_water.waterLeft = setting.water_x;
        m_water.waterTop = setting.water_y;
        if (setting.waterMark_width > 0 && setting.waterMark_height > 0) {
            m_water.waterWidth = setting.waterMark_width;
            m_water.waterHeight = setting.waterMark_height;
            m_water.waterRatio = m_water.waterWidth / m_water.waterHeight;
        }
        placeWater();
        update();
    } else if (message.is<HomePdfDetailWaterValueChangeEvent>()) {
        placeWater();
        update();
    }
}

void PdfContentImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!m_page.isNull()) {
        const QSize size = m_page.size().scaled(this->size(), Qt::KeepAspectRatio).boundedTo(this->size());
        painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), m_page);
    }
    QPen outline(m_util && m_util->waterEdit ? QColor::fromRgba(kAccent) : QColor(Qt::white), 1, Qt::DotLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PdfContentImage::enterEvent(QEnterEvent *)
{
    if (m_util)
        m_util->changeWaterEdit(true);
}

void PdfContentImage::leaveEvent(QEvent *)
{
    if (m_util)
        m_util->changeWaterEdit(false);
}
