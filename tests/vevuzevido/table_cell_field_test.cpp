#include "vevuzevido/views/nodes/table_cell_field.h"

#include "ostrel_view/label_canvas.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_table_node.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

// A 3 x 4 table on a label canvas view, typed into and picked from by clicks, drags and keys sent to the view.
class TableCellFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MivoraControllerArgs args;
        args.size = {60, 40};
        controller = std::make_unique<MivoraController>(args);
        controller->setDeferrer([](int, std::function<void()>) {});
        LvTableNodeArgs table;
        table.columnCount = 4;
        node = std::make_shared<MvTableNode>(QPointF(30, 30), QSizeF(120, 60), table);
        node->rowDataSource[1].children[2].text = QStringLiteral("old");
        controller->add(node, false);
        controller->initNodesStack();
        canvas = std::make_unique<LabelCanvas>(controller.get(), nullptr, nullptr, nullptr);
        canvas->resize(600, 450);
        canvas->show();
        QApplication::setActiveWindow(canvas.get());
        paintAndSettle();
    }
    void TearDown() override
    {
        node.reset();
        canvas.reset();
    }
    void paintAndSettle()
    {
        canvas->repaint();
        QCoreApplication::processEvents();
        canvas->repaint();
        QCoreApplication::processEvents();
    }
    // The middle of a cell on the view.
    QPoint cellOnView(int row, int column) const
    {
        const std::vector<double> x = node->columnOffsets(), y = node->rowOffsets();
        const QPointF middle((x[column] + x[column + 1]) / 2, (y[row] + y[row + 1]) / 2);
        return controller->transform().map(node->offset() + middle).toPoint();
    }
    void click(QPoint at)
    {
        QTest::mouseClick(canvas.get(), Qt::LeftButton, Qt::NoModifier, at);
        paintAndSettle();
    }
    // Press, move through each point (the first move passes the drag threshold), release at the last.
    void drag(QPoint from, const QList<QPoint> &through, const std::function<void()> &atEachPoint = {})
    {
        QTest::mousePress(canvas.get(), Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint &point : through) {
            QTest::mouseMove(canvas.get(), point);
            paintAndSettle();
            if (atEachPoint)
                atEachPoint();
        }
        QTest::mouseRelease(canvas.get(), Qt::LeftButton, Qt::NoModifier, through.last());
        paintAndSettle();
    }
    bool typing(int row, int column) const { return node->cellState(row, column)->inputActive; }
    QString text(int row, int column) const { return node->rowDataSource[row].children[column].text; }

    // The canvas only disposes the controller, so the test owns it; declared first, it outlives the view.
    std::unique_ptr<MivoraController> controller;
    std::shared_ptr<MvTableNode> node;
    std::unique_ptr<LabelCanvas> canvas;
};

TEST_F(TableCellFieldTest, SecondClickOpensTheFieldTypingFillsTheCellAndOneUndoStepRecordsIt)
{
    click(cellOnView(1, 2));
    EXPECT_TRUE(controller->isSelected(node->key));
    EXPECT_EQ(node->selection, LvTableSelection(1, 2));
    EXPECT_FALSE(TableCellField::of(*node));

    click(cellOnView(1, 2));
    TableCellField *field = TableCellField::of(*node);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->parentWidget(), canvas.get());
    EXPECT_TRUE(field->isVisible());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->textCursor().selectedText(), QStringLiteral("old"));
    // Over the cell's text area at the canvas zoom, in the cell's text size.
    const double zoom = controller->getScale();
    const QRectF area = node->cellFieldBox(1, 2, zoom).translated(node->offset());
    EXPECT_EQ(field->geometry(), controller->transform().mapRect(area).toAlignedRect());
    EXPECT_NEAR(field->font().pixelSize(), 12 * zoom, 1);
    EXPECT_EQ(field->cursorWidth(), 2);
    EXPECT_TRUE(controller->keyboardShortcuts().isEmpty());
    EXPECT_TRUE(controller->doubleTapDisabled);
    EXPECT_TRUE(controller->mouseDown());

    // Typing replaces the selected text; Enter breaks the line. No undo step per key.
    const std::size_t steps = controller->nodesStack.undoCount();
    QTest::keyClicks(field, QStringLiteral("ab"));
    QTest::keyClick(field, Qt::Key_Return);
    QTest::keyClicks(field, QStringLiteral("c"));
    EXPECT_EQ(text(1, 2), QStringLiteral("ab\nc"));
    // Arrows move the text cursor, not the cell selection; Delete deletes a character, not the table.
    QTest::keyClick(field, Qt::Key_Left);
    QTest::keyClick(field, Qt::Key_Delete);
    EXPECT_EQ(text(1, 2), QStringLiteral("ab\n"));
    EXPECT_EQ(node->selection, LvTableSelection(1, 2));
    EXPECT_EQ(controller->nodes.size(), 1);
    EXPECT_EQ(controller->nodesStack.undoCount(), steps);

    // A click on an empty spot ends typing: the text stays, the canvas has the keys again, one undo step.
    click(QPoint(5, 5));
    EXPECT_FALSE(controller->isSelected(node->key));
    EXPECT_FALSE(TableCellField::of(*node));
    EXPECT_TRUE(canvas->hasFocus());
    EXPECT_FALSE(node->cellEditing);
    EXPECT_FALSE(controller->doubleTapDisabled);
    EXPECT_FALSE(controller->keyboardShortcuts().isEmpty());
    EXPECT_EQ(text(1, 2), QStringLiteral("ab\n"));
    EXPECT_EQ(controller->nodesStack.undoCount(), steps + 1);

    controller->undo();
    const auto restored = std::dynamic_pointer_cast<MvTableNode>(controller->getNode(node->key));
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->rowDataSource[1].children[2].text, QStringLiteral("old"));
}

TEST_F(TableCellFieldTest, EscapeAThirdClickOrAnotherCellEndTyping)
{
    click(cellOnView(0, 0));
    click(cellOnView(0, 0));
    ASSERT_TRUE(TableCellField::of(*node));
    const std::size_t steps = controller->nodesStack.undoCount();
    QTest::keyClicks(TableCellField::of(*node), QStringLiteral("x"));
    QTest::keyClick(TableCellField::of(*node), Qt::Key_Escape);
    paintAndSettle();
    EXPECT_FALSE(typing(0, 0));
    EXPECT_FALSE(TableCellField::of(*node));
    EXPECT_TRUE(canvas->hasFocus());
    EXPECT_EQ(text(0, 0), QStringLiteral("x"));
    EXPECT_EQ(controller->nodesStack.undoCount(), steps + 1);
    // The table and its cell stay selected: the next click types again, the one after ends it.
    EXPECT_TRUE(controller->isSelected(node->key));
    EXPECT_EQ(node->selection, LvTableSelection(0, 0));
    click(cellOnView(0, 0));
    EXPECT_TRUE(typing(0, 0));
    EXPECT_TRUE(TableCellField::of(*node));
    click(cellOnView(0, 0));
    EXPECT_FALSE(typing(0, 0));
    EXPECT_FALSE(TableCellField::of(*node));

    // Clicking another cell while typing ends typing there and selects the other cell.
    click(cellOnView(0, 0));
    ASSERT_TRUE(TableCellField::of(*node));
    click(cellOnView(2, 3));
    EXPECT_FALSE(typing(0, 0));
    EXPECT_FALSE(typing(2, 3));
    EXPECT_FALSE(TableCellField::of(*node));
    EXPECT_EQ(node->selection, LvTableSelection(2, 3));
    EXPECT_FALSE(controller->keyboardShortcuts().isEmpty());
}

TEST_F(TableCellFieldTest, ArrowKeysOnTheViewMoveTheCellSelectionOnceOnRelease)
{
    click(cellOnView(1, 1));
    ASSERT_EQ(node->selection, LvTableSelection(1, 1));
    const QPointF offset = node->offset();
    // Held: the repeats do nothing, the release moves once.
    QTest::keyPress(canvas.get(), Qt::Key_Right);
    for (int i = 0; i < 3; ++i) {
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(canvas.get(), &release);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(canvas.get(), &press);
    }
    QTest::keyRelease(canvas.get(), Qt::Key_Right);
    EXPECT_EQ(node->selection, LvTableSelection(1, 2));
    QTest::keyClick(canvas.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(node->selection, LvTableSelection(1, 2, 2, 2));
    // The table itself stays where it is.
    EXPECT_EQ(node->offset(), offset);
}

TEST_F(TableCellFieldTest, TheClickThatPlacesANewTableSelectsNoCell)
{
    controller->willNewNode = WillNewNodeInfo{.code = NodeCode::table};
    click(controller->transform().map(QPointF(5, 5)).toPoint());
    ASSERT_EQ(controller->nodes.size(), 2);
    const auto placed = std::dynamic_pointer_cast<MvTableNode>(controller->nodes.last());
    ASSERT_TRUE(placed);
    EXPECT_TRUE(controller->isSelected(placed->key));
    EXPECT_FALSE(placed->selection);
    // The next click on it is an ordinary one.
    click(controller->transform().map(placed->offset() + QPointF(2, 2)).toPoint());
    EXPECT_EQ(placed->selection, LvTableSelection(0, 0));
}

TEST_F(TableCellFieldTest, DraggingOverCellsPicksARangeWhileTheFrameAndHandlesStillMoveAndResize)
{
    click(cellOnView(0, 0));
    ASSERT_EQ(node->selection, LvTableSelection(0, 0));
    const QRectF box = node->rect();
    const std::size_t steps = controller->nodesStack.undoCount();

    // The range follows the pointer from cell to cell; the table stays put and no undo step is made.
    QList<LvTableSelection> seen;
    drag(cellOnView(0, 0), {cellOnView(2, 1), cellOnView(1, 1)}, [&] { seen.append(*node->selection); });
    EXPECT_EQ(seen, (QList<LvTableSelection>{{0, 0, 2, 1}, {0, 0, 1, 1}}));
    EXPECT_EQ(node->selection, LvTableSelection(0, 0, 1, 1));
    EXPECT_EQ(node->rect(), box);
    EXPECT_EQ(controller->nodesStack.undoCount(), steps);
    EXPECT_FALSE(TableCellField::of(*node));
    EXPECT_FALSE(controller->doubleTapDisabled);

    // A drag that starts on the frame, just below the bottom side, moves the table.
    const double zoom = controller->getScale();
    const QPoint frame = controller->transform().map(QPointF(box.center().x(), box.bottom())).toPoint() + QPoint(0, 3);
    ASSERT_EQ(controller->checkLocalPosition(frame), node->key);
    drag(frame, {frame + QPoint(30, 15)});
    EXPECT_NEAR(node->offset().x() - box.left(), 30 / zoom, 1);
    EXPECT_NEAR(node->offset().y() - box.top(), 15 / zoom, 1);
    EXPECT_EQ(node->selection, LvTableSelection(0, 0, 1, 1));
    EXPECT_EQ(controller->nodesStack.undoCount(), steps + 1);

    // With every cell picked the handles show, and the corner handle resizes rather than picking cells.
    node->selectionAll();
    paintAndSettle();
    const QRectF moved = node->rect();
    const QPoint corner = controller->transform().map(moved.bottomRight()).toPoint();
    drag(corner, {corner + QPoint(20, 20)});
    EXPECT_GT(node->rect().width(), moved.width());
    EXPECT_EQ(node->rect().topLeft(), moved.topLeft());

    // A table without a cell selection moves from anywhere on it.
    node->selection.reset();
    const QPointF before = node->offset();
    drag(cellOnView(1, 1), {cellOnView(1, 1) + QPoint(0, 25)});
    EXPECT_NEAR(node->offset().y() - before.y(), 25 / zoom, 1);
    EXPECT_FALSE(node->selection);
}
