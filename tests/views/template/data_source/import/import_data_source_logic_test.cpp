// The import dialog's controller over real sheets read by the local API server: column titles and the
// rebinding of a stored binding, row search and the import result, new nodes in the transform mode, sheet
// and document changes.
#include "import_data_source_fixture.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/time_util.h"
#include "ostrel/barcode_node.h"
#include "label_document/entity/lv_excel_entity.h"
#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/state/mivora_config.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>

namespace {

// Expected messages are looked up like the shown ones, so the tests do not depend on the wording
// of a language.
QString text(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

QStringList namesOf(const QList<TableHeadData> &heads)
{
    QStringList names;
    for (const TableHeadData &head : heads)
        names << head.name;
    return names;
}

// QList::value gives a default head for a position past the end, so a missing column fails the
// comparison instead of stopping the program.
std::optional<QString> variableOf(const QList<TableHeadData> &heads, int position)
{
    return heads.value(position).variable;
}

// Ten goods: "Tea 0" .. "Tea 9", their codes and prices; the rows of 1, 5 and 9 carry "x".
QByteArray tenGoods()
{
    QByteArray content = "Name,Code,Price\n";
    // For i = 5 the line is "Tea 5,x5,50", as 5 % 4 is 1. No other cell contains an "x", so
    // searching for it leaves exactly three rows.
    for (int i = 0; i < 10; ++i)
        content += "Tea " + QByteArray::number(i) + "," + (i % 4 == 1 ? "x" : "c") + QByteArray::number(i) + ","
                   + QByteArray::number(i * 10) + "\n";
    return content;
}

} // namespace

using ImportDataSourceLogicTest = ImportDataSourceFixture;

TEST_F(ImportDataSourceLogicTest, RepeatedTitlesAndTheStoredBindingPickTheirColumns)
{
    // Name, Code, Name: the third title gets its position; "Name" then names only the first column, so
    // its "column_idx" 2 is not needed; a header no column has stays unbound.
    const DocBean doc = csv("Name,Code,Name\nTea,T1,Green\nRice,R2,White\n");
    // The stored indexes are wrong on purpose: "Name" says 2 and "Name2" says 0, yet their titles
    // lead to columns 0 and 2. The three nodes start as "was first", "was third" and "was gone".
    const TemplateBean bean = label(100, {QStringLiteral("first"), QStringLiteral("third"), QStringLiteral("gone")},
                                    binding({{2, QStringLiteral("Name"), QStringLiteral("first")},
                                             {0, QStringLiteral("Name2"), QStringLiteral("third")},
                                             {1, QStringLiteral("Missing"), QStringLiteral("gone")},
                                             {1, QStringLiteral("Code"), std::nullopt}}));
    openDialog(doc, ImportDataRelationMode::variable, bean);
    const QList<TableHeadData> heads = state().tableController.headDataList();
    EXPECT_EQ(namesOf(heads), QStringList({"Name", "Code", "Name2"}));
    EXPECT_EQ(variableOf(heads, 0), QStringLiteral("first"));
    EXPECT_EQ(variableOf(heads, 1), std::nullopt);
    EXPECT_EQ(variableOf(heads, 2), QStringLiteral("third"));
    // Bound nodes show the first row's cells, "Tea" from column 0 and "Green" from column 2. The
    // node whose header was not found keeps its loaded value.
    EXPECT_EQ(valueOf("n0"), QStringLiteral("Tea"));
    EXPECT_EQ(valueOf("n1"), QStringLiteral("Green"));
    EXPECT_EQ(valueOf("n2"), QStringLiteral("was gone"));
    EXPECT_EQ(state().curSheetName, QStringLiteral("goods"));
    EXPECT_EQ(state().allSheets, QStringList{"goods"});
}

// The matching is a plain function of stored headers and titles, so this test needs neither a
// server nor a dialog.
TEST(ImportHeaderMatching, ATitleBindsItsOnlyColumnOrTheStoredIndexAmongRepeats)
{
    const auto header = [](qint64 columnIdx, const char *title, std::optional<QString> variable) {
        return LvExcelHeader{columnIdx, QString::fromLatin1(title), std::move(variable)};
    };
    const QString v = QStringLiteral("v"), w = QStringLiteral("w");
    struct Case {
        const char *name;
        QList<LvExcelHeader> stored;
        QStringList titles;
        // The expected pairs of a variable and the position of the column it is bound to, in the
        // order the function returns them.
        QList<HeaderBinding> bound;
    };
    // The title decides first, and the stored index counts just when several columns share it.
    // With titles "Dup", "Dup" the indexes 0 and 1 are valid, while 2 and -1 bind nothing rather
    // than falling back to a column.
    const Case cases[] = {
        {"one column has the title: its index wins over the stored one", {header(2, "Code", v)}, {"Name", "Code"}, {{v, 1}}},
        {"repeated title: the stored index", {header(1, "Dup", v)}, {"Dup", "Dup"}, {{v, 1}}},
        {"repeated title: the stored index 0", {header(0, "Dup", v)}, {"Dup", "Dup"}, {{v, 0}}},
        {"repeated title: an index past the columns", {header(2, "Dup", v)}, {"Dup", "Dup"}, {}},
        {"repeated title: a negative index", {header(-1, "Dup", v)}, {"Dup", "Dup"}, {}},
        {"no column has the title", {header(0, "Gone", v)}, {"Name"}, {}},
        {"titles match whole and by case", {header(0, "name", v), header(0, "Nam", w)}, {"Name"}, {}},
        {"no variable", {header(0, "Name", std::nullopt)}, {"Name"}, {}},
        {"an empty variable", {header(0, "Name", QString())}, {"Name"}, {}},
        {"the binding's order is kept", {header(0, "B", w), header(0, "A", v)}, {"A", "B"}, {{w, 1}, {v, 0}}},
        {"no columns", {header(0, "Name", v)}, {}, {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(matchHeaderBindings(c.stored, c.titles), c.bound) << c.name;
}

// Each step mends the previous obstacle and leaves the next one: no rows, then no columns, then a
// ticked column without a variable. The three messages therefore show the order of the checks.
TEST_F(ImportDataSourceLogicTest, ChecksStopTheImportInOrderAndKeepEveryChoice)
{
    openDialog(csv(tenGoods()), ImportDataRelationMode::variable, label(100, {QStringLiteral("name")}));
    MaterialTableController &table = state().tableController;

    table.setSearchText(QStringLiteral("no such text"));
    toasts.clear();
    EXPECT_FALSE(logic().importTemplateDataSource());
    table.setSearchText(QString());
    logic().onLeftHeadSelectAll(false);
    EXPECT_FALSE(logic().importTemplateDataSource());
    // Column 0 is ticked again but has no variable yet, so the import gets past the first two
    // checks and stops at the third.
    logic().onLeftHeadSelect(true, 0);
    EXPECT_FALSE(logic().importTemplateDataSource());
    EXPECT_EQ(toasts, QStringList({text("last_data_import_tip_none_rows"), text("last_data_import_tip_none_head"),
                                   text("last_data_import_tip_head_no_link")}));
    // A refused import changes nothing: the one ticked column and the ten ticked rows are still
    // there, and the dialog has given no result.
    EXPECT_EQ(table.selectedColumnCount(), 1);
    EXPECT_EQ(table.selectedRowCount(), 10);
    EXPECT_FALSE(result.isFinished());
}

TEST_F(ImportDataSourceLogicTest, SearchLeavingThreeOfTenRowsImportsThreeAndKeepsAllTen)
{
    const DocBean doc = csv(tenGoods());
    openDialog(doc, ImportDataRelationMode::variable, label(100, {QStringLiteral("name"), QStringLiteral("code")}));
    logic().setBindHeadVariable(QStringLiteral("name"), 0);
    logic().setBindHeadVariable(QStringLiteral("code"), 1);
    logic().onLeftHeadSelect(false, 2);
    // The first row is unticked by hand and then also hidden by the search. This separates the two
    // effects: the tick travels with the row data, while the search decides what is imported now.
    state().tableController.selectRowChanged(false, 0);
    state().tableController.setSearchText(QStringLiteral("x"));
    ASSERT_EQ(state().tableController.selectedRowCount(), 3);
    EXPECT_EQ(valueOf("n1"), QStringLiteral("c0")) << "bound before the search, with the first row's value";

    toasts.clear();
    // Two waits are needed: one for the controller's import, the other for the result the dialog
    // hands to its opener.
    awaitLoad(logic().onSureImport(top<ImportDataSourceDialog>()));
    waitFor(result);
    ASSERT_TRUE(result.isFinished());
    const auto bean = result.result().value<ImportDataSourceBean>();
    EXPECT_EQ(toasts, QStringList{text("last_data_import_tip_success_1") + "3" + text("last_data_import_tip_success_2")});
    // Three documents come from the rows that pass the search, but the row list is the whole
    // sheet. Nine of its ten rows are ticked, because the search does not untick the rows it
    // hides.
    ASSERT_EQ(bean.storages.size(), 3);
    EXPECT_EQ(bean.rowDataList.size(), 10);
    EXPECT_FALSE(bean.rowDataList.at(0).selected);
    EXPECT_EQ(std::count_if(bean.rowDataList.cbegin(), bean.rowDataList.cend(), [](const TableRowData &row) { return row.selected; }), 9);
    EXPECT_EQ(namesOf(bean.headDataList), QStringList({"Name", "Code", "Price"}));
    EXPECT_FALSE(bean.breakLink);
    EXPECT_EQ(bean.sheetName, QStringLiteral("goods"));
    EXPECT_EQ(bean.docBean.cur_sheet_name, QStringLiteral("goods"));
    EXPECT_EQ(bean.docBean.all_sheets, QStringList{"goods"});
    EXPECT_EQ(bean.docBean.id, doc.id);
    // Each document holds one filtered row's values; the label's binding lists every column.
    const QStringList expected = {"x1", "x5", "x9"};
    for (int i = 0; i < 3; ++i) {
        const auto nodes = bean.storages.at(i)->labelNodes();
        ASSERT_EQ(nodes.size(), 2);
        // The digit after "x" is the row number, so "x5" must stand beside "Tea 5". A mix of cells
        // from two rows would show here.
        EXPECT_EQ(nodes.at(0)->varValue(), QStringLiteral("Tea ") + expected.at(i).mid(1));
        EXPECT_EQ(nodes.at(1)->varValue(), expected.at(i));
    }
    const LvExcelEntityPtr stored = bean.storages.first()->schema().excel;
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fileName, doc.name);
    // "Price" was unticked and still has its entry, without a variable, so the stored indexes 0, 1
    // and 2 match the sheet's columns.
    EXPECT_EQ(stored->headers, (QList<LvExcelHeader>{{0, "Name", "name"}, {1, "Code", "code"}, {2, "Price", std::nullopt}}));
    // The imported document is now the first of the recent ones.
    EXPECT_EQ(CacheUtil::readImportDataSource().value(0).id, doc.id);
}

// The rows of a large sheet are handed over from a worker: the import asks, returns at once with the loading
// overlay up, and the UI thread's timer goes on firing until the rows are handed back. Each row's document is
// made only when it is read, so there is little left for the worker to do and the timer need fire only once.
TEST_F(ImportDataSourceLogicTest, ALargeSheetIsFilledOffTheUiThreadBehindTheOverlay)
{
    constexpr int kRows = 20'000;
    QByteArray content = "Name,Code\n";
    for (int i = 0; i < kRows; ++i)
        content += "Tea " + QByteArray::number(i) + ",c" + QByteArray::number(i) + "\n";
    openDialog(csv(content), ImportDataRelationMode::variable, label(100, {QStringLiteral("name"), QStringLiteral("code")}));
    logic().setBindHeadVariable(QStringLiteral("name"), 0);
    logic().setBindHeadVariable(QStringLiteral("code"), 1);
    ASSERT_EQ(state().tableController.selectedRowCount(), kRows);

    int ticks = 0;
    QTimer tick;
    tick.setInterval(0);
    // Ticks are counted just while the result is open, so those fired after the hand-over cannot
    // make the test pass.
    QObject::connect(&tick, &QTimer::timeout, [&] { ticks += result.isFinished() ? 0 : 1; });
    tick.start();
    const QFuture<void> importing = logic().onSureImport(top<ImportDataSourceDialog>());
    // No event loop runs between the call and these two checks, so they see the state the call
    // itself left behind.
    EXPECT_FALSE(result.isFinished()) << "the rows were filled before the UI thread could answer";
    EXPECT_TRUE(overlays().isLoading());
    awaitLoad(importing);
    waitFor(result);
    tick.stop();
    EXPECT_GE(ticks, 1);
    const auto bean = result.result().value<ImportDataSourceBean>();
    ASSERT_EQ(bean.storages.size(), kRows);
    // Rows are numbered from 0, so the last of 20000 must show "c19999"; the hand-over has kept
    // the rows' order up to the end.
    EXPECT_EQ(bean.storages.last()->labelNodes().at(1)->varValue(), QStringLiteral("c%1").arg(kRows - 1));
    EXPECT_FALSE(overlays().isLoading());
}

// A sheet of many rows would be held many times over by a document per row: the result keeps the label and
// the rows, which read the table's one copy of the sheet's cells, and each row's document, made when it is
// read, is byte for byte the one the editor fills.
TEST_F(ImportDataSourceLogicTest, TheResultKeepsNoDocumentPerRowAndMakesEachAsTheEditorFillsIt)
{
    openDialog(csv(tenGoods()), ImportDataRelationMode::variable,
               label(100, {QStringLiteral("name"), QStringLiteral("code")}));
    logic().setBindHeadVariable(QStringLiteral("name"), 0);
    logic().setBindHeadVariable(QStringLiteral("code"), 1);
    logic().onLeftHeadSelect(false, 2);
    state().tableController.selectRowChanged(false, 3);

    // Calls the step that builds the result and leaves the dialog open, so the table and the
    // editor are still there to compare with.
    const std::optional<ImportDataSourceBean> bean = logic().importTemplateDataSource();
    ASSERT_TRUE(bean);
    ASSERT_EQ(bean->storages.size(), 9);
    EXPECT_EQ(bean->storages.keptCount(), 0);
    MivoraController &editor = *state().controller;
    // The ticked rows are in the order of the documents. Row 3 is unticked, so index 3 in both
    // lists is the sheet's row 4.
    const QList<MaterialTableController::Row> ticked = state().tableController.selectRows();
    for (int i = 0; i < 9; ++i) {
        const LabelTemplateStoragePtr filled = editor.exportExcelTemplateJson(ticked.at(i)->values(), i);
        EXPECT_EQ(bean->storages.at(i)->toJsonText(), filled->toJsonText()) << "row " << i;
    }
    EXPECT_EQ(bean->storages.keptCount(), 0) << "reading a row keeps nothing";
    // The table and the result read one copy of the sheet's cells.
    const SheetRows &cells = state().tableController.dataBean().data;
    // The unticked row is in the list as well, so all ten rows are checked for sharing, not just
    // the nine imported.
    ASSERT_EQ(bean->rowDataList.size(), 10);
    for (const TableRowData &row : bean->rowDataList)
        EXPECT_TRUE(row.sheet().isSharedWith(cells));
    for (const TableRowData &row : state().tableController.allRowDataList())
        EXPECT_TRUE(row.sheet().isSharedWith(cells));

    // The editor that takes the rows over keeps a document only for the rows it has shown.
    MivoraController tab(MivoraControllerArgs{});
    tab.importVariableStorages(bean->storages);
    tab.updateVariableStoragesIndex(4);
    // Two documents are kept after moving to index 4, not nine: this fits the first row shown on
    // taking the rows over and the one at index 4.
    EXPECT_EQ(tab.variableStorages.keptCount(), 2);
    EXPECT_EQ(tab.variableStorages.at(4)->toJsonText(), bean->storages.at(4)->toJsonText());
}

TEST_F(ImportDataSourceLogicTest, AnImportWhoseSourceCannotBeKeptAmongRecentOnesIsStillASuccess)
{
    const DocBean doc = csv(tenGoods());
    openDialog(doc, ImportDataRelationMode::variable, label(100, {QStringLiteral("name")}));
    logic().setBindHeadVariable(QStringLiteral("name"), 0);
    // The label has a single variable, so the other two columns are unticked; otherwise they would
    // be ticked columns without a link.
    logic().onLeftHeadSelect(false, 1);
    logic().onLeftHeadSelect(false, 2);
    // The document store's file is a folder now, so nothing can be written to it.
    const QString store = CacheHelper::filePath() + QStringLiteral("/storage.json");
    QFile::remove(store);
    // The folder gets a child so that it is not empty, and a file cannot simply be moved into its
    // place.
    ASSERT_TRUE(QDir().mkpath(store + QStringLiteral("/blocked")));

    toasts.clear();
    awaitLoad(logic().onSureImport(top<ImportDataSourceDialog>()));
    waitFor(result);
    // The store writes behind: its refusal is said on its own, and the import stays a success.
    const auto refusal = [&] {
        // The search runs anew at each call, because the list grows while the test waits and an
        // old iterator would no longer be valid.
        return std::find_if(toasts.cbegin(), toasts.cend(), [&](const QString &toast) {
            return toast.startsWith(text("failure_save")) && toast.endsWith(text("failure_not_kept_setting"));
        });
    };
    ASSERT_TRUE(waitUntil([&] { return refusal() != toasts.cend(); }));
    // The folder is removed before the next assertion, which could end the test early and leave it
    // behind.
    QDir(store).removeRecursively();
    ASSERT_EQ(toasts.size(), 2) << toasts.join(QLatin1Char('|')).toStdString();
    // The two messages may come in either order, so the refusal is found and taken out, and what
    // remains must be the success.
    toasts.erase(refusal());
    EXPECT_TRUE(toasts.front().startsWith(text("last_data_import_tip_success_1"))) << toasts.front().toStdString();
    ASSERT_TRUE(result.isFinished()) << "the label holds the rows";
    EXPECT_EQ(result.result().value<ImportDataSourceBean>().storages.size(), 10);
}

TEST_F(ImportDataSourceLogicTest, TransformPutsOneNodePerColumnBelowTheOther)
{
    // A fixed clock: t is its time in microseconds.
    constexpr qint64 kNowMs = 1'700'000'000'000;
    const TimeUtil::ClockOverride fixed(TimeUtil::fixedClock(kNowMs, QTimeZone::utc()));
    // Node keys come from this time in steps of 2: the first node has 1700000000000002 and the
    // fourth 1700000000000008. With a running clock they could not be foretold.
    const qint64 t = kNowMs * 1000;
    const QString longValue = QString(200, QLatin1Char('W'));
    // Column B holds full EAN-13 numbers. For 5901234123457 the weighted sum is 17 + 3 x 22 = 83,
    // so the check digit is 7. Column D is 200 wide letters, meant to outgrow the label.
    openDialog(csv("A,B,C,D\nshort,5901234123457,https://tagwell.example/1," + longValue.toUtf8() + "\nnext,4006381333931,q,r\n"),
         ImportDataRelationMode::transform, label(100));
    // A label 100 mm wide has a canvas 300 wide, from which the width of 298 expected below
    // follows.
    ASSERT_EQ(preview().canvasSize.width(), 300);
    const QList<LvBarcodeType> offered = LvBarcodeType::defBarcodeTypes();
    const auto found = std::find_if(offered.cbegin(), offered.cend(),
                                    [](const LvBarcodeType &type) { return type.type == LvBarcodeSymbology::CodeEAN13; });
    ASSERT_NE(found, offered.cend());
    const LvBarcodeType ean13 = *found;
    logic().setTransform(1, NodeCode::barcode, ean13);
    // No barcode type is given for the QR code; the node made is still a BarcodeNode, with the
    // type named "QR-CODE".
    logic().setTransform(2, NodeCode::qrcode, std::nullopt);

    const auto nodes = preview().nodes;
    ASSERT_EQ(nodes.size(), 4);
    // Where the next node must begin. It starts at 2 and moves on by the height of each node plus
    // a gap of 1, so nodes of different heights do not overlap.
    double top = 2;
    const QStringList values = {"short", "5901234123457", "https://tagwell.example/1", longValue};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const auto node = std::dynamic_pointer_cast<LabelCanvasNode>(nodes.at(i));
        EXPECT_EQ(node->key, QString::number(t + 2 * (i + 1)));
        EXPECT_EQ(node->offset(), QPointF(2, top));
        top = node->offset().y() + node->realSize().height() + 1;
        const QString column = QString(QChar(u'A' + i));
        // The label had no variables of its own, so each new node gets one named after its column,
        // and the column's head is bound to the same name.
        EXPECT_EQ(node->variable(), column);
        EXPECT_EQ(node->varValue(), values.at(i));
        EXPECT_EQ(preview().getVariableNodes(column).value_or(QList<LabelNodePtr>{}), QList<LabelNodePtr>{node});
        EXPECT_EQ(state().tableController.headDataList().at(i).variable, column);
    }
    EXPECT_TRUE(std::dynamic_pointer_cast<MvTextNode>(nodes.at(0)));
    EXPECT_EQ(std::dynamic_pointer_cast<BarcodeNode>(nodes.at(1))->lvType, ean13);
    EXPECT_EQ(std::dynamic_pointer_cast<BarcodeNode>(nodes.at(2))->lvType.name, QStringLiteral("QR-CODE"));
    // A short value spans the label less 2; a wider one keeps its own width.
    const auto shortText = std::dynamic_pointer_cast<MvTextNode>(nodes.at(0));
    const auto longText = std::dynamic_pointer_cast<MvTextNode>(nodes.at(3));
    EXPECT_EQ(shortText->size->width(), 298);
    EXPECT_GT(longText->size->width(), 298);
    EXPECT_EQ(longText->size->width(), longText->computeTextSize().width());

    // Titles: text nodes show their variables and are measured again; the codes stay as they were.
    const QSizeF barcodeSize = nodes.at(1)->size.value_or(QSizeF());
    // Taken before the titles are switched on, to show afterwards that the barcode was not
    // measured again.
    logic().setTitleVisible(true);
    const auto titled = preview().nodes;
    ASSERT_EQ(titled.size(), 4);
    // Positions 0 and 3 are the two text nodes; 1 and 2 are codes.
    for (int i : {0, 3}) {
        const auto titledText = std::dynamic_pointer_cast<MvTextNode>(titled.at(i));
        EXPECT_TRUE(titledText->variableVisible());
        EXPECT_TRUE(titledText->realText().startsWith(QChar(u'A' + i)));
        // The rule for the width is unchanged, but the measured text now includes the title: the
        // larger of 298 and the text's own width.
        EXPECT_EQ(titledText->size->width(), std::max(298.0, titledText->computeTextSize().width()));
    }
    EXPECT_EQ(titled.at(1)->size.value_or(QSizeF()), barcodeSize);
    EXPECT_EQ(std::dynamic_pointer_cast<LabelCanvasNode>(titled.at(1))->varValue(), values.at(1));

    // Deselecting a column takes its node away and keeps the others in one column from the top.
    logic().onLeftHeadSelect(false, 0);
    ASSERT_EQ(preview().nodes.size(), 3);
    // Column B's node moves up to where A's was, so no gap is left at the top.
    EXPECT_EQ(preview().nodes.first()->offset(), QPointF(2, 2));
    EXPECT_EQ(preview().variableNames(), QStringList({"B", "C", "D"}));
}

TEST_F(ImportDataSourceLogicTest, DeselectingABoundColumnGivesItsNodesTheirLoadedValues)
{
    // The stored header matches the title "Name", so the dialog opens with column 0 bound and the
    // node already shows "Tea".
    openDialog(csv("Name,Code\nTea,T1\n"), ImportDataRelationMode::variable,
         label(100, {QStringLiteral("name")}, binding({{0, QStringLiteral("Name"), QStringLiteral("name")}})));
    ASSERT_EQ(valueOf("n0"), QStringLiteral("Tea"));
    logic().onLeftHeadSelect(false, 0);
    EXPECT_EQ(valueOf("n0"), QStringLiteral("was name"));
    EXPECT_FALSE(state().tableController.headDataList().at(0).isBindVariable());

    // Binding by hand while no row passes the search keeps the loaded value; the clear button's unbinding
    // gives it back too.
    logic().onLeftHeadSelect(true, 0);
    state().tableController.setSearchText(QStringLiteral("none"));
    // The variable goes to the other column this time, where the first row holds "T1". With no row
    // left by the search there is no first value to show.
    logic().setBindHeadVariable(QStringLiteral("name"), 1);
    EXPECT_EQ(valueOf("n0"), QStringLiteral("was name"));
    state().tableController.setSearchText(QString());
    // The variable is taken off and bound again now that a row is there, and this time the node
    // gets its value.
    logic().removeBindHeadVariable(1);
    logic().setBindHeadVariable(QStringLiteral("name"), 1);
    EXPECT_EQ(valueOf("n0"), QStringLiteral("T1"));
    logic().removeBindHeadVariable(1);
    EXPECT_EQ(valueOf("n0"), QStringLiteral("was name"));
}

TEST_F(ImportDataSourceLogicTest, SheetChangesAskOnlyForAnotherSheet)
{
    DocBean doc({.id = QStringLiteral("x1"), .name = QStringLiteral("goods.xls"),
                 .link = api_test::upload(server, "goods.xls", fixtureBytes("goods.xls")),
                 .extension = QStringLiteral("xls"), .type = QStringLiteral("EXCEL"), .docType = FileDocType::excel});
    openDialog(doc, ImportDataRelationMode::variable,
         label(100, {QStringLiteral("item")}, binding({{0, QStringLiteral("Item"), QStringLiteral("item")}})));
    EXPECT_EQ(state().curSheetName, QStringLiteral("Goods"));
    EXPECT_EQ(state().allSheets, QStringList({"Goods", "Stock"}));
    EXPECT_EQ(namesOf(state().tableController.headDataList()), QStringList({"Name", "Price", "Date"}));
    // Forgets the requests made on opening, so the counts below belong to the sheet changes alone.
    server.clearRequests();

    awaitLoad(logic().updateSheet(QStringLiteral("Goods")));
    // Choosing the sheet already shown sends no request to the server.
    EXPECT_TRUE(server.requests(readExcel).isEmpty());

    awaitLoad(logic().updateSheet(QStringLiteral("Stock")));
    const auto sent = server.requests(readExcel);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(Json::parse(sent.first().body.toStdString())["sheet"], "Stock");
    EXPECT_EQ(state().curSheetName, QStringLiteral("Stock"));
    // No automatic rebinding after a sheet change: the stored "Item" stays unbound.
    EXPECT_EQ(namesOf(state().tableController.headDataList()), QStringList({"Item", "Count"}));
    // On opening, "Item" could not be bound because the first sheet has no such title. The second
    // sheet has it, and it still stays free.
    EXPECT_FALSE(state().tableController.headDataList().at(0).isBindVariable());
    EXPECT_EQ(state().tableController.rowDataList().first()->values(), QStringList({"Cup", "40"}));

    // A sheet the server cannot read keeps the current one.
    awaitLoad(logic().updateSheet(QStringLiteral("Missing")));
    // The name and the table must stay together: after the failed read both still belong to
    // "Stock".
    EXPECT_EQ(state().curSheetName, QStringLiteral("Stock"));
    EXPECT_EQ(namesOf(state().tableController.headDataList()), QStringList({"Item", "Count"}));
}

// A failed document differs from a failed sheet: the new document becomes the current one, and the
// old rows go, so they cannot be imported under its name.
TEST_F(ImportDataSourceLogicTest, NewDocumentWhoseSheetCannotBeReadEmptiesTheTable)
{
    openDialog(csv(tenGoods()), ImportDataRelationMode::variable, label(100, {QStringLiteral("name")}));
    ASSERT_EQ(state().tableController.rowCount(), 10);
    DocBean gone({.id = QStringLiteral("g"), .name = QStringLiteral("gone.csv"),
                  .link = server.origin() + QStringLiteral("/not/stored.csv"), .extension = QStringLiteral("csv"),
                  .type = QStringLiteral("CSV"), .docType = FileDocType::csv});
    awaitLoad(logic().updateDocBean(gone));
    EXPECT_EQ(state().docBean.name, QStringLiteral("gone.csv"));
    EXPECT_TRUE(state().tableController.isEmpty());
    EXPECT_EQ(state().tableController.rowCount(), 0);
    // Drops what the failed load may have said, so that just the import's own message is compared.
    toasts.clear();
    EXPECT_FALSE(logic().importTemplateDataSource());
    EXPECT_EQ(toasts, QStringList{text("last_data_import_tip_none_rows")});

    // A readable one fills it again; the variable mode binds its columns afresh.
    awaitLoad(logic().updateDocBean(csv("Name\nMilk\n", QStringLiteral("milk.csv"))));
    EXPECT_EQ(state().curSheetName, QStringLiteral("milk"));
    EXPECT_EQ(state().tableController.rowCount(), 1);
}

TEST_F(ImportDataSourceLogicTest, ACsvWhoseQuoteIsNeverClosedIsRefusedWithTheLineWhereItOpens)
{
    openDialog(csv(tenGoods()), ImportDataRelationMode::variable, label(100, {QStringLiteral("name")}));
    toasts.clear();
    awaitLoad(logic().updateDocBean(csv("Name,Note\nMilk,\"whole\nTea,green\n", QStringLiteral("cut.csv"))));
    EXPECT_TRUE(state().tableController.isEmpty());
    EXPECT_EQ(toasts, QStringList{QStringLiteral("the quote opened on line 2 is never closed")});
}

namespace {

// Makes each node only when the test lets it, as an adapter that waits for input would.
class WaitingAdapter : public MvBaseAdapter {
public:
    WaitingAdapter(NodeCode code, std::shared_ptr<MvBaseAdapter> real) : MvBaseAdapter(code), real_(std::move(real)) {}

    // The wrapped adapter makes the node at once, but the caller's future stays open until the
    // test runs the matching entry in the pending list. That lets the test hold a build between
    // two nodes.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override
    {
        // Shared because the closure goes into a std::function, which must be copyable, while a
        // QPromise can only be moved. The closure also keeps the promise alive until it is
        // finished.
        auto promise = std::make_shared<QPromise<LabelNodePtr>>();
        promise->start();
        LabelNodePtr node = real_->createNode(controller, info, position, key).result();
        pending.append([promise, node] {
            promise->addResult(node);
            promise->finish();
        });
        return promise->future();
    }

    // One entry per node asked for, oldest first; running it delivers that node.
    QList<std::function<void()>> pending;

private:
    std::shared_ptr<MvBaseAdapter> real_;
};

} // namespace

TEST_F(ImportDataSourceLogicTest, PreviewBuildsNeverInterleave)
{
    openDialog(csv("A,B\n1,2\n"), ImportDataRelationMode::transform, label(100));
    ASSERT_EQ(preview().nodes.size(), 2);
    auto waiting = std::make_shared<WaitingAdapter>(NodeCode::text, preview().adapterOfCode(NodeCode::text));
    // The factory is set for the whole program, so it is replaced just while the new config is
    // made and reset right after.
    MivoraConfig::setAdapterFactory([waiting](const auto &) { return QList<MvAdapterEntry>{{NodeCode::text, waiting}}; });
    preview().config = std::make_shared<MivoraConfig>();
    MivoraConfig::setAdapterFactory(nullptr);

    // Three requests come in with no event loop between them, so the second and third arrive while
    // the first build is held at its first node.
    QFuture<void> first = logic().selectHeadersTransformNodes();
    QFuture<void> second = logic().selectHeadersTransformNodes();
    QFuture<void> third = logic().selectHeadersTransformNodes();
    // One build waits for its first node; the two later requests share one build after it.
    ASSERT_EQ(waiting->pending.size(), 1);
    int served = 0;
    // Delivering a node lets the build ask for its next one, which appears in the list after
    // settling. The limit of 10 ends the loop if builds kept starting.
    while (!waiting->pending.isEmpty() && served < 10) {
        waiting->pending.takeFirst()();
        settle();
        ++served;
    }
    // Two builds of two columns make 4 nodes; a build for each of the three requests would have
    // made 6.
    EXPECT_EQ(served, 4);
    EXPECT_TRUE(first.isFinished());
    EXPECT_TRUE(second.isFinished());
    EXPECT_TRUE(third.isFinished());
    ASSERT_EQ(preview().nodes.size(), 2);
    EXPECT_EQ(preview().variableNames(), QStringList({"A", "B"}));
    // A single id under "A" shows that the second build replaced the first one's node and did not
    // add to it.
    EXPECT_EQ(preview().getVariableLink(QStringLiteral("A"))->ids.size(), 1);
}
