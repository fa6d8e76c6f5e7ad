// Repaint of a label canvas holding 500 mixed nodes (text, shapes, lines, some turned) at 100% zoom.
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

namespace {

QList<NodePtr> mixedNodes(int count)
{
    QList<NodePtr> nodes;
    for (int i = 0; i < count; ++i) {
        LabelNodeArgs args;
        args.key = QStringLiteral("n%1").arg(i);
        args.offset = QPointF(20 + (i % 25) * 46, 20 + (i / 25) * 36);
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

void repaintFiveHundredNodes(benchmark::State &state)
{
    LabelCanvasController::Args args;
    args.nodes = mixedNodes(500);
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
    for (auto _ : state) {
        QPainter painter(&target);
        canvas.paintCanvas(painter);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
    delete controller;
}
BENCHMARK(repaintFiveHundredNodes)->Unit(benchmark::kMillisecond);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QApplication);
