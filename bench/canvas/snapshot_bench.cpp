// Cost of one undo snapshot request on a 200-node label: serialise the scene and compare it with the
// current snapshot (the unforced path), and the forced path that records a new snapshot.
#include "qt_benchmark_main.h"
#include "canvas/infinite_canvas_controller.h"
#include "ostrel/lv_text_node.h"
#include "ostrel/unknown_node.h"

#include <QGuiApplication>

#include <nlohmann/json.hpp>

namespace snapshot_bench {

// A filled box, standing in for the drawn kinds (lines, shapes) in the scene mix.
class BoxNode : public LabelCanvasNode {
public:
    using LabelCanvasNode::LabelCanvasNode;
    QSizeF bundleSize() const override { return {20, 10}; }
    void paint(QPainter &, const QSizeF &) override {}
    nlohmann::ordered_json toJson() const override
    {
        nlohmann::ordered_json json = basicJson();
        json["thickness"] = 2.0;
        json["type"] = "solidLine";
        return json;
    }
};

QList<NodePtr> mixedScene(int count)
{
    QList<NodePtr> nodes;
    for (int i = 0; i < count; ++i) {
        LabelNodeArgs args;
        args.offset = QPointF(i % 20 * 10.5, i / 20 * 12.25);
        args.angle = i % 4 * 15.0;
        switch (i % 3) {
        case 0:
            nodes.append(std::make_shared<LvTextNode>(QStringLiteral("Item %1 price 12.50").arg(i), TextNodeStyle{},
                                                      QSizeF(120, 20), args));
            break;
        case 1: nodes.append(std::make_shared<BoxNode>(NodeCode::path, QSizeF(30, 15), args)); break;
        default: nodes.append(std::make_shared<UnknownNode>(QSizeF(50, 50), args)); break;
        }
    }
    return nodes;
}

void unforcedSnapshot(benchmark::State &state)
{
    InfiniteCanvasController scene(mixedScene(200), false, 0, QSizeF(100, 80), 8);
    scene.addChangeStack(true);
    for (auto _ : state) {
        scene.addChangeStack(); // equal scene: parse, serialise and compare, record nothing
    }
    if (scene.nodesStack.undoCount() != 1)
        state.SkipWithError("an unchanged scene was recorded");
}
BENCHMARK(unforcedSnapshot)->Unit(benchmark::kMillisecond);

void forcedSnapshot(benchmark::State &state)
{
    InfiniteCanvasController scene(mixedScene(200), false, 0, QSizeF(100, 80), 8);
    for (auto _ : state)
        scene.addChangeStack(true);
}
BENCHMARK(forcedSnapshot)->Unit(benchmark::kMillisecond);

} // namespace snapshot_bench

TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication);
