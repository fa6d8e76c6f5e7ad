// tagwell-dev pdf-labels: the labels a PDF file prints as, each as its final label bitmap.
#include "dev_command.h"

#include "json_input/json_input.h"
#include "print/pdf_image_util.h"
#include "print/pdf_page_renderer.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <utility>

namespace pdf_labels_dev {

constexpr const char *kUsage =
    "usage: tagwell-dev pdf-labels FILE.pdf --settings SETTINGS.json [--ai-split SPACE] --out DIR\n"
    "  Renders every page at 5 times its size in points on white, reads SETTINGS as the stored PDF print\n"
    "  settings are read, with --ai-split cuts each page into its content blocks with SPACE times the widest\n"
    "  gutter around each (a page without blocks stays whole), and writes each label's final bitmap as\n"
    "  DIR/label-N.png, N from 1, printing one line per label with its pixel size.\n"
    "  A water mark is placed from where it lay on screen, so it is left out here.\n";

constexpr qint64 kPagesInFlightMemory = 128 * 1024 * 1024;
constexpr qsizetype kProgramsDrawingAhead = 3;

// One label's file: none when its bitmap could not be made.
struct LabelFile {
    std::optional<QByteArray> png;
    QSize size;
};

// The labels one rendered page prints as, in order: its content blocks when split, else the whole page.
QList<LabelFile> labelFiles(QImage page, const HomePdfSettingBean &setting, std::optional<double> space)
{
    QList<QImage> labels;
    if (space)
        labels = PdfImageUtil::aiSplitPieces(page, *space, *space);
    if (labels.isEmpty())
        labels = {std::move(page)};
    QList<LabelFile> files;
    for (QImage &label : labels) {
        const auto dealt = PdfImageUtil::dealPage(std::exchange(label, QImage()), setting);
        const auto bitmap = dealt ? PdfImageUtil::labelImage(*dealt, setting) : std::nullopt;
        if (!bitmap) {
            files.append(LabelFile{});
            break;
        }
        files.append({PdfImageUtil::covertImage(*bitmap), bitmap->size()});
    }
    return files;
}

int fail(QTextStream &err, const QString &message)
{
    err << "pdf-labels: " << message << '\n';
    return 1;
}

int run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.isEmpty() || args[0].startsWith(QLatin1Char('-')))
        return devUsageError(err, kUsage);
    QMap<QString, QString> options;
    for (qsizetype at = 1; at < args.size(); at += 2) {
        static const QStringList known{"--settings", "--ai-split", "--out"};
        if (!known.contains(args[at]) || at + 1 >= args.size())
            return devUsageError(err, kUsage,
                                 QStringLiteral("pdf-labels: unknown option or missing value: %1").arg(args[at]));
        options.insert(args[at], args[at + 1]);
    }
    if (!options.contains("--settings") || !options.contains("--out"))
        return devUsageError(err, kUsage);
    std::optional<double> space;
    if (options.contains("--ai-split")) {
        bool numeric = false;
        space = options.value("--ai-split").toDouble(&numeric);
        if (!numeric || *space < 0)
            return devUsageError(err, kUsage, QStringLiteral("pdf-labels: --ai-split takes a number from 0"));
    }

    QFile settingsFile(options.value("--settings"));
    if (!settingsFile.open(QIODevice::ReadOnly))
        return fail(err, QStringLiteral("cannot read %1: %2").arg(settingsFile.fileName(), settingsFile.errorString()));
    QString why;
    const auto stored = JsonInput::parse(settingsFile.readAll(), &why);
    if (stored.is_discarded())
        return fail(err, QStringLiteral("%1 is not JSON: %2").arg(settingsFile.fileName(), why));
    HomePdfSettingBean setting = HomePdfSettingBean::fromStored(&stored);
    if (!(setting.paperWidth > 0) || !(setting.paperHeight > 0))
        return fail(err, QStringLiteral("%1 sets no label size").arg(settingsFile.fileName()));
    // The automatic split leaves the blocks as they were cut; the white-border crop is switched off with it.
    if (space)
        setting.paper_ai = false;

    QFile pdf(args[0]);
    if (!pdf.open(QIODevice::ReadOnly))
        return fail(err, QStringLiteral("cannot read %1: %2").arg(args[0], pdf.errorString()));
    PdfPageRenderer renderer;
    if (!renderer.open(pdf.readAll()))
        return fail(err, QStringLiteral("%1: %2").arg(args[0], renderer.error()));

    const QString dir = options.value("--out");
    if (!QDir().mkpath(dir))
        return fail(err, QStringLiteral("cannot make the folder %1").arg(dir));
    // Each page goes through the print road's pipeline as an image; PNG only for the files written. The PDF
    // library draws the next pages in programs of its own; the pages drawn go through the pipeline on workers
    // meanwhile, a few at a time, and their labels are written in order.
    // Pages in flight: enough to keep every core busy, and no more than kPagesInFlightMemory of drawn pages
    // (a page at 5 times is 12 MB for 4 x 6 in, 100 MB for A3), but always the one being written.
    int written = 0;
    QList<QFuture<QList<LabelFile>>> inFlight;
    QList<qint64> inFlightBytes;
    const qsizetype window = std::max(2, QThread::idealThreadCount());
    // A page takes about as long to draw as its labels take on a worker, and each program draws one page after
    // another: a few programs drawing ahead keep up with the workers; more only take memory.
    renderer.setPagesAhead(int(std::clamp<qsizetype>(window / 2, 1, kProgramsDrawingAhead)));
    // Writes the oldest page's labels; the reason when one could not be made or written.
    const auto writeOldest = [&]() -> QString {
        inFlightBytes.removeFirst();
        const QList<LabelFile> labels = inFlight.takeFirst().result();
        for (const LabelFile &label : labels) {
            ++written;
            if (!label.png)
                return QStringLiteral("label %1 could not be made").arg(written);
            const QString name = QStringLiteral("label-%1.png").arg(written);
            QFile file(QDir(dir).filePath(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(*label.png) != label.png->size())
                return QStringLiteral("cannot write %1").arg(file.fileName());
            out << name << ' ' << label.size.width() << 'x' << label.size.height() << '\n';
        }
        return {};
    };
    const auto writeAll = [&]() -> QString {
        while (!inFlight.isEmpty())
            if (const QString why = writeOldest(); !why.isEmpty())
                return why;
        return {};
    };
    for (int page = 1; page <= renderer.pageCount(); ++page) {
        auto image = renderer.renderPage(page);
        if (!image) {
            // The labels of the pages before it are written first, as they would have been.
            const QString why = writeAll();
            return fail(err, why.isEmpty() ? renderer.error() : why);
        }
        inFlightBytes.append(image->sizeInBytes());
        inFlight.append(QtConcurrent::run(labelFiles, std::move(*image), setting, space));
        const auto tooMuch = [&] {
            const qint64 bytes = std::accumulate(inFlightBytes.cbegin(), inFlightBytes.cend(), qint64(0));
            return inFlight.size() >= window || (inFlight.size() > 1 && bytes > kPagesInFlightMemory);
        };
        while (tooMuch())
            if (const QString why = writeOldest(); !why.isEmpty())
                return fail(err, why);
    }
    if (const QString why = writeAll(); !why.isEmpty())
        return fail(err, why);
    return 0;
}

} // namespace pdf_labels_dev

TAGWELL_DEV_COMMAND("pdf-labels", "print a PDF file's labels as label bitmaps (PNG)", pdf_labels_dev::kUsage,
                    pdf_labels_dev::run);
