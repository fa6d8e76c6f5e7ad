// Files from a newer version holding many members this version does not know, all at one level, which a read
// keeps and a save writes back: the time must grow with their number, not with its square. Targets (CPU time,
// scripts/bench_figures.py): a template file of 100,000 such members opens in under a second; a label document
// whose first element holds 100,000 is read and written again (tagwell-dev roundtrip) in under a second, and one
// whose first element holds 50,000 renders in under half a second.
#include "qt_benchmark_main.h"

#include "app/bean/template_file.h"
#include "label_document/entity/label_template_storage.h"
#include "label_document/mivora_json.h"

#include <QFile>
#include <QGuiApplication>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

QByteArray fileBytes(const char *path)
{
    QFile file(QString::fromUtf8(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The JSON object text with `count` members of its own added at its end: "x_future_0": 0, ...
QByteArray withUnknownMembers(const QByteArray &object, qsizetype end, int count)
{
    QByteArray members;
    for (int i = 0; i < count; ++i)
        members += ",\"x_future_" + QByteArray::number(i) + "\":" + QByteArray::number(i);
    QByteArray text = object;
    text.insert(end, members);
    return text;
}

// The print road's label (a text, a Code 128 and a QR code) whose first element holds `count` unknown members.
QByteArray labelWithUnknownMembers(int count)
{
    const QByteArray label = fileBytes(ROAD_LABEL);
    const Json document = Json::parse(label.constData(), label.constData() + label.size());
    const QByteArray first = QByteArray::fromStdString(document["templates"][0].dump());
    const QByteArray compact = QByteArray::fromStdString(document.dump());
    const qsizetype at = compact.indexOf(first);
    return at < 0 ? QByteArray() : withUnknownMembers(compact, at + first.size() - 1, count);
}

void OpenTemplateFileWithUnknownMembers(benchmark::State &state)
{
    const QByteArray record = fileBytes(TEMPLATE_FILE).trimmed();
    const QByteArray file = withUnknownMembers(record, record.size() - 1, int(state.range(0)));
    for (auto _ : state) {
        const TemplateFile::ReadResult read = TemplateFile::decode(file);
        if (!read.bean || read.bean->fileKeptMembers.isEmpty()) {
            state.SkipWithError("the template file was not read with its unknown members");
            return;
        }
        benchmark::DoNotOptimize(read.bean->fileKeptMembers.size());
    }
    state.counters["file_MB"] = double(file.size()) / (1024.0 * 1024.0);
}
BENCHMARK(OpenTemplateFileWithUnknownMembers)->ArgName("members")->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// As tagwell-dev roundtrip does it: read, then written again with the members put back.
void RoundTripDocumentWithUnknownMembers(benchmark::State &state)
{
    const QByteArray document = labelWithUnknownMembers(int(state.range(0)));
    for (auto _ : state) {
        const LabelDocumentRead read = LabelTemplateStorage::read(document);
        if (!read) {
            state.SkipWithError(qPrintable(read.error));
            return;
        }
        const QByteArray written = read.storage->toJsonText();
        if (written.size() < document.size()) {
            state.SkipWithError("the unknown members were not written back");
            return;
        }
        benchmark::DoNotOptimize(written.size());
    }
}
BENCHMARK(RoundTripDocumentWithUnknownMembers)->ArgName("members")->Arg(10000)->Arg(100000)->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void RenderDocumentWithUnknownMembers(benchmark::State &state)
{
    const QByteArray document = labelWithUnknownMembers(int(state.range(0)));
    for (auto _ : state) {
        const auto result = MivoraJson::toImageBackgroundColor(document, 8).result();
        if (!result.pngBytes || result.pngBytes->isEmpty()) {
            state.SkipWithError("the label did not render");
            return;
        }
        benchmark::DoNotOptimize(result.pngBytes->size());
    }
}
BENCHMARK(RenderDocumentWithUnknownMembers)->ArgName("members")->Arg(0)->Arg(50000)->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication);
