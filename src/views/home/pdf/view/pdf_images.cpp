/*
 * Draws the document's pages as a row of square cells that can be tapped, with a caption above and
 * two arrows laid over the row's ends. Each apply() stores new arguments and builds the row
 * afresh, while thumbnails already decoded are carried over in a cache. Taps leave through the
 * onTap callback, and scrolling is left to the strip widget, which the arrows drive.
 */
#include "views/home/pdf/view/pdf_images.h"

#include "app/utils/locale_text_util.h"
#include "nubo/grayscale_image.h"
#include "views/fill/strip_arrow.h"
#include "views/home/pdf/view/pdf_horizontal_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCurrent = 0xFF3370FF;
constexpr QRgb kOther = 0xFFE5E6EB;
constexpr int kInset = 4;

// One page of the strip: its picture fitted inside a border, empty until the page is rendered.
class PdfImageCell : public QWidget {
public:
    PdfImageCell(QPixmap picture, bool current, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), picture_(std::move(picture)), current_(current), onTap_(std::move(onTap))
    {
        setFixedSize(PdfImages::kCell, PdfImages::kCell);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setPen(QPen(QColor::fromRgba(current_ ? kCurrent : kOther), current_ ? 2 : 1));
        painter.setBrush(Qt::white);
        // The outline is pulled in by one pixel so that the 2-pixel pen of the current cell,
        // centred on it, is not clipped at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        if (picture_.isNull())
            return;
        const QRect box = rect().adjusted(kInset, kInset, -kInset, -kInset);
        // The inset leaves a box of 64 by 64, so a picture of 200 by 100 is drawn at 64 by 32.
        const QSize size = picture_.size().scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(box.center() - QPoint(size.width() / 2, size.height() / 2), size), picture_);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the cell cancels the tap.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onTap_)
            onTap_();
    }

private:
    QPixmap picture_;
    bool current_;
    std::function<void()> onTap_;
};

} // namespace

PdfImages::PdfImages(PdfScrollController *scroll, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    caption_ = new QLabel(this);
    caption_->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    column->addWidget(caption_);
    strip_ = new PdfHorizontalScroll(scroll, this);
    strip_->setFixedHeight(kCell);
    column->addWidget(strip_);
    column->addStretch(1);
    // The arrows stay out of the layout because they overlap the strip; placeArrows() positions
    // them. One click moves the row by a cell and its gap, 82 pixels.
    previous_ = new StripArrow(QStringLiteral("ic_pre_n.png"), QStringLiteral("ic_pre_s.png"),
                                [this] { strip_->scrollBy(-(kCell + kGap), kArrowMs); }, this);
    next_ = new StripArrow(QStringLiteral("ic_next_n.png"), QStringLiteral("ic_next_s.png"),
                            [this] { strip_->scrollBy(kCell + kGap, kArrowMs); }, this);
}

QImage PdfImages::showImage(const QByteArray &data, qint64 printIndex)
{
    QImage image = QImage::fromData(data);
    if (image.isNull() || printIndex != kOriginEffect)
        return image;
    return nubo::GrayscaleImage::grayscale(image, nubo::GrayMode::luma);
}

QPixmap PdfImages::thumbnail(const QByteArray &data)
{
    // Keys are compared by address and size, not by content: copies of a QByteArray share their
    // buffer, so an unchanged page is found without reading its bytes. The print index belongs to
    // the key because it decides whether the thumbnail is grey.
    for (const Cached &cached : cache_)
        if (cached.data.constData() == data.constData() && cached.data.size() == data.size()
            && cached.printIndex == args_.printIndex)
            return cached.pixmap;
    const QImage image = showImage(data, args_.printIndex);
    // Thumbnails are small: keeping them at twice the cell serves sharp screens without holding whole pages.
    const QPixmap pixmap = image.isNull() ? QPixmap()
                                          : QPixmap::fromImage(image.scaled(2 * kCell, 2 * kCell, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation));
    // A picture that does not decode is stored as a null pixmap, so it is not tried again while
    // the page keeps the same bytes.
    cache_.push_back({data, args_.printIndex, pixmap});
    return pixmap;
}

void PdfImages::apply(PdfImagesArgs args)
{
    // Stored first, because thumbnail() and placeArrows() read args_ rather than a parameter.
    args_ = std::move(args);
    caption_->setText(LocaleTextUtil::plural("hint_print_page_current", args_.pageCount)
                          .arg(LocaleTextUtil::number(args_.pageIndex)));

    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    cells_.clear();
    // What no page uses any more is dropped once the row is built.
    std::vector<Cached> used;
    for (int index = 0; index < args_.pageCount; ++index) {
        QPixmap picture;
        if (index < args_.images.size()) {
            picture = thumbnail(args_.images.at(index));
            used.push_back({args_.images.at(index), args_.printIndex, picture});
        }
        // The page index counts from 1 and the cells from 0, so page 3 is marked at index 2. Each
        // cell holds its own copy of the callback, which a later apply() does not replace.
        auto *cell = new PdfImageCell(picture, index + 1 == args_.pageIndex, [onTap = args_.onTap, index] {
            if (onTap)
                onTap(index);
        }, row);
        cells_ << cell;
        layout->addWidget(cell);
    }
    cache_ = std::move(used);
    // The scroll area does not resize its widget, so the row has to take its full width here:
    // three pages give 3 * 72 + 2 * 10 = 236.
    row->adjustSize();
    // The old row may hold the cell whose tap got us here.
    if (QWidget *old = strip_->takeWidget())
        old->deleteLater();
    strip_->setRow(row);
    placeArrows();
}

bool PdfImages::arrowsShown() const
{
    // Asks for the explicit hidden flag, so the answer holds even while the strip itself is not on
    // screen.
    return !previous_->isHidden() && !next_->isHidden();
}

void PdfImages::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeArrows();
}

void PdfImages::placeArrows()
{
    // Five pages take 5 * 72 + 4 * 10 = 400 pixels, so the arrows show up to a width of 400 and
    // vanish at 401.
    const bool shown = args_.pageCount > 0 && needsArrows(args_.pageCount, width());
    const int y = strip_->geometry().top() + (kCell - kArrowSide) / 2;
    previous_->move(0, y);
    next_->move(width() - kArrowSide, y);
    previous_->setVisible(shown);
    next_->setVisible(shown);
    previous_->raise();
    next_->raise();
}
