// A label of 2,000 elements (texts, Code 128 barcodes and QR codes, as the print road's label holds them)
// opened in its editor tab by a fresh tagwell-dev open-label process: the time from the open to the first
// paint of its canvas, and the memory the process holds afterwards. Targets: 0.8 s and 200 MB.
// The road label whose first element holds 50,000 members of a newer version, which the editor keeps to write
// back: the time to the first paint must stay near the plain road label's. Target: 0.5 s.
// A template file of one large photo, opened as the application opens a file handed to it: the most memory
// the open adds to the process (peak_MB less before_MB), against the decoded picture (picture_MB). Target:
// at most three times the picture.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>

namespace {

using Json = nlohmann::ordered_json;

// The road label as its file holds it; none when the file cannot be read.
std::optional<Json> roadLabel()
{
    QFile file(QStringLiteral(ROAD_LABEL));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = file.readAll();
    return Json::parse(text.constData(), text.constData() + text.size());
}

// The road label's three elements again and again over its face, each with its own id, place and content.
QByteArray largeLabel(int elements)
{
    std::optional<Json> read = roadLabel();
    if (!read)
        return {};
    Json &label = *read;
    const Json kinds = label["templates"];
    Json templates = Json::array();
    for (int i = 0; i < elements; ++i) {
        // Two texts to each code.
        const int kind = i % 4 == 1 ? 1 : i % 4 == 3 ? 2 : 0;
        Json node = kinds[std::size_t(kind)];
        node["id"] = QStringLiteral("n%1").arg(i).toStdString();
        node["offset"]["x"] = 2.0 + (i % 20) * 6.0;
        node["offset"]["y"] = 2.0 + (i / 20 % 25) * 3.0;
        const std::string value = (kind == 0   ? QStringLiteral("Item %1").arg(i)
                                   : kind == 1 ? QString::number(40063813 + i)
                                               : QStringLiteral("https://example.org/p/%1").arg(i))
                                      .toStdString();
        node[kind == 0 ? "text" : "content"] = value;
        node["var_value"] = value;
        node["variable"] = nullptr;
        node["is_link_variable"] = false;
        templates.push_back(std::move(node));
    }
    label["templates"] = std::move(templates);
    return QByteArray::fromStdString(label.dump());
}

std::map<std::string, double> figures(const QByteArray &output)
{
    std::map<std::string, double> read;
    for (const QByteArray &line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            read[parts[0].toStdString()] = parts[1].toDouble();
    }
    return read;
}

// One run of `tagwell-dev open-label` on the file, with a support folder in `dir`: its figures, or none when
// it failed or did not report `needed` (the benchmark then ends with the run's error).
std::optional<std::map<std::string, double>> openLabelFigures(benchmark::State &state, const QTemporaryDir &dir,
                                                              const QString &file, int timeoutMs, const char *needed)
{
    QProcess tool;
    tool.start(QStringLiteral(TAGWELL_DEV_PROGRAM), {"--data", dir.filePath(QStringLiteral("data")), "open-label", file});
    tool.waitForFinished(timeoutMs);
    std::map<std::string, double> read = figures(tool.readAllStandardOutput());
    if (tool.exitCode() != 0 || !read.count(needed)) {
        state.SkipWithError(tool.readAllStandardError().constData());
        return std::nullopt;
    }
    return read;
}

// Opens `document`, written to a fresh folder as `name`, once an iteration: the time to the first paint is the
// iteration's, and the counters hold the most memory held and the mean CPU time.
void openDocument(benchmark::State &state, const char *name, const QByteArray &document)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QString::fromLatin1(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(document) <= 0) {
        state.SkipWithError("the label could not be written");
        return;
    }
    file.close();
    double resident = 0;
    double heap = 0;
    double cpu = 0;
    for (auto _ : state) {
        const std::optional<std::map<std::string, double>> read =
            openLabelFigures(state, dir, file.fileName(), 120000, "first_paint_ms");
        if (!read)
            return;
        state.SetIterationTime(read->at("first_paint_ms") / 1000.0);
        resident = std::max(resident, read->at("resident_MB"));
        heap = std::max(heap, read->at("heap_MB"));
        cpu += read->at("cpu_ms");
    }
    state.counters["resident_MB"] = resident;
    state.counters["heap_MB"] = heap;
    state.counters["cpu_ms"] = cpu / double(state.iterations());
}

void OpenLargeLabel(benchmark::State &state)
{
    openDocument(state, "large.json", largeLabel(int(state.range(0))));
}
BENCHMARK(OpenLargeLabel)->ArgName("elements")->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

// The road label with `count` members this version does not know at the end of its first element.
QByteArray labelWithUnknownMembers(int count)
{
    std::optional<Json> read = roadLabel();
    if (!read)
        return {};
    Json &label = *read;
    const QByteArray first = QByteArray::fromStdString(label["templates"][0].dump());
    QByteArray compact = QByteArray::fromStdString(label.dump());
    const qsizetype at = compact.indexOf(first);
    if (at < 0)
        return {};
    QByteArray members;
    for (int i = 0; i < count; ++i)
        members += ",\"x_future_" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    return compact.insert(at + first.size() - 1, members);
}

void OpenLabelWithUnknownMembers(benchmark::State &state)
{
    openDocument(state, "newer.json", labelWithUnknownMembers(int(state.range(0))));
}
BENCHMARK(OpenLabelWithUnknownMembers)->ArgName("members")->Arg(0)->Arg(50000)->Iterations(3)->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A template file whose label holds one photo of side x side pixels of noise, which no codec shrinks: its
// PNG is as large as its pixels, as a camera's photo is.
QByteArray photoTemplateFile(int side)
{
    QImage noise(side, side, QImage::Format_RGB32);
    quint32 seed = 7;
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<quint32 *>(noise.scanLine(y));
        for (int x = 0; x < side; ++x)
            line[x] = (seed = seed * 1664525u + 1013904223u);
    }
    QByteArray png;
    QBuffer buffer(&png);
    if (!noise.save(&buffer, "PNG"))
        return {};
    QFile labelFile(QStringLiteral(PHOTO_LABEL));
    QFile recordFile(QStringLiteral(TEMPLATE_FILE));
    if (!labelFile.open(QIODevice::ReadOnly) || !recordFile.open(QIODevice::ReadOnly))
        return {};
    const QByteArray labelText = labelFile.readAll();
    Json label = Json::parse(labelText.constData(), labelText.constData() + labelText.size());
    label["templates"].push_back({{"size", {{"width", 30.0}, {"height", 30.0}}}, {"offset", {{"x", 2.0}, {"y", 2.0}}},
                                  {"quarter_turns", nullptr}, {"label", "Photo"}, {"allow_resize", true},
                                  {"allow_move", true}, {"clip_behavior", "none"}, {"ratio_box", true}, {"lock", false},
                                  {"id", "photo"}, {"angle", 0.0}, {"version", "004"}, {"device", "windows"},
                                  {"code", "image"}, {"type", "binary"}, {"content", png.toBase64().toStdString()},
                                  {"fill", "full"}, {"effect_type", "original"}});
    const QByteArray recordText = recordFile.readAll();
    Json record = Json::parse(recordText.constData(), recordText.constData() + recordText.size());
    record["editJsonString"] = label.dump();
    return QByteArray::fromStdString(record.dump());
}

void OpenLargePhotoTemplateFile(benchmark::State &state)
{
    const int side = int(state.range(0));
    QTemporaryDir dir;
    QFile document(dir.filePath(QStringLiteral("Photo.tqz")));
    const QByteArray bytes = photoTemplateFile(side);
    if (bytes.isEmpty() || !document.open(QIODevice::WriteOnly) || document.write(bytes) != bytes.size()) {
        state.SkipWithError("the template file could not be written");
        return;
    }
    document.close();
    std::map<std::string, double> worst;
    for (auto _ : state) {
        const std::optional<std::map<std::string, double>> read =
            openLabelFigures(state, dir, document.fileName(), 300000, "peak_MB");
        if (!read)
            return;
        state.SetIterationTime(read->at("first_paint_ms") / 1000.0);
        for (const char *figure : {"before_MB", "peak_MB", "resident_MB"})
            worst[figure] = std::max(worst[figure], read->at(figure));
        worst["added_peak_MB"] = std::max(worst["added_peak_MB"], read->at("peak_MB") - read->at("before_MB"));
    }
    const double picture = double(side) * side * 4 / (1024.0 * 1024.0);
    state.counters["file_MB"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["picture_MB"] = picture;
    for (const auto &[figure, value] : worst)
        state.counters[figure] = value;
    state.counters["peak_per_picture"] = worst["added_peak_MB"] / picture;
}
BENCHMARK(OpenLargePhotoTemplateFile)->ArgName("side")->Arg(3200)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
