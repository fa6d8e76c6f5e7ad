// One thousand data rows of a 50 x 30 mm label whose text, Code 128 and QR code are bound to three columns:
// the rows filled into documents and each rendered to PNG at 8 pixels per millimetre.
#include "qt_benchmark_main.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/entity/mv_text_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/mivora_json.h"

#include <QApplication>

namespace data_rows_bench {

constexpr int kRows = 1000;
constexpr double kPixelsPerMm = 8;

void boundLabel(MivoraController &editor)
{
    const auto created = [&editor](MvBaseAdapter &adapter, NodeCode code, QPointF at, const QString &variable) {
        LabelNodePtr node = adapter.createNode(editor, {.code = code}, at, std::nullopt).result();
        node->setVariable(variable);
        editor.add(node);
        editor.variableLinks.append(std::make_shared<LvVariableLink>(variable, QStringList{node->key}));
    };
    MvTextAdapter texts;
    MvBarcodeAdapter barcodes({}, NodeCode::barcode);
    MvBarcodeAdapter qrcodes({}, NodeCode::qrcode);
    created(texts, NodeCode::text, {4, 4}, QStringLiteral("Name"));
    created(barcodes, NodeCode::barcode, {4, 30}, QStringLiteral("Code"));
    created(qrcodes, NodeCode::qrcode, {110, 4}, QStringLiteral("Link"));
}

LvExcelEntityPtr columns()
{
    auto excel = std::make_shared<LvExcelEntity>();
    excel->fileName = QStringLiteral("products.csv");
    excel->headers = {LvExcelHeader{.columnIdx = 0, .header = QStringLiteral("Name"), .variable = QStringLiteral("Name")},
                      LvExcelHeader{.columnIdx = 1, .header = QStringLiteral("Code"), .variable = QStringLiteral("Code")},
                      LvExcelHeader{.columnIdx = 2, .header = QStringLiteral("Link"), .variable = QStringLiteral("Link")}};
    return excel;
}

QList<QStringList> rows()
{
    QList<QStringList> result;
    for (int i = 0; i < kRows; ++i) {
        const QString number = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        result.append({QStringLiteral("Product %1").arg(number), QStringLiteral("TW-2026-%1").arg(number),
                       QStringLiteral("https://example.test/p/%1?lot=A7").arg(number)});
    }
    return result;
}

void fillAndRenderRows(benchmark::State &state)
{
    MivoraControllerArgs args;
    args.size = QSizeF(50, 30);
    MivoraController editor(args);
    boundLabel(editor);
    const QList<QStringList> data = rows();
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto documents = editor.importExcel(columns(), data);
        if (!documents || documents->size() != kRows) {
            state.SkipWithError("the rows gave no documents");
            return;
        }
        for (const LabelTemplateStoragePtr &document : *documents) {
            const InfiniteDrawImageResult image = MivoraJson::toImageBackgroundColor(document, kPixelsPerMm).result();
            if (!image.pngBytes || !image.failures.isEmpty()) {
                state.SkipWithError("a row did not render");
                return;
            }
            bytes += image.pngBytes->size();
        }
    }
    state.counters["labels"] = benchmark::Counter(double(kRows) * state.iterations(), benchmark::Counter::kIsRate);
    state.counters["png_bytes_per_label"] = double(bytes) / (double(kRows) * state.iterations());
}

} // namespace data_rows_bench

BENCHMARK(data_rows_bench::fillAndRenderRows)->Unit(benchmark::kMillisecond)->Iterations(3);

TAGWELL_QT_BENCHMARK_MAIN(QApplication);
