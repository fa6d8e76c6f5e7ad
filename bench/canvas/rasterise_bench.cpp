// Rasterising one printed label: a 50 x 30 mm label with 8 text nodes, 4 lines and 2 shapes, at 8 and
// 12 pixels per millimetre; painting and PNG encoding measured together and apart.
#include "qt_benchmark_main.h"
#include "canvas/infinite_draw_image.h"
#include "ostrel/line_node.h"
#include "ostrel/lv_date_time_node.h"
#include "ostrel/lv_serial_node.h"
#include "ostrel/shape_node.h"

#include <QGuiApplication>

namespace rasterise_bench {

// Three benchmarks draw the same scene from labelNodes(), laid out in points, at the resolution
// given by state.range(0). One times painting and encoding together, one times only painting
// through paintLabel(), and one paints once before its loop and times only the PNG encoding.
// Painting hands back a future, and result() waits for it, so the timed loops cover the finished
// work.
constexpr double pointsPerMm = 3.0;
// In points this is 150 x 90, the space the node offsets and sizes below are laid out in.
const QSizeF labelSize(50 * pointsPerMm, 30 * pointsPerMm);

QList<NodePtr> labelNodes()
{
    QList<NodePtr> nodes;
    TextNodeStyle title;
    title.fontSize = 14;
    title.bold = true;
    TextNodeStyle body;
    body.fontSize = 9;
    // Sets only the offset; the other node arguments keep their defaults.
    const auto at = [](double x, double y) {
        LabelNodeArgs args;
        args.offset = QPointF(x, y);
        return args;
    };
    nodes << std::make_shared<LvTextNode>(QStringLiteral("Tagwell 标签打印"), title, QSizeF(140, 18), at(5, 3));
    nodes << std::make_shared<LvTextNode>(QStringLiteral("Organic whole milk, 1 litre"), body, QSizeF(90, 12), at(5, 24));
    nodes << std::make_shared<LvTextNode>(QStringLiteral("Keep refrigerated at 2-6 °C. Once opened use within three days."), body, QSizeF(90, 24), at(5, 38));
    // Each variant is a copy of body with one field changed, so body stays plain for the date and
    // serial nodes further down.
    TextNodeStyle justified = body;
    justified.textAlign = NodeTextAlign::justify;
    nodes << std::make_shared<LvTextNode>(QStringLiteral("INGREDIENTS: MILK"), justified, QSizeF(90, 12), at(5, 64));
    TextNodeStyle centred = body;
    centred.textAlign = NodeTextAlign::center;
    nodes << std::make_shared<LvTextNode>(QStringLiteral("€ 1.29"), centred, QSizeF(45, 14), at(100, 24));
    TextNodeStyle turned = body;
    LabelNodeArgs rotated = at(110, 45);
    rotated.angle = 90;
    nodes << std::make_shared<LvTextNode>(QStringLiteral("Batch A"), turned, QSizeF(40, 12), rotated);
    // A fixed time instead of the current one keeps the painted text the same in every run: 5
    // March 2024 in this format is 2024-03-05.
    nodes << std::make_shared<LvDateTimeNode>(DateTimeNodeArgs{.dateFormat = QStringLiteral("yyyy-MM-dd"),
                                                               .time = QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))},
                                              body, QSizeF(60, 12), at(5, 77));
    nodes << std::make_shared<LvSerialNode>(SerialNodeArgs{.serial = QStringLiteral("000123"), .prefix = QStringLiteral("No."),
                                                           .serialIndex = 4},
                                            body, QSizeF(50, 12), at(70, 77));
    nodes << std::make_shared<LineNode>(LineNodeArgs{140, 1, 1}, at(5, 21));
    nodes << std::make_shared<LineNode>(LineNodeArgs{90, 1, 1, LvLineType::dottedLine}, at(5, 36));
    // The vertical line swaps the first two numbers, 1 and 60, where the horizontal ones put the
    // long side first.
    nodes << std::make_shared<LineNode>(LineNodeArgs{1, 60, 1, LvLineType::dottedLineTwoPoint, LvLineOrientation::vertical}, at(97, 22));
    nodes << std::make_shared<LineNode>(LineNodeArgs{140, 2, 2}, at(5, 74));
    nodes << std::make_shared<ShapeNode>(ShapeNodeArgs{.rounded = 3, .thickness = 1.5}, QSizeF(45, 20), at(100, 22));
    nodes << std::make_shared<ShapeNode>(ShapeNodeArgs{.type = LvShapeNodeType::oval, .thickness = 1, .lineType = LvLineType::dottedLine},
                                         QSizeF(20, 20), at(125, 62));
    return nodes;
}

QFuture<InfiniteDrawImage::Bitmap> paintLabel(const QList<NodePtr> &nodes, double pixelsPerMm)
{
    // The division turns pixels per millimetre into pixels per point: 8 / 3 is about 2.67, and 12
    // / 3 is 4. The arguments must stay the same as those of toImage() in paintAndEncode, or the
    // two timings no longer describe the same picture.
    return InfiniteDrawImage::toBitmap(QColor(Qt::white), true, std::nullopt, false, nodes, 0, pixelsPerMm / pointsPerMm,
                                       0, labelSize);
}

void paintAndEncode(benchmark::State &state)
{
    // The nodes are built once outside the loop, so their construction is not timed and every
    // iteration paints the same objects.
    const QList<NodePtr> nodes = labelNodes();
    for (auto _ : state) {
        auto result = InfiniteDrawImage::toImage(QColor(Qt::white), true, std::nullopt, false, nodes, 0,
                                                 double(state.range(0)) / pointsPerMm, 0, labelSize)
                          .result();
        benchmark::DoNotOptimize(result.pngBytes);
    }
}

void paintOnly(benchmark::State &state)
{
    const QList<NodePtr> nodes = labelNodes();
    for (auto _ : state) {
        auto bitmap = paintLabel(nodes, double(state.range(0))).result();
        benchmark::DoNotOptimize(bitmap.image);
    }
}

void encodeOnly(benchmark::State &state)
{
    // Painting finishes here, before the loop starts, so none of it counts towards the encoding
    // time.
    const QImage image = paintLabel(labelNodes(), double(state.range(0))).result().image;
    for (auto _ : state) {
        auto png = InfiniteDrawImage::encodePng(image);
        benchmark::DoNotOptimize(png);
    }
}

} // namespace rasterise_bench

// Each Arg becomes state.range(0), so the three functions give six results.
BENCHMARK(rasterise_bench::paintAndEncode)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(rasterise_bench::paintOnly)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);
BENCHMARK(rasterise_bench::encodeOnly)->Arg(8)->Arg(12)->Unit(benchmark::kMillisecond);

// Painting text uses Qt's fonts, which need a QGuiApplication rather than a QCoreApplication.
TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication);
