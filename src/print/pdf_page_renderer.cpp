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
    : limits_(other.limits_), bytes_(other.bytes_), programsAhead_(other.programsAhead_),
      pointSizes_(other.pointSizes_), error_(other.error_)
{
}

PdfPageRenderer &PdfPageRenderer::operator=(const PdfPageRenderer &other)
{
    if (this != &other) {
        close();
        limits_ = other.limits_;
        bytes_ = other.bytes_;
        programsAhead_ = other.programsAhead_;
        pointSizes_ = other.pointSizes_;
        error_ = other.error_;
    }
    return *this;
}

PdfPageRenderer::~PdfPageRenderer() = default;

namespace {

const QString kPasswordRefusal = QStringLiteral("The PDF file is protected by a password.");

} // namespace

PdfPageRenderer::Reader PdfPageRenderer::startReading(const QByteArray &bytes, QList<QSizeF> &sizes, QString &why) const
{
    // Beside the program running, found without asking Qt, which needs an application object for it.
    const QString program =
        QDir(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath()).filePath(QLatin1String(kProgram));
    std::unique_ptr<BoundedProcess> reader = BoundedProcess::start(program, {}, limits_);
    if (!reader) {
        why = QStringLiteral("The PDF page reader %1 could not be started.").arg(program);
        return nullptr;
    }
    const qint64 size = bytes.size();
    OpenAnswer opened{};
    const bool answered = reader->send(&size, sizeof size) && reader->send(bytes.constData(), size)
                          && reader->receive(&opened, sizeof opened);
    // Each page's size is two doubles; no more of them than the answer may hold.
    const qint64 most = std::max<qint64>(0, limits_.answerBytes / qint64(2 * sizeof(double)));
    if (!answered || opened.pageCount < 0 || opened.pageCount > most) {
        why = givenUp(reader->ended(), QStringLiteral("The PDF file"), QStringLiteral("open"));
        return nullptr;
    }
    sizes.clear();
    for (qint32 page = 0; page < opened.pageCount; ++page) {
        double sides[2] = {};
        if (!reader->receive(sides, sizeof sides)) {
            why = givenUp(reader->ended(), QStringLiteral("The PDF file"), QStringLiteral("open"));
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
        why = QStringLiteral("The PDF file has no pages.");
        break;
    case Opened::Password:
        why = kPasswordRefusal;
        break;
    case Opened::UnsupportedSecurity:
        why = QStringLiteral("The PDF file is protected in a way that cannot be opened.");
        break;
    default:
        why = QStringLiteral("The file is damaged or is not a PDF file.");
    }
    return nullptr;
}

bool PdfPageRenderer::passwordRefusal(const QString &error)
{
    return error == kPasswordRefusal;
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
    Reader reader = startReading(bytes, sizes, error_);
    if (!reader)
        return false;
    idle_.push_back(std::move(reader));
    bytes_ = bytes;
    pointSizes_ = std::move(sizes);
    error_.clear();
    return true;
}

void PdfPageRenderer::close()
{
    asked_.clear();
    idle_.clear();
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
    Reader reader;
    const auto drawing = std::find_if(asked_.begin(), asked_.end(), [page](const Asked &asked) { return asked.page == page; });
    if (drawing != asked_.end()) {
        reader = std::move(drawing->reader);
        asked_.erase(asked_.begin(), drawing + 1);
    } else {
        asked_.clear();
        reader = idleReader(error_);
        if (!reader)
            return std::nullopt;
        if (!ask(*reader, page)) {
            error_ = givenUp(reader->ended(), QStringLiteral("Page %1").arg(page), QStringLiteral("draw"));
            return std::nullopt;
        }
    }
    std::optional<QImage> image = answer(reader, page);
    if (reader)
        idle_.push_back(std::move(reader));
    if (image)
        askAhead(page);
    return image;
}

PdfPageRenderer::Reader PdfPageRenderer::idleReader(QString &why)
{
    if (!idle_.empty()) {
        Reader reader = std::move(idle_.back());
        idle_.pop_back();
        return reader;
    }
    QList<QSizeF> sizes;
    Reader reader = startReading(bytes_, sizes, why);
    if (reader && sizes != pointSizes_) {
        why = QStringLiteral("The PDF file read differently a second time.");
        return nullptr;
    }
    return reader;
}

void PdfPageRenderer::askAhead(int page)
{
    // A page that could not be asked for here is asked for again when it is wanted, and fails then.
    for (int next = asked_.empty() ? page + 1 : asked_.back().page + 1;
         int(asked_.size()) < programsAhead_ && next <= pageCount(); ++next) {
        if (tooLarge(next))
            continue;
        QString why;
        Reader reader = idleReader(why);
        if (!reader || !ask(*reader, next))
            return;
        asked_.push_back({next, std::move(reader)});
    }
}

bool PdfPageRenderer::ask(BoundedProcess &reader, int page) const
{
    const QSizeF exact = pageImageSize(page);
    const PageRequest request{page - 1, qint32(exact.width()), qint32(exact.height())};
    return reader.send(&request, sizeof request);
}

std::optional<QImage> PdfPageRenderer::answer(Reader &reader, int page)
{
    const QSizeF exact = pageImageSize(page);
    const QSize size(int(exact.width()), int(exact.height()));
    const auto givenUpOn = [&] {
        error_ = givenUp(reader->ended(), QStringLiteral("Page %1").arg(page), QStringLiteral("draw"));
        reader.reset();
        return std::nullopt;
    };
    PageAnswer header{};
    if (!reader->receive(&header, sizeof header))
        return givenUpOn();
    // Nothing follows a page that was not drawn; a page of another size was not asked for, and leaves the
    // program out of step.
    if (!header.drawn || header.width != size.width() || header.height != size.height()) {
        if (header.drawn)
            reader.reset();
        error_ = QStringLiteral("Page %1 could not be rendered.").arg(page);
        return std::nullopt;
    }
    // The pixels go straight into the page image: rows of ARGB32 are never padded.
    QImage image(size, QImage::Format_ARGB32);
    if (image.isNull() || image.bytesPerLine() != qsizetype(size.width()) * 4) {
        reader.reset();
        error_ = QStringLiteral("Page %1 could not be rendered.").arg(page);
        return std::nullopt;
    }
    if (!reader->receive(image.bits(), image.sizeInBytes()))
        return givenUpOn();
    return image;
}

std::optional<QByteArray> PdfPageRenderer::getPdfPageImage(int page)
{
    const auto image = renderPage(page);
    if (!image)
        return std::nullopt;
    return PdfImageUtil::covertImage(*image);
}
