/*
 * Checks how table border sides become drawable strokes, and how edits from the table panel land
 * in a table node. The stroke tests are pure: sides and an area go in, lines with dash pieces come
 * out. The panel tests put tables into a label, set a cell selection on the node, select nodes by
 * key and hand the tables read from the controller to the edit functions. Without a cell
 * selection, text edits go to the table's own defaults; with one, they go to the selected cells.
 * Results are read back from the nodes themselves.
 */
#include "edit_views_fixture.h"

#include "vevuzevido/views/edit_views/table_border_preview.h"
#include "vevuzevido/views/edit_views/table_view.h"
#include "vevuzevido/views/widgets/label_button.h"
#include "vevuzevido/views/widgets/label_expandable.h"

namespace {

using Sides = TableBorderPreview::Sides;

// Takes the line type first, although the border side itself wants colour, width, type. The colour
// is opaque black throughout, so only type, width and the drawn flag differ between cases.
LvTableBorderSide side(LvLineType type, double width, bool draw = true)
{
    return LvTableBorderSide(QColor::fromRgba(0xFF000000), width, type, draw);
}

// The other five sides stay default-built and yield no stroke, so a test can take strokes[0] as
// the top line.
Sides topOnly(const LvTableBorderSide &top)
{
    Sides sides;
    sides.top = top;
    return sides;
}

} // namespace

// The pieces along each path are what gets ink; pixels would blur dash ends into antialiasing.
TEST(TableBorderPreviewTest, DashesAreWholePeriodsFromTheStartAndTheRestIsSolid)
{
    const QSizeF area = TableBorderPreview::area();
    // The numbers in the cases below rest on this length of 104, so a changed preview area should
    // stop the test here and not fail in each case.
    ASSERT_EQ(area, QSizeF(104, 62));
    struct Case {
        LvLineType type;
        double width;
        int periods;
        int piecesPerPeriod;
        double dash;
        double gap;
        double tail; // 0: no solid rest
    };
    // Each row adds up to 104. For dottedLine at width 2 the period is 4 + 2 = 6, 17 periods make
    // 102, and 2 remain. At width 5 the period is 10 + 5 = 15, 6 periods make 90, and the rest of
    // 14 is one solid piece although a dash of 10 would fit. The two-point type has three pieces
    // in a period of 12, so 8 periods make 96 and leave 8.
    const Case cases[] = {
        {LvLineType::dottedLinePoint, 1, 52, 1, 1, 1, 0},
        {LvLineType::dottedLineTwoPoint, 1, 8, 3, 4, 2, 8},
        {LvLineType::dottedLine, 2, 17, 1, 4, 2, 2},
        {LvLineType::dottedLine, 5, 6, 1, 10, 5, 14},
    };
    for (const Case &c : cases) {
        const auto strokes = TableBorderPreview::strokes(topOnly(side(c.type, c.width)), area);
        ASSERT_EQ(strokes.size(), 1);
        const auto &pieces = strokes[0].pieces;
        const int dotted = c.periods * c.piecesPerPeriod;
        // Asserted because the checks below index into the pieces; the solid rest counts as one
        // extra piece.
        ASSERT_EQ(pieces.size(), dotted + (c.tail > 0 ? 1 : 0)) << int(c.type) << " w" << c.width;
        EXPECT_DOUBLE_EQ(pieces[0].start, 0);
        EXPECT_DOUBLE_EQ(pieces[0].end, c.dash);
        EXPECT_DOUBLE_EQ(pieces[1].start - pieces[0].end, c.gap);
        // For dottedLine at width 2 the last dash ends at 100, its gap at 102, and the rest starts
        // there: 104 - 2.
        EXPECT_DOUBLE_EQ(pieces[dotted - 1].end + c.gap, 104 - c.tail); // a whole period ends in its gap
        if (c.tail > 0) {
            EXPECT_DOUBLE_EQ(pieces.last().end - pieces.last().start, c.tail);
            EXPECT_DOUBLE_EQ(pieces.last().end, 104);
        }
    }
}

TEST(TableBorderPreviewTest, OuterLinesLieHalfTheirWidthInsideAndInnerLinesRunThroughTheMiddle)
{
    const QSizeF area = TableBorderPreview::area();
    const LvTableBorderSide solid = side(LvLineType::solidLine, 4);
    // All six sides are alike, so the positions below come from the side's place and not from its
    // style. The strokes arrive as top, middle, bottom, then left, middle, right.
    const auto strokes = TableBorderPreview::strokes({solid, solid, solid, solid, solid, solid}, area);
    ASSERT_EQ(strokes.size(), 6);
    // Width 4 moves an outer line inwards by 2: top at 2, bottom at 62 - 2 = 60, right at 104 - 2
    // = 102. Middle lines sit at 62 / 2 = 31 and 104 / 2 = 52 whatever their width. The ends are
    // not shortened at the corners.
    EXPECT_EQ(strokes[0].line, QLineF(0, 2, 104, 2));
    EXPECT_EQ(strokes[1].line, QLineF(0, 31, 104, 31));
    EXPECT_EQ(strokes[2].line, QLineF(0, 60, 104, 60));
    EXPECT_EQ(strokes[3].line, QLineF(2, 0, 2, 62));
    EXPECT_EQ(strokes[4].line, QLineF(52, 0, 52, 62));
    EXPECT_EQ(strokes[5].line, QLineF(102, 0, 102, 62));
    EXPECT_EQ(strokes[0].pieces, (QList<LvDashPainter::Piece>{{0, 104}}));
}

TEST(TableBorderPreviewTest, UndrawnAndEmptySidesGiveNothing)
{
    const QSizeF area = TableBorderPreview::area();
    EXPECT_TRUE(TableBorderPreview::strokes({}, area).isEmpty());
    Sides sides;
    // One dashed and one solid side are switched off, since both ways of building pieces must
    // respect the flag.
    sides.top = side(LvLineType::dottedLine, 1, false);
    sides.bottom = side(LvLineType::solidLine, 1, false);
    sides.right = side(LvLineType::dottedLineOnePoint, 1);
    const auto strokes = TableBorderPreview::strokes(sides, area);
    ASSERT_EQ(strokes.size(), 1);
    // The position tells which side survived: a right line of width 1 lies at 104 - 0.5.
    EXPECT_EQ(strokes[0].line.x1(), 103.5);
}

namespace {

using Structure = TableEdits::Structure;
using Group = TableEdits::BorderGroup;

// The key is what select() and node() look the table up by. Three rows and columns give a first, a
// middle and a last line, so a test can tell an edit at an edge from one in between.
std::shared_ptr<MvTableNode> tableNode(const QString &key, int rows = 3, int columns = 3)
{
    LabelNodeArgs base = LvTableNode::defaultBaseArgs();
    base.key = key;
    LvTableNodeArgs table;
    table.rowCount = rows;
    table.columnCount = columns;
    return std::make_shared<MvTableNode>(QPointF(5, 5), QSizeF(60, 30), table, base);
}

} // namespace

// Reads the tables from the controller anew on each call of tables(), so an edit acts on the nodes
// selected at that moment. A test that needs a stale set has to keep the returned value.
class TablePanelTest : public EditViewsFixture {
protected:
    TableEdits::Tables tables() const { return TableEdits::Tables::current(*controller); }
};

TEST_F(TablePanelTest, WithoutACellSelectionOnlyTheDefaultStyleAndWholeRowsAndColumnsChange)
{
    makeLabel({tableNode("t")});
    select({"t"});
    const auto table = node<MvTableNode>("t");
    auto *panel = showPanel<TableView>();
    // Moving, deleting and switching single border lines need a cell to refer to, so these buttons
    // are disabled while the table is selected as a whole.
    for (const char *name : {"table_move_rows_up", "table_move_rows_down", "table_delete_row", "table_delete_column",
                             "table_move_column_left", "table_move_column_right", "icon_border_top",
                             "icon_border_middle_horizontal", "icon_border_bottom", "icon_border_left",
                             "icon_border_middle_vertical", "icon_border_right"}) {
        auto *button = panel->findChild<LabelButton *>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->options().disabled) << name;
    }
    EXPECT_FALSE(TableEdits::firstSide(*table, Group::all));

    // With no cell selected the size and colour become the table's own defaults; the first cell
    // still has its size of 12, and the shown colour is read from the table.
    TableEdits::setTextSize(tables(), 20);
    TableEdits::setTextColor(tables(), Qt::red);
    EXPECT_EQ(table->textSize, 20);
    EXPECT_EQ(table->textColor, QColor(Qt::red));
    EXPECT_EQ(table->rowDataSource[0].children[0].textSize, 12);
    EXPECT_EQ(TableEdits::shownColor(*table), QColor(Qt::red));

    TableEdits::setRowHeight(tables(), 4); // 12 points at 3 points per millimetre
    for (const auto &row : table->rowDataSource)
        EXPECT_EQ(row.height, 12);
    TableEdits::setColumnWidth(tables(), 5);
    // 5 millimetres at 3 points each give 15, written to all three columns because no cell narrows
    // the edit down.
    EXPECT_EQ(*table->columnWidths, std::vector<double>(3, 15));
}

TEST_F(TablePanelTest, SeveralTablesShowTheLastAndEachIsWrittenThroughItsOwnSelection)
{
    makeLabel({tableNode("a"), tableNode("b")});
    // The two selections differ in row and column, so an edit that used one table's selection for
    // both would show up in the wrong cell.
    node<MvTableNode>("a")->selection = LvTableSelection(0, 0);
    node<MvTableNode>("b")->selection = LvTableSelection(2, 1);
    select({"a", "b"});
    auto *panel = showPanel<TableView>();
    // With two tables selected the table settings are left out, while text and border settings
    // stay.
    EXPECT_FALSE(panel->findChild<TableTableSettings *>());
    EXPECT_TRUE(panel->findChild<TableTextSettings *>());
    EXPECT_TRUE(panel->findChild<TableBorderSettings *>());

    TableEdits::setTextColor(tables(), Qt::red);
    // The last argument is the present drawn state, so true switches the lines off.
    TableEdits::toggleBorder(tables(), Group::top, true);
    const auto a = node<MvTableNode>("a");
    const auto b = node<MvTableNode>("b");
    EXPECT_EQ(a->rowDataSource[0].children[0].textColor, QColor(Qt::red));
    EXPECT_EQ(b->rowDataSource[2].children[1].textColor, QColor(Qt::red));
    EXPECT_NE(a->rowDataSource[2].children[1].textColor, QColor(Qt::red));
    // The first index of a horizontal border is the line above that row, the second the column, so
    // the top of cell (2, 1) is [2][1]. The two checks after these look at the other table's
    // position and must find it still drawn.
    EXPECT_FALSE(a->horizontalBorderRows[0][0].draw);
    EXPECT_FALSE(b->horizontalBorderRows[2][1].draw);
    EXPECT_TRUE(a->horizontalBorderRows[2][1].draw);
    EXPECT_TRUE(b->horizontalBorderRows[0][0].draw);
}

TEST_F(TablePanelTest, StructureButtonsKeepToTheLimitsAndAnInsertedLineBecomesTheSelection)
{
    makeLabel({tableNode("ten", 10, 2), tableNode("one", 1, 2)});
    const auto ten = node<MvTableNode>("ten");
    const auto one = node<MvTableNode>("one");
    ten->selection = LvTableSelection(4, 1);
    one->selection = LvTableSelection(0, 0);
    // Ten rows are the upper limit: inserting is off on both sides of the cell, deleting is still
    // possible. The table with one row has it the other way round.
    EXPECT_TRUE(TableEdits::isDisabled(*ten, Structure::rowAbove));
    EXPECT_TRUE(TableEdits::isDisabled(*ten, Structure::rowBelow));
    EXPECT_FALSE(TableEdits::isDisabled(*ten, Structure::deleteRow));
    EXPECT_TRUE(TableEdits::isDisabled(*one, Structure::deleteRow));
    EXPECT_FALSE(TableEdits::isDisabled(*one, Structure::rowBelow));
    select({"ten"});
    // A count above the limit leaves the table at 10 rows and, as the undo count at the end shows,
    // records nothing.
    TableEdits::setRowCount(tables(), 11);
    EXPECT_EQ(ten->rowCount, 10);

    select({"one"});
    TableEdits::change(tables(), Structure::rowBelow);
    ASSERT_EQ(one->rowCount, 2);
    ASSERT_TRUE(one->selection);
    EXPECT_EQ(*one->selection, LvTableSelection(1, 0, 1, 1)); // the new row across both columns
    // The selection left by the insertion spans two columns, and column edits are disabled for it.
    EXPECT_TRUE(TableEdits::isDisabled(*one, Structure::columnLeft));
    EXPECT_TRUE(TableEdits::isDisabled(*one, Structure::deleteColumn));
    one->selection = LvTableSelection(0, 0, 1, 0);
    EXPECT_TRUE(TableEdits::isDisabled(*one, Structure::rowAbove)); // two rows
    // Two selected rows have a line between them, so the inner horizontal group has a side to
    // show.
    EXPECT_FALSE(TableEdits::firstSide(*one, Group::centerHorizontal) == std::nullopt);
    TableEdits::change(tables(), Structure::rowAbove); // disabled: nothing
    EXPECT_EQ(one->rowCount, 2);
    // Back to a single cell, since the two-row selection above had the row edits disabled.
    one->selection = LvTableSelection(1, 1);
    TableEdits::change(tables(), Structure::deleteRow);
    EXPECT_EQ(one->rowCount, 1);
    // The selected row is gone, so the selection is cleared and cannot point past the last row.
    EXPECT_FALSE(one->selection);
    // One step for the inserted row and one for the deleted row; the refused edits add none.
    EXPECT_EQ(undoSteps(), 2);
}

TEST_F(TablePanelTest, CountBoxesAppendAndRemoveAtTheEndAndTheSameCountRecordsNothing)
{
    const auto table = tableNode("t");
    // Marks the third row, so that growing to 5 shows whether the new rows came after it: the text
    // must still be at index 2.
    table->rowDataSource[2].children[0].text = QStringLiteral("last");
    makeLabel({table});
    select({"t"});
    TableEdits::setRowCount(tables(), 3);
    EXPECT_EQ(TableEdits::commit(tables(), 3, 3), std::nullopt);
    EXPECT_FALSE(controller->nodesStack.canUndo());
    TableEdits::setRowCount(tables(), 5);
    ASSERT_EQ(table->rowCount, 5);
    EXPECT_EQ(table->rowDataSource[2].children[0].text, "last");
    TableEdits::setRowCount(tables(), 2);
    EXPECT_EQ(table->rowCount, 2);
    // There is one more horizontal line than there are rows, so 2 rows keep 3 lines and the border
    // rows must shrink together with the cells.
    EXPECT_EQ(table->horizontalBorderRows.size(), 3u);
    TableEdits::setColumnCount(tables(), 1);
    EXPECT_EQ(table->columnCount, 1);
    EXPECT_EQ(TableEdits::commit(tables(), std::nullopt, 2), 2); // an emptied box shows the count again
    TableEdits::commit(tables(), 1, 1);
    // The changes to 5 rows, 2 rows and 1 column are expected as a single step, and committing an
    // unchanged count adds none.
    EXPECT_EQ(undoSteps(), 1);
}

TEST_F(TablePanelTest, BorderGroupsTextStylesAndSpacingsFollowTheFirstSelectedCell)
{
    makeLabel({tableNode("t")});
    const auto table = node<MvTableNode>("t");
    // Covers the first two rows over all three columns; the third row stays outside as the
    // control.
    table->selection = LvTableSelection(0, 0, 1, 2);
    select({"t"});
    table->horizontalBorderRows[0][1].draw = false; // partly drawn top: the first side decides
    // The first side is drawn, so the whole top is switched off. Flipping each side by itself
    // would have turned the middle one on again.
    TableEdits::toggleBorder(tables(), Group::top, TableEdits::firstSide(*table, Group::top)->draw);
    for (const auto &side : table->horizontalBorderRows[0])
        EXPECT_FALSE(side.draw);
    // Index 9 leaves the line between the selected rows solid, while index 4 below is taken.
    TableEdits::setBorderType(tables(), 9);
    EXPECT_EQ(table->horizontalBorderRows[1][0].type, LvLineType::solidLine);
    TableEdits::setBorderType(tables(), 4);
    EXPECT_EQ(TableBorderSettings::_lineTypeIndex(table->verticalBorderRows[1][3].type), 4);
    EXPECT_EQ(table->borderType, LvLineType::dottedLineTwoPoint);

    // Word spacing is entered in tenths, so 15 is stored as 1.5 and multiplied by 10 to be shown.
    // Line spacing further down is stored as entered.
    TableEdits::setWordSpacing(tables(), 15);
    EXPECT_DOUBLE_EQ(table->rowDataSource[1].children[2].textWordSpacing, 1.5);
    EXPECT_DOUBLE_EQ(TableEdits::shownStyle(*table).wordSpacing * 10, 15);
    TableEdits::setLineSpacing(tables(), 15);
    EXPECT_DOUBLE_EQ(table->rowDataSource[0].children[0].textLineSpacing, 15);
    TableEdits::toggleStyle(tables(), 2);
    TableEdits::toggleStyle(tables(), 3);
    EXPECT_EQ(table->rowDataSource[0].children[0].textDecoration, NodeTextDecoration::through);
    // Cells keep their own alignment type, so the value is converted when written and converted
    // back when shown.
    TableEdits::setAlign(tables(), NodeTextAlign::right);
    EXPECT_EQ(table->rowDataSource[1].children[1].textAlign, TableTextAlign::right);
    EXPECT_EQ(TableEdits::shownStyle(*table).align, NodeTextAlign::right);
    EXPECT_EQ(table->rowDataSource[2].children[0].textAlign, TableTextAlign::center); // outside the selection
}

TEST_F(TablePanelTest, HandlersOfAVanishedTableWriteNothing)
{
    makeLabel({tableNode("t")});
    // This pointer keeps the node alive after it is deleted from the label, so its fields can
    // still be read below.
    const auto table = node<MvTableNode>("t");
    table->selection = LvTableSelection(0, 0);
    select({"t"});
    auto *panel = showPanel<TableView>();
    // Taken before the deletion, like a handler that still holds its tables when the panel
    // changes. Each edit through it must notice that the node has left the label and write
    // nothing.
    const TableEdits::Tables held = tables();
    controller->deleteSelection();
    QApplication::processEvents();
    TableEdits::change(held, Structure::rowBelow);
    TableEdits::setRowCount(held, 5);
    TableEdits::setBorderWidth(held, 3);
    EXPECT_EQ(table->rowCount, 3);
    EXPECT_EQ(table->horizontalBorderRows[0][0].width, 1);
    EXPECT_EQ(TableEdits::commitColumnWidth(held, std::nullopt), std::nullopt);
    EXPECT_TRUE(panel);
}
