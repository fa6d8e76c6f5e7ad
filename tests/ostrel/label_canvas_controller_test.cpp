// The node-library controller: clipboard snapshots and paste offsets, alignment, centring, spacing,
// nudging and the clock.
#include "ostrel/label_controller_fixture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

// The fixture's nodes take their place from defCopyOffset and pasteCount. The source still stands
// at (10, 10), and the copies land 10 further on with each paste.
TEST_F(LabelControllerTest, PasteStepsAwayFromTheSource)
{
    auto source = copyable("a", {10, 10, 20, 10});
    auto c = make({source});
    c->copy({source});
    c->paste();
    c->paste();
    ASSERT_EQ(c->nodes.size(), 3);
    EXPECT_EQ(c->nodes[1]->offset(), QPointF(20, 20));
    EXPECT_EQ(c->nodes[2]->offset(), QPointF(30, 30));
    // Each paste selects exactly its copies, with numeric keys.
    EXPECT_EQ(c->selectedKeys.toList(), QStringList{c->nodes[2]->key});
    bool numeric = false;
    c->nodes[2]->key.toLongLong(&numeric);
    EXPECT_TRUE(numeric);
    EXPECT_EQ(c->pasteCount, 2);
}

TEST_F(LabelControllerTest, BatchPasteGetsConsecutiveKeys)
{
    auto a = copyable("a", {10, 10, 20, 10});
    auto b = copyable("b", {50, 10, 20, 10});
    auto c = make({a, b});
    c->copy({a, b});
    c->paste();
    ASSERT_EQ(c->nodes.size(), 4);
    // Keys within one paste count up by one in clipboard order, so copies made in the same instant
    // do not collide, and the selection lists them in that order.
    EXPECT_EQ(c->nodes[3]->key.toLongLong(), c->nodes[2]->key.toLongLong() + 1);
    EXPECT_EQ(c->selectedKeys.toList(), (QStringList{c->nodes[2]->key, c->nodes[3]->key}));
}

TEST_F(LabelControllerTest, ClipboardHoldsSnapshotsNotLiveNodes)
{
    auto source = copyable("a", {10, 10, 20, 10});
    auto c = make({source});
    c->copy({source});
    // Edits after the copy do not reach the clipboard.
    source->forceUpdate(QPointF(100, 60));
    source->setColor(Qt::red);
    c->paste();
    ASSERT_EQ(c->nodes.size(), 2);
    // The snapshot keeps the old place and the old black. With the source moved to (100, 60), the
    // copy lands on (10, 10) itself instead of one step further.
    EXPECT_EQ(c->nodes[1]->offset(), QPointF(10, 10));
    EXPECT_EQ(std::static_pointer_cast<LabelCanvasNode>(c->nodes[1])->color(), QColor(Qt::black));
}

TEST_F(LabelControllerTest, CutThenPasteLandsInPlace)
{
    auto a = copyable("a", {10, 10, 20, 10});
    auto b = copyable("b", {50, 10, 20, 10});
    auto c = make({a, b, copyable("keep", {0, 0, 20, 10})});
    c->setSelection(OrderedKeySet(QStringList{"a", "b"}));
    c->cut({a, b});
    EXPECT_EQ(c->nodes.size(), 1);
    EXPECT_TRUE(c->selectedKeys.isEmpty());
    EXPECT_TRUE(c->nodesStack.canUndo());
    // cut() leaves the count at -1 where copy() leaves it at 0. Each paste adds one, so the first
    // paste after a cut has count 0 and no shift, and the second has 1 and moves by 10.
    EXPECT_EQ(c->pasteCount, -1);
    // The cut nodes were disposed, the snapshots are intact.
    c->paste();
    ASSERT_EQ(c->nodes.size(), 3);
    EXPECT_EQ(c->nodes[1]->offset(), QPointF(10, 10));
    EXPECT_EQ(c->nodes[2]->offset(), QPointF(50, 10));
    c->paste();
    EXPECT_EQ(c->nodes[3]->offset(), QPointF(20, 20));
}

TEST_F(LabelControllerTest, ClipboardIsSharedPasteCountIsNot)
{
    auto clipboard = std::make_shared<QList<LabelNodePtr>>();
    auto source = copyable("a", {10, 10, 20, 10});
    auto first = make({source}, clipboard);
    auto second = make({}, clipboard);
    first->copy({source});
    second->paste();
    ASSERT_EQ(second->nodes.size(), 1);
    // The count of this controller ends at 1, yet the copy is not shifted, unlike the first paste
    // in PasteStepsAwayFromTheSource. The count alone therefore does not decide the place.
    EXPECT_EQ(second->nodes[0]->offset(), QPointF(10, 10));
    EXPECT_EQ(first->pasteCount, 0);
    EXPECT_EQ(second->pasteCount, 1);
}

TEST_F(LabelControllerTest, EmptyClipboardPastesNothing)
{
    auto c = make({});
    QSignalSpy changed(c.get(), &InfiniteCanvasController::changed);
    // With nothing to paste the count must not move either, or a later paste would land a step too
    // far.
    c->paste();
    EXPECT_EQ(c->pasteCount, 0);
    EXPECT_TRUE(c->nodes.isEmpty());
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(LabelControllerTest, AlignsARotatedNodeToTheLabel)
{
    auto node = copyable("r", {50, 50, 100, 20}, 90);
    auto c = make({node});
    // Turned by 90 degrees about its centre (100, 60), the 100 x 20 node covers x 90 to 110 and y
    // 10 to 110. Its visible left lies 40 right of the unrotated 50, and its visible bottom 40
    // below the unrotated 70.
    const auto r = LabelCanvasController::getNodeAngleAlignRect(*node);
    EXPECT_NEAR(r.left, 40, 1e-9);
    EXPECT_NEAR(r.bottom, 40, 1e-9);
    c->setSelection(OrderedKeySet(QStringList{"r"}));
    c->alignLeft();
    c->alignTop();
    // The offset belongs to the unrotated box and may be negative: -40 + 40 puts the visible left
    // at 0, and 40 - 40 the visible top.
    EXPECT_NEAR(node->offset().x(), -40, 1e-9);
    EXPECT_NEAR(node->offset().y(), 40, 1e-9);
    // Its visible box now touches the label's left and top edges.
    EXPECT_NEAR(c->getNodeAngleRect(*node).left(), 0, 1e-9);
    EXPECT_NEAR(c->getNodeAngleRect(*node).top(), 0, 1e-9);
    c->alignRight();
    c->alignBottom();
    EXPECT_NEAR(c->getNodeAngleRect(*node).right(), 200, 1e-9);
    EXPECT_NEAR(c->getNodeAngleRect(*node).bottom(), 100, 1e-9);
}

TEST_F(LabelControllerTest, AlignsSeveralToTheirJointBox)
{
    auto a = copyable("a", {10, 10, 20, 10});
    auto b = copyable("b", {50, 30, 30, 10});
    auto locked = copyable("l", {5, 60, 10, 10});
    locked->lock = true;
    auto c = make({a, b, locked});
    c->setSelection(OrderedKeySet(QStringList{"a", "b", "l"}));
    // The joint right edge is 80, from b, so a moves to 80 - 20 = 60 and b stays. The locked node
    // keeps its place although it is selected.
    c->alignRight();
    EXPECT_EQ(a->offset(), QPointF(60, 10));
    EXPECT_EQ(b->offset(), QPointF(50, 30));
    EXPECT_EQ(locked->offset(), QPointF(5, 60));
    EXPECT_TRUE(c->nodesStack.canUndo());
    // Nothing selected: nothing happens.
    c->setSelection({});
    QSignalSpy changed(c.get(), &InfiniteCanvasController::changed);
    c->alignLeft();
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(LabelControllerTest, CentringAndSpacing)
{
    auto a = copyable("a", {0, 0, 20, 10});
    auto b = copyable("b", {40, 30, 20, 10});
    auto m = copyable("m", {5, 50, 10, 10});
    auto c = make({a, b, m});
    c->setSelection(OrderedKeySet(QStringList{"a"}));
    // A single node is centred in the label: (200 - 20) / 2 = 90.
    c->alignCenterHorizontal();
    EXPECT_EQ(a->offset(), QPointF(90, 0)); // label 200 wide
    a->forceUpdate(QPointF(0, 0));

    // Two nodes: the middle of their joint unrotated extent (0 .. 60), the other axis kept.
    c->setSelection(OrderedKeySet(QStringList{"a", "b"}));
    // The middle is 30 and both nodes are 20 wide, so both get x = 30 - 10 = 20.
    c->alignCenterHorizontal();
    EXPECT_EQ(a->offset(), QPointF(20, 0));
    EXPECT_EQ(b->offset(), QPointF(20, 30));

    // Centres at 0, 10 and 90 become 0, 45 and 90.
    a->forceUpdate(QPointF(-10, 0)); // centre x 0
    m->forceUpdate(QPointF(5, 50));  // centre x 10
    b->forceUpdate(QPointF(80, 30)); // centre x 90
    c->setSelection(OrderedKeySet(QStringList{"a", "b"}));
    c->alignSpaceBetweenHorizontal(); // two nodes: nothing
    EXPECT_EQ(m->offset(), QPointF(5, 50));
    // The selection order differs from the order on the label: nodes are ranked by centre, the
    // outer two stay, and the middle one goes to 90 / 2 = 45.
    c->setSelection(OrderedKeySet(QStringList{"b", "m", "a"}));
    c->alignSpaceBetweenHorizontal();
    EXPECT_EQ(m->rect().center().x(), 45);
    EXPECT_EQ(a->rect().center().x(), 0);
    EXPECT_EQ(b->rect().center().x(), 90);
}

TEST_F(LabelControllerTest, Nudging)
{
    auto a = copyable("a", {10, 10, 20, 10});
    auto locked = copyable("l", {40, 10, 20, 10});
    locked->lock = true;
    auto c = make({a, locked});
    QSignalSpy changed(c.get(), &InfiniteCanvasController::changed);
    c->panSelectionRight();
    EXPECT_EQ(changed.count(), 0);
    c->setSelection(OrderedKeySet(QStringList{"a", "l"}));
    c->panSelectionRight();
    // The arguments are whether to record for undo, a filter, and the step. Without a step the
    // fixture's arrowStep of 2 applies, so x becomes 10 + 2 and y 10 + 0.5.
    c->panSelectionDown(false, {}, 0.5);
    EXPECT_EQ(a->offset(), QPointF(12, 10.5));
    EXPECT_EQ(locked->offset(), QPointF(40, 10));
    EXPECT_FALSE(c->nodesStack.canUndo());
    // A node for which the filter returns true is skipped, and the other one is locked, so nothing
    // moves.
    c->panSelectionLeft(true, [](const NodePtr &node) { return node->key == "a"; });
    EXPECT_EQ(a->offset(), QPointF(12, 10.5));
    c->panSelectionUp(true);
    EXPECT_EQ(a->offset(), QPointF(12, 8.5));
    EXPECT_TRUE(c->nodesStack.canUndo());
}

TEST_F(LabelControllerTest, ClockTicksUntilDisposed)
{
    auto c = make({});
    EXPECT_TRUE(c->realTimerActive());
    const QDateTime fixed(QDate(2026, 1, 2), QTime(3, 4, 5));
    c->setClock([fixed] { return fixed; });
    QSignalSpy ticks(c.get(), &LabelCanvasController::realTimerTick);
    c->tickRealTimer();
    EXPECT_EQ(ticks.count(), 0); // delivered after the tick handler returns
    QCoreApplication::processEvents();
    ASSERT_EQ(ticks.count(), 1);
    EXPECT_EQ(ticks.front().front().toDateTime(), fixed);
    c->tickRealTimer();
    // One tick is still queued at this point; dispose() has to keep it from being delivered as
    // well as stop the timer.
    c->dispose();
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks.count(), 1);
    EXPECT_FALSE(c->realTimerActive());
}
