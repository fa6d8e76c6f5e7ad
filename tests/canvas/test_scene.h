// A scene controller for engine tests: restores snapshots with the test node reader and runs delayed
// work on demand instead of after real time.
#pragma once

#include "canvas/infinite_canvas_controller.h"
#include "canvas/test_box_node.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>

class TestSceneController : public InfiniteCanvasController {
public:
    explicit TestSceneController(const QList<NodePtr> &initial = {}, QSizeF labelSize = QSizeF(50, 30),
                                 double unitScale = 8)
        : InfiniteCanvasController(initial, false, 0, labelSize, unitScale)
    {
        setDeferrer([this](int delayMs, std::function<void()> action) {
            delays.append(delayMs);
            deferred.append(std::move(action));
        });
    }

    void runDeferred()
    {
        const auto pending = std::exchange(deferred, {});
        for (const auto &action : pending)
            action();
    }

    void applyChangesStack(const QString &snapshot) override
    {
        ++applied;
        if (snapshot.isEmpty())
            return;
        const auto list = nlohmann::ordered_json::parse(snapshot.toStdString());
        QList<NodePtr> restored;
        for (const auto &json : list)
            restored.append(TestBoxNode::fromJson(json));
        replaceScene(restored);
    }

    QList<int> delays;
    QList<std::function<void()>> deferred;
    int applied = 0;
};

inline std::shared_ptr<TestBoxNode> boxAt(const QString &key, QRectF rect, double angle = 0)
{
    BoxArgs args;
    args.key = key;
    args.offset = rect.topLeft();
    args.angle = angle;
    return std::make_shared<TestBoxNode>(rect.size(), args);
}
