// The recent-template lists over a real local database and the local API server: paging, search, the
// grid switch per page type, checks, the delete guard, deleting locally and in the cloud, the page shown
// after a delete, clear-all and status updates from the upload queue.
#include "template_list_fixture.h"

#include "app/sqlite_reader.h"
#include "app/utils/cache/local_templates.h"

#include "views/template/local/template_local_content.h"
#include "views/template/local/template_local_list_widget.h"
#include "views/template/local/template_local_page.h"
#include "views/template/local/template_local_search_util.h"
#include "views/template/open/template_open_local_page.h"

#include "app/bean/doc_count_bean.h"
#include "app/utils/app_events.h"
#include "app/utils/file_util.h"
#include "design/bn_empty_page.h"
#include "design/bn_number_pagination.h"
#include "support/future_threads.h"
#include "support/png_bytes.h"
#include "support/wait_until.h"
#include "views/scene/scene_empty_page.h"
#include "views/template/subview/scene_check_bar.h"
#include "views/template/subview/sliver_cell_view.h"
#include "views/template/subview/template_cell.h"
#include "views/template/subview/template_cover_cache.h"
#include "views/template/subview/template_cover_view.h"
#include "views/template/subview/template_list_cell.h"

#include <QFile>
#include <QLabel>

#include <nlohmann/json.hpp>

namespace template_local_list_test {

// Drives the list model, TemplateLocalPageUtil, and the widgets showing it against rows in a real
// database. A typical test adds templates, awaits onRefresh or onPageChange, then reads the
// model's state or the cells. Deletes, clearing and status changes go through events or dialog
// buttons, so settle or waitLoaded has to follow them before anything is checked. onPageChange
// counts pages from 0, while the model's page and the database queries count from 1.
class TemplateLocalList : public TemplateListFixture {
protected:
    static QString emptyText(const TemplateLocalListWidget &view)
    {
        // An empty string means that no empty page is shown, so comparing with a text also checks
        // that the page is there.
        return view.emptyPage() ? view.emptyPage()->emptyPage()->textLabel()->text() : QString();
    }
    // The plain list of the home pane, its page loaded.
    std::unique_ptr<TemplateLocalPage> homePane()
    {
        auto pane = std::make_unique<TemplateLocalPage>(eventBus());
        pane->resize(900, 700);
        waitLoaded({pane->pageUtil()});
        return pane;
    }
    // Looked up afresh on each call, because a search puts another list in the pane and a kept
    // pointer would name the old one.
    TemplateLocalListWidget *shown(TemplateLocalPage &pane) { return pane.content()->shownList(); }
    void checkAll(TemplateLocalPageUtil &util)
    {
        // onCheckAll toggles, and on an empty list it only shows a toast. The helper therefore
        // needs a list that has rows and is not yet fully checked.
        util.onCheckAll();
        ASSERT_TRUE(util.isCheckAll);
    }
};

TEST_F(TemplateLocalList, PagesOfTwentyAndWhatAnEmptyOrLoadingListShows)
{
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    TemplateLocalListWidget view(&util, true, true);
    // The load is started but not awaited, so the rebuild meets a list in mid-load and shows the
    // loading text. Once the load has ended the same empty page says that there are no templates.
    const QFuture<bool> load = util.onRefresh();
    view.rebuild();
    EXPECT_EQ(emptyText(view), tr("refresh_header_loading"));
    waitFor(load);
    // An empty database still counts as one page, not zero.
    EXPECT_EQ(util.totalPage, 1);
    EXPECT_EQ(emptyText(view), tr("empty_template"));
    EXPECT_EQ(view.checkBar(), nullptr);
    EXPECT_EQ(view.tip(), nullptr);
    EXPECT_EQ(view.pagination(), nullptr);

    // Twenty rows fill one page exactly and must not start a second; the single row added further
    // down does, and brings the pagination with it.
    addTemplates(20);
    waitFor(util.onRefresh());
    EXPECT_EQ(util.totalPage, 1);
    EXPECT_EQ(util.templates.size(), 20);
    EXPECT_EQ(util.templates.first().title, QStringLiteral("label 20")) << "newest first";
    EXPECT_NE(view.checkBar(), nullptr);
    EXPECT_EQ(view.pagination(), nullptr);

    addTemplate(QStringLiteral("label 21"));
    waitFor(util.onRefresh());
    EXPECT_EQ(util.totalPage, 2);
    ASSERT_NE(view.pagination(), nullptr);
    // Newest first puts label 21 down to label 2 on the first page, which leaves label 1 alone on
    // the second.
    waitFor(util.onPageChange(1));
    EXPECT_EQ(titles(util), QStringList({"label 1"}));
}

// The files are read on workers and the page ends on the thread that asked for it, where the lists continue
// it: Qt 6.4 runs a continuation twice when it is attached while a worker finishes the future.
TEST_F(TemplateLocalList, APageReadOnWorkersEndsOnTheThreadThatAskedForIt)
{
    const QByteArray cover = pngBytes(solidImage({800, 600}, Qt::green));
    for (int i = 0; i < 20; ++i)
        addTemplate(QStringLiteral("label %1").arg(i + 1), 50, 30, {}, QStringLiteral("PRIVATE"), {}, cover);
    // The pool is held before the read is asked for, so the page cannot be finished before endedOn
    // starts to watch it.
    HeldPool held;
    const QFuture<QList<TemplateBean>> page = TemplateLocalPageUtil::readTemplatePage(TemplateQuery(), 1);
    EXPECT_EQ(endedOn(page, held), QThread::currentThread());
    EXPECT_EQ(page.result().size(), 20);
}

TEST_F(TemplateLocalList, OnlyTheLatestLoadIsShown)
{
    addTemplates(25);
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    // Two loads overlap: page 2 is asked for first and page 1 right after it, with no wait
    // between. The later request has to win, whichever read ends first.
    const QFuture<bool> first = util.onPageChange(1);
    const QFuture<bool> second = util.onPageChange(0);
    waitFor(second);
    waitFor(first);
    EXPECT_FALSE(first.result()) << "the older load is dropped";
    EXPECT_TRUE(second.result());
    EXPECT_EQ(util.page, 1);
    // 25 templates split into 20 and 5, so a size of 5 here would mean that the older load had
    // been applied.
    EXPECT_EQ(util.templates.size(), 20);
}

TEST_F(TemplateLocalList, SearchFindsTitlesAndSizesAndClearingReturnsToThePageShown)
{
    // The search for 40 should find alpha by its width, beta by its height and gamma by its title,
    // while delta matches in no way. The fillers are 50 x 30, so only the one numbered 40 matches.
    // The 44 rows make three pages, which gives the plain list a second page to stay on.
    addTemplate(QStringLiteral("alpha"), 40, 30);
    addTemplate(QStringLiteral("beta"), 50, 40);
    addTemplate(QStringLiteral("gamma 40"), 60, 60);
    addTemplate(QStringLiteral("delta"), 70, 70);
    addTemplates(40, QStringLiteral("filler "));
    auto pane = homePane();
    waitFor(pane->pageUtil()->onPageChange(1));
    TemplateLocalSearchUtil &search = *pane->searchUtil();

    search.onSearch(QStringLiteral("40"));
    waitLoaded({search.pageUtil});
    EXPECT_EQ(titles(*search.pageUtil), QStringList({"filler 40", "gamma 40", "beta", "alpha"}));
    // The search list has a model of its own. That is why the plain list can keep its page while a
    // search is shown.
    EXPECT_EQ(shown(*pane)->pageUtil(), search.pageUtil);
    EXPECT_EQ(shown(*pane)->checkBar(), nullptr) << "the search list has no check bar";

    search.onSearch(QStringLiteral("zzz"));
    waitLoaded({search.pageUtil});
    EXPECT_EQ(emptyText(*shown(*pane)), tr("empty_search"));
    EXPECT_EQ(shown(*pane)->emptyPage()->shownPicture(), SceneEmptyPage::picturePath(true));

    // Typed but uncommitted text goes when the field loses its focus.
    search.textController.setText(QStringLiteral("typed"));
    // Focus has to be gained before it can be lost, as the reset hangs on the loss. The field
    // falls back to the last search that was run, not to an empty text.
    search.textFocusNode.setHasFocus(true);
    search.textFocusNode.setHasFocus(false);
    EXPECT_EQ(search.textController.text(), QStringLiteral("zzz"));

    // Searching for an empty text is how a search ends: the plain list returns, without going back
    // to its first page.
    search.onSearch(QString());
    EXPECT_EQ(shown(*pane)->pageUtil(), pane->pageUtil());
    EXPECT_EQ(pane->pageUtil()->page, 2) << "the plain list stays at its page";
    EXPECT_EQ(search.textController.text(), QString());
}

TEST_F(TemplateLocalList, GridSwitchReachesOnlyTheListsOfItsOwnPageType)
{
    addTemplates(3);
    auto pane = homePane();
    // A list of another page type on the same event bus, so a switch that took no notice of the
    // type would reach it as well.
    TemplateOpenLocalPage dialogTab(eventBus());
    waitLoaded({dialogTab.pageUtil()});
    pane->searchUtil()->onSwitch(false);
    settle();
    EXPECT_FALSE(pane->pageUtil()->isGrid);
    EXPECT_FALSE(pane->searchUtil()->pageUtil->isGrid);
    EXPECT_TRUE(dialogTab.pageUtil()->isGrid);
    EXPECT_TRUE(dialogTab.searchUtil()->pageUtil->isGrid);
    // Checks the cell's class and not just the flag, so a view that was never rebuilt after the
    // switch would fail.
    EXPECT_NE(qobject_cast<TemplateListCell *>(shown(*pane)->cellView()->cellAt(0)), nullptr);

    // Opposite switches are sent before any event runs. If they reached both types, the later one
    // would win everywhere and the dialog's list would end up as a grid.
    dialogTab.searchUtil()->onSwitch(false);
    pane->searchUtil()->onSwitch(true);
    settle();
    EXPECT_TRUE(pane->pageUtil()->isGrid);
    EXPECT_FALSE(dialogTab.pageUtil()->isGrid);
}

TEST_F(TemplateLocalList, PageShownAfterADelete)
{
    struct Case {
        const char *name;
        int templates;
        int page;
        bool viaMenu; // one template deleted through the more-menu, else every one of the page checked
        int pageAfter;
    };
    // 45 templates make pages of 20, 20 and 5, and 41 leave a single one on page 3. Emptying page
    // 3 falls back to page 2, while taking one of its five keeps page 3. Emptying page 1 leaves 25
    // templates, so page 1 fills up again from those behind it.
    const Case cases[] = {{"check bar empties page 3", 45, 3, false, 2},
                          {"menu deletes the only one of page 3", 41, 3, true, 2},
                          {"menu deletes one of several", 45, 3, true, 3},
                          {"page 1", 45, 1, false, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each has to start from an empty one for its page counts
        // to hold.
        wipe();
        addTemplates(c.templates);
        TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
        waitFor(util.onPageChange(c.page - 1));
        // The menu cases check every row too, although they delete only one. Otherwise a count of
        // 0 at the end would not show that the reload cleared anything.
        checkAll(util);
        if (c.viaMenu) {
            // This is a copy because the reload replaces the list it came from. The row is removed
            // before the event is fired, since the lists answer the event by reading the database
            // again.
            const TemplateBean gone = util.templates.first();
            ASSERT_TRUE(LocalTemplates::remove(gone.db_id, gone.db_filePath));
            eventBus().fire(TemplateLocalDeleteEvent{std::make_shared<TemplateBean>(gone)});
        } else {
            waitFor(util.deleteSome());
        }
        // Waiting twice covers a second load that starts when the first one ends, as when the page
        // asked for turns out to be empty and the one before it is read.
        waitLoaded({&util});
        settle();
        waitLoaded({&util});
        EXPECT_EQ(util.page, c.pageAfter);
        EXPECT_FALSE(util.templates.isEmpty());
        EXPECT_EQ(util.checkCount, 0) << "a reload clears the checks";
    }
}

TEST_F(TemplateLocalList, SelectAllChecksAllThenNone)
{
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    // With nothing to check, select-all tells the user so and changes no count.
    util.onCheckAll();
    EXPECT_EQ(shownToasts, QStringList({tr("empty_data")}));
    addTemplates(3);
    waitFor(util.onRefresh());
    // One of three is not all, so the next select-all checks the remaining two instead of clearing
    // the one.
    util.onCheckOne(1);
    EXPECT_EQ(util.checkCount, 1);
    EXPECT_FALSE(util.isCheckAll);
    util.onCheckAll();
    EXPECT_EQ(util.checkCount, 3);
    EXPECT_TRUE(util.isCheckAll);
    util.onCheckAll();
    EXPECT_EQ(util.checkCount, 0);
}

TEST_F(TemplateLocalList, DeleteGuardNamesTheFirstCheckedTemplateThatCannotGo)
{
    openWindow();
    addTemplates(4);
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    waitFor(util.onRefresh());
    // Page order: label 4, 3, 2, 1. "label 3" is open in a tab, "label 2" is being uploaded.
    page->logic()->addTemplateTab(util.templates[1]);
    // The queue holds a separate copy in state 1, so the guard has to recognise the template by
    // its data and not by being the same object.
    auto uploading = std::make_shared<TemplateBean>(util.templates[2]);
    uploading->db_saveNet = 1;
    TemplateUtil::templates.append(uploading);
    struct Case {
        QList<int> checked;
        const char *toast; // none: the delete may run
    };
    // When both blocked templates are checked, the open one is named because it stands first on
    // the page, at index 1. The second case sets the checks in another order and must give the
    // same answer.
    const Case cases[] = {{{0, 1, 2}, "hint_template_open_close"},
                          {{0, 2, 1}, "hint_template_open_close"},
                          {{2, 3}, "hint_template_net_saving"},
                          {{0, 3}, nullptr}};
    for (const Case &c : cases) {
        // The list is shared by the cases, so checks left from the one before are cleared first.
        for (TemplateBean &bean : util.templates)
            bean.listSelected = false;
        for (int index : c.checked)
            util.templates[index].listSelected = true;
        shownToasts.clear();
        EXPECT_EQ(util.cannotDeleteSome(), c.toast != nullptr);
        EXPECT_EQ(shownToasts, c.toast ? QStringList({tr(c.toast)}) : QStringList());
    }
    // A refused guard deletes nothing and asks nothing.
    for (TemplateBean &bean : util.templates)
        bean.listSelected = true;
    util.onDelete();
    settle();
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(LocalTemplates::totalPages({}), 1);
    EXPECT_EQ(LocalTemplates::query(1, {}).size(), 4);
}

TEST_F(TemplateLocalList, MultiDeleteRemovesPrivateCloudCopiesOnlyAndSaysWhenTheCloudRefused)
{
    // The cloud id and the visibility decide what is sent: the first template has an id and is
    // private, the second has an id but is public, the third has no id. Newest first turns this
    // order round on the page, so index 0 is the local one.
    addTemplate(QStringLiteral("private"), 50, 30, QStringLiteral("cloud-1"));
    addTemplate(QStringLiteral("public"), 50, 30, QStringLiteral("cloud-2"), QStringLiteral("PUBLIC"));
    addTemplate(QStringLiteral("local only"));
    const QString removePath = QStringLiteral("/api/v1/template/remove");
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());

    // Only public or local templates checked: nothing is sent.
    waitFor(util.onRefresh());
    util.templates[0].listSelected = true; // local only
    util.templates[1].listSelected = true; // public
    util.onDelete();
    settle();
    press(BNDialogButtonType::positive);
    waitLoaded({&util});
    EXPECT_TRUE(server.requests(removePath).isEmpty());
    EXPECT_EQ(titles(util), QStringList({"private"}));
    EXPECT_EQ(shownToasts.last(), tr("success_delete"));

    // The cloud refuses: the local copy goes all the same, and the user is told.
    ApiScript refused;
    // A non-zero err in the scripted answer plays the cloud's refusal.
    refused.err = 1;
    server.script(removePath, refused);
    checkAll(util);
    waitFor(util.deleteSome());
    waitLoaded({&util});
    // The count covers the whole test, so a single request also confirms that the first delete
    // sent none.
    ASSERT_EQ(server.requests(removePath).size(), 1);
    // Both sides are parsed before they are compared, so spacing in the request's body does not
    // matter.
    EXPECT_EQ(nlohmann::json::parse(server.requests(removePath).first().body.toStdString()),
              nlohmann::json::parse(R"({"ids":["cloud-1"]})"));
    EXPECT_EQ(shownToasts.last(), tr("failure_delete"));
    EXPECT_TRUE(util.templates.isEmpty());
    EXPECT_TRUE(LocalTemplates::query(1, {}).isEmpty());
}

TEST_F(TemplateLocalList, ClearAllThatTheDatabaseRefusesSaysSoAndKeepsEveryTemplate)
{
    openWindow();
    addTemplates(2);
    auto pane = homePane();
    waitLoaded({pane->pageUtil()});
    // The refusal comes from SQLite itself: the trigger aborts each DELETE on the table, so
    // clearing meets a real database error and not a faked one.
    SqliteFile(CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db"))
        .exec("CREATE TRIGGER refuse BEFORE DELETE ON \"template\" BEGIN SELECT RAISE(ABORT, 'refused'); END");

    pane->searchUtil()->onClear();
    settle();
    press(BNDialogButtonType::positive);
    waitLoaded({pane->pageUtil()});
    EXPECT_EQ(shownToasts.last(), tr("failure_delete"));
    EXPECT_FALSE(shownToasts.contains(tr("success_clear")));
    const QList<TemplateBean> kept = LocalTemplates::query(1, {});
    ASSERT_EQ(kept.size(), 2);
    // The files have to survive along with the rows. Had they been removed before the database was
    // asked, the rows kept would point at nothing.
    for (const TemplateBean &bean : kept)
        EXPECT_TRUE(QFile::exists(bean.db_filePath)) << bean.title.toStdString();
    EXPECT_EQ(pane->pageUtil()->templates.size(), 2);
    // The trigger is stored in the database, so it would go on refusing later deletes, those of
    // wipe among them.
    SqliteFile(CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db")).exec("DROP TRIGGER refuse");
}

TEST_F(TemplateLocalList, ClearAllIsRefusedWhileALocalTemplateIsOpen)
{
    openWindow();
    const TemplateBean open = addTemplate(QStringLiteral("open one"));
    addTemplates(2);
    auto pane = homePane();
    page->logic()->addTemplateTab(open);
    pane->searchUtil()->onClear();
    settle();
    // The refusal is one toast and no confirmation dialog, so there is nothing the user could
    // confirm by mistake.
    EXPECT_EQ(shownToasts, QStringList({tr("hint_template_open_close")}));
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(pane->pageUtil()->templates.size(), 3);

    // Closing the tabs lifts the refusal, and the same call now asks for confirmation and then
    // clears.
    MainLogic::closedAllTemplate();
    settle();
    pane->searchUtil()->onClear();
    settle();
    press(BNDialogButtonType::positive);
    waitLoaded({pane->pageUtil()});
    EXPECT_EQ(shownToasts.last(), tr("success_clear"));
    EXPECT_TRUE(LocalTemplates::query(1, {}).isEmpty());
    EXPECT_EQ(emptyText(*shown(*pane)), tr("empty_template"));
}

TEST_F(TemplateLocalList, BackgroundCloudSaveUpdatesTheStatusIconWithoutAReload)
{
    // Added first, so newest first places it at index 1; the other template at index 0 must stay
    // as it is.
    const TemplateBean saved = addTemplate(QStringLiteral("saving"));
    addTemplate(QStringLiteral("other"));
    auto pane = homePane();
    TemplateLocalListWidget *view = shown(*pane);
    EXPECT_TRUE(view->cellArgs(1).showStatus);
    // The copy keeps the local row id while it takes a cloud id and state 2, for which no status
    // icon is shown.
    auto update = std::make_shared<TemplateBean>(saved);
    update->id = QStringLiteral("cloud-9");
    update->db_saveNet = 2;
    eventBus().fire(TemplateUtilLocalRefreshEvent{update});
    settle();
    EXPECT_FALSE(pane->pageUtil()->isLoading);
    EXPECT_FALSE(view->cellArgs(1).showStatus);
    // The arguments the view would build are already right at this point. The cell on screen is
    // looked at as well, because it might still hold the old ones.
    auto *cell = qobject_cast<TemplateCell *>(view->cellView()->cellAt(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->args().showStatus) << "the shown cell follows";
    EXPECT_TRUE(view->cellArgs(0).showStatus);
}

TEST_F(TemplateLocalList, TapOpensACopyInATabAndAnUnavailableFileOffersItsDeletion)
{
    openWindow();
    const TemplateBean broken = addTemplate(QStringLiteral("broken"));
    addTemplate(QStringLiteral("good"));
    // Only the file goes and the row stays, so the refresh has to list the template with its error
    // flag and not drop it.
    QFile::remove(broken.db_filePath);
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    waitFor(util.onRefresh());
    ASSERT_EQ(titles(util), QStringList({"good", "broken"}));
    EXPECT_TRUE(util.templates[1].localFileError);

    // Checked on purpose before the tap: the tab's bean has to come without the check, which shows
    // that it is not the list's own entry.
    util.onCheckOne(0);
    util.onTapScene(0);
    settle();
    EXPECT_EQ(tabTitles(), QStringList({"good"}));
    EXPECT_FALSE(fake(1)->bean.listSelected) << "the tab gets a fresh copy";

    util.onTapScene(1);
    settle();
    EXPECT_EQ(tabTitles(), QStringList({"good"}));
    // Tapping the broken template opened no tab but a dialog, and confirming it removes the row.
    press(BNDialogButtonType::positive);
    waitLoaded({&util});
    EXPECT_EQ(titles(util), QStringList({"good"})) << "every list reloads after the row went";
    EXPECT_EQ(LocalTemplates::query(1, {}).size(), 1);
}

TEST_F(TemplateLocalList, MoreMenuGreysTheCellWhileOpenAndTheTipFollowsTheCloudQuota)
{
    addTemplates(2);
    QList<bool> fromOpen;
    dialogPages().templateMore = [&fromOpen](const TemplateBean &, bool open, bool, bool, bool, bool) {
        fromOpen << open;
        return new QWidget;
    };
    auto pane = homePane();
    TemplateLocalListWidget *view = shown(*pane);
    pane->pageUtil()->onMore(view, 1);
    settle();
    EXPECT_EQ(fromOpen, QList<bool>({false}));
    EXPECT_TRUE(view->cellArgs(1).isMoreOpen);
    EXPECT_FALSE(view->cellArgs(0).isMoreOpen);
    dismissTemplateMoreDialog();
    settle();
    EXPECT_FALSE(view->cellArgs(1).isMoreOpen);
    // The hook refers to the local list fromOpen, so it has to be removed before the test ends.
    dialogPages().templateMore = {};

    // The last count is static and shared with other tests, so it is put back at the end.
    const std::optional<DocCountBean> saved = FileUtil::lastDocCount;
    // No documents left brings the tip and five left takes it away again, both on the same view.
    for (const qint64 left : {0, 5}) {
        DocCountBean count;
        count.leave_total = left;
        FileUtil::lastDocCount = count;
        eventBus().fire(CloudCountEvent{});
        settle();
        EXPECT_EQ(view->tip() != nullptr, left == 0) << left;
    }
    FileUtil::lastDocCount = saved;
}

// The cover cache knows a template's cover by its row, its save time and its size: a template saved again
// with a cover of the same size is decoded afresh, not shown with the picture it had before.
TEST_F(TemplateLocalList, ACoverIsTakenFromTheCacheOnlyUntilItsTemplateIsSavedAgain)
{
    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    TemplateLocalListWidget view(&util, true, false);
    TemplateBean bean;
    bean.db_id = QStringLiteral("7");
    bean.db_ctimestamp = 1700000000000;
    bean.editCoverData = QByteArray("cover");
    // The row is put straight into the model, with no database behind it, so each part of the
    // identity can be changed by hand.
    util.templates = {bean};
    const QString first = view.cellArgs(0).coverIdentity;
    EXPECT_EQ(view.cellArgs(0).coverIdentity, first);
    // The new cover is five bytes long like the old one, so the save time alone has to make the
    // difference.
    util.templates[0].db_ctimestamp = 1700000060000;
    util.templates[0].editCoverData = QByteArray("COVER");
    EXPECT_NE(view.cellArgs(0).coverIdentity, first);
    // The time goes back to its first value and the cover keeps its size, which leaves the row id
    // as the only difference from the first identity.
    util.templates[0].db_ctimestamp = 1700000000000;
    util.templates[0].db_id = QStringLiteral("8");
    EXPECT_NE(view.cellArgs(0).coverIdentity, first);
}

// Covers are decoded on workers: a page shows its rows before any cover is decoded, each cell ends up with
// its own template's cover (not the one its earlier template asked for), and a cover decoded once is
// shown again without decoding.
TEST_F(TemplateLocalList, RowsShowBeforeTheirCoversAndEachCellGetsItsOwn)
{
    // 22 templates: page 2 holds two, whose cells are the first two of page 1 given new templates.
    QHash<QString, QRgb> colours;
    for (int i = 1; i <= 22; ++i) {
        const QString title = QStringLiteral("label %1").arg(i);
        // Hues run from 16 to 352 in steps of 16, all below 360, so each template has a colour of
        // its own and a pixel tells whose cover is shown.
        colours[title] = QColor::fromHsv(i * 16, 255, 255).rgb();
        addTemplate(title, 50, 30, {}, QStringLiteral("PRIVATE"), {}, pngBytes(solidImage({60, 90}, colours[title])));
    }
    TemplateCoverCache &covers = TemplateCoverCache::instance();
    covers.clear();
    covers.setHeld(true);
    // The cache is a singleton with a running total, so the checks below compare differences from
    // this number.
    const int decodedBefore = covers.decodedCount();

    TemplateLocalPageUtil util(TemplateLocalPageType::main, false, eventBus());
    TemplateLocalListWidget view(&util, true, false);
    view.resize(900, 700);
    view.show();
    const auto cellAt = [&view](int index) { return qobject_cast<TemplateCell *>(view.cellView()->cellAt(index)); };
    // The cells on screen, each with the title it shows and the cover it holds.
    const auto onScreen = [&] {
        QList<TemplateCell *> cells;
        for (int i = 0; view.cellView() && i < view.cellView()->count(); ++i) {
            TemplateCell *cell = cellAt(i);
            // Cells scrolled out of view have an empty visible region and are left out, because
            // they need not have a cover yet.
            if (cell && !cell->coverView()->visibleRegion().isEmpty())
                cells << cell;
        }
        return cells;
    };
    const auto eachHasItsOwnCover = [&] {
        const QList<TemplateCell *> cells = onScreen();
        // An empty list is ruled out first, since all_of is true for no cells at all and the wait
        // would end at once.
        return !cells.isEmpty() && std::all_of(cells.begin(), cells.end(), [&](TemplateCell *cell) {
            const QImage image = cell->coverView()->image();
            return !image.isNull() && image.pixel(image.rect().center()) == colours.value(cell->args().title);
        });
    };

    waitFor(util.onRefresh());
    // Grabbing draws the view at once, without waiting for the event loop to paint it.
    view.grab();
    QList<TemplateCell *> shown = onScreen();
    ASSERT_GE(shown.size(), 10);
    EXPECT_EQ(shown.first()->args().title, QStringLiteral("label 22"));
    for (TemplateCell *cell : shown)
        EXPECT_TRUE(cell->coverView()->image().isNull()) << cell->args().title.toStdString() << " shows a placeholder";
    EXPECT_EQ(covers.decodedCount(), decodedBefore);
    // Kept as a number because shown is filled anew for page 2, while the covers asked for here
    // are still to be decoded.
    const int askedOnPageOne = int(shown.size());

    // Page 2 takes over the first two cells before page 1's covers are decoded.
    waitFor(util.onPageChange(1));
    view.grab();
    shown = onScreen();
    // 22 templates leave two for page 2, label 2 and label 1.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0]->args().title, QStringLiteral("label 2"));
    covers.setHeld(false);
    EXPECT_TRUE(waitUntil(eachHasItsOwnCover));
    // Page 1's decodes end too, and land in no cell of page 2.
    EXPECT_TRUE(waitUntil([&] { return covers.decodedCount() == decodedBefore + askedOnPageOne + 2; }));
    // Once the workers are done, a late cover of page 1 would already have landed in a wrong cell,
    // so the check after this is final.
    waitForWorkers();
    EXPECT_TRUE(eachHasItsOwnCover());

    // Back on page 1 the covers are shown from what was decoded, not decoded again.
    waitFor(util.onPageChange(0));
    // Read after the page has loaded but before it is drawn, so any decoding caused by the drawing
    // would show as a higher count.
    const int decodedByNow = covers.decodedCount();
    view.grab();
    EXPECT_TRUE(eachHasItsOwnCover());
    EXPECT_EQ(covers.decodedCount(), decodedByNow);
}

} // namespace template_local_list_test
