// A cloud spreadsheet's or text file's detail view over the cloud page: the reads on opening, switching
// sheets, the text file read in its own character set, and the data bound to a template or a new label.
#include "cloud_doc_detail_fixture.h"

#include "design/bn_button.h"
#include "design/table_view/material_table_view.h"

#include <QLabel>

class CloudDocDetail : public CloudDocDetailFixture {
protected:
    // The header row of the second sheet in goods.xls. Comparing it with the table's head tells
    // which sheet was really loaded, apart from the name shown.
    const QStringList stockHead{"Item", "Count"};
};

TEST_F(CloudDocDetail, OpeningReadsTheStoredSheetAfterTheSheetListAndOtherwiseShowsTheFirstSheet)
{
    struct Case {
        QString stored;
        QStringList reads;
        QString shown;
    };
    // The first read names no sheet, recorded as "", and brings the sheet list with the first
    // sheet's rows. A stored name costs a second read for that sheet, so "Stock" gives two reads
    // and an empty name one.
    const Case cases[] = {{{}, {""}, "Goods"}, {"Stock", {"", "Stock"}, "Stock"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // Each pass must count its own reads, so the record is emptied before the view opens.
        server.clearRequests();
        CloudDocDetailPage &detail = shownDetail(fileDoc("goods.xls", FileDocType::excel, c.stored));
        EXPECT_EQ(readSheets(), c.reads);
        EXPECT_EQ(detail.util()->sheetNames, (QStringList{"Goods", "Stock"}));
        EXPECT_EQ(detail.util()->sheetName, c.shown);
        ASSERT_NE(detail.navBar()->sheetBox(), nullptr);
        EXPECT_EQ(detail.navBar()->sheetBox()->options().text, c.shown);
        // Both sides are yes-or-no values: the head must match for "Stock" and must differ for
        // "Goods".
        EXPECT_EQ(head(detail) == stockHead, c.shown == "Stock");
        // Read-only: no tick column in front of the sheet's own.
        EXPECT_EQ(detail.tableView()->columns().size(), head(detail).size());
        // Ends this pass with no detail view on the cloud page, so the next case starts afresh;
        // the reference to the view is not used after this.
        eventBus().fire(CloudDocDetailCloseEvent{});
        settle();
        EXPECT_EQ(cloud->detailView(), nullptr);
    }
}

TEST_F(CloudDocDetail, TheBackButtonClosesTheViewAndAFailedFirstReadShowsNoSheet)
{
    // The scripted error stays in force for the whole test, so the second opening below fails as
    // well.
    server.script(kReadPath, ApiScript{.err = 1, .code = "FILE_NOT_FOUND", .msg = {}});
    CloudDocDetailPage &failed = shownDetail(fileDoc("goods.xls", FileDocType::excel));
    EXPECT_EQ(readSheets(), QStringList{""});
    EXPECT_FALSE(failed.tableView()->isShowingTable());
    EXPECT_TRUE(failed.util()->sheetNames.isEmpty());
    // With neither a sheet list nor a stored name there is nothing to put in the box, so it is not
    // built at all.
    EXPECT_EQ(failed.navBar()->sheetBox(), nullptr);
    EXPECT_EQ(failed.navBar()->nameLabel()->toolTip(), "goods.xls");
    click(failed.navBar()->backButton());
    settle();
    EXPECT_EQ(cloud->detailView(), nullptr);

    // The stored sheet still names the box when nothing could be read.
    CloudDocDetailPage &stored = shownDetail(fileDoc("goods.xls", FileDocType::excel, "Stock"));
    ASSERT_NE(stored.navBar()->sheetBox(), nullptr);
    EXPECT_EQ(stored.navBar()->sheetBox()->options().text, "Stock");
    EXPECT_FALSE(stored.tableView()->isShowingTable());
}

TEST_F(CloudDocDetail, SwitchingSheetsReadsOnlyAnotherSheetAndAFailedSwitchKeepsTheShownOne)
{
    CloudDocDetailPage &detail = shownDetail(fileDoc("goods.xls", FileDocType::excel));
    CloudDocDetailUtil &util = *detail.util();
    const QStringList goodsHead = head(detail);
    // Forgets the opening read, so the lists below hold just what the switches asked for.
    server.clearRequests();

    // Asking for the sheet already shown finishes without a request.
    waitFor(util.updateSheet("Goods"));
    EXPECT_TRUE(readSheets().isEmpty());

    // Through the sheet list attached to the sheet box, as a user picks.
    const QFuture<void> picked = util.onSubTitle(detail.navBar()->sheetBox());
    settle();
    // Answers the picker with position 1, which is "Stock" in the list Goods, Stock. The settle
    // before it lets the picker open first.
    BNDialogHelper::dismissSinglePickerDialog(1);
    waitFor(picked);
    EXPECT_EQ(readSheets(), QStringList{"Stock"});
    EXPECT_EQ(util.sheetName, "Stock");
    EXPECT_EQ(head(detail), stockHead);
    EXPECT_EQ(detail.navBar()->sheetBox()->options().text, "Stock");
    EXPECT_EQ(util.tableController.dataBean().data, (QList<QStringList>{{"Cup", "40"}}));

    server.script(kReadPath, ApiScript{.err = 1, .code = "READ_ERROR", .msg = {}});
    waitFor(util.updateSheet("Goods"));
    // The request did go out, yet the name and rows stay those of "Stock": the new sheet's name is
    // taken over after a good read, not before.
    EXPECT_EQ(readSheets(), (QStringList{"Stock", "Goods"}));
    EXPECT_EQ(util.sheetName, "Stock");
    EXPECT_EQ(head(detail), stockHead);
    server.clearScript(kReadPath);
    // The same call now reads again. Had the failed switch already recorded "Goods" as shown, this
    // would count as no change and the old rows would stay.
    waitFor(util.updateSheet("Goods"));
    EXPECT_EQ(head(detail), goodsHead);
}

TEST_F(CloudDocDetail, ATextFileIsReadInTheDocumentsOwnCharacterSet)
{
    // The server's record names no character set, so only the request can tell it.
    CloudDocDetailPage &detail = shownDetail(fileDoc("goods_gbk.csv", FileDocType::csv, {}, "gbk"));
    const Json body = Json::parse(server.requests(kReadPath).constLast().body.toStdString());
    EXPECT_EQ(body["encoding"], "gbk");
    // These names come out right only if the bytes were decoded as GBK, so they check the reading
    // itself and not just the request.
    EXPECT_EQ(head(detail), (QStringList{"商品名称", "条码", "价格"}));
    EXPECT_EQ(detail.util()->tableController.dataBean().data.value(0).value(0), "苹果");
    // A text file has no sheets of its own; the file name without its extension serves as the
    // sheet name.
    EXPECT_EQ(detail.util()->sheetName, "goods_gbk");
}

TEST_F(CloudDocDetail, BindingToATemplateOpenInATabSelectsThatTabAndFillsIt)
{
    const QList<FakeTemplatePage *> open = openLabels({"A", "B"});
    // Puts A in front, so that B being selected at the end can only come from the binding.
    page->logic()->onTabIndexChange(0);
    // The open tab gets the id that the chosen template will carry below, which makes the two the
    // same template.
    open[1]->bean.id = QStringLiteral("t-b");
    CloudDocDetailPage &detail = shownDetail(fileDoc("goods.xls", FileDocType::excel, "Stock"));

    // Closing the template dialog ends it.
    QFuture<void> bound = detail.util()->onTemplateCheck();
    settle();
    dismissTemplateSceneDialog(std::nullopt);
    waitFor(bound);
    // Without a template the task ends before the import dialog is asked for.
    EXPECT_TRUE(imports.isEmpty());

    TemplateBean chosen = label("B");
    chosen.id = QStringLiteral("t-b");
    bound = detail.util()->onTemplateCheck();
    settle();
    dismissTemplateSceneDialog(chosen);
    settle();
    ASSERT_EQ(imports.size(), 1);
    const ImportDataSourceArgs &args = imports.first();
    // Binding to an existing template imports in variable mode; a new label, tested below, uses
    // transform.
    EXPECT_EQ(args.relationMode.value<ImportDataRelationMode>(), ImportDataRelationMode::variable);
    EXPECT_EQ(args.templateBean.id, "t-b");
    EXPECT_EQ(args.docBean.link, detail.util()->docBean.link);
    EXPECT_EQ(args.sheetName, "Stock");
    EXPECT_EQ(args.allSheets, (QStringList{"Goods", "Stock"}));
    // The value the import dialog closes with is what the tab receives as its data.
    BNDialogHelper::dismiss(QStringLiteral("rows"));
    waitFor(bound);

    EXPECT_EQ(tabTitles(), (QStringList{"A", "B"}));
    EXPECT_EQ(selectedTitle(), "B");
    // A tab that is already open gets the rows through loadVariableStorages; no second tab is
    // built.
    EXPECT_EQ(static_cast<DataTemplatePage *>(MainLogic::getTemplateWidget(chosen))->given, QVariantList{"rows"});
    // The detail view stays behind the tab.
    EXPECT_EQ(cloud->detailView(), &detail);
}

TEST_F(CloudDocDetail, BoundDataOpensANewTabForATemplateNotOpenAndForANewLabel)
{
    CloudDocDetailPage &detail = shownDetail(fileDoc("goods.xls", FileDocType::excel));
    struct Case {
        const char *title;
        ImportDataRelationMode mode;
        std::function<QFuture<void>()> start;
        std::function<void(const TemplateBean &)> answer;
    };
    // The two ways in differ in the dialog that answers them and in the import mode; all after
    // that is shared, so one loop drives both.
    const Case cases[] = {
        {"chosen", ImportDataRelationMode::variable, [&] { return detail.util()->onTemplateCheck(); },
         [](const TemplateBean &bean) { dismissTemplateSceneDialog(bean); }},
        {"new", ImportDataRelationMode::transform, [&] { return detail.util()->onTemplateAdd(); },
         [](const TemplateBean &bean) { dismissTemplateAddDialog(bean); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        imports.clear();
        const QFuture<void> bound = c.start();
        settle();
        c.answer(label(c.title));
        settle();
        ASSERT_EQ(imports.size(), 1);
        EXPECT_EQ(imports.first().relationMode.value<ImportDataRelationMode>(), c.mode);
        EXPECT_EQ(imports.first().sheetName, "Goods");
        // A cancelled import opens nothing; the next one ends in a tab holding its rows.
        BNDialogHelper::dismiss();
        waitFor(bound);
        // The cancelled import must add no tab. The first case starts with none, the second with
        // the "chosen" tab left by the first, hence 0 and 1.
        EXPECT_EQ(tabTitles().size(), c.mode == ImportDataRelationMode::variable ? 0 : 1);

        const QFuture<void> again = c.start();
        settle();
        c.answer(label(c.title));
        settle();
        BNDialogHelper::dismiss(QStringLiteral("rows ") + c.title);
        waitFor(again);
        EXPECT_EQ(selectedTitle(), c.title);
        auto *tab = static_cast<DataTemplatePage *>(page->logic()->templatePage(selected()));
        // A new tab gets the rows as it is built, unlike an open one, which is given them later.
        EXPECT_EQ(tab->openedWith, QStringLiteral("rows ") + c.title);
    }
    EXPECT_EQ(tabTitles(), (QStringList{"chosen", "new"}));
}
