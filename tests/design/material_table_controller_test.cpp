/*
 * Checks the controller behind the material table: how it names columns, filters rows by a search
 * text, keeps ticks and variable bindings, and tells its listeners about changes. The fixture owns
 * one controller with a counting listener, and load() sets the count back to zero, so a test
 * counts only the notifications it causes after loading. Row indices and counts refer to the rows
 * the search leaves visible, while the ticks of hidden rows are kept. Two small groups check the
 * column and row value types without a controller.
 */
#include "design/table_view/material_table_controller.h"

#include <gtest/gtest.h>

// A controller with a sheet loaded and a count of its notifications.
class MaterialTableControllerTest : public ::testing::Test {
protected:
    void load(QStringList head, QList<QStringList> data)
    {
        controller.updateDataBean(DataSourceBean{{QStringLiteral("Sheet1")}, std::move(head), std::move(data)});
        // Loading notifies too, so the count starts again here.
        notified = 0;
    }
    void loadSample()
    {
        // Chosen for the search tests: "ab" is in the first cell of one row and the second cell of
        // another, "AB" in only one row, and "2" is part of "2.5" as well as a cell of its own.
        load({"Name", "Code", "Price", "Note", "Stock"},
             {{"xaby", "1", "2.5", "", "7"}, {"AB", "2", "3", "", "0"}, {"plain", "ab", "4", "", "1"}});
    }
    // Names the visible rows in their order by their first cell. value(0) gives an empty string
    // for a row without cells.
    QStringList shownFirstValues() const
    {
        QStringList out;
        for (const auto &row : controller.rowDataList())
            out.append(row->values().value(0));
        return out;
    }
    MaterialTableController controller;
    int notified = 0;
    void SetUp() override
    {
        controller.addListener([this] { ++notified; });
    }
};

TEST_F(MaterialTableControllerTest, ColumnNamesNumberRepeatedTitlesByPosition)
{
    struct Case {
        QStringList titles;
        QStringList names;
    };
    // A repeated title gets its column's index as a number, counted from 0: the third "Name" of
    // the first case is column 3 and becomes "Name3". If that name is taken, the number goes up
    // until one is free: in the row with "A2" and "A3" as titles, column 2 tries both and ends at
    // "A4".
    const Case cases[] = {
        {{"Name", "Code", "Name", "Name"}, {"Name", "Code", "Name2", "Name3"}},
        {{"A", "A"}, {"A", "A1"}},
        {{"A", "B", "C"}, {"A", "B", "C"}},
        {{"", "x", ""}, {"", "x", "2"}},
        {{"name", "Name"}, {"name", "Name"}}, // titles compare case-sensitively
        // A numbered name never takes a name that is a title or was given already.
        {{"Name", "Name", "Name1"}, {"Name", "Name2", "Name1"}},
        {{"A", "A", "A", "A2", "A3"}, {"A", "A1", "A4", "A2", "A3"}},
        {{}, {}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(MaterialTableController::columnNames(c.titles), c.names) << c.titles.join(',').toStdString();
        load(c.titles, {});
        // Stops here if the sizes differ, since the loop below indexes both lists.
        ASSERT_EQ(controller.headDataList().size(), c.titles.size());
        for (int i = 0; i < c.titles.size(); ++i) {
            const TableHeadData &head = controller.headDataList().at(i);
            EXPECT_EQ(head.index, i);
            EXPECT_EQ(head.title, c.titles.at(i));
            EXPECT_EQ(head.name, c.names.at(i));
            EXPECT_TRUE(head.selected);
            EXPECT_EQ(head.trfNodeCode, NodeCode::text);
            EXPECT_FALSE(head.trfBarcodeType || head.variable);
            EXPECT_EQ(std::tuple(head.width, head.flex, head.freezePriority), std::tuple(100.0, 1.0, 0.0));
        }
    }
}

TEST_F(MaterialTableControllerTest, LoadingBuildsTickedRowsScrollsAttachedAxesAndKeepsTheSearch)
{
    EXPECT_TRUE(controller.isEmpty());
    EXPECT_EQ(controller.rowCount(), 0);
    // Set before any data exists, to show that loading applies the search to the new rows instead
    // of clearing it.
    controller.setSearchText("ab");
    QList<std::pair<char, int>> jumps;
    // Only the vertical axis is attached. Loading sends it to offset 0 once, and attaching makes
    // no jump of its own.
    controller.scrollController().vertical.attach([&](int offset) { jumps.append({'v', offset}); });
    loadSample();
    EXPECT_EQ(jumps, (QList<std::pair<char, int>>{{'v', 0}})) << "a detached axis is not scrolled";
    EXPECT_EQ(controller.searchText(), "ab");
    EXPECT_EQ(shownFirstValues(), (QStringList{"xaby", "plain"}));
    for (const auto &row : controller.rowDataList())
        EXPECT_TRUE(row->selected);

    controller.updateDataBean(DataSourceBean{{}, {}, {{"a", "b"}, {"c"}}});
    EXPECT_TRUE(controller.isEmpty()) << "rows without titles give no columns";
    EXPECT_EQ(notified, 1);
}

TEST_F(MaterialTableControllerTest, SearchFiltersCaseSensitivelyAndNotifiesOnlyOnChange)
{
    loadSample();
    struct Case {
        QString text;
        QStringList shown;
        int notifications;
    };
    // The cases build on each other, as the controller keeps its search text: the second expects
    // no notification only because the first has just set the same text.
    const Case cases[] = {
        {"ab", {"xaby", "plain"}, 1},
        {"ab", {"xaby", "plain"}, 0}, // the same text again does nothing
        {"AB", {"AB"}, 1},
        {"2", {"xaby", "AB"}, 1}, // any cell may hold it
        {"zz", {}, 1},
        {"", {"xaby", "AB", "plain"}, 1},
    };
    for (const Case &c : cases) {
        notified = 0;
        controller.setSearchText(c.text);
        EXPECT_EQ(shownFirstValues(), c.shown) << c.text.toStdString();
        EXPECT_EQ(controller.rowCount(), c.shown.size());
        EXPECT_EQ(notified, c.notifications) << c.text.toStdString();
    }
}

TEST_F(MaterialTableControllerTest, TickingRowsTouchesOnlyTheShownOnes)
{
    loadSample();
    controller.setSearchText("ab");
    // Unticks "xaby" and "plain". "AB" is hidden and stays ticked, yet the count is 0 because only
    // visible rows are counted.
    controller.selectRowsAll(false);
    EXPECT_EQ(controller.selectedRowCount(), 0);
    // The index counts visible rows, so 1 is "plain", which is at index 2 among all the rows.
    controller.selectRowChanged(true, 1); // the second shown row: "plain"
    ASSERT_EQ(controller.selectRows().size(), 1);
    EXPECT_EQ(controller.selectRows().first()->values().first(), "plain");

    controller.setSearchText("");
    QList<bool> ticks;
    for (const auto &row : controller.rowDataList())
        ticks.append(row->selected);
    EXPECT_EQ(ticks, (QList<bool>{false, true, true})) << "the hidden row AB kept its tick";
    controller.setSearchText("zz");
    EXPECT_TRUE(controller.selectRows().isEmpty()) << "hidden ticked rows are never returned";
}

TEST_F(MaterialTableControllerTest, ColumnTicksAndBindings)
{
    loadSample();
    controller.setHeadVariable(QStringLiteral("v0"), 0);
    controller.setHeadVariable(QStringLiteral("v1"), 1);
    EXPECT_TRUE(controller.headDataList().at(0).isBindVariable());
    EXPECT_EQ(notified, 2);

    // Neither an index beyond the columns nor the current variable notifies.
    controller.setHeadVariable(QStringLiteral("v7"), 7);
    controller.setHeadVariable(QStringLiteral("v0"), 0);
    EXPECT_EQ(notified, 2);
    controller.setHeadVariable(std::nullopt, 1);
    EXPECT_FALSE(controller.headDataList().at(1).variable);

    // Unticking drops the binding together with the tick, and ticking again does not bring it
    // back, so a caller that wants it must bind the column anew.
    controller.selectHeadChanged(false, 0);
    EXPECT_FALSE(controller.headDataList().at(0).selected);
    EXPECT_FALSE(controller.headDataList().at(0).variable) << "unticking unbinds";
    controller.selectHeadChanged(true, 0);
    EXPECT_TRUE(controller.headDataList().at(0).selected);
    EXPECT_FALSE(controller.headDataList().at(0).isBindVariable()) << "ticking again leaves it unbound";
    EXPECT_EQ(controller.selectedColumnCount(), 5);

    controller.setHeadVariable(QStringLiteral("v2"), 2);
    controller.selectHeadersAll(true);
    EXPECT_EQ(controller.headDataList().at(2).variable, "v2") << "ticking all keeps the bindings";
    // Unticking all follows the same rule as unticking one column: the binding made just above
    // goes too.
    controller.selectHeadersAll(false);
    EXPECT_EQ(controller.selectedColumnCount(), 0);
    EXPECT_FALSE(controller.headDataList().at(2).variable);
}

TEST_F(MaterialTableControllerTest, TransformInfoReplacesCodeAndSymbologyAndKeepsTheVariable)
{
    loadSample();
    const LvBarcodeType ean{LvBarcodeSymbology::CodeEAN13, QStringLiteral("EAN-13"), 13, 12};
    controller.setTransformInfo(2, ean, NodeCode::qrcode, QStringLiteral("price"));
    // The missing arguments are not treated alike: no barcode type clears the old one, while no
    // code and no variable leave theirs as they were.
    controller.setTransformInfo(2, std::nullopt, NodeCode::barcode, std::nullopt);
    const TableHeadData &head = controller.headDataList().at(2);
    EXPECT_EQ(head.trfNodeCode, NodeCode::barcode);
    EXPECT_FALSE(head.trfBarcodeType) << "no barcode type removes the symbology";
    EXPECT_EQ(head.variable, "price");
    controller.setTransformInfo(2, ean, std::nullopt, std::nullopt);
    // Fetched from the list again, because the reference taken above may not survive the update.
    EXPECT_EQ(controller.headDataList().at(2).trfNodeCode, NodeCode::barcode) << "no code keeps the old one";
    EXPECT_EQ(controller.headDataList().at(2).trfBarcodeType, ean);
    EXPECT_EQ(notified, 3);
}

TEST(TableHeadData, CopyWithKeepsIdentityAndRemoveFlagsWin)
{
    // The column that holds the tick boxes: a fixed width of 28 that does not stretch (flex 0),
    // with no title, name or variable.
    const TableHeadData check = TableHeadData::check();
    EXPECT_TRUE(check.isCheck());
    EXPECT_EQ(std::tuple(check.width, check.flex, check.freezePriority, check.selected),
              std::tuple(28.0, 0.0, 28.0, false));
    EXPECT_TRUE(check.name.isEmpty() && check.title.isEmpty() && !check.variable);

    TableHeadData head(3, "T", "T3", true);
    head.variable = "v";
    head.trfBarcodeType = LvBarcodeType{};
    TableHeadData::Changes changes;
    changes.variable = "w";
    // Both a new value and its remove flag are given, and the flag wins. Fields left out of the
    // changes, such as flex, keep the value of the original.
    changes.removeVariable = true;
    changes.trfBarcodeType = LvBarcodeType{};
    changes.removeTrfBarcodeType = true;
    changes.width = 60;
    const TableHeadData copy = head.copyWith(changes);
    EXPECT_FALSE(copy.variable);
    EXPECT_FALSE(copy.trfBarcodeType);
    EXPECT_EQ(copy.width, 60);
    EXPECT_EQ(std::tuple(copy.index, copy.title, copy.name, copy.flex, copy.freezePriority),
              std::tuple(3, QString("T"), QString("T3"), 1.0, 0.0));
    // A variable that is set but empty does not count as a binding.
    head.variable = "";
    EXPECT_FALSE(head.isBindVariable());
}

TEST_F(MaterialTableControllerTest, RestoringListsKeepsWhatIsNotGiven)
{
    loadSample();
    const QList<TableHeadData> heads{controller.headDataList().first()};
    // An absent list means "leave it as it is", not "empty it": the columns shrink to one while
    // the three rows stay, and the next call does the reverse. Each call notifies once.
    controller.updateTableData(heads, std::nullopt);
    EXPECT_EQ(controller.headDataList(), heads);
    EXPECT_EQ(controller.rowCount(), 3);
    controller.updateTableData(std::nullopt, QList<TableRowData>{TableRowData{false, {"solo"}}});
    EXPECT_EQ(controller.headDataList(), heads);
    EXPECT_EQ(shownFirstValues(), QStringList{"solo"});
    EXPECT_EQ(controller.selectedRowCount(), 0);
    EXPECT_EQ(notified, 2);
}

TEST(TableRowData, ShortRowsReadEmptyCells)
{
    const TableRowData row{true, {"a", "b"}};
    EXPECT_EQ(row.valueAt(1), "b");
    // Rows may be shorter than the header, so reading past the end, or at a negative index, gives
    // an empty text instead of failing.
    EXPECT_EQ(row.valueAt(2), "");
    EXPECT_EQ(row.valueAt(-1), "");
}
