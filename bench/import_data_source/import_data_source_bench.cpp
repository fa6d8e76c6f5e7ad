// Importing 10,000 selected rows of 5 columns into a label with three bound variables, as the import
// dialog does it: the read-excel answer read into the table, the checks, and one filled label per row.
// Target: under 1 s on one core; peak_MB is the process's peak resident memory.
// The same for a CSV file of 100,000 rows from the server's answer as it arrives (its bytes read as the
// client reads them): added_peak_MB is the most the import adds to the process, against csv_MB, the size
// of the file's text.
#include "qt_benchmark_main.h"

#include "app/utils/app_overlay.h"
#include "app/utils/event_bus.h"
#include "json_input/json_input.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "views/template/data_source/import/import_data_source_logic.h"

#include <QApplication>
#include <QFile>

#include <nlohmann/json.hpp>

#include <malloc.h>
#include <sys/resource.h>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kRows = 10'000;
constexpr int kColumns = 5;
const QStringList kVariables = {QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("price")};

Json readExcelAnswer(int rows = kRows)
{
    Json head = Json::array();
    for (int column = 0; column < kColumns; ++column)
        head.push_back(QStringLiteral("Column %1").arg(column).toStdString());
    Json data = Json::array();
    for (int row = 0; row < rows; ++row) {
        Json cells = Json::array();
        for (int column = 0; column < kColumns; ++column)
            cells.push_back(QStringLiteral("r%1c%2").arg(row).arg(column).toStdString());
        data.push_back(std::move(cells));
    }
    return {{"sheets", Json::array({"Goods"})}, {"head", head}, {"data", data}};
}

// A 60 x 40 mm label with one text node bound to each variable.
QByteArray boundLabel()
{
    MivoraControllerArgs args;
    args.size = QSizeF(60, 40);
    MivoraController controller(args);
    for (int i = 0; i < kVariables.size(); ++i) {
        const QString key = QStringLiteral("n") + QString::number(i);
        controller.add(std::make_shared<MvTextNode>(key, key, QPointF(4, 4 + 30 * i), QStringLiteral("text"), 12, 0),
                       false);
        controller.newVariableLink(kVariables.at(i), {key});
    }
    return controller.exportJson();
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A figure of /proc/self/status in MB: VmRSS (resident now) or VmHWM (the most resident since the mark).
double statusMegabytes(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// Starts the process's peak resident memory again from what it holds now (Linux 4.0 and later).
void markPeak()
{
    QFile marks(QStringLiteral("/proc/self/clear_refs"));
    if (marks.open(QIODevice::WriteOnly))
        marks.write("5");
}

// Binds the sheet's columns to the label's variables, selects the bound columns and imports: the number of
// documents, one per row.
qsizetype importBoundRows(ImportDataSourceLogic &logic)
{
    for (int column = 0; column < kVariables.size(); ++column)
        logic.state().tableController.setHeadVariable(kVariables.at(column), column);
    logic.onLeftHeadSelect(false, 3);
    logic.onLeftHeadSelect(false, 4);
    const std::optional<ImportDataSourceBean> bean = logic.importTemplateDataSource();
    return bean ? bean->storages.size() : 0;
}

void BM_importTenThousandRows(benchmark::State &state)
{
    AppOverlay::setToastSink([](const QString &) {});
    const Json answer = readExcelAnswer();
    TemplateBean label;
    label.editJsonString = boundLabel();
    EventBus bus;
    ImportDataSourceLogic logic(std::make_unique<ImportDataSourceState>(DocBean(), ImportDataRelationMode::variable, label),
                                bus);
    logic.initialLoadTemplate().waitForFinished();
    qsizetype documents = 0;
    for (auto _ : state) {
        logic.state().tableController.updateDataBean(DataSourceBean::fromJson(answer));
        documents = importBoundRows(logic);
        benchmark::DoNotOptimize(documents);
    }
    if (documents != kRows)
        state.SkipWithError("the import did not give one document per row");
    state.counters["peak_MB"] = peakMegabytes();
    AppOverlay::setToastSink({});
}

void BM_importHundredThousandCsvRows(benchmark::State &state)
{
    constexpr int kCsvRows = 100'000;
    AppOverlay::setToastSink([](const QString &) {});
    Json envelope = {{"err", 0}, {"data", readExcelAnswer(kCsvRows)}};
    const QByteArray answer = QByteArray::fromStdString(envelope.dump());
    qsizetype csvBytes = 0;
    for (const Json &row : envelope["data"]["data"])
        for (const Json &cell : row)
            csvBytes += qsizetype(cell.get_ref<const std::string &>().size()) + 1;
    envelope = Json();
    TemplateBean label;
    label.editJsonString = boundLabel();
    qsizetype documents = 0;
    double addedPeak = 0;
    for (auto _ : state) {
        EventBus bus;
        ImportDataSourceLogic logic(
            std::make_unique<ImportDataSourceState>(DocBean(), ImportDataRelationMode::variable, label), bus);
        logic.initialLoadTemplate().waitForFinished();
        // Memory freed before (the answer's own making) would otherwise stay resident and hide what the
        // import takes anew.
        malloc_trim(0);
        const double before = statusMegabytes("VmRSS");
        markPeak();
        {
            // As the client reads the answer (FileUtil::docCloudReadSheet): parsed, mapped to the sheet, and
            // the parse let go.
            const DataSourceBean::AnswerReader reader(std::vector<std::string>{"data"});
            Json read = reader.parse(answer, nullptr);
            const DataSourceBean sheet = reader.map(read["data"]);
            read = Json();
            logic.state().tableController.updateDataBean(sheet);
        }
        documents = importBoundRows(logic);
        addedPeak = std::max(addedPeak, statusMegabytes("VmHWM") - before);
        benchmark::DoNotOptimize(documents);
    }
    if (documents != kCsvRows)
        state.SkipWithError("the import did not give one document per row");
    state.counters["answer_MB"] = double(answer.size()) / (1024.0 * 1024.0);
    state.counters["csv_MB"] = double(csvBytes) / (1024.0 * 1024.0);
    state.counters["added_peak_MB"] = addedPeak;
    state.counters["peak_per_csv"] = addedPeak / (double(csvBytes) / (1024.0 * 1024.0));
    AppOverlay::setToastSink({});
}

} // namespace

BENCHMARK(BM_importTenThousandRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_importHundredThousandCsvRows)->Iterations(1)->Unit(benchmark::kMillisecond);

TAGWELL_QT_BENCHMARK_MAIN(QApplication)
