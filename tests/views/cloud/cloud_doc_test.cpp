// The cloud document lists and the open-document dialog against the local API server: what each list
// asks for, ticks, the page a change leaves the list on, opening a PDF, the dialog's pick, its own search
// bar, and what a signed-out user or a failed request sees.
#include "cloud_fixture.h"

#include "api_server/api_test_client.h"
#include "app/bean/doc_bean.h"
#include "app/utils/event_bus.h"
#include "app/utils/pick_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_number_pagination.h"
#include "views/cloud/doc/app_fun_action.h"
#include "views/cloud/doc/cloud_doc_list_page.h"
#include "views/cloud/doc/cloud_doc_page.h"
#include "views/cloud/doc/cloud_doc_util.h"
#include "views/cloud/doc/open/cloud_doc_open_list_page.h"
#include "views/cloud/doc/open/cloud_doc_open_page.h"
#include "views/cloud/subview/cloud_nav_bar.h"
#include "views/cloud/subview/cloud_top_menu.h"
#include "views/cloud/util/cloud_search_util.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/subview/template_cell.h"
#include "views/template/subview/template_cover_view.h"

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>

// Gives each test a signed-in cloud with three PDFs and a few documents of other kinds on the
// local server. Tests open lists or the dialog through the helpers, which wait until loading ends,
// and then compare the rows shown with the queries the server recorded.
class CloudDocs : public CloudFixture {
protected:
    static constexpr const char *kDocsPath = CloudDocUtil::path;

    void SetUp() override
    {
        CloudFixture::SetUp();
        CloudDocPage::install(eventBus());
        storeDocuments(3);
    }
    // The chooser and the add dialog outlive a single test, so they are put back. The pages were
    // built on the event bus and go before the base fixture is taken down.
    void TearDown() override
    {
        PickUtil::setChooser({});
        for (QPointer<QWidget> &shown : pages_)
            delete shown.data();
        dialogPages().addDataFile = {};
        CloudFixture::TearDown();
    }

    // All records carry the same creation time, so the order of a list comes from the place in the
    // stored array: the last one stored is listed first.
    static Json doc(const QString &id, const QString &name, const QString &type, const QString &extension,
                    const QString &link = QStringLiteral("https://files.example/x"))
    {
        return {{"id", id.toStdString()},
                {"name", name.toStdString()},
                {"type", type.toStdString()},
                {"extension", extension.toStdString()},
                {"link", link.toStdString()},
                {"ctime", "2026-01-01T00:00:00Z"}};
    }
    // Ann's documents, oldest first: PDFs "pdf 1" to "pdf <pdfs>", then one or two of every other kind.
    void storeDocuments(int pdfs, Json extra = Json::array())
    {
        // Replaces the whole stored set, so a test can call this again with another count; nothing
        // from the earlier call is left.
        Json stored = Json::array();
        for (int number = 1; number <= pdfs; ++number)
            stored.push_back(doc(QStringLiteral("p%1").arg(number), QStringLiteral("pdf %1").arg(number), "PDF", "pdf"));
        // Names and extensions come in both cases, since each file list has to find "XLS" as well
        // as "xlsx", and "CSV" as well as "csv".
        for (const Json &other : {doc("x1", "prices.xlsx", "EXCEL", "xlsx"), doc("x2", "OLD.XLS", "EXCEL", "XLS"),
                                  doc("c1", "goods.csv", "CSV", "csv"), doc("c2", "UPPER.CSV", "CSV", "CSV"),
                                  doc("m1", "shop", "MYSQL", ""), doc("s1", "erp", "SQL_SERVER", ""),
                                  doc("g1", "crm", "POSTGRES", "")})
            stored.push_back(other);
        // Extras go in last and so head their list.
        for (const Json &more : extra)
            stored.push_back(more);
        server.setDocument(QStringLiteral("documents:ann"), stored);
    }
    // Turns every recorded list request so far into decoded key and value pairs, in the order
    // sent. Keys may repeat, as "extension" does, which is why this is a list and not a map. Tests
    // note the size beforehand to look at later requests alone.
    QList<Query> docQueries() const
    {
        QList<Query> queries;
        for (const RecordedRequest &request : server.requests(QString::fromLatin1(kDocsPath)))
            queries << QUrlQuery(request.query).queryItems(QUrl::FullyDecoded);
        return queries;
    }
    // Keeps the page for deletion in TearDown, shows it at a fixed size and returns once its list
    // is no longer loading.
    template <class Page>
    Page &shown(Page *made)
    {
        pages_ << made;
        made->resize(900, 600);
        made->show();
        waitUntil([made] { return !made->util()->isLoading; });
        return *made;
    }
    CloudDocPage &list(AppFun fun, const QString &keyword = {})
    {
        return shown(new CloudDocPage(eventBus(), CloudArg{fun, QStringLiteral("title"), keyword, true}));
    }
    static QStringList names(const CloudDocUtil &util)
    {
        QStringList found;
        for (const DocBean &bean : util.documents)
            found << bean.name;
        return found;
    }
    // Null when the row has no cell of this type, so callers assert it before use.
    static TemplateCell *cell(CloudDocListPage *listPage, int row)
    {
        return qobject_cast<TemplateCell *>(listPage->cellView()->cellAt(row));
    }
    void waitLoaded(const CloudDocUtil &util)
    {
        waitUntil([&util] { return !util.isLoading; });
    }
    static CloudArg pdfArg() { return CloudArg{AppFun::pdf, QStringLiteral("PDF"), QString(), true}; }
    // Returns the dialog on top with its list loaded, or null when the top one is of another type.
    CloudDocOpenPage *openDialog()
    {
        auto *dialog = top<CloudDocOpenPage>();
        if (dialog)
            waitLoaded(*dialog->listPage()->util());
        return dialog;
    }

private:
    // Guarded pointers, because a page may be destroyed before TearDown; its entry then turns
    // null, and deleting null does nothing.
    QList<QPointer<QWidget>> pages_;
};

TEST_F(CloudDocs, EachListAsksForItsKindAndShowsOnlyIt)
{
    // The server is asked for both spellings, so a file stored as "CSV" is not lost from the list.
    const Query pdf{{"extension", "pdf"}, {"extension", "PDF"}};
    const Query excel{{"extension", "xls"}, {"extension", "xlsx"}, {"extension", "XLS"}, {"extension", "XLSX"}};
    const Query csv{{"extension", "csv"}, {"extension", "CSV"}};
    const struct {
        AppFun fun;
        QString keyword;
        Query filter;
        QStringList names;
    } cases[] = {
        {AppFun::pdf, {}, pdf, {"pdf 3", "pdf 2", "pdf 1"}},
        {AppFun::excel, {}, excel, {"OLD.XLS", "prices.xlsx"}},
        {AppFun::csv, {}, csv, {"UPPER.CSV", "goods.csv"}},
        {AppFun::csv, QStringLiteral("upp"), csv, {"UPPER.CSV"}},
        {AppFun::my_sql, {}, {{"type", "MYSQL"}}, {"shop"}},
        {AppFun::sql_server, {}, {{"type", "SQL_SERVER"}}, {"erp"}},
        {AppFun::postgres_sql, {}, {{"type", "POSTGRES"}}, {"crm"}},
    };
    for (const auto &c : cases) {
        const qsizetype asked = docQueries().size();
        CloudDocPage &page = list(c.fun, c.keyword);
        SCOPED_TRACE(c.names.join(u',').toStdString());
        // Opening a list costs exactly one request; a second load on show would fail here.
        ASSERT_EQ(docQueries().size(), asked + 1);
        // The keyword goes along also when empty.
        const Query expected = Query{{"pn", "1"}, {"ps", "30"}, {"kw", c.keyword}, {"orderdirection", "DESC"}} + c.filter;
        // Compared as ordered lists: page, page size, keyword and direction come first, then the
        // kind's own filter.
        EXPECT_EQ(docQueries().last(), expected);
        EXPECT_EQ(names(*page.util()), c.names);
        const bool database = c.fun == AppFun::my_sql || c.fun == AppFun::sql_server || c.fun == AppFun::postgres_sql;
        // File kinds are uploaded and database connections are added, so each list has one of the
        // two buttons and not the other.
        EXPECT_EQ(page.topMenu()->uploadButton() != nullptr, !database);
        EXPECT_EQ(page.topMenu()->addButton() != nullptr, database);
        // Every kind's tile shows its kind's picture.
        TemplateCell *tile = cell(page.listPage(), 0);
        ASSERT_NE(tile, nullptr);
        EXPECT_EQ(tile->coverView()->kind(), TemplateCoverView::Kind::bytes);
    }
}

TEST_F(CloudDocs, TicksFollowTheTickAllBoxAndNeverShowInTheOpenDialog)
{
    CloudDocPage &page = list(AppFun::csv);
    CloudDocUtil &util = *page.util();
    // Two CSV documents are stored. One tick gives a count of 1 and the delete button, and ticking
    // all brings it to 2 with the box set.
    util.onCheckOne(0);
    EXPECT_EQ(util.checkCount, 1);
    EXPECT_FALSE(util.isCheckAll);
    ASSERT_NE(page.topMenu()->deleteButton(), nullptr);
    util.onCheckAll();
    EXPECT_EQ(util.checkCount, 2);
    EXPECT_TRUE(util.isCheckAll);
    // Ticking a ticked row clears it, and the box drops with it because not all rows are ticked
    // now.
    util.onCheckOne(1);
    EXPECT_FALSE(util.isCheckAll);
    // From one tick of two the box fills up to two; the next press, with all ticked, clears them.
    // With a count of 0 the delete button goes as well.
    util.onCheckAll();
    util.onCheckAll();
    EXPECT_EQ(util.checkCount, 0);
    EXPECT_EQ(page.topMenu()->deleteButton(), nullptr);

    CloudDocPage &empty = list(AppFun::postgres_sql, QStringLiteral("none such"));
    // With no rows there is nothing to tick: the user gets a message and the box stays clear, so
    // "all of none" does not count as all.
    empty.util()->onCheckAll();
    EXPECT_EQ(shownToasts, QStringList{tr("empty_data")});
    EXPECT_FALSE(empty.util()->isCheckAll);

    // The pointer over a tile shows its tick box on the cloud page, never in the dialog's list.
    auto &picker = shown(new CloudDocOpenListPage(eventBus(), CloudArg{AppFun::csv, QStringLiteral("CSV"), QString(), true}));
    for (CloudDocListPage *listPage : {page.listPage(), picker.listPage()}) {
        TemplateCell *tile = cell(listPage, 0);
        ASSERT_NE(tile, nullptr);
        // Sent by hand, so the hover does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(tile, &enter);
        // Holds for both passes: a tick box is expected on the cloud page's tile and none on the
        // dialog's.
        EXPECT_EQ(tile->checkButton() != nullptr, listPage == page.listPage());
    }
}

TEST_F(CloudDocs, AnEmptiedLaterPageStepsBackWhileARenameOrOtherKindStays)
{
    storeDocuments(61);
    CloudDocPage &page = list(AppFun::pdf);
    CloudDocUtil &util = *page.util();
    // 61 documents at 30 a page make pages of 30, 30 and 1.
    EXPECT_EQ(util.totalPage, 3);
    // The argument counts pages from zero, while the page property and the query count from one: 2
    // here is page 3, which holds just the oldest document.
    waitFor(util.onPageChange(2));
    ASSERT_EQ(names(util), QStringList{"pdf 1"});

    // A rename of the one document on page 3 reloads page 3.
    Json stored = *server.document(QStringLiteral("documents:ann"));
    // The first stored record is "pdf 1", the one on page 3.
    stored[0]["name"] = "renamed";
    server.setDocument(QStringLiteral("documents:ann"), stored);
    eventBus().fire(CloudDocRefreshEvent{FileDocType::pdf});
    settle();
    waitUntil([&util] { return !util.isLoading && !util.documents.isEmpty(); });
    EXPECT_EQ(util.page, 3);
    EXPECT_EQ(names(util), QStringList{"renamed"});
    // Another kind's change asks nothing.
    const qsizetype asked = docQueries().size();
    eventBus().fire(CloudDocRefreshEvent{FileDocType::csv});
    settle();
    // The event reaches this list too, but its kind does not match, so no request follows.
    EXPECT_EQ(docQueries().size(), asked);

    util.onCheckOne(0);
    waitFor(util.deleteSome());
    // The reload of page 3 comes back empty and page 2 is asked for next. Waiting for rows as well
    // as for the end of loading keeps the test from stopping between the two.
    waitUntil([&util] { return !util.isLoading && !util.documents.isEmpty(); });
    EXPECT_EQ(util.page, 2);
    EXPECT_EQ(util.documents.size(), 30);
    // Sixty are left. Page 1 lists 61 down to 32, so page 2 starts with 31.
    EXPECT_EQ(names(util).first(), QStringLiteral("pdf 31"));
    EXPECT_EQ(shownToasts, QStringList{tr("success_delete")});
    const QList<RecordedRequest> removals = server.requests(QStringLiteral("/api/v1/document/remove"));
    ASSERT_EQ(removals.size(), 1);
    // Compared as parsed JSON, so spacing in the body does not matter.
    EXPECT_EQ(nlohmann::json::parse(removals[0].body.toStdString()), nlohmann::json::parse(R"({"ids":["p1"]})"));
    QStringList pages;
    for (const Query &query : docQueries().mid(asked))
        pages << query.first().second;
    // The first pair of each query is the page number. The list tries the page it was on, finds it
    // empty and then asks for the one before.
    EXPECT_EQ(pages, (QStringList{"3", "2"}));
}

TEST_F(CloudDocs, APdfGoesToThePdfPaneUnderItsFileName)
{
    const QByteArray bytes("%PDF-1.4 report");
    const QString link = api_test::upload(server, "stored.pdf", bytes);
    // The record's name has no extension while its extension field says pdf; the title below shows
    // how the two are joined. With zero numbered PDFs, this is the one row in the list.
    storeDocuments(0, Json::array({doc("r1", "report", "PDF", "pdf", link)}));
    QList<SharedTemplate> handed;
    EventSubscription heard = eventBus().on<HomeTabChangeEvent>([&handed](const HomeTabChangeEvent &event) {
        // The event can carry other kinds of data; only a template counts here.
        if (const auto *bean = std::get_if<SharedTemplate>(&event.data))
            handed << *bean;
    });
    CloudDocPage &page = list(AppFun::pdf);
    TemplateCell *tile = cell(page.listPage(), 0);
    ASSERT_NE(tile, nullptr);
    click(tile->tapArea());
    // The file is fetched from the server after the click, so the event comes later.
    waitUntil([&handed] { return !handed.isEmpty(); });
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0]->title, QStringLiteral("report.pdf"));
    EXPECT_EQ(handed[0]->fun, AppFun::pdf);
    EXPECT_EQ(handed[0]->fileData, std::optional(bytes));

    DocBean named;
    named.name = QStringLiteral("summary.pdf");
    named.extension = QStringLiteral("pdf");
    // A name that already ends in the extension is kept, not turned into "summary.pdf.pdf".
    EXPECT_EQ(AppFunAction::pdfFileName(named), QStringLiteral("summary.pdf"));
}

TEST_F(CloudDocs, TheOpenDialogGivesOnePickedDocumentAtATime)
{
    storeDocuments(61);
    QFuture<QVariant> first = showCloudDocOpenDialog(QVariant::fromValue(pdfArg()));
    // While one dialog is open, another request finishes at once with an invalid value instead of
    // stacking a second dialog or waiting its turn.
    QFuture<QVariant> second = showCloudDocOpenDialog(QVariant::fromValue(pdfArg()));
    settle();
    ASSERT_TRUE(second.isFinished());
    EXPECT_FALSE(second.result().isValid());
    CloudDocOpenPage *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->docType(), FileDocType::pdf);

    // Page 3 of 3 through the page bar, then back a page with its arrow.
    CloudDocListPage *listPage = dialog->listPage()->listPage();
    ASSERT_NE(listPage->pagination(), nullptr);
    // Buttons count from zero, so this one stands for page 3.
    click(listPage->pagination()->pageButton(2));
    waitLoaded(*dialog->listPage()->util());
    EXPECT_EQ(docQueries().last().first().second, QStringLiteral("3"));
    ASSERT_NE(listPage->pagination(), nullptr);
    click(listPage->pagination()->previousButton());
    waitLoaded(*dialog->listPage()->util());
    EXPECT_EQ(docQueries().last().first().second, QStringLiteral("2"));

    // A cloud document comes back as listed, without bytes.
    click(cell(listPage, 0)->tapArea());
    waitFor(first);
    ASSERT_TRUE(first.isFinished());
    const DocBean cloudDoc = first.result().value<DocBean>();
    // The first row of page 2: page 1 holds 61 down to 32.
    EXPECT_EQ(cloudDoc.name, QStringLiteral("pdf 31"));
    EXPECT_FALSE(cloudDoc.bytes.has_value());
    EXPECT_EQ(top<CloudDocOpenPage>(), nullptr);

    // A local file comes back with its bytes and path; the close button gives nothing.
    const QString path = QDir(server.dataDir()).filePath(QStringLiteral("local.pdf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 local");
    file.close();
    // Takes the place of the system's file chooser and answers with the file just written.
    PickUtil::setChooser([path](const PickUtil::PickRequest &) { return std::optional<QString>(path); });
    QFuture<QVariant> local = showCloudDocOpenDialog(QVariant::fromValue(pdfArg()));
    // The second menu entry picks a local file. It closes the dialog with a document built from
    // that file, so no row has to be clicked.
    click(openDialog()->menuEntry(1));
    waitFor(local);
    const DocBean picked = local.result().value<DocBean>();
    // For a local file the link is its path on disk, where a cloud document would have its
    // address.
    EXPECT_EQ(picked.link, path);
    EXPECT_EQ(picked.bytes, std::optional(QByteArray("%PDF-1.4 local")));
    EXPECT_EQ(picked.extension, QStringLiteral("pdf"));
    EXPECT_EQ(picked.docType, FileDocType::pdf);

    QFuture<QVariant> closed = showCloudDocOpenDialog(QVariant::fromValue(pdfArg()));
    CloudDocOpenPage *again = openDialog();
    ASSERT_NE(again, nullptr);
    click(again->findChild<BNDialogTitleBar *>()->closeButton());
    waitFor(closed);
    // Closing without a pick gives an invalid value, the same answer a refused second dialog gets.
    EXPECT_FALSE(closed.result().isValid());
}

TEST_F(CloudDocs, TheDialogsSearchReachesOnlyItsOwnList)
{
    CloudPage &cloudPage = shownPage(1);
    auto *pdfList = qobject_cast<CloudDocPage *>(cloudPage.navBar()->currentBody());
    ASSERT_NE(pdfList, nullptr);
    waitLoaded(*pdfList->util());
    // Gives the cloud page a keyword of its own first, so a search leaking out of the dialog would
    // visibly replace it.
    cloudPage.searchUtil()->onSearch(QStringLiteral("pdf"));
    settle();
    waitLoaded(*pdfList->util());

    QFuture<QVariant> dialog = showCloudDocOpenDialog(QVariant::fromValue(pdfArg()));
    CloudDocOpenListPage *picker = openDialog()->listPage();
    const qsizetype asked = docQueries().size();
    picker->searchUtil()->onSearch(QStringLiteral("2"));
    picker->searchUtil()->onRefresh();
    settle();
    waitLoaded(*picker->util());
    // The search and the refresh each send one request, and both belong to the dialog. Had the
    // list behind it listened too, the count would be higher.
    EXPECT_EQ(docQueries().size(), asked + 2);
    // Of the three PDFs just one has a 2 in its name, so the keyword was applied here.
    EXPECT_EQ(names(*picker->util()), QStringList{"pdf 2"});
    EXPECT_EQ(pdfList->util()->keyword, QStringLiteral("pdf"));
    // All three still match "pdf", so the list behind the dialog is unchanged in rows, keyword and
    // search text.
    EXPECT_EQ(names(*pdfList->util()).size(), 3);
    EXPECT_EQ(cloudPage.searchUtil()->textController.text(), QStringLiteral("pdf"));
    // Ends the dialog so that its future finishes within the test.
    dismissCloudDocOpenDialog();
    waitFor(dialog);
}

TEST_F(CloudDocs, SignedOutListsAskNothingAndAFailedRequestLeavesNoRows)
{
    CloudDocPage &page = list(AppFun::pdf);
    ASSERT_EQ(page.util()->documents.size(), 3);
    server.script(QString::fromLatin1(kDocsPath), {500, {}, {}, {}, 0, false});
    // The list had three rows before this. A failed load must clear them, not leave old rows on
    // show as if they were current.
    waitFor(page.util()->onRefresh());
    EXPECT_TRUE(page.util()->documents.isEmpty());
    // The page count falls back to 1 and not to 0, and the empty view takes the place of the
    // cells.
    EXPECT_EQ(page.util()->totalPage, 1);
    EXPECT_NE(page.listPage()->emptyView(), nullptr);
    EXPECT_EQ(page.listPage()->cellView()->count(), 0);

    signOut();
    // Counted after the failed refresh, so any request from here on would come from a signed-out
    // page.
    const qsizetype asked = docQueries().size();
    list(AppFun::excel);
    // The dialog's list follows the same rule as the cloud page's. Both helpers also wait for
    // loading to end, so a signed-out list must not stay in the loading state.
    shown(new CloudDocOpenListPage(eventBus(), pdfArg()));
    EXPECT_EQ(docQueries().size(), asked);
    EXPECT_NE(shownPage().loginPage(), nullptr);
}

TEST_F(CloudDocs, AnAddedConnectionOpensItsDetailAndItsPasswordStaysInMemory)
{
    QList<std::optional<FileDocType>> askedKinds;
    // Stands in for the add dialog and notes which kind it was asked for; the list passes its own
    // kind along.
    dialogPages().addDataFile = [&askedKinds](const std::optional<DocBean> &, std::optional<FileDocType> kind) {
        askedKinds << kind;
        return new QLabel(QStringLiteral("add"));
    };
    QList<std::shared_ptr<const DocBean>> details;
    EventSubscription heard = eventBus().on<CloudDocDetailShowEvent>(
        [&details](const CloudDocDetailShowEvent &event) { details << event.data; });
    CloudDocPage &page = list(AppFun::my_sql);
    click(page.topMenu()->addButton());
    settle();
    ASSERT_EQ(askedKinds, QList<std::optional<FileDocType>>{FileDocType::my_sql});
    DocBean added = DocBean::fromJson(doc("m2", "warehouse", "MYSQL", ""));
    // Set on the bean after it is built from JSON, as the record itself holds no password.
    added.db_password = QStringLiteral("s3cret-pw");
    BNDialogHelper::dismiss(QVariant::fromValue(added));
    // Makes the list load again after the connection was added, so the requests checked below
    // include those sent with the password already in memory.
    eventBus().fire(CloudDocRefreshEvent{FileDocType::my_sql});
    settle();
    waitLoaded(*page.util());
    ASSERT_EQ(details.size(), 1);
    // The detail view gets the bean from the dialog itself and not a copy read back from the
    // server, which would lack the password.
    EXPECT_EQ(details[0]->db_password, QStringLiteral("s3cret-pw"));
    // Looks through all recorded requests, not just the document list's, in both query and body.
    // The search is for the first part of the password, so a shortened form would be found too.
    for (const RecordedRequest &request : server.requests()) {
        EXPECT_FALSE(request.query.contains(QStringLiteral("s3cret"))) << request.path.toStdString();
        EXPECT_FALSE(request.body.contains("s3cret")) << request.path.toStdString();
    }
}
