/*
 * Checks how a table of rows becomes one label document per row and how those documents and the
 * canvas stay in step. importExcel makes the documents without storing them,
 * importVariableStorages stores them and shows the first, and updateVariableStoragesIndex writes
 * the canvas back to the row it leaves before it shows another. exportVariableStorages then hands
 * out the stored rows for printing with the canvas layout carried into each. Where the bar's
 * delayed refresh matters, a ScopedFakeClock is set up before the label, so time moves only when
 * the test advances it.
 */
#include "../design/fake_design_clock.h"
#include "data_rows_label.h"
#include "vevuzevido/entity/mv_serialdapter.h"
#include "label_document/nodes/mv_serial_node.h"
#include "vevuzevido/views/variable/variable_storages_bar.h"

#include <QSignalSpy>

TEST(DataRows, ThousandRowsGiveThousandDocumentsShowingTheirCells)
{
    DataRowsLabel label;
    QList<QStringList> rows;
    for (int i = 0; i < 1000; ++i)
        rows.append({QStringLiteral("C%1").arg(i), QStringLiteral("Item %1").arg(i)});
    // Rows of different lengths are taken: a one-cell row keeps the canvas value.
    rows[500] = {QStringLiteral("C500")};

    const auto storages = label.controller->importExcel(DataRowsLabel::columns(), rows);
    ASSERT_TRUE(storages);
    ASSERT_EQ(storages->size(), 1000);
    for (int i = 0; i < 1000; ++i) {
        const LabelTemplateStoragePtr &row = (*storages)[i];
        // Row 500 has no cell for column 1, so it falls back to the value on the canvas and the
        // import still succeeds.
        const QString expected = i == 500 ? QStringLiteral("canvas name") : QStringLiteral("Item %1").arg(i);
        ASSERT_EQ(DataRowsLabel::valueOf(row, QStringLiteral("name")), expected) << i;
        // No column feeds "Lot": the canvas value everywhere.
        ASSERT_EQ(DataRowsLabel::valueOf(row, QStringLiteral("free")), QStringLiteral("canvas lot")) << i;
        // Every row shares the label's links.
        ASSERT_EQ(row->schema().variableLinks, label.controller->variableLinks);
    }
    // Making the documents leaves the canvas and the stored rows alone.
    EXPECT_TRUE(label.controller->variableStorages.isEmpty());
    EXPECT_EQ(label.name->varValue(), QStringLiteral("canvas name"));
    // The column description stays on the controller, although the rows themselves are not stored
    // yet.
    EXPECT_EQ(label.controller->excel->headers.size(), 2);
}

TEST(DataRows, SerialNumbersCountOnePerRowFromWhatTheCanvasShows)
{
    DataRowsLabel label;
    MvSerialNodeArgs args;
    args.node.key = QStringLiteral("serial");
    // Shown on the canvas: 0004 advanced by one row = 0005.
    label.controller->add(std::make_shared<MvSerialNode>(std::nullopt, QPointF(100, 10), QStringLiteral("0004"), 1, 12, 0, args));
    // The counter is on the canvas before the rows are loaded, so each row's document gets one.
    const auto rows = label.load({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    ASSERT_EQ(rows.size(), 3);
    QStringList shown;
    for (const auto &row : rows) {
        for (const LabelNodePtr &node : row->labelNodes()) {
            if (auto serial = std::dynamic_pointer_cast<MvSerialNode>(node))
                shown.append(serial->text());
        }
    }
    // Row 0 shows what the canvas showed, 0004 + 1, and each later row adds one more. The leading
    // zeros are kept.
    EXPECT_EQ(shown, (QStringList{"0005", "0006", "0007"}));
}

TEST(DataRows, NewCountersStartAtTheRowShown)
{
    DataRowsLabel label;
    // Without rows a new counter starts at 0. With rows it takes the index of the row on show, and
    // removing the rows brings it back to 0.
    EXPECT_EQ(MvSerialdapter::newSerialIndex(*label.controller), 0);
    label.load({{"a", "A"}, {"b", "B"}, {"c", "C"}});
    label.controller->updateVariableStoragesIndex(2);
    EXPECT_EQ(MvSerialdapter::newSerialIndex(*label.controller), 2);
    label.controller->removeVariableStorages();
    EXPECT_EQ(MvSerialdapter::newSerialIndex(*label.controller), 0);
}

TEST(DataRows, NoRowsOrNoBoundColumnsGiveNothing)
{
    DataRowsLabel label;
    QSignalSpy notified(label.controller.get(), &InfiniteCanvasController::changed);
    // No rows gives no result at all, yet the columns are kept and listeners are told once.
    EXPECT_FALSE(label.controller->importExcel(DataRowsLabel::columns(), {}));
    EXPECT_EQ(notified.count(), 1);
    ASSERT_TRUE(label.controller->excel);
    EXPECT_EQ(label.controller->excel->fileName, QStringLiteral("rows.csv"));

    // Columns without headers make every row answer none.
    auto empty = std::make_shared<LvExcelEntity>();
    const auto storages = label.controller->importExcel(empty, {{"a", "b"}});
    // Unlike the call without rows, this one has a result, which is an empty list. The caller can
    // tell the two apart.
    ASSERT_TRUE(storages);
    EXPECT_TRUE(storages->isEmpty());
    EXPECT_EQ(label.controller->exportExcelTemplateJson({"a", "b"}, 0), nullptr);

    // An empty list changes nothing.
    const auto before = label.controller->nodes;
    label.controller->importVariableStorages({});
    EXPECT_TRUE(label.controller->variableStorages.isEmpty());
    EXPECT_EQ(label.controller->nodes, before);
}

TEST(DataRows, SwitchingRowsKeepsAnEditMadeJustBefore)
{
    // The clock is never advanced in this test, so the delayed refresh cannot be what saves the
    // edit. The switch has to do it.
    ScopedFakeClock clock;
    DataRowsLabel label;
    label.load({{"a", "Apple"}, {"b", "Banana"}, {"c", "Cherry"}});
    ASSERT_EQ(label.controller->variableStoragesIndex, 0);
    EXPECT_EQ(label.canvasNode(QStringLiteral("name"))->varValue(), QStringLiteral("Apple"));

    // Row 1: type a value and move the node, then switch at once, well inside the bar's refresh delay.
    label.controller->updateVariableStoragesIndex(1);
    // Looked up after the switch, since the canvas now shows row 1.
    auto name = label.canvasNode(QStringLiteral("name"));
    ASSERT_EQ(name->varValue(), QStringLiteral("Banana"));
    name->setVarValue(QStringLiteral("Banana typed"));
    name->setOffset(QPointF(25, 12));
    label.controller->addChangeStack(true);
    // The canvas must be written back to row 1 before row 2 takes its place, or the typed value
    // and the move would be lost.
    label.controller->updateVariableStoragesIndex(2);
    EXPECT_EQ(label.canvasNode(QStringLiteral("name"))->varValue(), QStringLiteral("Cherry"));
    EXPECT_EQ(DataRowsLabel::valueOf(label.controller->variableStorages[1], QStringLiteral("name")),
              QStringLiteral("Banana typed"));

    label.controller->updateVariableStoragesIndex(1);
    EXPECT_EQ(label.canvasNode(QStringLiteral("name"))->varValue(), QStringLiteral("Banana typed"));
    EXPECT_EQ(label.canvasNode(QStringLiteral("name"))->offset(), QPointF(25, 12));
    // Switching starts a new undo history.
    EXPECT_FALSE(label.controller->nodesStack.canUndo());
}

TEST(DataRows, PrintingCarriesTheLayoutToEveryRowAndKeepsEachRowsValues)
{
    DataRowsLabel label;
    label.load({{"a", "Apple"}, {"b", "Banana"}, {"c", "Cherry"}});
    // The edits below are made on row 1 and not followed by a switch, so the export itself has to
    // pick them up from the canvas.
    label.controller->updateVariableStoragesIndex(1);
    auto name = label.canvasNode(QStringLiteral("name"));
    name->setOffset(QPointF(30, 20));
    name->setVarValue(QStringLiteral("Typed"));
    // A node added since the rows were made shows in every row; a deleted one goes from every row.
    label.controller->add(std::make_shared<MvTextNode>(QStringLiteral("added"), std::nullopt, QPointF(60, 60),
                                                       QStringLiteral("New"), 12, 0));
    label.controller->select(QStringLiteral("plain"));
    label.controller->deleteSelection();

    auto rows = label.controller->exportVariableStorages();
    QList<LabelTemplateStoragePtr> printed;
    // Rows are handed out one at a time, and a null pointer ends the series.
    while (LabelTemplateStoragePtr row = rows.next())
        printed.append(row);
    ASSERT_EQ(printed.size(), 3);
    const QStringList values{"Apple", "Typed", "Cherry"};
    for (int i = 0; i < 3; ++i) {
        // The printed documents are the stored ones, brought up to date in place, not copies.
        EXPECT_EQ(printed[i], label.controller->variableStorages[i]);
        QStringList keys;
        for (const LabelNodePtr &node : printed[i]->labelNodes()) {
            keys.append(node->key);
            if (node->key == QStringLiteral("name")) {
                EXPECT_EQ(node->offset(), QPointF(30, 20)) << i;
                // The position is shared by all rows, but the typed value belongs to row 1 alone,
                // so the other two keep their own cells.
                EXPECT_EQ(node->varValue(), values[i]) << i;
            }
        }
        // "plain" is gone from every row and "added" comes last, as on the canvas.
        EXPECT_EQ(keys, (QStringList{"name", "free", "added"})) << i;
    }
}

TEST(DataRows, BarRefreshWaitsForItsDelayAndOnlyReachesAShownBar)
{
    ScopedFakeClock clock;
    DataRowsLabel label;
    label.load({{"a", "Apple"}, {"b", "Banana"}});
    EXPECT_FALSE(label.controller->variableStoragesPageIndex());
    // Twice the bar's delay of 100, so a refresh left waiting would have run by now.
    clock->advance(200); // no bar: nothing happens

    auto bar = std::make_unique<VariableStoragesBar>(label.controller.get());
    bar->resize(800, VariableStoragesBar::kHeight);
    bar->show();
    ASSERT_EQ(bar->updateStoragesTags().size(), 2);
    EXPECT_EQ(label.controller->variableStoragesPageIndex(), 0);

    int pageNotes = 0;
    label.controller->variableStoragesPageController.addListener([&] { ++pageNotes; });
    label.controller->addChangeStack(true);
    // One step short of the delay nothing has happened yet, and the next one makes it 99 + 1 = 100
    // and brings a single notice.
    clock->advance(99);
    EXPECT_EQ(pageNotes, 0);
    clock->advance(1);
    EXPECT_EQ(pageNotes, 1);
    // Rebuilt thumbnails are up to date again.
    EXPECT_EQ(bar->updateStoragesTags().size(), 2);

    // Breaking the link to the data source.
    label.controller->removeVariableStorages();
    EXPECT_TRUE(label.controller->variableStorages.isEmpty());
    EXPECT_EQ(label.controller->variableStoragesIndex, 0);
    EXPECT_TRUE(bar->items().isEmpty());
    // The bar goes while the controller lives on, so the page index must read as absent again.
    bar.reset();
    EXPECT_FALSE(label.controller->variableStoragesPageIndex());
    // Changes the label once more with no bar left, and the clock then runs through the full delay
    // to show that nothing touches the destroyed bar.
    label.controller->onTBarLabelRotate();
    clock->advance(100); // the bar is gone: nothing to reach
}
