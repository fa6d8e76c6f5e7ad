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

// Each script runs on a history that starts at S0: "m S1" records a change to S1, "a S1" amends the newest
// step to end at S1, "u" undoes and "r" redoes. Then the whole history is undone and redone, naming the
// state after each step, and what the hooks were handed on the way.
TEST(NodesStack, AmendContinuesOrForgetsTheNewestStep)
{
    struct Case {
        const char *name;
        QStringList script;
        QString state;
        QString undone; // states after each undo of the whole history, then after each redo
        QString redone;
    };
    const Case cases[] = {
        {"an amend with nothing to undo is a step of its own", {"a S1"}, "S1", "S0", "S1"},
        {"amends continue the newest step", {"m S1", "a S2", "a S3"}, "S3", "S0", "S3"},
        {"a run that ends where it began leaves no step", {"m S1", "a S2", "a S0"}, "S0", "", ""},
        {"only the newest step is forgotten", {"m S1", "m S2", "a S1"}, "S1", "S0", "S1"},
        {"an amend empties the redo queue", {"m S1", "u", "a S2"}, "S2", "S0", "S2"},
        {"forgetting a step empties the redo queue too", {"m S1", "m S2", "u", "a S0"}, "S0", "", ""},
        {"an amend after the bound keeps five steps",
         {"m S1", "m S2", "m S3", "m S4", "m S5", "m S6", "a S7"}, "S7", "S5 S4 S3 S2 S1", "S2 S3 S4 S5 S7"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList hooks;
        NodesStack<QString> stack(QStringLiteral("S0"), [&](const QString &s) { hooks << "undo " + s; },
                                  [&](const QString &s) { hooks << "redo " + s; });
        for (const QString &step : c.script) {
            if (step == QLatin1String("u"))
                stack.undo();
            else if (step == QLatin1String("r"))
                stack.redo();
            else if (step.startsWith(QLatin1String("m ")))
                stack.modify(step.mid(2));
            else
                stack.amend(step.mid(2));
        }
        EXPECT_EQ(stack.state(), c.state);
        hooks.clear();
        QStringList undone;
        while (stack.canUndo()) {
            stack.undo();
            undone << stack.state();
        }
        QStringList redone;
        while (stack.canRedo()) {
            stack.redo();
            redone << stack.state();
        }
        EXPECT_EQ(undone.join(' '), c.undone);
        EXPECT_EQ(redone.join(' '), c.redone);
        QStringList expectedHooks;
        for (const QString &s : undone)
            expectedHooks << "undo " + s;
        for (const QString &s : redone)
            expectedHooks << "redo " + s;
        EXPECT_EQ(hooks, expectedHooks) << "every step hands its hook the state it reached";
    }
}

TEST(NodesStack, AmendSaysWhetherTheStepStillStands)
{
    NodesStack<QString> stack(QStringLiteral("S0"), {}, {});
    stack.modify(QStringLiteral("S1"));
    EXPECT_TRUE(stack.amend(QStringLiteral("S2")));
    EXPECT_FALSE(stack.amend(QStringLiteral("S0")));
    EXPECT_EQ(stack.undoCount(), 0u);
    EXPECT_TRUE(stack.amend(QStringLiteral("S3")));
    EXPECT_EQ(stack.undoCount(), 1u);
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
