// The print history's controller over the real record table: paging, the filter, checks, deletes and
// reopening records into the main window.
#include "views/main/main_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/time_util.h"
#include "design/bn_empty_page.h"
#include "support/future_threads.h"
#include "support/screen_context.h"
#include "support/wait_until.h"
#include "views/home/index/home_panes.h"
#include "views/scene/scene_empty_page.h"
#include "views/template/record/template_date_range_box.h"
#include "views/template/record/template_grid_check_cell.h"
#include "views/template/record/template_list_check_cell.h"
#include "views/template/record/template_record_page.h"
#include "views/template/record/template_record_top_bar.h"
#include "views/template/record/template_record_util.h"
#include "views/template/subview/template_list_body.h"

#include <QLabel>

#include <nlohmann/json.hpp>

namespace {

// Goes through the app's own lookup, so an expected toast or label is compared in whatever
// language the test runs in.
QString text(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

// A zone with daylight saving time, shared by the timestamps from at() and the overridden clock,
// so both agree on where a day begins.
const QTimeZone berlin("Europe/Berlin");

// Turns a Berlin wall-clock time into epoch milliseconds, the unit of a record's timestamp,
// whatever zone the machine is set to.
qint64 at(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, berlin).toMSecsSinceEpoch();
}

} // namespace

// Gives each test an empty record table and an open main window. Most tests add records first and
// then call loaded(), because a controller lists what the table held when its load ran.
class PrintHistory : public MainFixture {
protected:
    void SetUp() override
    {
        MainFixture::SetUp();
        // Page totals and row counts below are exact numbers, so a record left over from earlier
        // would make them wrong.
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        openWindow();
    }
    void TearDown() override
    {
        // The controller was built on the event bus and the overlay manager, so it goes before the
        // base fixture takes its own state down.
        util.reset();
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        MainFixture::TearDown();
    }

    // A print record as printing writes it: the label's JSON in the record folder and a row of the table.
    TemplateBean addRecord(const QString &title, qint64 printedAt, double width = 50, double height = 30,
                           qint64 sourceType = 0)
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = width;
        bean.height = height;
        bean.sourceType = sourceType;
        bean.printRecord = true;
        // The rising serial gives each record a file of its own ("r1", "r2" and so on), even for
        // records with equal titles.
        const QString path = CacheDBUtil::templateFilePath(QStringLiteral("r%1").arg(++serial), true);
        EXPECT_TRUE(CacheHelper::writeFile(path, QString::fromStdString(bean.toJson().dump())));
        TemplateInsert values;
        values.record = true;
        values.timestamp = printedAt;
        // The row id and path are set only after the JSON was written, so the file holds neither.
        // The returned bean has both, which lets a test remove that very record or its file.
        bean.db_id = QString::number(LocalTemplates::insert(path, title, width, height, values));
        bean.db_filePath = path;
        return bean;
    }
    // `count` records "1" (oldest) to "count" (newest), a minute apart.
    void addRecords(int count)
    {
        // Record 3, for example, is stamped 1'700'000'180'000, three minutes after the base. Tests
        // that need a newer or older record pick a stamp well outside this range.
        for (int number = 1; number <= count; ++number)
            addRecord(QString::number(number), 1'700'000'000'000 + number * 60'000);
    }
    // Replaces the controller with a new one, so checks, search text and date range start afresh.
    // The page is set before loadData() because the load has to start with it. The returned
    // reference is good until the next call or reset.
    TemplateRecordUtil &loaded(int page = 1)
    {
        util = std::make_unique<TemplateRecordUtil>(eventBus(), OverlayManager::instance());
        util->onUpdate = [this] { ++rebuilds; };
        util->page = page;
        waitFor(util->loadData());
        return *util;
    }
    // Titles in the order the controller lists them, so a comparison checks the sorting as well as
    // the selection.
    QStringList titles() const
    {
        QStringList found;
        for (const TemplateBean &row : util->templates)
            found << row.title;
        return found;
    }
    // Hides the global helper of the same name, hence the leading colons inside. Settling
    // afterwards lets work that was queued when the condition came true run before the test looks
    // at the result.
    void waitUntil(const std::function<bool()> &done)
    {
        ::waitUntil(done);
        settle();
    }
    // The first settle lets the pending call bring up its dialog, since there is no button to
    // press before that. The second lets the answer take effect.
    void confirm()
    {
        settle();
        press(BNDialogButtonType::positive);
        settle();
    }

    std::unique_ptr<TemplateRecordUtil> util;
    int rebuilds = 0;
    // Number of the last record file written. It is not set back when a test empties the table
    // halfway, so file names stay distinct within a test.
    int serial = 0;
};

// An empty table still counts as one page, twenty records fill exactly one, and the twenty-first
// opens a second.
TEST_F(PrintHistory, PagesByTwentyNewestFirstAndASearchAlsoMatchesSizes)
{
    EXPECT_EQ(loaded().totalPage, 1);
    EXPECT_TRUE(util->templates.isEmpty());
    EXPECT_FALSE(util->isLoading);

    addRecords(20);
    EXPECT_EQ(loaded().totalPage, 1);
    // Its stamp is later than any from addRecords(), so it leads page 1 and pushes the oldest
    // record, "1", onto page 2.
    addRecord(QStringLiteral("Wide"), 1'800'000'000'000, 40, 25);
    EXPECT_EQ(loaded().totalPage, 2);
    EXPECT_EQ(titles().size(), 20);
    EXPECT_EQ(titles().first(), "Wide");
    loaded(2);
    EXPECT_EQ(titles(), QStringList{"1"});

    // "40" finds the record 40 mm wide and the title holding it; typed text is dropped on losing focus.
    addRecord(QStringLiteral("Box 40"), 1'600'000'000'000);
    // The controller stands on page 2 here, so finding page 1 afterwards shows that a search
    // starts over. "Box 40" has the default width of 50 and matches by title alone. Its early
    // stamp puts it last.
    waitFor(util->onSearch(QStringLiteral("40")));
    EXPECT_EQ(titles(), (QStringList{"Wide", "Box 40"}));
    EXPECT_EQ(util->page, 1);
    // Gaining and losing focus without a search in between brings back the last searched text,
    // "40".
    util->textFocusNode.setHasFocus(true);
    util->textController.setText(QStringLiteral("uncommitted"));
    util->textFocusNode.setHasFocus(false);
    EXPECT_EQ(util->textController.text(), "40");
}

// The records' files are read on workers and the page ends on the thread that asked for it, where the list
// continues it: Qt 6.4 runs a continuation twice when it is attached while a worker finishes the future.
TEST_F(PrintHistory, APageReadOnWorkersEndsOnTheThreadThatAskedForIt)
{
    // A full page, so that twenty files have to be read before the future can end.
    addRecords(20);
    HeldPool held;
    const TemplateRecordUtil records(eventBus(), OverlayManager::instance());
    // Called directly instead of through loadData(), because the thread on which this very future
    // ends is what the test is about.
    const QFuture<QList<TemplateBean>> page = records.loadLocalTemplateData();
    EXPECT_EQ(endedOn(page, held), QThread::currentThread());
    EXPECT_EQ(page.result().size(), 20);
}

TEST_F(PrintHistory, AStartAndEndOnOneDayListExactlyThatLocalDay)
{
    ASSERT_TRUE(berlin.isValid());
    // Fixes the clock and makes Berlin the local zone, so the day bounds the controller derives
    // from a date string match those of at(). The clock stands later than all three days.
    TimeUtil::ClockOverride zone(TimeUtil::fixedClock(at(QDate(2026, 12, 1), QTime(12, 0)), berlin));
    // An ordinary day and the two days daylight saving time makes 25 and 23 hours long.
    for (const QDate &day : {QDate(2026, 3, 10), QDate(2026, 10, 25), QDate(2026, 3, 29)}) {
        SCOPED_TRACE(day.toString(Qt::ISODate).toStdString());
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        // One millisecond before midnight belongs to the previous day, while midnight itself
        // belongs to this one.
        addRecord(QStringLiteral("day before"), at(day, QTime(0, 0)) - 1);
        addRecord(QStringLiteral("first"), at(day, QTime(0, 0)));
        // On 25 October midnight plus 24 hours is only 23:00, so a fixed day length would lose
        // this record.
        addRecord(QStringLiteral("late"), at(day, QTime(23, 30)));
        addRecord(QStringLiteral("last"), at(day.addDays(1), QTime(0, 0)) - 1);
        // The end is exclusive: the next midnight is already out. On 29 March midnight plus 24
        // hours is 01:00 of the next day, so a fixed day length would wrongly list this record.
        addRecord(QStringLiteral("day after"), at(day.addDays(1), QTime(0, 0)));
        util = std::make_unique<TemplateRecordUtil>(eventBus(), OverlayManager::instance());
        util->startTime = util->endTime = day.toString(Qt::ISODate);
        waitFor(util->loadData());
        EXPECT_EQ(titles(), (QStringList{"last", "late", "first"}));
    }
}

TEST_F(PrintHistory, ARangeWithoutEndChangesOnlyTheStart)
{
    loaded();
    util->startTime = QStringLiteral("2026-03-05");
    util->endTime = QStringLiteral("2026-03-12");
    QFuture<void> picked = util->onDate(host.get());
    settle();
    EXPECT_TRUE(checkDateDialog());
    EXPECT_TRUE(util->isDateOpen);
    // A null QDate stands for an end that was not picked. The earlier end stays, which makes the
    // range 1 to 12 March.
    dismissDateDialog(DateSelection(DateRange{QDate(2026, 3, 1), QDate()}));
    waitFor(picked);
    EXPECT_EQ(util->startTime, "2026-03-01");
    EXPECT_EQ(util->endTime, "2026-03-12");
    EXPECT_FALSE(util->isDateOpen);

    // Closing without a range changes nothing; clearing drops both ends.
    picked = util->onDate(host.get());
    settle();
    dismissDateDialog(std::nullopt);
    waitFor(picked);
    EXPECT_EQ(util->startTime, "2026-03-01");
    waitFor(util->onDateClear());
    // The condition is true as soon as either end is set, so one expectation covers both.
    EXPECT_FALSE(util->startTime || util->endTime);
}

// Select all has three cases: with some rows checked it checks the rest, with all checked it
// clears them, and on an empty list it only shows a toast.
TEST_F(PrintHistory, SelectAllChecksEveryRowThenNoneAndAReloadClearsChecks)
{
    addRecords(3);
    loaded().onCheckOne(1);
    EXPECT_EQ(util->checkCount, 1);
    EXPECT_FALSE(util->isCheckAll);
    // One of three rows is checked at this point, and the call completes the selection instead of
    // clearing it.
    util->onCheckAll();
    EXPECT_EQ(util->checkCount, 3);
    EXPECT_TRUE(util->isCheckAll);
    util->onCheckAll();
    EXPECT_EQ(util->checkCount, 0);
    util->onCheckOne(2);
    // A reload replaces the rows, so the check set on row 2 must not carry over to the new list.
    waitFor(util->onSearchBarRefresh());
    EXPECT_EQ(util->checkCount, 0);

    EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
    loaded().onCheckAll();
    settle();
    EXPECT_EQ(toasts, QStringList{text("empty_record")});
}

// After a delete the controller stays on its page while that page still has rows and otherwise
// steps back to the last one that does. Both ways of deleting must agree on this.
TEST_F(PrintHistory, TheDeleteButtonsChooseThePageAfterwards)
{
    struct Case {
        const char *name;
        int records;
        int page;
        bool bar;     // the bar's delete of checked rows, else the row's own button
        int checked;  // rows checked from the top before the bar's delete
        int pageAfter;
        int rowsAfter;
    };
    // 41 records make pages of 20, 20 and 1, so deleting the last one leaves two full pages and
    // page 2 is shown. With 45, page 3 holds five rows and keeps 4 or 3 of them. With 30, page 1
    // is filled up again from page 2.
    const Case cases[] = {
        {"only row of page 3, its button", 41, 3, false, 0, 2, 20},
        {"only row of page 3, checked", 41, 3, true, 1, 2, 20},
        {"whole page 3 checked", 45, 3, true, 5, 2, 20},
        {"one of five on page 3", 45, 3, false, 0, 3, 4},
        {"two of five on page 3 checked", 45, 3, true, 2, 3, 3},
        {"page 1", 30, 1, false, 0, 1, 20},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        // Each case counts on exactly its own number of records and a single toast, so both are
        // cleared on every round.
        EXPECT_TRUE(LocalTemplates::removeAll(true).error.isEmpty());
        toasts.clear();
        addRecords(test.records);
        loaded(test.page);
        QFuture<void> deleted;
        if (test.bar) {
            // Rows are checked by index from the top of the current page. The bar's delete then
            // works on the checked rows instead of a given record.
            for (int row = 0; row < test.checked; ++row)
                util->onCheckOne(row);
            deleted = util->onDeleteSome();
        } else {
            deleted = util->onDeleteOne(util->templates.first());
        }
        confirm();
        waitFor(deleted);
        EXPECT_EQ(util->page, test.pageAfter);
        EXPECT_EQ(util->templates.size(), test.rowsAfter);
        EXPECT_EQ(toasts, QStringList{text("success_delete")});
    }

    // Cancel keeps everything.
    const QFuture<void> kept = util->onDeleteOne(util->templates.first());
    // The last case left page 1 with 20 of its 29 records, which is the count that must still be
    // there after cancelling.
    settle();
    press(BNDialogButtonType::negative);
    waitFor(kept);
    EXPECT_EQ(util->templates.size(), 20);
}

TEST_F(PrintHistory, ACheckedDeleteThatMissesARecordSaysSoAndShowsWhatIsLeft)
{
    addRecords(3);
    loaded().onCheckAll();
    // Another window deleted one of them meanwhile.
    const TemplateBean gone = util->templates[1];
    // Deletes straight from the table, past the controller, so the controller still lists the row
    // and has it checked.
    ASSERT_TRUE(LocalTemplates::remove(gone.db_id, gone.db_filePath, {}, {}, true));
    const QFuture<void> deleted = util->onDeleteSome();
    confirm();
    waitFor(deleted);
    // One missing record makes the whole delete report failure, yet the other two are gone and the
    // list is reloaded, so it comes back empty.
    EXPECT_EQ(toasts, QStringList{text("failure_delete")});
    EXPECT_TRUE(util->templates.isEmpty());
    EXPECT_EQ(LocalTemplates::totalPages({.record = true}), 1);
}

TEST_F(PrintHistory, ReopeningGivesNewLabelsOrThePdfPane)
{
    addRecord(QStringLiteral("Shelf"), 1'700'000'000'000);
    // The source type of 1 marks the record that goes to the pane below, while "Shelf" with its
    // type of 0 opens as a label tab.
    addRecord(QStringLiteral("Scan"), 1'700'000'100'000, 210, 297, 1);
    loaded();
    ASSERT_EQ(titles(), (QStringList{"Scan", "Shelf"}));
    const TemplateBean label = util->templates[1];
    // Tapped twice on purpose: each tap opens another tab instead of returning to the first one.
    waitFor(util->onTapScene(label));
    waitFor(util->onTapScene(label));
    settle();
    ASSERT_EQ(tabTitles(), (QStringList{"Shelf", "Shelf"}));
    for (TemplateTabPage *tab : MainLogic::getAllTemplates()) {
        // A reopened label carries no row id, file path or id, so it is a new label that is not
        // tied to the stored record.
        EXPECT_TRUE(tab->templateBean().db_id.isEmpty());
        EXPECT_TRUE(tab->templateBean().db_filePath.isEmpty());
        EXPECT_TRUE(tab->templateBean().id.isEmpty());
    }

    std::vector<HomeTabChangeEvent> changes;
    const EventSubscription heard =
        eventBus().on<HomeTabChangeEvent>([&](const HomeTabChangeEvent &event) { changes.push_back(event); });
    waitFor(util->onTapScene(util->templates[0]));
    settle();
    ASSERT_EQ(changes.size(), 1u);
    // The event's data is a variant, so get_if gives null for another alternative. The assertion
    // checks that pointer and the shared one inside it before the title is read.
    const auto *record = std::get_if<SharedTemplate>(&changes[0].data);
    ASSERT_TRUE(record && *record);
    EXPECT_EQ((*record)->title, "Scan");
    // Unlike a reopened label, the record handed to the pane keeps its row id. No third tab is
    // opened for it.
    EXPECT_EQ((*record)->db_id, util->templates[0].db_id);
    EXPECT_EQ(tabTitles().size(), 2);
}

TEST_F(PrintHistory, AnUnreadableRecordIsOfferedForDeletionInsteadOfOpened)
{
    const TemplateBean broken = addRecord(QStringLiteral("Lost"), 1'700'000'000'000);
    // The row stays in the table while its file is gone, so the load still lists the record but
    // flags it with localFileError.
    QFile::remove(broken.db_filePath);
    loaded();
    ASSERT_EQ(util->templates.size(), 1);
    ASSERT_TRUE(util->templates[0].localFileError);
    const QFuture<void> tapped = util->onTapScene(util->templates[0]);
    // The tap brings up a question instead of a tab, and agreeing to it deletes the row.
    confirm();
    waitFor(tapped);
    EXPECT_TRUE(tabTitles().isEmpty());
    EXPECT_TRUE(util->templates.isEmpty());
}

TEST_F(PrintHistory, OnlyTheLatestLoadIsShown)
{
    addRecords(25);
    // Built by hand because loaded() waits for its load, and here two loads have to be under way
    // at once.
    util = std::make_unique<TemplateRecordUtil>(eventBus(), OverlayManager::instance());
    util->page = 2;
    const QFuture<bool> older = util->loadData();
    util->page = 1;
    const QFuture<bool> newer = util->loadData();
    waitFor(newer);
    waitFor(older);
    // A load that was overtaken ends with false and leaves the rows alone. Page 2 would have shown
    // the five oldest records, starting with "5".
    EXPECT_FALSE(older.result());
    EXPECT_TRUE(newer.result());
    EXPECT_EQ(titles().size(), 20);
    EXPECT_EQ(titles().first(), "25");
}

TEST_F(PrintHistory, ANewPrintRecordShowsAtTheTopOfPageOne)
{
    addRecords(25);
    loaded(2);
    addRecord(QStringLiteral("Just printed"), 1'900'000'000'000);
    // addRecord() writes to the table without telling anyone, so this event is what makes the
    // controller on page 2 return to page 1 and load again.
    eventBus().fire(PrintRecordRefreshEvent{});
    // Waits for both conditions, since the page number may change before the rows of that page
    // have arrived.
    waitUntil([this] { return util->page == 1 && !util->isLoading; });
    EXPECT_EQ(util->page, 1);
    EXPECT_EQ(titles().first(), "Just printed");
}

TEST_F(PrintHistory, ThePaneShowsTheRecordsTheirChecksAndTheDateBox)
{
    // The home pane of the print records is this page, kept while other panes show.
    TemplateRecordPage::installPage(appContext());
    HomePaneArgs args;
    args.fun = AppFun::print_record;
    QWidget *pane = HomePanes::build(args, nullptr);
    ASSERT_NE(qobject_cast<TemplateRecordPage *>(pane), nullptr);
    // Given the pane it built before, the builder hands back the same widget, which is how the
    // page is kept.
    EXPECT_EQ(HomePanes::build(args, pane), pane);
    delete pane;

    auto *page = new TemplateRecordPage(eventBus(), OverlayManager::instance(), host.get());
    page->resize(900, 600);
    page->show();
    // The page reads its first page of records on a worker; until then it says it is loading.
    waitUntil([page] { return !page->util().isLoading; });
    auto *empty = qobject_cast<SceneEmptyPage *>(page->body()->emptyView());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->emptyPage()->textLabel()->text(), text("empty_record"));

    addRecords(21);
    eventBus().fire(PrintRecordRefreshEvent{});
    waitUntil([page] { return page->util().templates.size() == 20; });
    ASSERT_NE(page->body()->pagination(), nullptr);
    auto *first = qobject_cast<TemplateGridCheckCell *>(page->body()->cellView()->cellAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->args().title, "21");
    // With nothing checked the bar has no delete button at all, so the accessor gives null.
    EXPECT_EQ(page->topBar()->deleteButton(), nullptr);

    // The check box is always there; checking shows the bar's delete.
    click(first->checkButton());
    EXPECT_EQ(page->util().checkCount, 1);
    ASSERT_NE(page->topBar()->deleteButton(), nullptr);
    // The cell is fetched again instead of using the earlier pointer, so the expectation does not
    // depend on that cell outliving the update.
    EXPECT_TRUE(qobject_cast<TemplateGridCheckCell *>(page->body()->cellView()->cellAt(0))->args().isCheck);

    page->util().onSwitch(false);
    settle();
    EXPECT_NE(qobject_cast<TemplateListCheckCell *>(page->body()->cellView()->cellAt(0)), nullptr);

    // The date box: a calendar while closed; while open, a clear button once a day is set.
    TemplateDateRangeBox *box = page->topBar()->dateBox();
    EXPECT_EQ(box->iconPicture(), "icon_date_n.png");
    click(box);
    EXPECT_TRUE(checkDateDialog());
    EXPECT_EQ(box->iconPicture(), "icon_date_s.png");
    page->util().startTime = QStringLiteral("2023-11-14");
    // The start was set directly on the controller, so the bar learns of it only through this
    // update.
    page->util().updateUI();
    EXPECT_TRUE(box->showsClear());
    // Aims at the icon, because a plain click on the box is what opened the dialog above. Clearing
    // also starts a reload, hence the wait.
    QTest::mouseClick(box, Qt::LeftButton, {}, box->iconRect().center());
    waitUntil([page] { return !page->util().isLoading; });
    EXPECT_FALSE(page->util().startTime);
    // The dialog is still open after clearing. Only closing it brings the calendar icon back.
    dismissDateDialog(std::nullopt);
    settle();
    EXPECT_EQ(box->iconPicture(), "icon_date_n.png");
    delete page;
}
