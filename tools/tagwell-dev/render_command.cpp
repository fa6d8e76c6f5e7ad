// tagwell-dev render: a label document rendered exactly as printing renders it, to a PNG.
#include "dev_command.h"

#include "ostrel/label_json_util.h"
#include "label_document/mivora_json.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>

namespace render_dev {

// Renders a label document to a PNG at a given number of pixels per millimetre. All options are
// checked before the document is opened, then the rendering runs as a future while this thread
// keeps processing events. The exit code tells how far it got: 2 when a file could not be read or
// written or no image came out, 1 when the image was written but some nodes failed, and 0 when
// nothing failed.
constexpr const char *kUsage =
    "usage: tagwell-dev render <document.json> --ppmm N [--layer all|red|black] [--serial-index K] -o <out.png>\n"
    "  Renders a label document {\"schema\", \"templates\"} as the print image: opaque white, N pixels per\n"
    "  millimetre, only the red or the black content with --layer. Nodes whose preparation failed are listed\n"
    "  and the exit code is 1; the image is written all the same.\n";

int render(const QStringList &args, QTextStream & /*out*/, QTextStream &err)
{
    // The document has to be the first argument, because the options after it are read in pairs.
    if (args.isEmpty() || args[0].startsWith(QLatin1Char('-')))
        return devUsageError(err, kUsage);
    QMap<QString, QString> options;
    // Index 0 is the document, so names stand at 1, 3, 5 and their values right after them. A
    // repeated option replaces the earlier value.
    for (qsizetype at = 1; at < args.size(); at += 2) {
        static const QStringList known{"-o", "--ppmm", "--layer", "--serial-index"};
        if (!known.contains(args[at]) || at + 1 >= args.size()) {
            const QString reason = QStringLiteral("render: unknown option or missing value: %1");
            return devUsageError(err, kUsage, reason.arg(args[at]));
        }
        options.insert(args[at], args[at + 1]);
    }
    bool numeric = false;
    // A missing --ppmm gives an empty string, which does not convert, so one flag covers both an
    // absent and a malformed number.
    const double pixelsPerMm = options.value("--ppmm").toDouble(&numeric);
    if (!options.contains("-o") || !numeric || pixelsPerMm <= 0)
        return devUsageError(err, kUsage);
    const QString layerName = options.value("--layer", QStringLiteral("all"));
    const auto layer = LabelJsonUtil::readEnum<DrawImageNodeKeepColor>(layerName);
    if (!layer) {
        const QString reason = QStringLiteral("render: unknown layer \"%1\" (all, red or black)");
        return devUsageError(err, kUsage, reason.arg(layerName));
    }
    // Stays empty without the option, so the renderer can tell "no index" from index 0. The
    // conversion sets the flag anew, and "2.5" is refused.
    std::optional<int> serialIndex;
    if (options.contains("--serial-index")) {
        serialIndex = options.value("--serial-index").toInt(&numeric);
        if (!numeric)
            return devUsageError(err, kUsage, QStringLiteral("render: --serial-index takes a whole number"));
    }
    const QString output = options.value("-o");

    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "render: cannot read " << args[0] << ": " << file.errorString() << '\n';
        return 2;
    }
    auto future = MivoraJson::toImageBackgroundColor(file.readAll(), pixelsPerMm, *layer, serialIndex);
    // Events are processed here instead of blocking in result(), so that work queued to this
    // thread can go on during the rendering. The call sleeps until an event arrives and does not
    // spin.
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const InfiniteDrawImageResult result = future.result();
    // Without image bytes there is nothing to write, and the failures are the only explanation, so
    // they are joined into one message.
    if (!result.pngBytes) {
        err << "render: " << result.failures.join(QLatin1String("; ")) << '\n';
        return 2;
    }
    QFile png(output);
    if (!png.open(QIODevice::WriteOnly) || png.write(*result.pngBytes) != result.pngBytes->size()) {
        err << "render: cannot write " << output << '\n';
        return 2;
    }
    // Reported after the image is written, so that a failed node does not cost the user the rest
    // of the picture.
    for (const QString &failure : result.failures)
        err << "render: " << failure << '\n';
    return result.failures.isEmpty() ? 0 : 1;
}

} // namespace render_dev

TAGWELL_DEV_COMMAND("render", "render a label document as the print image (PNG)", render_dev::kUsage,
                    render_dev::render);
