#include "print/pdf_page_renderer.h"

#include "print/pdf_image_util.h"
#include "print/pdf_page_protocol.h"
#include "print/pdf_structure_check.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

using namespace pdf_page_protocol;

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

PdfPageRenderer::PdfPageRenderer(const PdfPageRenderer &other)
    : limits_(other.limits_), bytes_(other.bytes_), inOrder_(other.inOrder_), pointSizes_(other.pointSizes_),
      error_(other.error_)
{
}

PdfPageRenderer &PdfPageRenderer::operator=(const PdfPageRenderer &other)
{
    if (this != &other) {
        close();
        limits_ = other.limits_;
        bytes_ = other.bytes_;
        inOrder_ = other.inOrder_;
        pointSizes_ = other.pointSizes_;
        error_ = other.error_;
    }
    return *this;
}

PdfPageRenderer::~PdfPageRenderer() = default;

std::unique_ptr<BoundedProcess> PdfPageRenderer::startReading(const QByteArray &bytes, QList<QSizeF> &sizes)
{
    // Beside the program running, found without asking Qt, which needs an application object for it.
    const QString program =
        QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()).filePath(QLatin1String(kProgram));
    std::unique_ptr<BoundedProcess> reader = BoundedProcess::start(program, {}, limits_);
    if (!reader) {
        error_ = QStringLiteral("The PDF page reader %1 could not be started.").arg(program);
        return nullptr;
    }
    const qint64 size = bytes.size();
    OpenAnswer opened{};
    const bool answered = reader->send(&size, sizeof size) && reader->send(bytes.constData(), size)
                          && reader->receive(&opened, sizeof opened);
    // Each page's size is two doubles; no more of them than the answer may hold.
    const qint64 most = std::max<qint64>(0, limits_.answerBytes / qint64(2 * sizeof(double)));
    if (!answered || opened.pageCount < 0 || opened.pageCount > most) {
        error_ = givenUp(reader->ended(), QStringLiteral("The PDF file"), QStringLiteral("open"));
        return nullptr;
    }
    sizes.clear();
    for (qint32 page = 0; page < opened.pageCount; ++page) {
        double sides[2] = {};
        if (!reader->receive(sides, sizeof sides)) {
            error_ = givenUp(reader->ended(), QStringLiteral("The PDF file"), QStringLiteral("open"));
            return nullptr;
        }
        sizes.append(QSizeF(sides[0], sides[1]));
    }
    switch (Opened(opened.opened)) {
    case Opened::Ready:
        if (!sizes.isEmpty())
            return reader;
        [[fallthrough]];
    case Opened::NoPages:
        error_ = QStringLiteral("The PDF file has no pages.");
        break;
    case Opened::Password:
        error_ = QStringLiteral("The PDF file is protected by a password.");
        break;
    case Opened::UnsupportedSecurity:
        error_ = QStringLiteral("The PDF file is protected in a way that cannot be opened.");
        break;
    default:
        error_ = QStringLiteral("The file is damaged or is not a PDF file.");
    }
    return nullptr;
}

bool PdfPageRenderer::open(const QByteArray &bytes)
{
    close();
    // The library hangs on a page tree that loops and runs out of memory on a stream bomb instead of failing.
    if (QString refusal = PdfStructureCheck::check(bytes); !refusal.isEmpty()) {
        error_ = std::move(refusal);
        return false;
    }
    QList<QSizeF> sizes;
    reader_ = startReading(bytes, sizes);
    if (!reader_)
        return false;
    bytes_ = bytes;
    pointSizes_ = std::move(sizes);
    error_.clear();
    return true;
}

void PdfPageRenderer::close()
{
    reader_.reset();
    asked_ = 0;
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

bool PdfPageRenderer::tooLarge(int page) const
{
    // Checked before anything becomes an int: a page's points are the file's to choose.
    const QSizeF exact = pageImageSize(page);
    return !(exact.width() >= 1 && exact.height() >= 1)
           || !(exact.width() * exact.height() <= double(PdfImageUtil::kMaxPagePixels));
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
    if (tooLarge(page)) {
        const QSizeF exact = pageImageSize(page);
        const auto pixels = [](double side) { return QString::number(std::floor(side), 'f', 0); };
        error_ = QStringLiteral("Page %1 is too large to print as labels: it would be %2 x %3 pixels, at most %4 million.")
                      .arg(page)
                      .arg(pixels(exact.width()), pixels(exact.height()))
                      .arg(PdfImageUtil::kMaxPagePixels / 1'000'000);
        return std::nullopt;
    }
    if (asked_ != page) {
        // The page drawn ahead is not the one wanted: that program's work is dropped with it.
        if (asked_ != 0)
            reader_.reset();
        asked_ = 0;
        if (!reader_) {
            QList<QSizeF> sizes;
            reader_ = startReading(bytes_, sizes);
            if (reader_ && sizes != pointSizes_) {
                reader_.reset();
                error_ = QStringLiteral("The PDF file read differently a second time.");
            }
            if (!reader_)
                return std::nullopt;
        }
        if (!ask(page)) {
            error_ = givenUp(reader_->ended(), QStringLiteral("Page %1").arg(page), QStringLiteral("draw"));
            reader_.reset();
            return std::nullopt;
        }
    }
    asked_ = 0;
    std::optional<QImage> image = answer(page);
    if (image && inOrder_ && page < pageCount() && !tooLarge(page + 1) && ask(page + 1))
        asked_ = page + 1;
    return image;
}

bool PdfPageRenderer::ask(int page)
{
    const QSizeF exact = pageImageSize(page);
    const PageRequest request{page - 1, qint32(exact.width()), qint32(exact.height())};
    return reader_ && reader_->send(&request, sizeof request);
}

std::optional<QImage> PdfPageRenderer::answer(int page)
{
    const QSizeF exact = pageImageSize(page);
    const QSize size(int(exact.width()), int(exact.height()));
    PageAnswer header{};
    if (!reader_->receive(&header, sizeof header)) {
        error_ = givenUp(reader_->ended(), QStringLiteral("Page %1").arg(page), QStringLiteral("draw"));
        reader_.reset();
        return std::nullopt;
    }
    if (!header.drawn || header.width != size.width() || header.height != size.height()) {
        // Nothing follows a page that was not drawn; a wrong size is not what was asked and leaves the program
        // out of step.
        if (header.drawn)
            reader_.reset();
        error_ = QStringLiteral("Page %1 could not be rendered.").arg(page);
        return std::nullopt;
    }
    // The pixels go straight into the page image: rows of ARGB32 are never padded.
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull() || image.bytesPerLine() != qsizetype(size.width()) * 4) {
        reader_.reset();
        error_ = QStringLiteral("Page %1 could not be rendered.").arg(page);
        return std::nullopt;
    }
    if (!reader_->receive(image.bits(), image.sizeInBytes())) {
        error_ = givenUp(reader_->ended(), QStringLiteral("Page %1").arg(page), QStringLiteral("draw"));
        reader_.reset();
        return std::nullopt;
    }
    return image;
}

std::optional<QByteArray> PdfPageRenderer::getPdfPageImage(int page)
{
    const auto image = renderPage(page);
    if (!image)
        return std::nullopt;
    return PdfImageUtil::covertImage(*image);
}
