// Repaint of a label canvas holding 500 or 2,000 mixed nodes (text, shapes, lines, some turned) at 100%
// zoom, every node in view (the 2,000 overlap). Targets: 500 nodes under 8.3 ms, 2,000 under 16 ms.
#include "qt_benchmark_main.h"
#include "canvas_view/infinite_canvas.h"
#include "ostrel_view/label_canvas.h"
#include "ostrel/label_canvas_controller.h"
#include "ostrel_view/label_canvas_frame_builders.h"
#include "ostrel/line_node.h"
#include "ostrel/lv_text_node.h"
#include "ostrel/shape_node.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <cmath>

namespace {

QList<NodePtr> mixedNodes(int count)
{
    // 25 columns of 20 rows for 500 nodes, the grid twice as dense each way for four times as many.
    const int columns = int(std::lround(25 * std::sqrt(count / 500.0)));
    const int rows = (count + columns - 1) / columns;
    const double stepX = 1150.0 / columns;
    const double stepY = 720.0 / rows;
    QList<NodePtr> nodes;
    for (int i = 0; i < count; ++i) {
        LabelNodeArgs args;
        args.key = QStringLiteral("n%1").arg(i);
        args.offset = QPointF(20 + (i % columns) * stepX, 20 + (i / columns) * stepY);
        args.angle = (i % 7 == 0) ? 30.0 : 0.0;
        switch (i % 4) {
        case 0:
        case 1: {
            TextNodeStyle style;
            style.fontSize = 10;
            nodes.append(std::make_shared<LvTextNode>(QStringLiteral("Label %1").arg(i), style, std::nullopt, args));
            break;
        }
        case 2: {
            ShapeNodeArgs shape;
            shape.type = (i % 8 == 2) ? LvShapeNodeType::oval : LvShapeNodeType::rectangle;
            shape.thickness = 2;
            nodes.append(std::make_shared<ShapeNode>(shape, QSizeF(40, 24), args));
            break;
        }
        default: {
            LineNodeArgs line;
            line.width = 40;
            line.thickness = 2;
            line.type = (i % 8 == 3) ? LvLineType::dottedLine : LvLineType::solidLine;
            nodes.append(std::make_shared<LineNode>(line, args));
            break;
        }
        }
    }
    return nodes;
}

void repaintNodes(benchmark::State &state)
{
    LabelCanvasController::Args args;
    args.nodes = mixedNodes(int(state.range(0)));
    args.size = QSizeF(400, 250); // millimetres
    args.unitScale = 3;
    args.backgroundColor = QColor(Qt::white);
    auto *controller = new LabelCanvasController(args);
    LabelCanvas canvas(controller, LabelCanvasFrameBuilders::backgroundBuilder(),
                       LabelCanvasFrameBuilders::nodeDecoration(), LabelCanvasFrameBuilders::rulerLabelBuilder(false));
    canvas.resize(1280, 800);
    QImage target(canvas.size(), QImage::Format_ARGB32_Premultiplied);
    controller->viewportSize = QSizeF(canvas.size());
    controller->setTransform(QTransform::fromTranslate(40, 40)); // 100% zoom
    controller->setSelection(OrderedKeySet(QStringList{"n2", "n7"}));
    // Let every node finish its preparation (fonts, layout) before measuring.
    for (int i = 0; i < 3; ++i) {
        QPainter warm(&target);
        canvas.paintCanvas(warm);
        warm.end();
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 200)
            QCoreApplication::processEvents();
    }
    // With a notification before each paint, every node drawn is checked against its picture, as after
    // a change of the selection or of the node under the pointer.
    const bool notified = state.range(1) != 0;
    for (auto _ : state) {
        if (notified)
            controller->notifyListeners();
        QPainter painter(&target);
        canvas.paintCanvas(painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    delete controller;
}
BENCHMARK(repaintNodes)->ArgNames({"nodes", "notified"})->ArgsProduct({{500, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QApplication);
