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
        : QWidget(parent), m_picture(std::move(picture)), m_current(current), m_onTap(std::move(onTap))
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
        painter.setPen(QPen(QColor::fromRgba(m_current ? kCurrent : kOther), m_current ? 2 : 1));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        if (m_picture.isNull())
            return;
        const QRect box = rect().adjusted(kInset, kInset, -kInset, -kInset);
        const QSize size = m_picture.size().scaled(box.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRect(box.center() - QPoint(size.width() / 2, size.height() / 2), size), m_picture);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    QPixmap m_picture;
    bool m_current;
    std::function<void()> m_onTap;
};

} // namespace

PdfImages::PdfImages(PdfScrollController *scroll, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_caption = new QLabel(this);
    m_caption->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    column->addWidget(m_caption);
    m_strip = new PdfHorizontalScroll(scroll, this);
    m_strip->setFixedHeight(kCell);
    column->addWidget(m_strip);
    column->addStretch(1);
    m_previous = new StripArrow(QStringLiteral("ic_pre_n.png"), QStringLiteral("ic_pre_s.png"),
                                [this] { m_strip->scrollBy(-(kCell + kGap), kArrowMs); }, this);
    m_next = new StripArrow(QStringLiteral("ic_next_n.png"), QStringLiteral("ic_next_s.png"),
                            [this] { m_strip->scrollBy(kCell + kGap, kArrowMs); }, this);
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
    for (const Cached &cached : m_cache)
        if (cached.data.constData() == data.constData() && cached.data.size() == data.size()
            && cached.printIndex == m_args.printIndex)
            return cached.pixmap;
    const QImage image = showImage(data, m_args.printIndex);
    // Thumbnails are small: keeping them at twice the cell serves sharp screens without holding whole pages.
    const QPixmap pixmap = image.isNull() ? QPixmap()
                                          : QPixmap::fromImage(image.scaled(2 * kCell, 2 * kCell, Qt::KeepAspectRatio,
                                                                            Qt::SmoothTransformation));
    m_cache.push_back({data, m_args.printIndex, pixmap});
    return pixmap;
}

void PdfImages::apply(PdfImagesArgs args)
{
    m_args = std::move(args);
    m_caption->setText(LocaleTextUtil::text(QStringLiteral("generic_current")) + QLatin1Char(' ')
                       + QString::number(m_args.pageIndex) + QLatin1Char('/') + QString::number(m_args.pageCount)
                       + QLatin1Char(' ') + LocaleTextUtil::text(QStringLiteral("hint_print_page1")));

    auto *row = new QWidget;
    row->setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kGap);
    m_cells.clear();
    // What no page uses any more is dropped once the row is built.
    std::vector<Cached> used;
    for (int index = 0; index < m_args.pageCount; ++index) {
        QPixmap picture;
        if (index < m_args.images.size()) {
            picture = thumbnail(m_args.images.at(index));
            used.push_back({m_args.images.at(index), m_args.printIndex, picture});
        }
        auto *cell = new PdfImageCell(picture, index + 1 == m_args.pageIndex, [onTap = m_args.onTap, index] {
            if (onTap)
                onTap(index);
        }, row);
        m_cells << cell;
        layout->addWidget(cell);
    }
    m_cache = std::move(used);
    row->adjustSize();
    // The old row may hold the cell whose tap got us here.
    if (QWidget *old = m_strip->takeWidget())
        old->deleteLater();
    m_strip->setWidget(row);
    placeArrows();
}

bool PdfImages::arrowsShown() const
{
    return !m_previous->isHidden() && !m_next->isHidden();
}

void PdfImages::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeArrows();
}

void PdfImages::placeArrows()
{
    const bool shown = m_args.pageCount > 0 && needsArrows(m_args.pageCount, width());
    const int y = m_strip->geometry().top() + (kCell - kArrowSide) / 2;
    m_previous->move(0, y);
    m_next->move(width() - kArrowSide, y);
    m_previous->setVisible(shown);
    m_next->setVisible(shown);
    m_previous->raise();
    m_next->raise();
}
