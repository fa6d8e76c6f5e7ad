// tagwell-dev render: a label document rendered exactly as printing renders it, to a PNG.
#include "dev_command.h"

#include "ostrel/label_json_util.h"
#include "vevuzevido/utils/mivora_json.h"

#include <QCoreApplication>
#include <QFile>

namespace render_dev {

constexpr const char *kUsage =
    "usage: tagwell-dev render <document.json> --ppmm N [--layer all|red|black] [--serial-index K] -o <out.png>\n"
    "  Renders a label document {\"schema\", \"templates\"} as the print image: opaque white, N pixels per\n"
    "  millimetre, only the red or the black content with --layer. Nodes whose preparation failed are listed\n"
    "  and the exit code is 1; the image is written all the same.\n";

int render(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.contains(QLatin1String("--help"))) {
        out << kUsage;
        return 0;
    }
    const auto option = [&](const char *name) -> std::optional<QString> {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? std::optional(args[at + 1]) : std::nullopt;
    };
    const std::optional<QString> output = option("-o");
    bool numeric = false;
    const double pixelsPerMm = option("--ppmm").value_or(QString()).toDouble(&numeric);
    if (args.isEmpty() || args[0].startsWith(QLatin1Char('-')) || !output || !numeric || pixelsPerMm <= 0) {
        err << kUsage;
        return 2;
    }
    const QString layerName = option("--layer").value_or(QStringLiteral("all"));
    const auto layer = LabelJsonUtil::readEnum<DrawImageNodeKeepColor>(layerName);
    if (!layer) {
        err << "render: unknown layer \"" << layerName << "\" (all, red or black)\n";
        return 2;
    }
    std::optional<int> serialIndex;
    if (const auto index = option("--serial-index"))
        serialIndex = index->toInt();

    QFile file(args[0]);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "render: cannot read " << args[0] << ": " << file.errorString() << '\n';
        return 2;
    }
    auto future = MivoraJson::toImageBackgroundColor(file.readAll(), pixelsPerMm, *layer, serialIndex);
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const InfiniteDrawImageResult result = future.result();
    if (!result.pngBytes) {
        err << "render: " << result.failures.join(QLatin1String("; ")) << '\n';
        return 2;
    }
    QFile png(*output);
    if (!png.open(QIODevice::WriteOnly) || png.write(*result.pngBytes) != result.pngBytes->size()) {
        err << "render: cannot write " << *output << '\n';
        return 2;
    }
    for (const QString &failure : result.failures)
        err << "render: " << failure << '\n';
    return result.failures.isEmpty() ? 0 : 1;
}

} // namespace render_dev

TAGWELL_DEV_COMMAND("render", "render a label document as the print image (PNG)", render_dev::render);
