// Importing 10,000 selected rows of 5 columns into a label with three bound variables, as the import
// dialog does it: the read-excel answer read into the table, the checks, and one filled label per row.
// Target: under 1 s on one core; peak_MB is the process's peak resident memory.
#include "qt_benchmark_main.h"

#include "app/utils/app_overlay.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "views/template/data_source/import/import_data_source_logic.h"

#include <QApplication>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

namespace {

using Json = nlohmann::ordered_json;

constexpr int kRows = 10'000;
constexpr int kColumns = 5;
const QStringList kVariables = {QStringLiteral("name"), QStringLiteral("code"), QStringLiteral("price")};

Json readExcelAnswer()
{
    Json head = Json::array();
    for (int column = 0; column < kColumns; ++column)
        head.push_back(QStringLiteral("Column %1").arg(column).toStdString());
    Json data = Json::array();
    for (int row = 0; row < kRows; ++row) {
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

void BM_importTenThousandRows(benchmark::State &state)
{
    AppOverlay::setToastSink([](const QString &) {});
    const Json answer = readExcelAnswer();
    TemplateBean label;
    label.editJsonString = QString::fromUtf8(boundLabel());
    ImportDataSourceLogic logic(std::make_unique<ImportDataSourceState>(DocBean(), ImportDataRelationMode::variable, label));
    logic.initialLoadTemplate().waitForFinished();
    qsizetype documents = 0;
    for (auto _ : state) {
        logic.state().tableController.updateDataBean(DataSourceBean::fromJson(answer));
        for (int column = 0; column < kVariables.size(); ++column)
            logic.state().tableController.setHeadVariable(kVariables.at(column), column);
        logic.onLeftHeadSelect(false, 3);
        logic.onLeftHeadSelect(false, 4);
        const std::optional<ImportDataSourceBean> bean = logic.importTemplateDataSource();
        documents = bean ? bean->storages.size() : 0;
        benchmark::DoNotOptimize(documents);
    }
    if (documents != kRows)
        state.SkipWithError("the import did not give one document per row");
    state.counters["peak_MB"] = peakMegabytes();
    AppOverlay::setToastSink({});
}

} // namespace

BENCHMARK(BM_importTenThousandRows)->Unit(benchmark::kMillisecond);

TAGWELL_QT_BENCHMARK_MAIN(QApplication)
