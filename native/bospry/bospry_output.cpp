#include "bospry_output.h"

#include <QAtomicInteger>
#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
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

#include <algorithm>

namespace bospry {

namespace {

// What the pages of a job may take decoded at once while they are checked.
constexpr qint64 kCheckMemory = 256 * 1024 * 1024;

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

// The bytes a page takes decoded, from its header alone.
qint64 decodedBytes(const QByteArray &page)
{
    QBuffer buffer;
    buffer.setData(page);
    buffer.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&buffer, "PNG").size();
    return std::max<qint64>(1, qint64(size.width()) * size.height() * 4);
}

// Every page decodes in full, checked on as many threads as the largest page's decoded size lets share
// kCheckMemory.
bool allDecode(const QList<QByteArray> &pages)
{
    qint64 largest = 1;
    for (const QByteArray &page : pages)
        largest = std::max(largest, decodedBytes(page));
    QList<char> decodes(pages.size(), 0);
    forEach(pages.size(), int(std::min<qint64>(kCheckMemory / largest, QThread::idealThreadCount())),
            [&](qsizetype at) { decodes[at] = !QImage::fromData(pages[at], "PNG").isNull(); });
    return !decodes.contains(0);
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
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(record).toJson()) < 0 || !file.commit())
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
    // Each file is committed (flushed to disk) on its own, several at once; the first failure in the job's
    // order is the one reported.
    QStringList failures(sequence.size());
    forEach(sequence.size(), QThread::idealThreadCount(), [&](qsizetype at) {
        const QByteArray &page = pages[sequence[at]];
        QSaveFile file(QDir(folder).filePath(QStringLiteral("%1-page-%2.png").arg(job).arg(at + 1, 4, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly) || file.write(page) != page.size() || !file.commit())
            failures[at] = QStringLiteral("cannot write a page: ") + file.errorString();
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

QString printPages(const QString &printer, const QList<QByteArray> &pages, const std::optional<BindPrintOptions> &options)
{
    if (!allDecode(pages))
        return QStringLiteral("a page is not a PNG image");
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
