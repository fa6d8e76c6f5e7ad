/*
 * Draws a paged image viewer. Each entry becomes an ImagePreviewItem, which decodes bytes or a
 * file at once and downloads a web address behind a progress ring; the items lie side by side on
 * one strip that ImagePreviewPager slides. Mouse events start at the item: it keeps a drag only
 * when its picture overflows the page, and otherwise ignores it so that the pager further up the
 * parent chain can turn pages. ImagePreviewPage adds the title bar and arrows and keeps its bean's
 * index in step through indexChanged.
 */
#include "views/image/preview/image_preview_page.h"

#include "design/bn_dialog_title_bar.h"
#include "design/design_translation.h"
#include "ostrel/image_download.h"
#include "ostrel/url_check.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"

#include <QFile>
#include <QToolButton>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kRingTrack = 0xFFE5E6EB;
constexpr QRgb kRingFill = 0xFF3370FF;

QPixmap errorPicture(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFFC9CDD4), 3));
    // The 4 px inset keeps the 3 px pen, which reaches 1.5 px outside the frame, within the
    // pixmap.
    const QRectF frame = QRectF(QPointF(0, 0), size).adjusted(4, 4, -4, -4);
    painter.drawRoundedRect(frame, 6, 6);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    return pixmap;
}

// The CSS "ease" curve the page moves use.
QEasingCurve easeCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.25, 0.1), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

QToolButton *arrowButton(const QString &picture, std::function<void()> onTap, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/assets/images/") + picture));
    button->setIconSize(QSize(ImagePreviewPage::kButtonSide, ImagePreviewPage::kButtonSide));
    button->setFixedSize(ImagePreviewPage::kButtonSide, ImagePreviewPage::kButtonSide);
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    button->setCursor(Qt::PointingHandCursor);
    QObject::connect(button, &QToolButton::clicked, button, std::move(onTap));
    return button;
}

} // namespace

ImagePreviewProgressRing::ImagePreviewProgressRing(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(kSide, kSide);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ImagePreviewProgressRing::setProgress(qint64 received, qint64 total)
{
    // A total of zero or less gives no usable fraction, so the ring stays empty; 30 of 120 bytes
    // gives 0.25.
    value_ = total > 0 ? std::clamp(double(received) / double(total), 0.0, 1.0) : 0.0;
    update();
}

void ImagePreviewProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(QPen(QColor(kRingTrack), 4));
    painter.drawEllipse(circle);
    painter.setPen(QPen(QColor(kRingFill), 4, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 90 * 16
    // starts at the top and a negative span runs clockwise. A value of 0.25 spans -1440, a quarter
    // turn.
    painter.drawArc(circle, 90 * 16, -int(std::lround(value_ * 360 * 16)));
}

ImagePreviewItem::ImagePreviewItem(const QVariant &entry, QWidget *parent)
    : QWidget(parent)
    , ring_(new ImagePreviewProgressRing(this))
{
    ring_->hide();
    switch (sourceOf(entry)) {
    case Source::bytes:
        setImage(QImage::fromData(entry.toByteArray()));
        break;
    case Source::file:
        setImage(QImage(entry.toString()));
        break;
    case Source::network: {
        ring_->show();
        // The progress callback has no context object, unlike the two continuations below, so it
        // checks for itself that the item still exists.
        QPointer<ImagePreviewItem> self(this);
        ImageDownload::get(QUrl(entry.toString()), {},
                           [self](qint64 received, qint64 total) {
                               if (self)
                                   self->ring_->setProgress(received, total);
                           })
            .then(this,
                  [this](const QByteArray &bytes) {
                      ring_->hide();
                      setImage(QImage::fromData(bytes));
                  })
            .onFailed(this, [this] {
                ring_->hide();
                setImage({});
            });
        break;
    }
    }
}

ImagePreviewItem::Source ImagePreviewItem::sourceOf(const QVariant &entry)
{
    // The type is tested first because toString would turn a byte array into text as well.
    if (entry.typeId() == QMetaType::QByteArray)
        return Source::bytes;
    const QString text = entry.toString();
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    // The loopback server of development has no top-level domain; a scheme and host make it an address too.
    const bool web = ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty())
                     || UrlCheck::isWebAddress(text);
    return web ? Source::network : Source::file;
}

void ImagePreviewItem::setImage(const QImage &image)
{
    image_ = image;
    // Undecodable bytes and unreadable files give a null image, so they end in the same error
    // picture as a failed download.
    failed_ = image.isNull();
    zoom_ = 1;
    offset_ = {};
    update();
}

double ImagePreviewItem::fittedScale() const
{
    if (image_.isNull() || width() <= 0 || height() <= 0)
        return 1;
    // The smaller ratio fits the whole picture: 1400 x 500 in a 700 x 400 page gives min(0.5, 0.8)
    // = 0.5. The ratio may exceed 1, so small pictures are enlarged.
    return std::min(double(width()) / image_.width(), double(height()) / image_.height());
}

// Turns scale, zoom and offset into one rectangle in page coordinates. Painting, clamping and the
// drag test all read it, so they agree on where the picture is.
QRectF ImagePreviewItem::pictureRect() const
{
    if (image_.isNull())
        return {};
    const double scale = fittedScale() * zoom_;
    const QSizeF size(image_.width() * scale, image_.height() * scale);
    const QPointF centre = QRectF(rect()).center() + offset_;
    return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size);
}

void ImagePreviewItem::setZoom(double zoom, QPointF anchor)
{
    const double next = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The default anchor of (-1, -1) stands for the page's centre.
    if (anchor.x() < 0)
        anchor = QRectF(rect()).center();
    // The point under the anchor stays where it is.
    const QPointF centre = QRectF(rect()).center();
    const QPointF fromCentre = anchor - (centre + offset_);
    // This needs the old zoom_, so it runs before the assignment below. With the picture's centre
    // at 350, an anchor at 450 and a zoom from 1 to 2, the offset changes by 100 - 200 = -100; the
    // centre moves to 250 and the anchored point, now 200 from it, is still at 450.
    offset_ += fromCentre - fromCentre * (next / zoom_);
    zoom_ = next;
    // The clamp reads the new zoom_ and may shift the anchored point when the picture would leave
    // the page's edge bare.
    keepInside();
    update();
}

void ImagePreviewItem::keepInside()
{
    const QRectF picture = pictureRect();
    // A picture smaller than the page stays centred on that axis; a larger one may not uncover the page's edge.
    const double spareX = std::max(0.0, (picture.width() - width()) / 2);
    const double spareY = std::max(0.0, (picture.height() - height()) / 2);
    // A picture 1000 px wide in a 700 px page has 150 px to spare, so the offset stays between
    // -150 and 150. A spare of 0 forces the offset to 0.
    offset_.setX(std::clamp(offset_.x(), -spareX, spareX));
    offset_.setY(std::clamp(offset_.y(), -spareY, spareY));
}

void ImagePreviewItem::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (failed_) {
        const QSize side(64, 64);
        painter.drawPixmap(QRect(rect().center() - QPoint(side.width() / 2, side.height() / 2), side),
                           errorPicture(side));
        return;
    }
    // While a download runs the picture is null without having failed, so nothing is painted under
    // the ring.
    if (!image_.isNull())
        painter.drawImage(pictureRect(), image_);
}

void ImagePreviewItem::resizeEvent(QResizeEvent *)
{
    ring_->move((width() - ring_->width()) / 2, (height() - ring_->height()) / 2);
    // A new page size changes the fitted scale and with it the room to move, so the old offset may
    // be out of range.
    keepInside();
}

void ImagePreviewItem::wheelEvent(QWheelEvent *event)
{
    if (image_.isNull())
        return event->ignore();
    // One wheel notch is 120 units, so a notch up multiplies the zoom by 1.1 and a notch down
    // divides it by 1.1; within the limits the two cancel out.
    setZoom(zoom_ * std::pow(1.1, event->angleDelta().y() / 120.0), event->position());
}

void ImagePreviewItem::mousePressEvent(QMouseEvent *event)
{
    // Only an enlarged picture moves; otherwise the drag pages.
    const QRectF picture = pictureRect();
    // An ignored press goes on to the strip, a plain QWidget that ignores it too, and so reaches
    // the pager.
    if (event->button() != Qt::LeftButton || (picture.width() <= width() && picture.height() <= height()))
        return event->ignore();
    dragFrom_ = event->position();
}

void ImagePreviewItem::mouseMoveEvent(QMouseEvent *event)
{
    // Qt keeps sending the moves to the pressed item even when it ignored the press, so without a
    // drag of its own it has to pass them on as well.
    if (!dragFrom_)
        return event->ignore();
    offset_ += event->position() - *dragFrom_;
    // Moving the start along makes each event add only its own step to the offset.
    dragFrom_ = event->position();
    keepInside();
    update();
}

void ImagePreviewItem::mouseReleaseEvent(QMouseEvent *event)
{
    if (!dragFrom_)
        return event->ignore();
    dragFrom_.reset();
}

ImagePreviewPager::ImagePreviewPager(const QVariantList &images, int index, QWidget *parent)
    : QWidget(parent)
    , strip_(new QWidget(this))
{
    for (const QVariant &entry : images)
        items_ << new ImagePreviewItem(entry, strip_);
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs a low bound no
    // greater than the high one.
    index_ = std::clamp(index, 0, std::max(0, count() - 1));
}

// Gives the strip one page width per item, and one even for an empty list. In a 700 px pager item
// 2 starts at 1400, so showing page i means a strip position of -i * width().
void ImagePreviewPager::layoutPages()
{
    strip_->resize(width() * std::max(1, count()), height());
    for (int i = 0; i < count(); ++i)
        items_[i]->setGeometry(i * width(), 0, width(), height());
    if (!move_)
        strip_->move(-index_ * width(), 0);
}

void ImagePreviewPager::resizeEvent(QResizeEvent *)
{
    if (move_)
        move_->stop();
    layoutPages();
}

// Signals only a real change, so sliding back to the page already shown emits nothing.
void ImagePreviewPager::setIndex(int index)
{
    if (index == index_)
        return;
    index_ = index;
    emit indexChanged(index_);
}

void ImagePreviewPager::animateTo(int index)
{
    if (count() == 0)
        return;
    // Callers may ask for one page past either end: the clamp turns that into the end page, and
    // the strip springs back to it.
    setIndex(std::clamp(index, 0, count() - 1));
    if (move_)
        move_->stop();
    move_ = new QPropertyAnimation(strip_, "pos", this);
    move_->setDuration(kMoveMs);
    move_->setEasingCurve(easeCurve());
    // No start value is set, so the animation begins at the strip's current position and carries
    // on from wherever a drag left it.
    move_->setEndValue(QPoint(-index_ * width(), 0));
    move_->start(QAbstractAnimation::DeleteWhenStopped);
}

void ImagePreviewPager::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (move_)
        move_->stop();
    // Stores the pointer relative to the strip's origin. On page 1 of a 700 px pager the strip is
    // at -700, so a press at 300 stores 1000, and a move to 200 puts the strip at 200 - 1000 =
    // -800.
    dragFrom_ = event->position().toPoint() - strip_->pos();
}

void ImagePreviewPager::mouseMoveEvent(QMouseEvent *event)
{
    if (!dragFrom_)
        return;
    int x = event->position().toPoint().x() - dragFrom_->x();
    // Past either end the strip follows at a third of the pointer's way and springs back on release.
    const int first = 0;
    // The strip's position at the last page: three pages of 700 px give -1400.
    const int last = -(count() - 1) * width();
    // Pulled 90 px past the first page, the strip moves only 30.
    if (x > first)
        x = first + (x - first) / 3;
    else if (x < last)
        x = last + (x - last) / 3;
    strip_->move(x, 0);
}

void ImagePreviewPager::mouseReleaseEvent(QMouseEvent *)
{
    if (!dragFrom_ || width() <= 0)
        return;
    dragFrom_.reset();
    // A quarter of a page is enough to turn it.
    const double shift = -strip_->x() - double(index_) * width();
    int target = index_;
    // A strip dragged left gives a positive shift. At 700 px the limit is 175, so a shift of 200
    // goes on to the next page while 150 falls back to the current one.
    if (shift > width() / 4.0)
        target = index_ + 1;
    else if (shift < -width() / 4.0)
        target = index_ - 1;
    animateTo(target);
}

ImagePreviewPage::ImagePreviewPage(const ImagePreviewBean &bean, QWidget *parent)
    : QWidget(parent)
    , bean_(bean)
{
    setFixedSize(kSize);
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::white));
    auto *title = new BNDialogTitleBar(DesignTranslation::tr(QStringLiteral("mine_image_preview")),
                                       [] { dismissImagePreviewDialog(); });
    // The body gets no layout of its own; resizeEvent places its children by hand, which lets the
    // arrows lie over the pictures.
    body_ = new QWidget;
    pager_ = new ImagePreviewPager(bean_.images, bean_.index, body_);
    // The pager has clamped the start index without a signal, so the bean takes it over here,
    // before updateButtons reads it.
    bean_.index = pager_->index();
    previous_ = arrowButton(QStringLiteral("img_pre.png"), [this] { pager_->animateTo(bean_.index - 1); }, body_);
    next_ = arrowButton(QStringLiteral("img_next.png"), [this] { pager_->animateTo(bean_.index + 1); }, body_);
    connect(pager_, &ImagePreviewPager::indexChanged, this, [this](int index) {
        bean_.index = index;
        updateButtons();
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(title);
    column->addWidget(body_, 1);
    updateButtons();
}

void ImagePreviewPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The body has its size only after the layout ran.
    QMetaObject::invokeMethod(this, [this] {
        pager_->setGeometry(body_->rect());
        const int top = (body_->height() - kButtonSide) / 2;
        previous_->move(kButtonInset, top);
        next_->move(body_->width() - kButtonInset - kButtonSide, top);
        previous_->raise();
        next_->raise();
    }, Qt::QueuedConnection);
}

void ImagePreviewPage::updateButtons()
{
    const int count = int(bean_.images.size());
    // With one image or none both arrows are hidden; otherwise each disappears at its own end.
    previous_->setVisible(count > 1 && bean_.index != 0);
    next_->setVisible(count > 1 && bean_.index != count - 1);
}

void ImagePreviewPage::installPage()
{
    // A record that doesn't hold an ImagePreviewBean yields a default one, which opens a viewer
    // without images.
    dialogPages().imagePreview = [](const QVariant &record) -> QWidget * {
        return new ImagePreviewPage(record.value<ImagePreviewBean>());
    };
}

void ImagePreviewPage::open(const ImagePreviewBean &bean)
{
    showImagePreviewDialog(QVariant::fromValue(bean));
}
