// The print road of one label: a 50 x 30 mm document with text, a Code 128, a QR code, a picture and a
// table read into fresh nodes and rendered to PNG at 8 pixels per millimetre.
#include "qt_benchmark_main.h"
#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/entity/mv_table_adapter.h"
#include "vevuzevido/entity/mv_text_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/mivora_json.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_image_node.h"
#include "label_document/nodes/mv_text_node.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace mivora_json_bench {

QByteArray pictureContent()
{
    QImage picture(120, 120, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setBrush(Qt::black);
    painter.drawEllipse(10, 10, 100, 100);
    painter.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return buffer.data().toBase64();
}

LabelTemplateStoragePtr labelDocument(MivoraController &editor)
{
    const auto created = [&editor](MvBaseAdapter &adapter, NodeCode code, QPointF at) {
        return adapter.createNode(editor, {.code = code}, at, std::nullopt).result();
    };
    MvTextAdapter texts;
    MvBarcodeAdapter barcodes({}, NodeCode::barcode);
    MvBarcodeAdapter qrcodes({}, NodeCode::qrcode);
    auto title = std::static_pointer_cast<MvTextNode>(created(texts, NodeCode::text, {4, 4}));
    auto code128 = std::static_pointer_cast<MvBarcodeNode>(created(barcodes, NodeCode::barcode, {4, 30}));
    code128->content = QStringLiteral("TAGWELL-2026-0001");
    auto qr = std::static_pointer_cast<MvBarcodeNode>(created(qrcodes, NodeCode::qrcode, {110, 4}));
    qr->content = QStringLiteral("https://example.test/products/0001?batch=A7&lot=42");
    ImageNodeArgs picture;
    picture.content = pictureContent();
    LabelNodeArgs pictureAt;
    pictureAt.offset = QPointF(110, 50);
    auto image = std::make_shared<MvImageNode>(picture, QSizeF(30, 30), pictureAt);
    MvTableAdapter tables;
    auto table = created(tables, NodeCode::table, {4, 55});

    editor.addAll({title, code128, qr, image, table});
    return editor.exportStorage();
}

void renderLabel(benchmark::State &state)
{
    MivoraControllerArgs args;
    args.size = QSizeF(50, 30);
    MivoraController editor(args);
    const LabelTemplateStoragePtr document = labelDocument(editor);
    for (auto _ : state) {
        auto result = MivoraJson::toImageBackgroundColor(document, double(state.range(0))).result();
        benchmark::DoNotOptimize(result.pngBytes);
    }
}

} // namespace mivora_json_bench

BENCHMARK(mivora_json_bench::renderLabel)->Arg(8)->Unit(benchmark::kMillisecond);

TAGWELL_QT_BENCHMARK_MAIN(QApplication);
