// The scene controller: z-order, selection and hover rules, moving, notifications, zoom and pan.
#include "canvas/test_scene.h"

#include <gtest/gtest.h>

class SceneControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a = boxAt(QStringLiteral("a"), {0, 0, 20, 10});
        b = boxAt(QStringLiteral("b"), {100, 0, 20, 10});
        c = boxAt(QStringLiteral("c"), {200, 0, 20, 10});
        d = boxAt(QStringLiteral("d"), {300, 0, 20, 10});
        scene = std::make_unique<TestSceneController>(QList<NodePtr>{a, b, c, d});
        scene->handleHitRadius = 7;
        scene->mousePosition = QPointF(-1000, -1000);
        spy = std::make_unique<QSignalSpy>(scene.get(), &InfiniteCanvasController::changed);
    }

    QStringList order() const
    {
        QStringList keys;
        for (const NodePtr &node : scene->nodes)
            keys.append(node->key);
        return keys;
    }

    std::shared_ptr<TestBoxNode> a, b, c, d;
    std::unique_ptr<TestSceneController> scene;
    std::unique_ptr<QSignalSpy> spy;
};

TEST_F(SceneControllerTest, ZOrderFollowsSelectionOrder)
{
    scene->setSelection(QStringList{"c", "a"});
    scene->sendToBack();
    EXPECT_EQ(order(), (QStringList{"a", "c", "b", "d"})) << "selection [c, a] ends at the bottom as [a, c]";
    scene->bringToFront();
    EXPECT_EQ(order(), (QStringList{"b", "d", "c", "a"}));

    spy->clear();
    scene->sendForward(); // two selected: nothing
    EXPECT_EQ(spy->count(), 0);
    scene->setSelection(QStringList{"a"});
    spy->clear();
    scene->sendForward(); // already on top: nothing, no notification
    EXPECT_EQ(spy->count(), 0);
    scene->sendBackward();
    EXPECT_EQ(order(), (QStringList{"b", "d", "a", "c"}));
    EXPECT_EQ(spy->count(), 1);
}

TEST_F(SceneControllerTest, ReorderIsAnUndoStep)
{
    scene->setSelection(QStringList{"a"});
    scene->bringToFront();
    EXPECT_EQ(scene->nodesStack.undoCount(), 1u);
    scene->addChangeStack(); // unforced, nothing changed since
    EXPECT_EQ(scene->nodesStack.undoCount(), 1u);
    scene->undo();
    EXPECT_EQ(order(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_TRUE(scene->isSelected(QStringLiteral("a"))) << "the selection survives a restore";
    scene->redo();
    EXPECT_EQ(order(), (QStringList{"b", "c", "d", "a"}));
}

TEST_F(SceneControllerTest, SelectionAndHoverRules)
{
    scene->select(QStringLiteral("a"));
    EXPECT_EQ(scene->selectedOrigins.value(QStringLiteral("a")), QPointF(0, 0));
    scene->deselect(QStringLiteral("a"));
    EXPECT_TRUE(scene->isSelected(QStringLiteral("a"))) << "deselect only drops the hover mark";

    scene->setSelection(QStringList{"a", "b"});
    spy->clear();
    scene->setSelection(QStringList{"b", "a"});
    EXPECT_EQ(spy->count(), 0) << "same keys in another order";
    EXPECT_EQ(scene->selection(), (QList<NodePtr>{a, b}));

    scene->deselectAll();
    EXPECT_EQ(spy->count(), 1);
    scene->mousePosition = QPointF(105, 5);
    spy->clear();
    scene->deselectAll();
    EXPECT_EQ(spy->count(), 0) << "nothing was selected";
    EXPECT_TRUE(scene->isHovered(QStringLiteral("b"))) << "the node under the pointer is hovered";

    scene->setSelection(QStringList{"zz", "c"});
    scene->checkSelected();
    EXPECT_EQ(scene->selectedKeys.toList(), QStringList{"c"});

    scene->selectAll();
    EXPECT_EQ(scene->selectionLength(), 4);
    EXPECT_EQ(scene->selectedOrigins.size(), 4);
}

TEST_F(SceneControllerTest, DeleteSelection)
{
    scene->deleteSelection();
    EXPECT_EQ(spy->count(), 0);
    EXPECT_FALSE(scene->nodesStack.canUndo());

    int heard = 0;
    b->addListener([&] { ++heard; });
    scene->setSelection(QStringList{"b", "c"});
    scene->deleteSelection();
    EXPECT_EQ(order(), (QStringList{"a", "d"}));
    EXPECT_FALSE(scene->hasSelection());
    EXPECT_TRUE(scene->nodesStack.canUndo()) << "a forced snapshot is recorded";
    b->notifyListeners();
    EXPECT_EQ(heard, 0) << "removed nodes are disposed";
}

TEST_F(SceneControllerTest, AddRecordsAtOnceAndTakesTheSceneAgainAfterTheDelay)
{
    auto e = boxAt(QStringLiteral("e"), {0, 50, 10, 10});
    scene->add(e);
    EXPECT_EQ(spy->count(), 1);
    EXPECT_EQ(scene->delays, QList<int>{500});
    EXPECT_EQ(scene->nodesStack.undoCount(), 1u);
    e->forceUpdate(QPointF(5, 50)); // as its first layout may
    scene->runDeferred();
    EXPECT_EQ(spy->count(), 2);
    EXPECT_EQ(scene->nodesStack.undoCount(), 1u);
    EXPECT_EQ(scene->nodesStack.state(), scene->snapshotText());

    scene->addAll({boxAt(QStringLiteral("f"), {0, 0, 9, 9})}, false);
    EXPECT_TRUE(scene->deferred.isEmpty());
    spy->clear();
    e->notifyListeners();
    EXPECT_EQ(spy->count(), 1) << "node notifications reach the controller's listeners";

    // An edit within the delay is a step of its own; the delayed record leaves it alone.
    scene->add(boxAt(QStringLiteral("g"), {0, 70, 10, 10}));
    scene->setSelection(QStringList{"e"});
    scene->deleteSelection();
    scene->runDeferred();
    EXPECT_EQ(scene->nodesStack.undoCount(), 3u);
    scene->undo();
    EXPECT_EQ(order(), (QStringList{"a", "b", "c", "d", "e", "f", "g"})); // before the deletion
}

TEST_F(SceneControllerTest, MoveSelectionSkipsLockedNodes)
{
    b->lock = true;
    scene->setSelection(QStringList{"a", "b"});
    scene->dragStart = QPointF(10, 10);
    scene->moveSelection(QPointF(15, 30));
    EXPECT_EQ(a->offset(), QPointF(5, 20));
    EXPECT_EQ(b->offset(), QPointF(100, 0));

    scene->setTransform(QTransform::fromScale(2, 2));
    scene->dragStart.reset();
    scene->moveSelection(QPointF(10, 10)); // no drag start: the local pointer is the delta
    EXPECT_EQ(a->offset(), QPointF(5, 5));
}

TEST_F(SceneControllerTest, ClearKeepsHistoryDisposeEmptiesIt)
{
    scene->addChangeStack(true);
    scene->clear();
    EXPECT_TRUE(scene->nodes.isEmpty());
    EXPECT_TRUE(scene->nodesStack.canUndo());
    scene->dispose();
    EXPECT_EQ(scene->nodesStack.state(), QString());
    EXPECT_FALSE(scene->nodesStack.canUndo());
    EXPECT_FALSE(scene->nodesStack.canRedo());
}

TEST_F(SceneControllerTest, ModifierAndPointerSetters)
{
    scene->setControlPressed(true);
    scene->setMetaPressed(true);
    EXPECT_EQ(spy->count(), 0);
    scene->setShiftPressed(true);
    scene->setShiftPressed(true);
    scene->setSpacePressed(true);
    scene->setMouseDown(true);
    scene->setMouseDown(true);
    scene->setScale(2);
    EXPECT_EQ(spy->count(), 4);
    EXPECT_FALSE(scene->singleSelection());
    EXPECT_FALSE(scene->canvasMoveEnabled());
}

TEST_F(SceneControllerTest, FitZoomAndPanMatrix)
{
    // A 50 x 30 label at 8 points per unit is 400 x 240 canvas points.
    scene->zoomReset();
    EXPECT_EQ(spy->count(), 0) << "no viewport yet";
    EXPECT_EQ(scene->zoomViewportScale(), 1.0);
    scene->fitScale.reset();

    scene->viewportSize = QSizeF(800, 600);
    scene->zoomReset();
    // Fit 400 x 240 into 680 x 480: width-bound at 1.7, centred vertically in the margins.
    EXPECT_EQ(scene->transform(), QTransform(1.7, 0, 0, 1.7, 60, 96));
    EXPECT_DOUBLE_EQ(scene->viewportScale(), 1.0);
    EXPECT_EQ(spy->count(), 1);

    scene->setTransform(QTransform(51, 0, 0, 51, 0, 0)); // 30 x the fit scale
    spy->clear();
    scene->zoom(1.1);
    EXPECT_DOUBLE_EQ(scene->getScale(), 51.0) << "already at the maximum";
    EXPECT_EQ(scene->transform().dx(), (800 - 400 * 51.0) / 2);
    EXPECT_EQ(scene->transform().dy(), (600 - 240 * 51.0) / 2);
    EXPECT_EQ(spy->count(), 1);

    scene->setTransform(QTransform(1.7, 0, 0, 1.7, 60, 96));
    scene->zoomOut();
    EXPECT_DOUBLE_EQ(scene->getScale(), 1.7 * 0.9);
    EXPECT_DOUBLE_EQ(scene->transform().dx(), (800 - 400 * 1.53) / 2);

    scene->setTransform(QTransform(2, 0, 0, 2, 10, 10));
    scene->pan(QPointF(5, -5));
    EXPECT_EQ(scene->transform(), QTransform(2, 0, 0, 2, 20, 0)) << "the view moves by delta x zoom";
    EXPECT_EQ(scene->toLocal(QPointF(20, 0)), QPointF(0, 0));

    scene->viewportSize = QSizeF(1000, 600);
    scene->updateZoomViewportScale(false);
    EXPECT_DOUBLE_EQ(*scene->fitScale, 2.0); // 880 x 480: height-bound, 480 / 240
}
