/*
 * Exercises the drawing, pointer handling and button strips of a table node. Border and text
 * checks rasterise the table and read pixels, while geometry checks compare exact rectangles and
 * segments. Gestures turn local pointer positions into cell ranges, store them in the node's
 * selection and call back for a redraw; the decoration reads and sets that same selection through
 * its strips. Several checks need the node selected in the canvas controller as well, which is
 * separate from the cells selected inside the table.
 */
#include "canvas/infinite_canvas_controller.h"
#include "canvas/infinite_draw_image.h"
#include "ostrel/lv_table_border.h"
#include "ostrel/lv_table_gesture.h"
#include "ostrel/lv_table_node.h"
#include "ostrel/table_node_decoration.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace table_drawing_test {

// A table whose tap hook records what it was given and what the selection was at that moment.
class RecordingTable : public LvTableNode {
public:
    using LvTableNode::LvTableNode;
    // range is empty when the tap hit no cell; selectionBefore tells whether the hook ran before
    // the table's selection changed.
    struct Call {
        std::optional<LvTableSelection> range;
        std::optional<LvTableSelection> selectionBefore;
    };
    std::vector<Call> calls;
    bool onGestureTapUp(const std::optional<LvTableSelection> &range) override
    {
        // The selection is copied at the moment of the call, so a later change by the gesture
        // can't alter the record.
        calls.push_back({range, selection});
        return true;
    }
};

// The table lies at the origin with equal cells, so points in the checks are both table and image
// coordinates at zoom 1.
std::shared_ptr<LvTableNode> table(QSizeF size, int rows, int columns, double sideWidth = 1)
{
    LvTableNodeArgs args;
    args.rowCount = rows;
    args.columnCount = columns;
    args.borderWidth = sideWidth;
    return std::make_shared<LvTableNode>(QPointF(0, 0), size, args);
}

// The table rasterised off-screen and read back from the PNG file by Qt's own decoder.
QImage rendered(const std::shared_ptr<LvTableNode> &node, double pixelRatio = 1)
{
    const auto result = InfiniteDrawImage::toImage(std::nullopt, false, std::nullopt, false, {node}, 0, pixelRatio,
                                                   0, node->realSize())
                            .result();
    // A failed export is recorded here without stopping; value_or() then gives an empty array and
    // thus a null image, so nothing dereferences a missing value.
    EXPECT_TRUE(result.pngBytes);
    return QImage::fromData(result.pngBytes.value_or(QByteArray()), "PNG").convertToFormat(QImage::Format_ARGB32);
}

// Black borders fall below 100 and the white background far above. A black line covering half a
// pixel gives about 128 and doesn't count, so the edge checks need full coverage. Pure red has a
// grey of 87 and would count as dark.
bool dark(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 100;
}

} // namespace table_drawing_test

TEST(TableDrawing, EdgeLinesLieInsideAndInnerLinesOnTheBoundary)
{
    using namespace table_drawing_test;
    // Cells are 50 x 25. The points at x 20 and y 12 lie inside the first cell's span, away from
    // the crossing lines.
    auto node = table(QSizeF(100, 50), 2, 2, 2);
    node->verticalBorderRows[0][1].draw = false; // the inner line of the top row
    node->horizontalBorderRows[2][1].color = Qt::red;
    const QImage image = rendered(node);
    ASSERT_EQ(image.size(), QSize(100, 50));
    // Edges: two pixels wide, inside the table.
    for (int y : {0, 1, 48, 49})
        EXPECT_TRUE(dark(image, 20, y)) << y;
    for (int x : {0, 1, 98, 99})
        EXPECT_TRUE(dark(image, x, 12)) << x;
    // The next pixel inwards is already background, so the edge is exactly two wide.
    EXPECT_FALSE(dark(image, 20, 2));
    EXPECT_FALSE(dark(image, 2, 12));
    // The inner horizontal line is centred on the row boundary at 25.
    EXPECT_TRUE(dark(image, 20, 24));
    // Width 2 around 25 spans 24 to 26, which fills pixel rows 24 and 25 and leaves 23 and 26
    // clean.
    EXPECT_TRUE(dark(image, 20, 25));
    EXPECT_FALSE(dark(image, 20, 23));
    EXPECT_FALSE(dark(image, 20, 26));
    // The hidden inner side of row 0 is not drawn; the one of row 1 is.
    EXPECT_FALSE(dark(image, 50, 12));
    EXPECT_TRUE(dark(image, 50, 37));
    // The red bottom side of column 1.
    EXPECT_EQ(image.pixel(75, 49), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(75, 12), qRgb(255, 255, 255)); // background
}

TEST(TableDrawing, DottedSidesAndCellText)
{
    using namespace table_drawing_test;
    auto node = table(QSizeF(100, 40), 1, 2, 2);
    // A reference is needed here; a copy of the side would leave the table solid.
    for (auto &side : node->horizontalBorderRows[0])
        side.type = LvLineType::dottedLine; // width 2: dashes 4, gaps 2
    node->rowDataSource[0].children[0].text = "WWW";
    node->rowDataSource[0].children[0].textSize = 16;
    const QImage image = rendered(node);
    // Dashes cover x 0 to 4 and 6 to 10, so pixels 1 and 7 are inked and pixel 5 lies in the gap.
    EXPECT_TRUE(dark(image, 1, 0));
    EXPECT_FALSE(dark(image, 5, 0));
    EXPECT_TRUE(dark(image, 7, 0));
    // Counts dark pixels in rows 8 to 31, clear of the top and bottom sides. The column ranges
    // used below also avoid the vertical sides at 0, 50 and 100, so what is counted can only be
    // text.
    const auto inked = [&image](int left, int right) {
        int count = 0;
        for (int x = left; x < right; ++x)
            for (int y = 8; y < 32; ++y)
                count += dark(image, x, y) ? 1 : 0;
        return count;
    };
    EXPECT_GT(inked(5, 48), 20);   // the centred text of cell (0, 0)
    EXPECT_EQ(inked(52, 97), 0);   // the empty cell
}

TEST(TableDrawing, SelectionOutlineSitsInsideTheFirstDrawnSides)
{
    auto node = table_drawing_test::table(QSizeF(100, 50), 1, 1, 2);
    node->selection = LvTableSelection(0, 0);
    LvTableBorder border = node->tableBorderCustomBuild(); // zoom 1: outline width 1
    EXPECT_EQ(border.selectionSide.width, 1);
    // Alpha may be held in 8 bits, so 0.12 is matched to within one step of 1/255.
    EXPECT_NEAR(border.selectionColor.alphaF(), 0.12, 1.0 / 255);
    // The two empty lists are the inner row and column boundaries; a single cell has none.
    const auto shape = border.geometry(QRectF(0, 0, 100, 50), {}, {});
    ASSERT_EQ(shape.segments.size(), 4u);
    // A side of width 2 is centred 1 inside the edge, so its stroke reaches the edge without
    // crossing it. The order is top, left, right, bottom.
    EXPECT_EQ(shape.segments[0].line, QLineF(0, 1, 100, 1));   // top, 1 below the top
    EXPECT_EQ(shape.segments[1].line, QLineF(1, 0, 1, 50));    // left
    EXPECT_EQ(shape.segments[2].line, QLineF(99, 0, 99, 50));  // right
    EXPECT_EQ(shape.segments[3].line, QLineF(0, 49, 100, 49)); // bottom, 1 above the bottom
    // The highlight is inset by half the outline width, 0.5 on each side: 100 - 1 = 99 and 50 - 1
    // = 49.
    EXPECT_EQ(shape.highlight, QRectF(0.5, 0.5, 99, 49));
    // The outline clears the side's full width plus half its own: 2 + 0.5 = 2.5, and at the far
    // edges 100 - 2.5 = 97.5 and 50 - 2.5 = 47.5.
    EXPECT_EQ(shape.outline, QRectF(QPointF(2.5, 2.5), QPointF(97.5, 47.5)));

    // A hidden side is neither drawn nor used for the inset on its side.
    node->horizontalBorderRows[0][0].draw = false;
    // border was built before the side was hidden, yet its result changes: it reads the node's
    // sides live. The top inset falls from 2.5 to 0.5, and the other three stay.
    EXPECT_EQ(border.geometry(QRectF(0, 0, 100, 50), {}, {}).outline, QRectF(QPointF(2.5, 0.5), QPointF(97.5, 47.5)));

    // Inner segments reach 0.1 into the next one; the last of a line does not.
    auto grid = table_drawing_test::table(QSizeF(60, 40), 2, 2);
    // The row boundary at 20 comes first, then the column boundary at 30. Both pieces of the top
    // line lie at y 0.5, half the side width of 1, but they aren't neighbours in the list: indices
    // 0 and 2.
    const auto lines = grid->tableBorderCustomBuild().geometry(QRectF(0, 0, 60, 40), {20}, {30}).segments;
    EXPECT_EQ(lines[0].line, QLineF(0, 0.5, 30.1, 0.5));
    EXPECT_EQ(lines[2].line, QLineF(30, 0.5, 60, 0.5));

    // A stale selection outside the grid is not drawn.
    grid->selection = LvTableSelection(5, 5);
    // The grid has rows and columns 0 and 1, so (5, 5) must yield no highlight instead of reading
    // past the lists.
    EXPECT_FALSE(grid->tableBorderCustomBuild().geometry(QRectF(0, 0, 60, 40), {20}, {30}).highlight);
}

TEST(TableDrawing, PrintsLeaveTheEditingSelectionOut)
{
    auto node = table_drawing_test::table(QSizeF(60, 40), 2, 2);
    node->selection = LvTableSelection(0, 0);
    QImage canvas(60, 40, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Painting directly is the editing view and tints cell (0, 0), whose centre is (15, 10). The
    // off-screen export of the same node must leave that pixel white although the selection is
    // still set.
    node->paint(painter, node->realSize());
    painter.end();
    EXPECT_NE(canvas.pixel(15, 10), qRgb(255, 255, 255)); // tinted by the highlight
    EXPECT_EQ(table_drawing_test::rendered(node).pixel(15, 10), qRgb(255, 255, 255));
}

TEST(TableDrawing, PaintersCompareByContent)
{
    auto a = table_drawing_test::table(QSizeF(60, 40), 2, 2);
    auto b = table_drawing_test::table(QSizeF(60, 40), 2, 2);
    // The tables are separate objects with the same content, so equality can't rest on the node's
    // address; equal painters must also hash alike.
    EXPECT_EQ(a->tableBorderCustomBuild(), b->tableBorderCustomBuild());
    EXPECT_EQ(qHash(a->tableBorderCustomBuild()), qHash(b->tableBorderCustomBuild()));
    b->verticalBorderRows[1][2].width = 3;
    EXPECT_FALSE(a->tableBorderCustomBuild() == b->tableBorderCustomBuild());
    // Restoring the width makes the sides equal again, so the next difference comes from the
    // selection alone.
    b->verticalBorderRows[1][2].width = 1;
    b->selection = LvTableSelection(0, 0);
    EXPECT_FALSE(a->tableBorderCustomBuild() == b->tableBorderCustomBuild());
}

TEST(TableGesture, TapsSelectTheCellUnderThePointer)
{
    using namespace table_drawing_test;
    auto node = std::make_shared<RecordingTable>(QPointF(), QSizeF(90, 60)); // columns 30, rows 20
    InfiniteCanvasController controller({node}, false, 0, QSizeF(200, 200), 1);
    int views = 0;
    // The callback counts redraw requests, which shows whether a gesture really changed something.
    LvTableGesture gesture(*node, &controller, [&views] { ++views; });
    node->selection = LvTableSelection(0, 0);

    // x 45 / 30 gives column 1 and y 30 / 20 gives row 1.
    gesture.onTapUp(QPointF(45, 30));
    ASSERT_EQ(node->calls.size(), 1u);
    EXPECT_EQ(node->calls[0].range, LvTableSelection(1, 1));
    EXPECT_EQ(node->calls[0].selectionBefore, LvTableSelection(0, 0)); // the hook runs first
    EXPECT_EQ(node->selection, LvTableSelection(1, 1));
    EXPECT_EQ(views, 1);

    gesture.onTapUp(QPointF(50, 35)); // the same cell again: no change, the hook sees it
    EXPECT_EQ(node->calls[1].range, node->calls[1].selectionBefore);
    EXPECT_EQ(views, 1);

    // x 30 is exactly the boundary between columns 0 and 1. The hook still runs, with an empty
    // range, and the selection stays.
    gesture.onTapUp(QPointF(30, 35)); // on the line between two cells
    EXPECT_FALSE(node->calls[2].range);
    EXPECT_EQ(node->selection, LvTableSelection(1, 1));

    // Space held: the canvas pans, the table takes nothing and the cells show the canvas cursor.
    controller.setSpacePressed(true);
    gesture.onTapUp(QPointF(5, 5));
    // Still three calls: while the canvas pans, even the hook is skipped.
    EXPECT_EQ(node->calls.size(), 3u);
    EXPECT_EQ(node->selection, LvTableSelection(1, 1));
    EXPECT_EQ(gesture.cellCursor().shape(), controller.cursor().shape());
    controller.setSpacePressed(false);
    EXPECT_EQ(gesture.cellCursor().shape(), Qt::ArrowCursor);

    // Without a controller a tap on cell (0, 0) changes nothing, and the null pointer must be
    // tolerated.
    LvTableGesture detached(*node, nullptr);
    detached.onTapUp(QPointF(5, 5));
    EXPECT_EQ(node->selection, LvTableSelection(1, 1));
}

TEST(TableGesture, DragsSelectTheCellsTheyTouch)
{
    auto node = table_drawing_test::table(QSizeF(90, 60), 3, 3);
    InfiniteCanvasController controller({node}, false, 0, QSizeF(200, 200), 1);
    int views = 0;
    LvTableGesture gesture(*node, &controller, [&views] { ++views; });
    // One pointer move arrives as a hover followed by a pan update for the same point; the hover
    // also keeps hoverCell current.
    const auto move = [&](QPointF p) {
        gesture.hover(p);
        gesture.onPanUpdate(p);
    };

    gesture.enter();
    // While the pointer is in the table, the canvas's double tap is off; the end or cancellation
    // of a drag has to turn it on again.
    EXPECT_TRUE(controller.doubleTapDisabled);
    gesture.hover(QPointF(5, 5));
    gesture.onPanStart(QPointF(5, 5));
    EXPECT_EQ(node->selection, LvTableSelection(0, 0));
    move(QPointF(45, 50)); // into cell (2, 1)
    // The range runs from the cell where the drag began to the cell under the pointer: y 50 / 20
    // is row 2, x 45 / 30 is column 1.
    EXPECT_EQ(node->selection, LvTableSelection(0, 0, 2, 1));
    const int before = views;
    move(QPointF(50, 55)); // still in (2, 1): nothing is computed
    EXPECT_EQ(views, before);
    move(QPointF(35, 25)); // back into (1, 1)
    // The range is rebuilt from the starting cell, so moving back shrinks it instead of keeping
    // the furthest cell reached.
    EXPECT_EQ(node->selection, LvTableSelection(0, 0, 1, 1));
    EXPECT_EQ(node->hoverCell, LvTableSelection(1, 1));
    gesture.onPanEnd();
    EXPECT_FALSE(controller.doubleTapDisabled);
    EXPECT_FALSE(gesture.isPanning);

    // A cancelled drag gives the canvas its double tap back too.
    gesture.enter();
    gesture.onPanStart(QPointF(5, 5));
    gesture.onPanCancel();
    EXPECT_FALSE(controller.doubleTapDisabled);
}

TEST(TableDecoration, ButtonsAndHandlesFollowTheSelection)
{
    auto node = table_drawing_test::table(QSizeF(90, 60), 3, 3);
    InfiniteCanvasController controller({node}, false, 0, QSizeF(200, 200), 1);
    auto decoration = std::dynamic_pointer_cast<TableNodeDecoration>(node->buttonDecoration());
    ASSERT_TRUE(decoration);
    // Nothing is selected yet, so there are neither buttons nor child widgets.
    EXPECT_TRUE(decoration->buttons().empty());
    EXPECT_TRUE(decoration->buildChildren(controller, *node).empty());
    int notified = 0;
    node->addListener([&notified] { ++notified; });

    const double zoom = 1;
    const auto shape = decoration->layout(node->realSize(), zoom, 2, 1);
    ASSERT_EQ(shape.columnButtons.size(), 3u);
    // Three columns of 30 share 90 less two gaps of 1.
    EXPECT_DOUBLE_EQ(shape.columnButtons[1].left(), 88.0 / 3 + 1);
    EXPECT_DOUBLE_EQ(shape.columnButtons[1].width(), 88.0 / 3);
    // The strip stands off the table by 3 and is 12 thick at zoom 1, so its top is at -15.
    EXPECT_EQ(shape.columnButtons[1].top(), -3 - 12);
    // A press on a column button selects that column over all three rows, and returning true marks
    // the press as taken.
    EXPECT_TRUE(decoration->onPointerUp(shape.columnButtons[2].center(), node->realSize(), zoom));
    EXPECT_EQ(node->selection, LvTableSelection(0, 2, 2, 2));
    EXPECT_EQ(decoration->columnButtonColor(2).rgba(), TableNodeDecoration::kSelectedColor);
    EXPECT_EQ(decoration->columnButtonColor(1).rgba(), TableNodeDecoration::kUnselectedColor);
    EXPECT_TRUE(decoration->onPointerUp(shape.rowButtons[1].center(), node->realSize(), zoom));
    EXPECT_EQ(node->selection, LvTableSelection(1, 0, 1, 2));
    // A whole row isn't enough for the buttons; they appear when the entire table is selected.
    EXPECT_TRUE(decoration->buttons().empty());
    EXPECT_TRUE(decoration->onPointerUp(shape.selectAll.center(), node->realSize(), zoom));
    EXPECT_TRUE(node->isSelectionAll());
    // One notification for each of the three presses: column, row and select-all.
    EXPECT_EQ(notified, 3);
    EXPECT_EQ(decoration->buttons().size(), 8u);
    EXPECT_EQ(decoration->buildChildren(controller, *node).size(), 8u);
    // A point inside the table is left to the cells, so the decoration refuses it.
    EXPECT_FALSE(decoration->onPointerUp(QPointF(45, 30), node->realSize(), zoom)); // inside the table
    node->selectionRow(0);
    EXPECT_TRUE(decoration->buttons().empty());

    // One row: selecting it selects the whole table, so its button stays unselected.
    auto single = table_drawing_test::table(QSizeF(90, 20), 1, 3);
    // The decoration holds a plain pointer, so the table must outlive it; as strip is declared
    // later, it is destroyed first.
    TableNodeDecoration strip(single.get());
    single->selectionRow(0);
    EXPECT_EQ(strip.rowButtonColor(0).rgba(), TableNodeDecoration::kUnselectedColor);
    EXPECT_EQ(strip.selectAllColor().rgba(), TableNodeDecoration::kSelectedColor);

    // Merging keeps the table's own behaviour and takes what it lacks from the default.
    NodeDesktopDragDecoration base({.lockIcon = QImage(4, 4, QImage::Format_ARGB32), .lockIconSize = 20.0,
                                    .builderBackground = {}, .btnBorderColor = QColor(Qt::green), .buttons = {}});
    // The cast shows that merging returns a table decoration and not the base kind. The base has
    // no background of its own, so the one found below comes from the table.
    auto merged = std::dynamic_pointer_cast<TableNodeDecoration>(decoration->merge(base));
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->lockIconSize, 20.0);
    EXPECT_EQ(merged->btnBorderColor, QColor(Qt::green));
    EXPECT_TRUE(merged->builderBackground());
}

TEST(TableDecoration, SizesFollowTheZoom)
{
    auto node = table_drawing_test::table(QSizeF(90, 60), 3, 3);
    TableNodeDecoration decoration(node.get());
    struct Case {
        double zoom;
        double thickness;
        double square;
        double gap;
    };
    // Strip and square shrink with the zoom but stop growing when zoomed out: 12 / 4 = 3 and 24 /
    // 4 = 6, while at 0.5 they are 16 and 32 instead of 24 and 48. The gap is plainly 3 / zoom: 6
    // and 0.75.
    for (const Case &c : {Case{0.5, 16, 32, 6}, Case{4, 3, 6, 0.75}}) {
        const auto m = TableNodeDecoration::Metrics::at(c.zoom);
        EXPECT_EQ(m.thickness, c.thickness);
        EXPECT_EQ(m.selectAllSize, c.square);
        const auto shape = decoration.layout(node->realSize(), c.zoom, 2 / c.zoom, 1 / c.zoom);
        // The square's inner corner stays one gap away from the table's corner, on both axes.
        EXPECT_EQ(shape.selectAll, QRectF(-c.gap - c.square, -c.gap - c.square, c.square, c.square));
        EXPECT_EQ(shape.columnButtons[0].bottom(), -c.gap);
        EXPECT_EQ(shape.rowButtons[0].right(), -c.gap);
    }
    EXPECT_EQ(TableNodeDecoration::Metrics::at(100).selectAllRadius, 0.33);
}

TEST(TableDecoration, BackgroundPaintsTheStripsOfASelectedTable)
{
    auto node = table_drawing_test::table(QSizeF(90, 60), 3, 3);
    node->setOffset(QPointF(40, 40));
    InfiniteCanvasController controller({node}, false, 0, QSizeF(200, 200), 1);
    TableNodeDecoration decoration(node.get());
    node->selectionColumn(0);
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    // The decoration paints in the table's own coordinates, so the painter has to be moved to its
    // offset first.
    painter.translate(40, 40);
    decoration.builderBackground()(painter, node->realSize(), controller, false, 2, 1);
    // Nine above the table is the middle of the strip, which spans 3 to 15 above it.
    EXPECT_EQ(image.pixel(60, 40 - 9), qRgb(255, 255, 255)); // not selected in the controller: nothing
    EXPECT_FALSE(node->extraHitRect);

    // Selection in the controller goes by the node's key; the column selected inside the table
    // wasn't enough for the strips to show.
    controller.select(node->key);
    decoration.builderBackground()(painter, node->realSize(), controller, true, 2, 1);
    painter.end();
    EXPECT_EQ(image.pixel(55, 40 - 9), QColor::fromRgba(TableNodeDecoration::kSelectedColor).rgb());   // column 0
    EXPECT_EQ(image.pixel(115, 40 - 9), QColor::fromRgba(TableNodeDecoration::kUnselectedColor).rgb()); // column 2
    EXPECT_EQ(image.pixel(40 - 9, 70), QColor::fromRgba(TableNodeDecoration::kUnselectedColor).rgb());  // a row
    // Painting also stores the area where pointers reach the strips: 24 beyond the table to the
    // left and above, in canvas coordinates.
    EXPECT_EQ(node->extraHitRect, QRectF(40 - 24, 40 - 24, 90 + 24, 60 + 24));

    node->quarterTurns = 2;
    QImage other(10, 10, QImage::Format_ARGB32);
    QPainter again(&other);
    decoration.background(again, node->realSize(), controller, true, 2, 1);
    // After a half turn the strips lie to the right and below, so the area starts at the table's
    // corner and grows by 24 there. The small image only gives the painter a target; its pixels
    // aren't read.
    EXPECT_EQ(node->extraHitRect, QRectF(40, 40, 90 + 24, 60 + 24));
}
