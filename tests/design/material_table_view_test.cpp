/*
 * Runs a real, shown table view over a controller and checks the columns, layout, cell text, check
 * boxes and scrolling that result. Data goes in through the controller, and the view is expected
 * to follow every change made there. Taps go the other way: a click on a box in the view has to
 * arrive as a changed selection in the controller. Pixel sums in the tests start from the 400 by
 * 200 size set by the fixture, less 8 of padding on each side, with 28 for the check column, the
 * header and a row.
 */
#include "design/table_view/material_table_view.h"

#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>

// A shown table over a controller the test fills.
class MaterialTableViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = std::make_unique<MaterialTableView>(&controller);
        view->resize(400, 200);
        view->show();
    }
    void load(QStringList head, QList<QStringList> data)
    {
        controller.updateDataBean(DataSourceBean{{}, std::move(head), std::move(data)});
    }
    QStringList columnNames() const
    {
        // The check column is told by its flag and written as a marker, so one list comparison
        // covers the order of the columns and whether that column is there.
        QStringList names;
        for (int c = 0; c < view->columns().size(); ++c)
            names.append(view->columns().at(c).isCheck() ? QStringLiteral("[check]") : view->columns().at(c).name);
        return names;
    }
    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    // Members are destroyed in reverse order of declaration, so swapping these two lines would
    // free the controller while the view still points to it.
    MaterialTableController controller; // outlives the view
    std::unique_ptr<MaterialTableView> view;
};

TEST_F(MaterialTableViewTest, ColumnsFollowTheControllerAndTheCheckFlag)
{
    EXPECT_FALSE(view->isShowingTable());
    EXPECT_EQ(view->headerCheckbox(), nullptr);
    // The head repeats "Name" on purpose: the second one has to come out as "Name2", so that the
    // column names stay distinct.
    load({"Name", "Code", "Name"}, {{"a", "1", "x"}});
    EXPECT_EQ(columnNames(), (QStringList{"[check]", "Name", "Code", "Name2"}));
    EXPECT_TRUE(view->isShowingTable());
    EXPECT_NE(view->headerCheckbox(), nullptr);

    view->setHideCheckColumn(true);
    EXPECT_EQ(columnNames(), (QStringList{"Name", "Code", "Name2"}));
    EXPECT_EQ(view->headerCheckbox(), nullptr);
    EXPECT_EQ(view->shownText(0, 0), "a") << "the first column is the first data column";
    view->setHideCheckColumn(false);
    EXPECT_EQ(columnNames().first(), "[check]");

    // The controller counts data columns only, while the view counts its check column too, so
    // column 1 here is column 2 in the view.
    controller.selectHeadChanged(false, 1); // a single-column change shows at once too
    EXPECT_FALSE(view->columns().at(2).selected);
}

TEST_F(MaterialTableViewTest, FlexSharesSpareWidthAndTheCheckColumnStaysWhenScrolling)
{
    load({"A", "B"}, {{"1", "2"}});
    // 384 is left inside the padding. The check column takes 28 of it and the two data columns
    // share the other 356, 178 each.
    const qreal inner = 400 - 16; // default padding 8 on each side
    EXPECT_EQ(view->headerCellRect(0).width(), 28);
    EXPECT_DOUBLE_EQ(view->headerCellRect(1).width(), (inner - 28) / 2);
    EXPECT_FALSE(view->horizontalBar()->isVisible());

    // Shared out, 356 would leave each of the six columns about 59. The view keeps them wider than
    // that and scrolls instead.
    load({"A", "B", "C", "D", "E", "F"}, {{"1"}});
    ASSERT_TRUE(view->horizontalBar()->isVisible());
    view->horizontalBar()->setValue(50);
    EXPECT_EQ(view->headerCellRect(0).left(), 8) << "frozen";
    // 8 + 28 - 50 = -14: the first data column slides left past the check column, which keeps its
    // place.
    EXPECT_EQ(view->headerCellRect(1).left(), 8 + 28 - 50);
    load({"A", "B", "C", "D", "E", "F"}, {{"1"}});
    EXPECT_EQ(view->horizontalBar()->value(), 0) << "a new sheet scrolls back to the start";
}

TEST_F(MaterialTableViewTest, HeaderBoxHasThreeStatesAndTicksTheShownRows)
{
    load({"Name"}, {{"ab1"}, {"ab2"}, {"cd"}});
    BNCheckbox *header = view->headerCheckbox();
    ASSERT_NE(header, nullptr);
    // The steps run in order on one table, each starting from the ticks the one before left, so
    // moving or dropping a step changes what the later ones should expect.
    struct Step {
        std::function<void()> act;
        // An empty value is the mixed state, used when some of the shown rows are ticked and
        // others are not.
        BNCheckbox::Value header;
        QList<bool> ticks; // of the shown rows
    };
    const auto tapHeader = [&] { tap(view->headerCheckbox()); };
    const Step steps[] = {
        {[] {}, true, {true, true, true}},
        {[&] { tap(view->rowCheckbox(1)); }, std::nullopt, {true, false, true}},
        {tapHeader, false, {false, false, false}}, // mixed counts as unchecked
        {tapHeader, true, {true, true, true}},
        {tapHeader, false, {false, false, false}},
        {[&] { controller.setSearchText("ab"); }, false, {false, false}},
        {tapHeader, true, {true, true}},
        {[&] { controller.setSearchText(""); }, std::nullopt, {true, true, false}}, // the hidden row kept its state
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].act();
        EXPECT_EQ(view->headerCheckbox()->value(), steps[i].header) << "step " << i;
        QList<bool> ticks;
        // The controller's list holds only the rows that pass the search. With "ab" it has two
        // entries, and the header tap ticks just those, so "cd" is still unticked when the search
        // is cleared and the header turns mixed.
        for (const auto &row : controller.rowDataList())
            ticks.append(row->selected);
        EXPECT_EQ(ticks, steps[i].ticks) << "step " << i;
        for (int r = 0; r < controller.rowCount(); ++r)
            EXPECT_EQ(view->rowCheckbox(r)->value(), controller.rowDataList().at(r)->selected) << "step " << i;
    }
}

TEST_F(MaterialTableViewTest, DisabledBoxesShowTheirValuesAndIgnoreTaps)
{
    load({"Name"}, {{"a"}, {"b"}});
    // Rows start ticked. Unticking one makes the rows differ, so the disabled header has a mixed
    // state to show.
    controller.selectRowChanged(false, 1);
    view->setCheckDisabled(true);
    ASSERT_TRUE(view->headerCheckbox()->isDisabledBox());
    EXPECT_EQ(view->headerCheckbox()->value(), BNCheckbox::Value());
    EXPECT_EQ(view->rowCheckbox(1)->value(), BNCheckbox::Value(false));
    tap(view->headerCheckbox());
    tap(view->rowCheckbox(1));
    EXPECT_EQ(controller.selectedRowCount(), 1);
}

TEST_F(MaterialTableViewTest, CellsShowOneCutLineAndShortRowsShowEmptyCells)
{
    // The first row is one cell short and the second has no cells at all, so both reach the code
    // for missing cells.
    load({"A", "B", "C"}, {{"first line\nsecond line of a value far longer than its column can hold", "b"}, {}});
    const QString cut = view->shownText(0, 1);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
    EXPECT_FALSE(cut.contains(u'\n'));
    // The line break is shown as a space, which is why the text goes on after "line" instead of
    // ending there.
    EXPECT_TRUE(cut.startsWith("first line "));
    EXPECT_EQ(view->shownText(0, 2), "b");
    EXPECT_EQ(view->shownText(0, 3), "") << "a row shorter than the head";
    EXPECT_EQ(view->shownText(1, 1), "");
    EXPECT_EQ(view->headerText(3), "C");
    QImage image(view->size(), QImage::Format_ARGB32);
    view->render(&image); // paints the short rows without reading past their ends
}

TEST_F(MaterialTableViewTest, OnlyRowsOnScreenHaveBoxesAndScrollingMovesThem)
{
    QList<QStringList> rows;
    for (int i = 0; i < 100; ++i)
        rows.append({QString::number(i)});
    // 156 / 28 is about 5.6, so rows 0 to 5 are at least partly on screen and row 6 is the first
    // without a box.
    load({"N"}, rows);
    // 200 high: 8 padding, 28 header, then (200 - 16 - 28) / 28 rows on screen.
    EXPECT_NE(view->rowCheckbox(5), nullptr);
    EXPECT_EQ(view->rowCheckbox(6), nullptr);
    EXPECT_EQ(view->verticalBar()->maximum(), 100 * 28 - (200 - 16 - 28));
    // Row 50 starts at 50 * 28 = 1400, so this offset puts it at the very top of the scrolled
    // area, just under the header.
    view->verticalBar()->setValue(28 * 50);
    EXPECT_EQ(view->rowCheckbox(0), nullptr);
    ASSERT_NE(view->rowCheckbox(50), nullptr);
    EXPECT_EQ(view->rowCheckbox(50)->geometry().top(), 0);
    tap(view->rowCheckbox(50));
    EXPECT_FALSE(controller.rowDataList().at(50)->selected);
    // Rows 9 and 90 to 99 alone make 11 matches, 308 high against 156 on screen. The bar therefore
    // still has a range, and its 0 comes from a reset and not from having nowhere to scroll.
    controller.setSearchText("9");
    EXPECT_EQ(view->verticalBar()->value(), 0) << "a new search starts at the top";
}
