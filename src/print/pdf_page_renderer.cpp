#include "print/pdf_page_renderer.h"

#include "print/pdf_image_util.h"
#include "print/pdf_structure_check.h"

#include <QBuffer>
#include <QDataStream>
#include <QPainter>
#include <QPdfDocument>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

// What the child found on opening the file.
enum class Opened : qint32 { Ready, Password, UnsupportedSecurity, NoPages, Damaged };

// A rendered page's header in the child's answer, ahead of its pixels. Six ints keep the pixels as aligned as
// the answer's own bytes.
struct PageHeader {
    qint32 rendered;
    qint32 width;
    qint32 height;
    qint32 bytesPerLine;
    qint32 format;
    qint32 padding;
};

// Loads the file in this (child) process; the document reads from the buffer, which must outlive it.
void load(QPdfDocument &document, QBuffer &buffer, const QByteArray &bytes)
{
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    document.load(&buffer);
}

} // namespace

QString PdfPageRenderer::givenUp(BoundedChild::End end, const QString &what, const QString &doing) const
{
    switch (end) {
    case BoundedChild::End::TimedOut:
        return QStringLiteral("%1 takes more than %2 s to %3; it was given up.")
            .arg(what, QString::number(double(limits_.time.count()) / 1000), doing);
    case BoundedChild::End::OutOfMemory:
        return QStringLiteral("%1 needs more than %2 MB of memory to %3; it was given up.")
            .arg(what, QString::number(limits_.memoryBytes >> 20), doing);
    default:
        return QStringLiteral("%1 could not be read: the PDF reader failed on it.").arg(what);
    }
}

BoundedChild::Limits PdfPageRenderer::defaultLimits()
{
    constexpr qint64 kLargestPage = PdfImageUtil::kMaxPagePixels * 4;
    return {std::chrono::seconds(30), 1024LL * 1024 * 1024, kLargestPage + 4 * 1024 * 1024};
}

PdfPageRenderer::PdfPageRenderer(BoundedChild::Limits limits) : limits_(limits)
{
}

bool PdfPageRenderer::open(const QByteArray &bytes)
{
    close();
    // The library hangs on a page tree that loops and runs out of memory on a stream bomb instead of failing.
    if (QString refusal = PdfStructureCheck::check(bytes); !refusal.isEmpty()) {
        error_ = std::move(refusal);
        return false;
    }
    const BoundedChild::Result opened = BoundedChild::run(limits_, [&bytes](BoundedChild::Answer &answer) {
        QBuffer buffer;
        QPdfDocument document;
        load(document, buffer, bytes);
        Opened found = Opened::Ready;
        if (document.status() != QPdfDocument::Status::Ready || document.pageCount() <= 0) {
            switch (document.error()) {
            case QPdfDocument::Error::IncorrectPassword:
                found = Opened::Password;
                break;
            case QPdfDocument::Error::UnsupportedSecurityScheme:
                found = Opened::UnsupportedSecurity;
                break;
            default:
                found = document.error() == QPdfDocument::Error::None ? Opened::NoPages : Opened::Damaged;
            }
        }
        QByteArray out;
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << qint32(found);
        if (found == Opened::Ready) {
            QList<QSizeF> sizes;
            for (int page = 0; page < document.pageCount(); ++page)
                sizes.append(document.pagePointSize(page));
            stream << sizes;
        }
        answer.write(out);
    });
    if (opened.end != BoundedChild::End::Answered) {
        error_ = givenUp(opened.end, QStringLiteral("The PDF file"), QStringLiteral("open"));
        return false;
    }
    QDataStream stream(opened.answer);
    qint32 found = qint32(Opened::Damaged);
    stream >> found;
    QList<QSizeF> sizes;
    if (Opened(found) == Opened::Ready)
        stream >> sizes;
    if (stream.status() != QDataStream::Ok)
        found = qint32(Opened::Damaged);
    switch (Opened(found)) {
    case Opened::Ready:
        bytes_ = bytes;
        pointSizes_ = std::move(sizes);
        error_.clear();
        return true;
    case Opened::Password:
        error_ = QStringLiteral("The PDF file is protected by a password.");
        break;
    case Opened::UnsupportedSecurity:
        error_ = QStringLiteral("The PDF file is protected in a way that cannot be opened.");
        break;
    case Opened::NoPages:
        error_ = QStringLiteral("The PDF file has no pages.");
        break;
    default:
        error_ = QStringLiteral("The file is damaged or is not a PDF file.");
    }
    return false;
}

void PdfPageRenderer::close()
{
    drawn_.clear();
    batchFailed_ = false;
    bytes_.clear();
    pointSizes_.clear();
}

bool PdfPageRenderer::isOpen() const
{
    return !pointSizes_.isEmpty();
}

int PdfPageRenderer::pageCount() const
{
    return int(pointSizes_.size());
}

QSizeF PdfPageRenderer::pageImageSize(int page) const
{
    if (page < 1 || page > pageCount())
        return {};
    return pointSizes_[page - 1] * kPageScale;
}

std::optional<QImage> PdfPageRenderer::renderPage(int page)
{
    if (!isOpen()) {
        error_ = QStringLiteral("No PDF file is open.");
        return std::nullopt;
    }
    if (page < 1 || page > pageCount()) {
        error_ = QStringLiteral("The PDF file has no page %1.").arg(page);
        return std::nullopt;
    }
    // Checked before anything becomes an int: a page's points are the file's to choose.
    const auto tooLarge = [this](int at) {
        const QSizeF exact = pageImageSize(at);
        return !(exact.width() >= 1 && exact.height() >= 1) ||
               !(exact.width() * exact.height() <= double(PdfImageUtil::kMaxPagePixels));
    };
    if (tooLarge(page)) {
        const QSizeF exact = pageImageSize(page);
        const auto pixels = [](double side) { return QString::number(std::floor(side), 'f', 0); };
        error_ = QStringLiteral("Page %1 is too large to print as labels: it would be %2 x %3 pixels, at most %4 million.")
                      .arg(page)
                      .arg(pixels(exact.width()), pixels(exact.height()))
                      .arg(PdfImageUtil::kMaxPagePixels / 1'000'000);
        return std::nullopt;
    }
    if (!drawn_.contains(page)) {
        drawn_.clear();
        int count = 1;
        qint64 bytes = qint64(pageImageSize(page).width()) * qint64(pageImageSize(page).height()) * 4;
        while (!batchFailed_ && count < readAhead_ && page + count <= pageCount() && !tooLarge(page + count)) {
            const QSizeF next = pageImageSize(page + count);
            bytes += qint64(next.width()) * qint64(next.height()) * 4;
            if (bytes > kReadAheadBytes)
                break;
            ++count;
        }
        if (!draw(page, count)) {
            if (count == 1)
                return std::nullopt;
            // Page by page from here on, so that the page that stopped the batch fails alone.
            batchFailed_ = true;
            if (!draw(page, 1))
                return std::nullopt;
        }
    }
    return onWhite(drawn_.take(page));
}

bool PdfPageRenderer::draw(int first, int count)
{
    QList<QSize> sizes;
    for (int page = first; page < first + count; ++page) {
        const QSizeF exact = pageImageSize(page);
        sizes.append(QSize(int(exact.width()), int(exact.height())));
    }
    BoundedChild::Limits limits = limits_;
    limits.answerBytes *= count;
    BoundedChild::Result drawn = BoundedChild::run(limits, [this, first, &sizes](BoundedChild::Answer &answer) {
        QBuffer buffer;
        QPdfDocument document;
        load(document, buffer, bytes_);
        for (qsizetype at = 0; at < sizes.size(); ++at) {
            const QImage image = document.render(first - 1 + int(at), sizes[at]);
            const PageHeader header{!image.isNull(), image.width(), image.height(), qint32(image.bytesPerLine()),
                                    qint32(image.format()), 0};
            if (!answer.write(reinterpret_cast<const char *>(&header), sizeof header))
                return;
            if (!image.isNull() && !answer.write(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()))
                return;
        }
    });
    if (drawn.end != BoundedChild::End::Answered) {
        error_ = givenUp(drawn.end, QStringLiteral("Page %1").arg(first), QStringLiteral("draw"));
        return false;
    }
    // The pixels stay where they arrived: the pages' images share the answer and the last one frees it.
    auto answer = std::make_shared<QByteArray>(std::move(drawn.answer));
    qsizetype at = 0;
    for (qsizetype index = 0; index < sizes.size(); ++index) {
        const QSize size = sizes[index];
        PageHeader header{};
        if (answer->size() - at >= qsizetype(sizeof header))
            std::memcpy(&header, answer->constData() + at, sizeof header);
        const bool known = header.format > QImage::Format_Invalid && header.format < QImage::NImageFormats;
        const qint64 lineBytes = known ? (qint64(header.width) * QImage::toPixelFormat(QImage::Format(header.format)).bitsPerPixel() + 7) / 8 : 0;
        const qint64 pixelBytes = qint64(header.bytesPerLine) * header.height;
        if (!header.rendered || !known || header.width != size.width() || header.height != size.height()
            || header.bytesPerLine < lineBytes || header.bytesPerLine % 4 != 0
            || answer->size() - at - qsizetype(sizeof header) < pixelBytes
            || (index + 1 == sizes.size() && answer->size() - at - qsizetype(sizeof header) != pixelBytes)) {
            // A page after the first that did not come is drawn again on its own when it is asked for.
            if (index == 0)
                error_ = QStringLiteral("Page %1 could not be rendered.").arg(first);
            return index > 0;
        }
        uchar *bits = reinterpret_cast<uchar *>(answer->data()) + at + sizeof header;
        at += qsizetype(sizeof header) + pixelBytes;
        QImage rendered;
        if (reinterpret_cast<quintptr>(bits) % alignof(quint32) == 0) {
            auto *held = new std::shared_ptr<QByteArray>(answer);
            rendered = QImage(bits, header.width, header.height, header.bytesPerLine, QImage::Format(header.format),
                              [](void *holder) { delete static_cast<std::shared_ptr<QByteArray> *>(holder); }, held);
            if (rendered.isNull())
                delete held;
        }
        if (rendered.isNull())
            rendered = QImage(bits, header.width, header.height, header.bytesPerLine, QImage::Format(header.format)).copy();
        drawn_.insert(first + int(index), std::move(rendered));
    }
    return true;
}

QImage PdfPageRenderer::onWhite(QImage rendered)
{
    // The renderer leaves the paper transparent; labels print on white. The page goes through one small white
    // band, a few rows at a time, and back into the buffer it was drawn into: QPainter's own blending, so the
    // pixels are those of drawing the page over a white page, without a second page-sized image to allocate,
    // fill and page in.
    if (rendered.format() != QImage::Format_ARGB32)
        rendered = std::move(rendered).convertToFormat(QImage::Format_ARGB32);
    constexpr int kBandRows = 32;
    const int width = rendered.width(), height = rendered.height();
    QImage band(width, std::min(kBandRows, height), QImage::Format_ARGB32);
    for (int top = 0; top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        band.fill(Qt::white);
        QPainter painter(&band);
        painter.drawImage(QPoint(0, 0), rendered, QRect(0, top, width, rows));
        painter.end();
        for (int row = 0; row < rows; ++row)
            std::memcpy(rendered.scanLine(top + row), band.constScanLine(row), size_t(width) * sizeof(QRgb));
    }
    return rendered;
}

std::optional<QByteArray> PdfPageRenderer::getPdfPageImage(int page)
{
    const auto image = renderPage(page);
    if (!image)
        return std::nullopt;
    return PdfImageUtil::covertImage(*image);
}
