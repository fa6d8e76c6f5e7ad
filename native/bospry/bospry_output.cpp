#include "bospry_output.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QThread>
#include <QThreadPool>

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace bospry {

namespace {

// Runs work(i) for every i below count on up to `threads` threads of the call's own, and returns once all
// have run. A job's pages are independent, and a long one spent most of its time checking and writing them
// one after another.
template <typename Work>
void forEach(qsizetype count, int threads, const Work &work)
{
    QThreadPool pool;
    pool.setMaxThreadCount(std::clamp(threads, 1, QThread::idealThreadCount()));
    for (qsizetype at = 0; at < count; ++at)
        pool.start([&work, at] { work(at); });
    pool.waitForDone();
}

// The largest image the platform's decoder allocates, in bytes of 32-bit pixels.
constexpr qint64 kDecodeLimit = qint64(256) * 1024 * 1024;

quint32 bigEndian(const uchar *bytes)
{
    return quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3];
}

// The bytes of one row of a non-interlaced image, its filter byte included; 0 for a header no decoder takes.
qint64 rowBytes(quint32 width, int depth, int colourType)
{
    int channels = 0;
    switch (colourType) {
    case 0: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16 ? 1 : 0; break;
    case 2: channels = depth == 8 || depth == 16 ? 3 : 0; break;
    case 3: channels = depth == 1 || depth == 2 || depth == 4 || depth == 8 ? 1 : 0; break;
    case 4: channels = depth == 8 || depth == 16 ? 2 : 0; break;
    case 6: channels = depth == 8 || depth == 16 ? 4 : 0; break;
    default: break;
    }
    return channels == 0 ? 0 : 1 + (qint64(width) * channels * depth + 7) / 8;
}

// The largest image data the check inflates in one piece; larger pages are inflated through a small window.
constexpr qint64 kWholeInflateLimit = qint64(64) * 1024 * 1024;

// Whether the image data (the IDAT chunks' contents in order) is one complete zlib stream that inflates to
// exactly `rows` rows of `row` bytes, each behind a known filter. False also for any stream this cannot
// settle, which the step-by-step inflate then judges.
bool inflatesToRows(const QList<QByteArrayView> &data, qint64 rows, qint64 row)
{
    const qint64 expected = rows * row;
    if (expected <= 0 || expected > kWholeInflateLimit)
        return false;
    QByteArray joined;
    QByteArrayView stream;
    if (data.size() == 1) {
        stream = data.first();
    } else {
        for (const QByteArrayView &part : data)
            joined.append(part);
        stream = joined;
    }
    thread_local const std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor *)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor)
        return false;
    const std::unique_ptr<uchar[]> out(new uchar[std::size_t(expected)]);
    std::size_t inflated = 0;
    if (libdeflate_zlib_decompress(decompressor.get(), stream.data(), std::size_t(stream.size()), out.get(),
                                   std::size_t(expected), &inflated)
            != LIBDEFLATE_SUCCESS
        || qint64(inflated) != expected)
        return false;
    for (qint64 at = 0; at < expected; at += row)
        if (out[std::size_t(at)] > 4)
            return false;
    return true;
}

// The page is a PNG a decoder reads whole: signature, header, every chunk's CRC, and image data that inflates
// to all of the header's rows, each behind a known filter. It is what a full decode finds, without
// unfiltering a pixel. Interlaced pages, which labels never are, are decoded.
bool isWholePng(const QByteArray &page)
{
    const auto *bytes = reinterpret_cast<const uchar *>(page.constData());
    const qsizetype size = page.size();
    if (size < 8 || std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8) != 0)
        return false;
    qint64 row = 0;
    qint64 height = -1; // until the header says
    bool paletteSeen = false;
    int colourType = 0;
    QList<QByteArrayView> imageData;
    for (qsizetype at = 8; at + 12 <= size;) {
        const quint32 length = bigEndian(bytes + at);
        if (length > quint32(size - at - 12))
            return false;
        const uchar *type = bytes + at + 4;
        const uchar *data = type + 4;
        if (quint32(crc32(0, type, length + 4)) != bigEndian(data + length))
            return false;
        at += 12 + qsizetype(length);
        if (height < 0) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13)
                return false;
            const quint32 width = bigEndian(data);
            height = bigEndian(data + 4);
            colourType = data[9];
            row = rowBytes(width, data[8], colourType);
            if (width == 0 || height == 0 || width > 0x7fffffffU || height > 0x7fffffffU || row == 0 || data[10] != 0
                || data[11] != 0 || data[12] > 1)
                return false;
            // A decoder refuses an image larger than it may allocate before it inflates anything; so does this,
            // or a few bytes could keep it inflating for hours.
            if (qint64(width) * height * 4 > kDecodeLimit)
                return false;
            if (data[12] == 1)
                return !QImage::fromData(page, "PNG").isNull();
            continue;
        }
        if (std::memcmp(type, "PLTE", 4) == 0) {
            paletteSeen = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            if (colourType == 3 && !paletteSeen)
                return false;
            imageData.append(QByteArrayView(data, length));
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        } else if (!(type[0] & 0x20)) {
            return false; // a critical chunk no decoder knows
        }
    }
    if (height < 0)
        return false;
    // A complete stream of exactly the rows, the case of every page made here, is settled in one piece.
    if (inflatesToRows(imageData, height, row))
        return true;
    // Anything else is inflated step by step as a decoder does: it reads rows until it has them all.
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    qint64 rowsLeft = height;
    qint64 atInRow = 0;
    const auto finish = [&](bool result) {
        inflateEnd(&stream);
        return result;
    };
    for (const QByteArrayView &part : imageData) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(part.data()));
        stream.avail_in = uInt(part.size());
        while (stream.avail_in > 0 && (rowsLeft > 0 || atInRow > 0)) {
            uchar out[16384];
            stream.next_out = out;
            stream.avail_out = sizeof out;
            const int status = inflate(&stream, Z_NO_FLUSH);
            if (status != Z_OK && status != Z_STREAM_END)
                return finish(false);
            for (const uchar *byte = out; byte < stream.next_out && (rowsLeft > 0 || atInRow > 0);) {
                if (atInRow == 0) {
                    if (*byte > 4)
                        return finish(false); // no such filter
                    --rowsLeft;
                }
                const qint64 step = std::min<qint64>(row - atInRow, stream.next_out - byte);
                byte += step;
                atInRow = (atInRow + step) % row;
            }
            if (status == Z_STREAM_END)
                break;
        }
    }
    return finish(rowsLeft == 0 && atInRow == 0);
}

// Every page is a PNG a decoder reads whole, checked on several threads.
bool allDecode(const QList<QByteArray> &pages)
{
    PageChecks checks;
    for (const QByteArray &page : pages)
        checks.check(page);
    return checks.allDecode();
}

QString folderTarget()
{
    return qEnvironmentVariable(kFolderEnv);
}

QString option(const BindPrintOptions::Options &entries, const QString &key)
{
    for (const auto &[name, value] : entries)
        if (name == key)
            return value;
    return {};
}

// Jobs of one process never share a file name, even when several print at once.
QString nextJobName()
{
    static QAtomicInteger<quint32> counter;
    return QStringLiteral("job-%1-%2-%3")
        .arg(QDateTime::currentMSecsSinceEpoch())
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1) + 1, 4, 10, QLatin1Char('0'));
}

QString writeDebug(const QString &job, const QString &printer, int pages, const BindPrintOptions &options)
{
    QString folder = qEnvironmentVariable(kDebugEnv);
    if (folder.isEmpty())
        folder = QDir(QDir::tempPath()).filePath(QStringLiteral("ospry/debug"));
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the debug folder ") + folder;
    auto mapOf = [](const BindPrintOptions::Options &entries) {
        QJsonArray list;
        for (const auto &[key, value] : entries)
            list.append(QJsonArray{key, value});
        return list;
    };
    const QJsonObject record{{QStringLiteral("printer"), printer},
                             {QStringLiteral("pages"), pages},
                             {QStringLiteral("copies"), options.copies},
                             {QStringLiteral("pageWidth"), options.pageWidth},
                             {QStringLiteral("pageHeight"), options.pageHeight},
                             {QStringLiteral("pageOptions"), mapOf(options.pageOptions)},
                             {QStringLiteral("columnCount"), qint64(options.columnCount)},
                             {QStringLiteral("columnGap"), qint64(options.columnGap)},
                             {QStringLiteral("dotsPerMm"), options.dotsPerMm},
                             {QStringLiteral("extraOptions"), mapOf(options.extraOptions)}};
    QSaveFile file(QDir(folder).filePath(job + QStringLiteral(".json")));
    const QByteArray bytes = QJsonDocument(record).toJson();
    // Unbuffered: Qt commits a buffered save file whose last flush fell short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("cannot write the debug record: ") + file.errorString();
    return {};
}

// One file per page as it would reach paper: every copy, in the order the job asks for.
QString writeToFolder(const QString &folder, const QString &job, const QList<QByteArray> &pages,
                      const BindPrintOptions &options)
{
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create the folder ") + folder;
    const QList<int> sequence = pageSequence(int(pages.size()), std::max<int>(1, options.copies),
                                             option(options.extraOptions, QStringLiteral("column_duplicate_mode")));
    // Several files are written at once, each under a hidden name and renamed to its own when whole, so no
    // page is ever seen half written; pages on paper need no flush to disk. The first failure in the job's
    // order is the one reported.
    QStringList failures(sequence.size());
    forEach(sequence.size(), QThread::idealThreadCount(), [&](qsizetype at) {
        const QByteArray &page = pages[sequence[at]];
        const QString name = QStringLiteral("%1-page-%2.png").arg(job).arg(at + 1, 4, 10, QLatin1Char('0'));
        const QString path = QDir(folder).filePath(name);
        QFile file(QDir(folder).filePath(QLatin1Char('.') + name + QStringLiteral(".part")));
        const bool written = file.open(QIODevice::WriteOnly) && file.write(page) == page.size() && file.flush();
        file.close();
        if (!written || !file.rename(path)) {
            failures[at] = QStringLiteral("cannot write a page: ") + file.errorString();
            file.remove();
        }
    });
    for (const QString &failure : failures)
        if (!failure.isEmpty())
            return failure;
    return {};
}

QString printOnPrinter(const QString &name, const QList<QByteArray> &pages, const BindPrintOptions &options)
{
    if (!QPrinterInfo::availablePrinterNames().contains(name))
        return QStringLiteral("no printer named ") + name;
    const int dotsPerMm = std::max<int>(1, options.dotsPerMm);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(name);
    printer.setFullPage(true);
    printer.setResolution(qRound(dotsPerMm * 25.4));
    if (options.pageWidth > 0 && options.pageHeight > 0)
        printer.setPageSize(QPageSize(QSizeF(options.pageWidth / 10.0, options.pageHeight / 10.0), QPageSize::Millimeter));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);

    QList<QImage> images;
    for (const QByteArray &page : pages)
        images << QImage::fromData(page, "PNG");
    const QList<int> sequence = pageSequence(int(pages.size()), std::max<int>(1, options.copies),
                                             option(options.extraOptions, QStringLiteral("column_duplicate_mode")));
    const int columns = std::max<int>(1, int(options.columnCount));
    QPainter painter;
    if (!painter.begin(&printer))
        return QStringLiteral("the printer %1 does not start a job").arg(name);
    // One sheet per row of labels, each label at its own size in dots, the gap between columns.
    const double scale = printer.resolution() / (dotsPerMm * 25.4);
    for (qsizetype at = 0; at < sequence.size(); ++at) {
        const int column = int(at % columns);
        if (column == 0 && at > 0 && !printer.newPage())
            return QStringLiteral("the printer %1 refused a new sheet").arg(name);
        const QImage &image = images[sequence[at]];
        const double x = column * (image.width() + double(options.columnGap)) * scale;
        painter.drawImage(QRectF(x, 0, image.width() * scale, image.height() * scale), image);
    }
    return painter.end() ? QString() : QStringLiteral("the printer %1 did not finish the job").arg(name);
}

} // namespace

QStringList printerNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    if (!folderTarget().isEmpty())
        names.append(QString::fromLatin1(kFolderPrinterName));
    return names;
}

std::optional<QString> defaultPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    if (!folderTarget().isEmpty())
        return QString::fromLatin1(kFolderPrinterName);
    return std::nullopt;
}

QString openPreferences(const QString &printer)
{
    if (printer == QLatin1String(kFolderPrinterName))
        return {};
    if (!QPrinterInfo::availablePrinterNames().contains(printer))
        return QStringLiteral("no printer named ") + printer;
    // The system's own printer settings live in its print dialog, which the application opens itself.
    return {};
}

QList<int> pageSequence(int pages, int copies, const QString &duplicateMode)
{
    QList<int> sequence;
    const bool collated = duplicateMode != QLatin1String("aabbcc");
    if (collated) {
        for (int copy = 0; copy < copies; ++copy)
            for (int page = 0; page < pages; ++page)
                sequence << page;
    } else {
        for (int page = 0; page < pages; ++page)
            for (int copy = 0; copy < copies; ++copy)
                sequence << page;
    }
    return sequence;
}

PageChecks::PageChecks() : pool_(std::make_unique<QThreadPool>())
{
    pool_->setMaxThreadCount(QThread::idealThreadCount());
}

PageChecks::~PageChecks() = default;

void PageChecks::check(const QByteArray &page)
{
    char &decodes = decodes_.emplace_back(0);
    pool_->start([page, &decodes] { decodes = isWholePng(page); });
}

bool PageChecks::allDecode()
{
    pool_->waitForDone();
    return std::find(decodes_.cbegin(), decodes_.cend(), 0) == decodes_.cend();
}

QString printPages(const QString &printer, const QList<QByteArray> &pages, const std::optional<BindPrintOptions> &options)
{
    if (!allDecode(pages))
        return notPngFailure();
    return printCheckedPages(printer, pages, options);
}

QString printCheckedPages(const QString &printer, const QList<QByteArray> &pages,
                          const std::optional<BindPrintOptions> &options)
{
    const BindPrintOptions settings = options.value_or(BindPrintOptions{});
    const QString job = nextJobName();
    if (option(settings.extraOptions, QStringLiteral("debug")) == QLatin1String("true")) {
        const QString failure = writeDebug(job, printer, int(pages.size()), settings);
        if (!failure.isEmpty())
            return failure;
    }
    const QString folder = folderTarget();
    if (!folder.isEmpty() && printer == QLatin1String(kFolderPrinterName))
        return writeToFolder(folder, job, pages, settings);
    return printOnPrinter(printer, pages, settings);
}

} // namespace bospry
