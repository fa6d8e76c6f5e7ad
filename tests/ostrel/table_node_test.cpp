/*
 * Exercises the table node's model: building and repairing its grid, inserting and removing rows
 * and columns, resizing, styling, selections, JSON and automatic width on a label. Cells, row
 * heights, column widths and the two sets of border sides are separate lists that must agree with
 * rowCount and columnCount after every structure change. Insertions and removals also change the
 * table's size and selection, and for a turned table its offset. Automatic width needs the label's
 * size, which the node gets when it is built on a label.
 */
#include "canvas/canvor_utils.h"
#include "ostrel/label_json_util.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_table_node.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

namespace table_node_test {

// The default 3 x 3 grid makes a 90 x 60 table of 30 x 20 cells, the base for most numbers below.
// The offset of (10, 10) lets changes of position show.
std::shared_ptr<LvTableNode> table(QSizeF size, int rows = 3, int columns = 3, bool autoWidth = false)
{
    LvTableNodeArgs args;
    args.rowCount = rows;
    args.columnCount = columns;
    args.autoWidth = autoWidth;
    return std::make_shared<LvTableNode>(QPointF(10, 10), size, args);
}

// The grid's lengths all fit its counts.
void expectGrid(const LvTableNode &node)
{
    // ASSERT leaves this helper but not the calling test, so checks in the caller still run after
    // a failure here.
    ASSERT_EQ(int(node.rowDataSource.size()), node.rowCount);
    for (const auto &row : node.rowDataSource)
        EXPECT_EQ(int(row.children.size()), node.columnCount);
    // Lines outnumber the gaps they bound by one: r rows have r + 1 horizontal lines with a side
    // per column, and each row has c + 1 vertical sides for c columns.
    ASSERT_EQ(int(node.horizontalBorderRows.size()), node.rowCount + 1);
    for (const auto &line : node.horizontalBorderRows)
        EXPECT_EQ(int(line.size()), node.columnCount);
    ASSERT_EQ(int(node.verticalBorderRows.size()), node.rowCount);
    for (const auto &line : node.verticalBorderRows)
        EXPECT_EQ(int(line.size()), node.columnCount + 1);
    ASSERT_EQ(int(node.columnWidths->size()), node.columnCount);
}

double totalHeight(const LvTableNode &node)
{
    double sum = 0;
    for (const auto &row : node.rowDataSource)
        sum += row.height;
    return sum;
}

std::vector<double> heights(const LvTableNode &node)
{
    std::vector<double> all;
    for (const auto &row : node.rowDataSource)
        all.push_back(row.height);
    return all;
}

} // namespace table_node_test

TEST(TableNode, DefaultGrid)
{
    auto node = table_node_test::table(QSizeF(90, 60));
    table_node_test::expectGrid(*node);
    // Without explicit lists, the size is shared evenly: 60 / 3 = 20 high and 90 / 3 = 30 wide.
    EXPECT_EQ(table_node_test::heights(*node), (std::vector<double>{20, 20, 20}));
    EXPECT_EQ(*node->columnWidths, (std::vector<double>{30, 30, 30}));
    EXPECT_EQ(node->rowDataSource[0].children[0].textAlign, TableTextAlign::center);
    EXPECT_EQ(node->color().rgba(), 0xFFFFFFFF);
    EXPECT_EQ(node->code(), NodeCode::table);
    // Without a size and off any label the table is 180 x 90.
    LvTableNode loose(QPointF(), std::nullopt);
    EXPECT_EQ(loose.realSize(), QSizeF(180, 90));
    EXPECT_EQ(*loose.columnWidths, (std::vector<double>{60, 60, 60}));
}

TEST(TableNode, ListsOfTheWrongOuterLengthAreReplaced)
{
    LvTableNode source(QPointF(), QSizeF(90, 60));
    LvTableNodeArgs args;
    args.rowCount = 4;
    args.rowDataSource = source.rowDataSource; // 3 rows
    // This text is lost with the whole list: three rows for a rowCount of 4 means the list is
    // rebuilt, not extended.
    args.rowDataSource[0].children[0].text = "lost";
    // Four rows need five horizontal lines of three sides and four vertical entries of four, so
    // both lists fit.
    args.horizontalBorderRows.assign(5, LvTableBorderLine(3, LvTableBorderSide(Qt::red, 3)));
    args.verticalBorderRows.assign(4, LvTableBorderLine(4, LvTableBorderSide(Qt::red, 3)));
    LvTableNode node(QPointF(), QSizeF(90, 80), args);
    table_node_test::expectGrid(node);
    EXPECT_EQ(node.rowDataSource[0].children[0].text, "");
    // The rebuilt rows share the height anew: 80 / 4 = 20.
    EXPECT_EQ(table_node_test::heights(node), (std::vector<double>{20, 20, 20, 20}));
    EXPECT_EQ(node.horizontalBorderRows[2][1].width, 3); // fitting lists stay
    EXPECT_EQ(node.verticalBorderRows[3][3].width, 3);
}

TEST(TableNode, InsertRow)
{
    auto node = table_node_test::table(QSizeF(90, 90));
    node->horizontalBorderRows[1][0].width = 5; // the line under row 0
    node->insertRow(1);
    table_node_test::expectGrid(*node);
    // The new row gets the average height, 90 / 3 = 30, and the table grows by it instead of
    // squeezing the others.
    EXPECT_EQ(table_node_test::heights(*node), (std::vector<double>{30, 30, 30, 30}));
    EXPECT_EQ(node->realSize(), QSizeF(90, 120));
    // The selection moves to the inserted row over its full width.
    EXPECT_EQ(node->selection, LvTableSelection(1, 0, 1, 2));
    // The existing line above the new row stays where it was; the line below it is new.
    EXPECT_EQ(node->horizontalBorderRows[1][0].width, 5);
    EXPECT_EQ(node->horizontalBorderRows[2][0].width, 1);
    // Three more at the end: 120 / 4 = 30 each, computed once.
    node->insertRow(std::nullopt, 3);
    EXPECT_EQ(node->rowCount, 7);
    // 120 + 3 x 30 = 210. No position means appending, so the new rows are 4 to 6.
    EXPECT_EQ(node->realSize().height(), 210);
    EXPECT_EQ(node->selection, LvTableSelection(4, 0, 6, 2));
    node->insertRow(0, 0); // a length below 1 does nothing
    EXPECT_EQ(node->rowCount, 7);
}

TEST(TableNode, InsertColumn)
{
    auto node = table_node_test::table(QSizeF(100, 60));
    node->insertColumn(std::nullopt, 2);
    table_node_test::expectGrid(*node);
    // The new columns take 100 / 3 as the whole number 33, while existing ones keep their
    // fractions; the width becomes 100 + 2 x 33 = 166.
    EXPECT_EQ(*node->columnWidths, (std::vector<double>{100.0 / 3, 100.0 / 3, 100.0 / 3, 33, 33}));
    EXPECT_DOUBLE_EQ(node->realSize().width(), 166);
    EXPECT_EQ(node->selection, LvTableSelection(0, 3, 2, 4));

    auto automatic = table_node_test::table(QSizeF(150, 60), 3, 3, true);
    automatic->insertColumn(1);
    // With automatic width the table keeps its 150 and shares it among all columns: 150 / 4 =
    // 37.5.
    EXPECT_EQ(*automatic->columnWidths, (std::vector<double>{37.5, 37.5, 37.5, 37.5}));
    EXPECT_EQ(automatic->realSize().width(), 150);
    EXPECT_EQ(automatic->selection, LvTableSelection(0, 1, 2, 1));
    // The vertical line left of the new column stays; the new side goes to its right.
    automatic->verticalBorderRows[0][1].width = 7;
    automatic->insertColumn(1);
    EXPECT_EQ(automatic->verticalBorderRows[0][1].width, 7);
    EXPECT_EQ(automatic->verticalBorderRows[0][2].width, 1);
}

TEST(TableNode, RemoveRowAndColumnKeepTheGridAndSize)
{
    auto node = table_node_test::table(QSizeF(90, 60), 4, 3);
    node->rowHeight(1, 30);
    // 60 / 4 = 15 per row, then 3 x 15 + 30 = 75. Setting one row's height resizes the table and
    // leaves the other rows alone.
    EXPECT_EQ(node->realSize().height(), 75);
    node->horizontalBorderRows[1][0].width = 4; // above row 1: stays when rows 1 ... 2 go
    node->removeRow(1, 2);
    table_node_test::expectGrid(*node);
    EXPECT_EQ(table_node_test::heights(*node), (std::vector<double>{15, 15}));
    // The table shrinks by the removed rows, 75 - 30 - 15 = 30; the remaining rows aren't
    // stretched.
    EXPECT_EQ(node->realSize().height(), 30);
    EXPECT_EQ(node->horizontalBorderRows[1][0].width, 4);

    node->columnWidth(2, 50);
    // 30 + 30 + 50 = 110; removing the last column then takes its 50 away again.
    EXPECT_EQ(node->realSize().width(), 110);
    node->removeColumn(); // the last one
    table_node_test::expectGrid(*node);
    EXPECT_EQ(*node->columnWidths, (std::vector<double>{30, 30}));
    EXPECT_EQ(node->realSize().width(), 60);

    // Setting the size of a row or column that doesn't exist is ignored silently, unlike removing
    // one, which throws.
    node->columnWidth(7, 5); // outside: ignored
    node->rowHeight(-1, 5);
    EXPECT_EQ(node->realSize(), QSizeF(60, 30));
}

TEST(TableNode, SelectionAfterRemoval)
{
    // start and length name the removed span; before and after are the cell selection around it.
    // An empty after means that no selected cell survived.
    struct Case {
        std::optional<LvTableSelection> before;
        int start;
        int length;
        std::optional<LvTableSelection> after;
    };
    const std::vector<Case> rows = {
        {LvTableSelection(0, 0, 2, 1), 1, 1, LvTableSelection(0, 0, 1, 1)},   // overlapping from before
        {LvTableSelection(2, 0, 2, 1), 1, 2, std::nullopt},                   // entirely inside
        {LvTableSelection(2, 0, 3, 1), 0, 1, LvTableSelection(1, 0, 2, 1)},   // entirely after
        {LvTableSelection(0, 1, 0, 2), 2, 2, LvTableSelection(0, 1, 0, 2)},   // entirely before
        {LvTableSelection(1, 0, 4, 0), 0, 2, LvTableSelection(0, 0, 2, 0)},   // starts inside, ends after
        {std::nullopt, 0, 1, std::nullopt},
    };
    // Indices after the span move down by its length, and a partly removed selection shrinks to
    // what is left. For rows 1 to 4 with 0 and 1 removed, old rows 2 to 4 remain and become 0 to
    // 2.
    for (const Case &c : rows) {
        auto node = table_node_test::table(QSizeF(90, 100), 5, 3);
        node->selection = c.before;
        node->removeRow(c.start, c.length);
        EXPECT_EQ(node->selection, c.after) << c.start << "+" << c.length;
        // The same on the other axis.
        auto turned = table_node_test::table(QSizeF(100, 90), 3, 5);
        // Rows and columns change places, so each case also covers removeColumn() with the same
        // numbers.
        if (c.before)
            turned->selection = LvTableSelection(c.before->startColumn, c.before->startRow, c.before->endColumn,
                                                 c.before->endRow);
        turned->removeColumn(c.start, c.length);
        const auto expected = c.after ? std::optional(LvTableSelection(c.after->startColumn, c.after->startRow,
                                                                       c.after->endColumn, c.after->endRow))
                                      : std::nullopt;
        EXPECT_EQ(turned->selection, expected) << "columns " << c.start << "+" << c.length;
    }
}

TEST(TableNode, RemovalsThatWouldEmptyOrOverrunTheTableAreRefused)
{
    auto node = table_node_test::table(QSizeF(90, 60));
    // A snapshot of the whole document shows below that a refused call changed nothing, not even
    // partly: the limits have to be checked before any list is touched.
    const auto before = node->toJson();
    EXPECT_THROW(node->removeRow(0, 3), std::out_of_range);       // every row
    EXPECT_THROW(node->removeColumn(std::nullopt, 3), std::out_of_range);
    // Rows 2 and 3 are asked for, but the last of three is row 2; the span is refused rather than
    // cut short.
    EXPECT_THROW(node->removeRow(2, 2), std::out_of_range);       // past the end
    EXPECT_THROW(node->removeColumn(-1, 1), std::out_of_range);
    EXPECT_THROW(node->insertRow(4), std::out_of_range);          // position past the end
    // The limit applies to the resulting count: three existing columns plus the maximum exceed it.
    EXPECT_THROW(node->insertColumn(std::nullopt, LvTableNode::kMaxColumnCount), std::out_of_range);
    EXPECT_EQ(node->toJson(), before);
    // Down to one row and column, then inserting works from the single remaining size.
    node->removeRow(0, 2);
    node->removeColumn(0, 2);
    table_node_test::expectGrid(*node);
    EXPECT_EQ(node->realSize(), QSizeF(30, 20));
    node->insertRow();
    node->insertColumn();
    // The average of the one remaining row or column is its own size, so each insertion doubles
    // that side: 30 to 60 and 20 to 40.
    EXPECT_EQ(node->realSize(), QSizeF(60, 40));
}

TEST(TableNode, GrowingARotatedTableKeepsItsTopLeftCorner)
{
    auto node = table_node_test::table(QSizeF(90, 60));
    // The angle is set directly, leaving offset and size alone, so the shift measured next comes
    // from the insertion only.
    node->angle = 30;
    node->insertRow();
    // A turned table rotates about its centre, and growing by 20 moves that centre. The offset is
    // corrected by the angle-dependent shift for the growth (0, 20), so the visible corner stays
    // put.
    const QPointF turn = CanvorUtils::offsetAngleTransform(QSizeF(0, 20), 30);
    EXPECT_EQ(node->offset(), QPointF(10, 10) - turn);
    node->lock = true;
    const QPointF locked = node->offset();
    node->columnWidth(0, 60);
    // A locked table keeps its offset, so the correction is skipped when a column widens.
    EXPECT_EQ(node->offset(), locked);
}

TEST(TableNode, BorderSelections)
{
    auto node = table_node_test::table(QSizeF(90, 60));
    // Tag every side with its place: width = 100 x line + side (+ 1000 for vertical ones).
    for (int i = 0; i < int(node->horizontalBorderRows.size()); ++i)
        for (int j = 0; j < int(node->horizontalBorderRows[i].size()); ++j)
            node->horizontalBorderRows[i][j].width = 100 * i + j;
    for (int i = 0; i < int(node->verticalBorderRows.size()); ++i)
        for (int j = 0; j < int(node->verticalBorderRows[i].size()); ++j)
            node->verticalBorderRows[i][j].width = 1000 + 100 * i + j;
    // Reads the tags back as whole numbers, giving both which sides were chosen and in what order.
    const auto tags = [](const std::vector<LvTableBorderSide *> &sides) {
        std::vector<int> all;
        for (const auto *side : sides)
            all.push_back(int(side->width));
        return all;
    };
    // Without a cell selection the list is empty, so there is nothing to style.
    EXPECT_TRUE(node->selectionBorderAll().empty());
    node->selection = LvTableSelection(0, 1, 1, 2);
    EXPECT_EQ(tags(node->selectionBorderHorizontalAll()), (std::vector<int>{1, 2, 101, 102, 201, 202}));
    EXPECT_EQ(tags(node->selectionBorderVerticalAll()), (std::vector<int>{1001, 1002, 1003, 1101, 1102, 1103}));
    EXPECT_EQ(node->selectionBorderAll().size(), 12u);
    EXPECT_EQ(tags(node->selectionBorderTop()), (std::vector<int>{1, 2}));
    EXPECT_EQ(tags(node->selectionBorderBottom()), (std::vector<int>{201, 202}));
    EXPECT_EQ(tags(node->selectionBorderLeft()), (std::vector<int>{1001, 1101}));
    EXPECT_EQ(tags(node->selectionBorderRight()), (std::vector<int>{1003, 1103}));
    EXPECT_EQ(tags(node->selectionBorderCenterHorizontal()), (std::vector<int>{101, 102}));
    EXPECT_EQ(tags(node->selectionBorderCenterVertical()), (std::vector<int>{1002, 1102}));

    // The sides are live: updateBorder changes the table and the defaults, but draw is no default.
    node->updateBorder(node->selectionBorderTop(), {.color = QColor(Qt::red), .draw = false, .type = std::nullopt,
                                                    .width = 3.0});
    // An unset field keeps its value: no type was given, so the side remains solid.
    EXPECT_EQ(node->horizontalBorderRows[0][1], LvTableBorderSide(Qt::red, 3.0, LvLineType::solidLine, false));
    EXPECT_EQ(node->defBorderSide(), LvTableBorderSide(Qt::red, 3.0, LvLineType::solidLine, true));
    // With no sides to change, the defaults stay too, so the width is still 3 and not 9.
    node->updateBorder({}, {.color = QColor(Qt::blue), .draw = std::nullopt, .type = std::nullopt, .width = 9.0});
    EXPECT_EQ(node->borderWidth, 3.0);
}

TEST(TableNode, TextStyleAndSelectionQueries)
{
    auto node = table_node_test::table(QSizeF(90, 60));
    EXPECT_FALSE(node->haseSelection());
    // The cell queries answer with null or an empty optional when nothing is selected, so callers
    // must test before use.
    EXPECT_EQ(node->cellData(), nullptr);
    EXPECT_FALSE(node->cellColumnWidth());
    // Without a selection only the defaults change, and the next cells take them.
    node->updateTextStyle({.textBold = true, .textSize = 20.0});
    EXPECT_FALSE(node->rowDataSource[0].children[0].textBold);
    // The inserted row is built from the new defaults, which makes the earlier style change
    // visible; older cells keep theirs.
    node->insertRow(0);
    EXPECT_TRUE(node->rowDataSource[0].children[2].textBold);
    EXPECT_EQ(node->rowDataSource[0].children[2].textSize, 20);

    node->selection = LvTableSelection(1, 1, 2, 2);
    // For a range, the single-cell queries use its first cell, here (1, 1), and return a pointer
    // into the table rather than a copy.
    EXPECT_EQ(node->cellData(), &node->rowDataSource[1].children[1]);
    EXPECT_EQ(node->cellColumnWidth(), 30);
    EXPECT_EQ(node->cellRowHeight(), 20);
    EXPECT_EQ(node->selectionAllData().size(), 4u);
    EXPECT_FALSE(node->isSelectionAll());
    auto family = std::make_shared<LvFontFamily>("NotoSansSC", "Noto");
    // A family and its removal are given together on purpose, to fix which takes precedence.
    node->updateTextStyle({.lvFontFamily = family, .removeFontFamily = true, .textAlign = TableTextAlign::end});
    EXPECT_EQ(node->rowDataSource[2].children[2].textAlign, TableTextAlign::end);
    EXPECT_EQ(node->rowDataSource[2].children[2].lvFontFamily, nullptr); // removal wins
    // Cell (0, 0) lies outside the range and stays centred, though the default for future cells
    // has changed.
    EXPECT_EQ(node->rowDataSource[0].children[0].textAlign, TableTextAlign::center);
    EXPECT_EQ(node->textAlign, TableTextAlign::end);

    node->selection = node->allSelection();
    EXPECT_TRUE(node->isSelectionAll());
    // Four rows after the insertion, times three columns.
    EXPECT_EQ(node->selectionAllData().size(), 12u);
}

TEST(TableNode, ResizeScalesRowsAndColumns)
{
    auto node = table_node_test::table(QSizeF(90, 60));
    node->update({.size = QSizeF(180, 30)});
    // Resizing scales each list by its own factor: widths by 180 / 90 = 2, heights by 30 / 60 =
    // 0.5.
    EXPECT_EQ(*node->columnWidths, (std::vector<double>{60, 60, 60}));
    EXPECT_EQ(table_node_test::heights(*node), (std::vector<double>{10, 10, 10}));

    auto automatic = table_node_test::table(QSizeF(90, 60), 3, 3, true);
    automatic->update({.size = QSizeF(180, 120)});
    // With automatic width the requested 180 is ignored, while the height follows and doubles
    // every row.
    EXPECT_EQ(automatic->realSize(), QSizeF(90, 120));
    EXPECT_EQ(*automatic->columnWidths, (std::vector<double>{30, 30, 30}));
    EXPECT_EQ(table_node_test::totalHeight(*automatic), 120);

    auto rotated = table_node_test::table(QSizeF(90, 60), 3, 3, true);
    // Writing the angle directly leaves autoWidth on; the following resize finds the table turned,
    // switches it off and so accepts 180.
    rotated->angle = 10;
    rotated->update({.size = QSizeF(180, 60)});
    EXPECT_FALSE(rotated->autoWidth);
    EXPECT_EQ(rotated->realSize(), QSizeF(180, 60));
    auto turned = table_node_test::table(QSizeF(90, 60), 3, 3, true);
    // Turning through update() switches autoWidth off at once, without any resize.
    turned->update({.angle = 5.0});
    EXPECT_FALSE(turned->autoWidth);
}

TEST(TableNode, AngleToAxis)
{
    // Each limit belongs to the range below it: 45 is still horizontal and 135 still vertical.
    // Negative angles wrap, so -90 and 270 share an axis.
    const std::vector<std::pair<double, Qt::Orientation>> cases = {
        {45, Qt::Horizontal}, {45.5, Qt::Vertical}, {135, Qt::Vertical}, {135.5, Qt::Horizontal},
        {-90, Qt::Vertical},  {0, Qt::Horizontal},  {270, Qt::Vertical},
    };
    for (const auto &[angle, axis] : cases)
        EXPECT_EQ(LvTableNode::angleToAxis(angle), axis) << angle;
    auto node = table_node_test::table(QSizeF(90, 60));
    // Quarter turns count towards the direction as well, even with an angle of 0.
    node->quarterTurns = 1;
    EXPECT_EQ(node->turnsDirection(), Qt::Vertical);
}

TEST(TableNode, JsonRoundTripReadBackBySecondReader)
{
    auto node = table_node_test::table(QSizeF(90, 60), 2, 3);
    node->rowDataSource[1].children[2].text = "Total";
    // Side 3 of a row with three columns is its right edge, the last entry, so a list written one
    // short would show up.
    node->verticalBorderRows[1][3] = LvTableBorderSide(Qt::red, 2, LvLineType::dottedLine, false);
    node->lvFontFamily = std::make_shared<LvFontFamily>("NotoSansSC", "Noto");
    node->selection = LvTableSelection(0, 0);
    const auto json = node->toJson();
    std::vector<std::string> tail;
    bool after = false;
    // Collects the keys from column_count onwards; those before it aren't pinned here. The exact
    // order is compared, so a new or moved key in this part makes the check fail.
    for (const auto &item : json.items()) {
        after = after || item.key() == "column_count";
        if (after)
            tail.push_back(item.key());
    }
    EXPECT_EQ(tail, (std::vector<std::string>{"column_count", "row_count", "row_data_source", "horizontal_border_rows",
                                              "vertical_border_rows", "text_bold", "text_italic", "text_size",
                                              "text_word_spacing", "text_line_spacing", "text_color",
                                              "text_decoration", "text_align", "lv_font_family", "auto_width",
                                              "column_widths", "border_color", "border_type", "border_width"}));
    EXPECT_EQ(json["code"], "table");
    // The selection is editing state and isn't stored, though it was set before writing.
    EXPECT_EQ(json.find("selection"), json.end());

    // A different JSON library reads the text, so a mistake shared by this code's writer and
    // reader can't hide.
    const QJsonObject other = QJsonDocument::fromJson(QByteArray::fromStdString(json.dump())).object();
    EXPECT_EQ(other["row_data_source"].toArray()[1].toObject()["children"].toArray()[2].toObject()["text"].toString(),
              "Total");
    EXPECT_EQ(other["vertical_border_rows"].toArray()[1].toArray()[3].toObject()["type"].toString(), "dottedLine");
    // Two rows give three horizontal lines.
    EXPECT_EQ(other["horizontal_border_rows"].toArray().size(), 3);
    EXPECT_EQ(other["column_widths"].toArray()[0].toDouble(), 30.0);
    // 0xFFFFFFFF exceeds a signed 32-bit integer, so it has to be read as a 64-bit one.
    EXPECT_EQ(other["color"].toInteger(), 0xFFFFFFFF);

    const auto read = LvTableNode::fromJson(json);
    // Writing the re-read table gives the same document again, so nothing stored is lost or
    // altered on the way.
    EXPECT_EQ(read->toJson(), json);
    EXPECT_TRUE(read->isEqualJson(json));
    EXPECT_FALSE(read->selection);
}

TEST(TableNode, MalformedDocumentsAreRepairedOrRefused)
{
    struct Case {
        const char *file;
        // Empty: the table is repaired; otherwise a part of the refusal message.
        const char *refusal;
    };
    const std::vector<Case> cases = {
        {"short_row", nullptr},           {"long_row", nullptr},
        {"short_vertical_entry", nullptr}, {"empty_horizontal_line", nullptr},
        {"short_column_widths", nullptr}, {"border_entry_not_a_list", nullptr},
        {"huge_row_count", "row_count"},  {"zero_column_count", "column_count"},
        {"integer_cell_size", "text_size"},
    };
    // The folder comes from the environment; if it isn't set, the path is wrong and the open check
    // below ends the test at the first case.
    const QString folder = qEnvironmentVariable("TAGWELL_FIXTURES") + "/table/";
    for (const Case &c : cases) {
        QFile file(folder + c.file + ".json");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.file;
        const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString());
        if (c.refusal) {
            // Counts outside the limits and values of the wrong type are refused with an error
            // naming the key; returning normally is a failure, too. Any other exception type isn't
            // caught here and fails the test.
            try {
                LvTableNode::fromJson(json);
                ADD_FAILURE() << c.file << " was read";
            } catch (const JsonTypeError &error) {
                EXPECT_NE(std::string(error.what()).find(c.refusal), std::string::npos) << error.what();
            }
            continue;
        }
        const auto node = LvTableNode::fromJson(json);
        // Adds the file name to each failure reported below, including those raised inside
        // expectGrid().
        SCOPED_TRACE(c.file);
        table_node_test::expectGrid(*node);
        // What fitted is kept.
        EXPECT_EQ(node->rowDataSource[1].children[0].text, "d");
        // The shared texts lie at opposite ends of different rows, so neither repair may shift or
        // clear the cells that were present.
        EXPECT_EQ(node->rowDataSource[0].children[2].text, "c");
        // Every structure operation and the drawing work on the repaired grid.
        node->selection = node->allSelection();
        node->insertColumn(1);
        node->insertRow(2);
        node->removeColumn(0);
        node->removeRow(0);
        table_node_test::expectGrid(*node);
        // The picture isn't inspected; the point is that painting walks every list of the repaired
        // grid without running past an end.
        QImage image(200, 200, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        node->paint(painter, node->realSize());
    }
    // A width list that was too short keeps its widths; the missing columns take width / count each.
    QFile file(folder + "short_column_widths.json");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const auto node = LvTableNode::fromJson(nlohmann::ordered_json::parse(file.readAll().toStdString()));
    EXPECT_EQ(*node->columnWidths, (std::vector<double>{50, 30, 30}));
}

TEST(TableNode, AutoWidthOnALabel)
{
    LabelCanvasController::Args args;
    args.size = QSizeF(200, 150);
    LabelCanvasController label(args);
    // Building is what gives the node its label, so this must run before setAutoWidth(). The
    // painter needs some target, and one pixel is enough because the drawing isn't looked at.
    const auto attach = [&label](LvTableNode &node) {
        QImage image(1, 1, QImage::Format_ARGB32);
        QPainter painter(&image);
        node.build(painter, node.realSize(), NodeBuildContext{&label, &label, {}});
    };

    auto node = table_node_test::table(QSizeF(90, 60));
    node->selection = LvTableSelection(0, 0);
    attach(*node);
    EXPECT_FALSE(node->selection); // a table that is not selected shows no cell selection
    // Selecting the node in the label lets its cell selection survive the next build. The first
    // build cleared it, so it is set again.
    label.select(node->key);
    node->selection = LvTableSelection(0, 0);
    attach(*node);
    EXPECT_TRUE(node->selection);

    node->setAutoWidth(true);
    // The table takes the label's full width of 200, moves to x 0 and keeps its height and y.
    EXPECT_EQ(node->realSize(), QSizeF(200, 60));
    EXPECT_EQ(*node->columnWidths, std::vector<double>(3, 200.0 / 3));
    EXPECT_EQ(node->offset(), QPointF(0, 10));
    // Dragged, it stays against the label's left edge.
    node->update({.offset = QPointF(50, 70)});
    EXPECT_EQ(node->offset(), QPointF(0, 70));

    // Turned a quarter, its columns run down the label: it spans the label's height and keeps to the top.
    auto turned = table_node_test::table(QSizeF(90, 60));
    turned->angle = 90;
    attach(*turned);
    turned->setAutoWidth(true);
    // The size is given in the table's own directions, so the label's height of 150 appears as the
    // table's width.
    EXPECT_EQ(turned->realSize(), QSizeF(150, 60));
    EXPECT_EQ(turned->offset().x(), 10);
    // A 150 x 60 table at y 45 has its centre at 45 + 30 = 75. Turned by 90 degrees it reaches 75
    // above that, so its top is at 0. The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(turned->offset().y(), 45, 1e-9); // the rotated box's top lies on the label's top
    EXPECT_EQ(turned->bundleSize(), QSizeF(150, 60));
    // Clearing the size leaves the node to fall back on the label, and here the result isn't
    // swapped for the turn.
    turned->size.reset();
    EXPECT_EQ(turned->bundleSize(), QSizeF(200, 150)); // no size of its own: the label's
}
