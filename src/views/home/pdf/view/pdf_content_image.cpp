/*
 * Shows the current page with its water mark and keeps both decoded between rebuilds. apply()
 * stores the unzoomed box width and the zoom, decodes the page and then calls placeWater(), which
 * relies on both numbers. Water-mark events reach onEvent(), which may first reload the mark's
 * place and size from the setting and then runs placeWater() as well. The pointer entering or
 * leaving switches the controller's edit state, which the outline and the frame read.
 */
#include "views/home/pdf/view/pdf_content_image.h"

#include "app/utils/app_events.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/view/pdf_images.h"

#include <QPainter>

#include <cmath>

namespace {

// Zero, NaN and infinity would spoil the scale's division; negative numbers pass.
bool usable(double value)
{
    return value != 0 && std::isfinite(value);
}

} // namespace

PdfContentImage::PdfContentImage(PdfPageUtil *util, QWidget *parent)
    : QWidget(parent), util_(util), frame_(new PdfWaterFrame(&water_, [this] {
          if (util_)
              util_->onWaterDelete();
      }, this))
{
    setMouseTracking(true);
    frame_->hide();
    subscription_ = util->bus().onAll([this](const BusMessage &message) { onEvent(message); });
}

QImage PdfContentImage::decoded(const QByteArray &data, qint64 printIndex, QByteArray *key, qint64 *keyIndex,
                                QImage *cache)
{
    // Compares the buffer's address and length, not the bytes, so the check is cheap for large
    // pages. It holds because the key shares the buffer: the memory can't be reused for other data
    // meanwhile, and a writer detaches to a new address. A changed print index also decodes again.
    if (key->constData() != data.constData() || key->size() != data.size() || *keyIndex != printIndex) {
        *key = data;
        *keyIndex = printIndex;
        *cache = PdfImages::showImage(data, printIndex);
    }
    return *cache;
}

void PdfContentImage::apply(const QSizeF &box, double zoom)
{
    if (!util_)
        return;
    boxWidth_ = box.width();
    zoom_ = zoom > 0 ? zoom : 1;
    setFixedSize(qRound(box.width() * zoom_), qRound(box.height() * zoom_));
    const PdfPageUtil::Page page = util_->currentPage();
    if (page)
        decoded(page->showData, util_->setting.printIndex, &pageKey_, &pageEffect_, &page_);
    else
        page_ = QImage();
    util_->contentKey = this;
    placeWater();
    update();
}

void PdfContentImage::placeWater()
{
    HomePdfSettingBean &setting = util_->setting;
    if (!setting.editWaterData) {
        // Forgets the reference width, so the next mark takes the box width of its own time as its
        // reference.
        setting.waterScaleWidth = 0;
        frame_->hide();
        return;
    }
    // Only for a mark without a place yet; later rebuilds keep the state held here.
    if (!water_.placed()) {
        water_.waterLeft = setting.water_x + kFrameInset;
        water_.waterTop = setting.water_y + kFrameInset;
        if (setting.waterMark_width > 0 && setting.waterMark_height > 0) {
            water_.waterWidth = setting.waterMark_width;
            water_.waterHeight = setting.waterMark_height;
            water_.waterRatio = water_.waterWidth / water_.waterHeight;
        }
    }
    // Scales the mark with the box: a reference width of 400 and a box of 600 give 1.5, and a zoom
    // of 2 then draws it at 3. With no usable reference, the present width becomes it and the
    // scale stays as it was.
    if (usable(boxWidth_) && usable(setting.waterScaleWidth))
        water_.waterScale = boxWidth_ / setting.waterScaleWidth;
    else
        setting.waterScaleWidth = boxWidth_;
    // The mark is drawn as it is: opacity is already in it, and no print effect applies to it.
    frame_->apply(decoded(*setting.editWaterData, -1, &markKey_, &markEffect_, &mark_),
                   water_.waterScale * zoom_, util_->waterEdit);
    frame_->show();
    util_->waterKey = frame_;
    util_->waterImageKey = frame_->imageView();
    util_->waterRepaintKey = frame_->imageView();
}

void PdfContentImage::onEvent(const BusMessage &message)
{
    if (!util_)
        return;
    if (message.is<HomePdfDetailWaterFrameChangeEvent>()) {
        const HomePdfSettingBean &setting = util_->setting;
        // Makes the present box the reference, so placeWater() gets a scale of 1 for any usable
        // width.
        util_->setting.waterScaleWidth = boxWidth_;
        water_.waterLeft = setting.water_x;
        water_.waterTop = setting.water_y;
        if (setting.waterMark_width > 0 && setting.waterMark_height > 0) {
            water_.waterWidth = setting.waterMark_width;
            water_.waterHeight = setting.waterMark_height;
            water_.waterRatio = water_.waterWidth / water_.waterHeight;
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
    if (!page_.isNull()) {
        // A page of 800 by 400 in a box of 300 by 300 is drawn 300 by 150, starting 75 down.
        const QSize size = page_.size().scaled(this->size(), Qt::KeepAspectRatio).boundedTo(this->size());
        painter.drawImage(QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size), page_);
    }
    QPen outline(util_ && util_->waterEdit ? QColor::fromRgba(kAccent) : QColor(Qt::white), 1, Qt::DotLine);
    painter.setPen(outline);
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inward keeps the one-pixel line inside the widget.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PdfContentImage::enterEvent(QEnterEvent *)
{
    if (util_)
        util_->changeWaterEdit(true);
}

void PdfContentImage::leaveEvent(QEvent *)
{
    if (util_)
        util_->changeWaterEdit(false);
}
