// The undo history: bounded queues, apply callbacks, snapshot recording and comparison.
#include "canvas/nodes_stack.h"
#include "canvas/test_scene.h"

#include <gtest/gtest.h>

TEST(NodesStack, WorkedSequence)
{
    QStringList applied;
    NodesStack<QString> stack(QStringLiteral("S0"), [&](const QString &s) { applied << "undo:" + s; },
                              [&](const QString &s) { applied << "redo:" + s; });
    stack.undo();
    stack.redo();
    EXPECT_TRUE(applied.isEmpty()) << "empty queues call no hook";

    stack.modify(QStringLiteral("S1"));
    stack.modify(QStringLiteral("S2"));
    EXPECT_EQ(stack.state(), QStringLiteral("S2"));
    stack.undo();
    EXPECT_EQ(stack.state(), QStringLiteral("S1"));
    EXPECT_EQ(applied, QStringList{"undo:S1"});
    stack.redo();
    EXPECT_EQ(stack.state(), QStringLiteral("S2"));
    EXPECT_EQ(applied.last(), QStringLiteral("redo:S2"));
    stack.undo();
    stack.modify(QStringLiteral("S3"));
    EXPECT_FALSE(stack.canRedo()) << "a push after an undo empties the redo queue";
    EXPECT_EQ(stack.undoCount(), 2u);

    NodesStack<QString> six(QStringLiteral("S0"), {}, {});
    for (int i = 1; i <= 6; ++i)
        six.modify(QStringLiteral("S%1").arg(i));
    EXPECT_EQ(six.undoCount(), 5u);
    for (int i = 0; i < 5; ++i)
        six.undo();
    EXPECT_EQ(six.state(), QStringLiteral("S1")) << "the state before the second push";
    six.undo();
    EXPECT_EQ(six.state(), QStringLiteral("S1"));
    EXPECT_EQ(six.redoCount(), 5u);
}

TEST(SceneUndo, FiveStepsWithApplyAndRedo)
{
    auto node = boxAt("n", {0, 0, 20, 10});
    TestSceneController scene({node});
    const QString initial = scene.nodesStack.state();
    EXPECT_EQ(initial, scene.snapshotText());

    for (int i = 1; i <= 6; ++i) {
        scene.getNode("n")->forceUpdate(QPointF(10.0 * i, 0));
        scene.addChangeStack(true);
    }
    scene.select("n");
    auto offsetNow = [&] { return scene.getNode("n")->offset(); };
    for (int i = 5; i >= 1; --i) {
        scene.undo();
        EXPECT_EQ(offsetNow(), QPointF(10.0 * i, 0));
    }
    EXPECT_EQ(scene.applied, 5);
    scene.undo();
    EXPECT_EQ(scene.applied, 5) << "the oldest step is gone";
    EXPECT_TRUE(scene.isSelected("n"));
    EXPECT_EQ(scene.getNode("n")->toJson()["id"], "n");

    scene.redo();
    EXPECT_EQ(offsetNow(), QPointF(20, 0));
    QSignalSpy spy(&scene, &InfiniteCanvasController::changed);
    scene.getNode("n")->notifyListeners();
    EXPECT_EQ(spy.count(), 1) << "restored nodes are listened to";
}

TEST(SceneUndo, UnforcedRecordingSkipsAnUnchangedScene)
{
    auto node = boxAt("n", {0, 0, 20, 10});
    TestSceneController scene({node});
    scene.addChangeStack();
    EXPECT_EQ(scene.nodesStack.undoCount(), 0u);
    scene.addChangeStack(true);
    scene.addChangeStack();
    EXPECT_EQ(scene.nodesStack.undoCount(), 1u);
    scene.addChangeStack(true);
    EXPECT_EQ(scene.nodesStack.undoCount(), 2u) << "forced records the same text again";

    node->forceUpdate(QPointF(0.001, 0));
    scene.addChangeStack();
    EXPECT_EQ(scene.nodesStack.undoCount(), 2u) << "below the second decimal";
    node->forceUpdate(QPointF(0.5, 0));
    scene.addChangeStack();
    EXPECT_EQ(scene.nodesStack.undoCount(), 3u);
}

TEST(SceneUndo, IsEqualNodes)
{
    auto a = boxAt("a", {0, 0, 20, 10});
    auto b = boxAt("b", {50, 0, 20, 10});
    TestSceneController scene({a, b});
    const auto json = scene.nodesJson();
    EXPECT_TRUE(scene.isEqualNodes(json));
    EXPECT_FALSE(scene.isEqualNodes(nlohmann::ordered_json::array({json[0]})));
    EXPECT_FALSE(scene.isEqualNodes(nlohmann::ordered_json::array({json[1], json[0]}))) << "order counts";
    auto changed = json;
    changed[1]["lock"] = true;
    EXPECT_FALSE(scene.isEqualNodes(changed));
    EXPECT_TRUE(json[0].contains("version")) << "the snapshot is not changed by the comparison";
}
