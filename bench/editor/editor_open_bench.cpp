// A label of 2,000 elements (texts, Code 128 barcodes and QR codes, as the print road's label holds them)
// opened in its editor tab by a fresh tagwell-dev open-label process: the time from the open to the first
// paint of its canvas, and the memory the process holds afterwards. Targets: 0.8 s and 200 MB.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <map>

namespace {

using Json = nlohmann::ordered_json;

// The road label's three elements again and again over its face, each with its own id, place and content.
QByteArray largeLabel(int elements)
{
    QFile file(QStringLiteral(ROAD_LABEL));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = file.readAll();
    Json label = Json::parse(text.constData(), text.constData() + text.size());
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

void OpenLargeLabel(benchmark::State &state)
{
    QTemporaryDir dir;
    QFile document(dir.filePath(QStringLiteral("large.json")));
    if (!document.open(QIODevice::WriteOnly) || document.write(largeLabel(int(state.range(0)))) <= 0) {
        state.SkipWithError("the label could not be written");
        return;
    }
    document.close();
    double resident = 0;
    double heap = 0;
    double cpu = 0;
    for (auto _ : state) {
        QProcess tool;
        tool.start(QStringLiteral(TAGWELL_DEV_PROGRAM),
                   {"--data", dir.filePath(QStringLiteral("data")), "open-label", document.fileName()});
        tool.waitForFinished(120000);
        const std::map<std::string, double> read = figures(tool.readAllStandardOutput());
        if (tool.exitCode() != 0 || !read.count("first_paint_ms")) {
            state.SkipWithError(tool.readAllStandardError().constData());
            return;
        }
        state.SetIterationTime(read.at("first_paint_ms") / 1000.0);
        resident = std::max(resident, read.at("resident_MB"));
        heap = std::max(heap, read.at("heap_MB"));
        cpu += read.at("cpu_ms");
    }
    state.counters["resident_MB"] = resident;
    state.counters["heap_MB"] = heap;
    state.counters["cpu_ms"] = cpu / double(state.iterations());
}
BENCHMARK(OpenLargeLabel)->ArgName("elements")->Arg(2000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
