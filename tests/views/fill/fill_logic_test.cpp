// The fill controller with a real editor controller: rows from each node kind, typing, printing through
// the recorded print road, the printed strip, the hand-over to the editor, template identity, the event
// table and the goods feature template of the first start.
#include "fill_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/app_services.h"
#include "ostrel/lv_date_time_node.h"
#include "app/utils/event_bus.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "support/edit_printer.h"
#include "views/main/main_logic.h"
#include "views/main/main_page.h"
#include "views/main/template_tab_page.h"

#include <QLabel>
#include <QPromise>

#include <gtest/gtest.h>

using namespace fill_test;

namespace {

class RecordingTab : public TemplateTabPage {
public:
    explicit RecordingTab(const TemplateBean &bean) : bean(bean) {}
    // Gives out the member itself, not a copy, so a reference taken from here ends with the tab; a
    // test has to read it before it deletes the window.
    TemplateBean &templateBean() override { return bean; }
    QFuture<bool> isOld() override { return QtFuture::makeReadyFuture(true); }
    QFuture<bool> onSave() override { return QtFuture::makeReadyFuture(true); }
    QFuture<bool> templateClosed() override { return QtFuture::makeReadyFuture(true); }
    TemplateBean bean;
};

// A bean with just what template identity looks at: id, visibility and open time. It has no label
// document, so it suits tests that put it straight into the state, not those that load a template.
TemplateBean publicLabel(const QString &id, qint64 openTime = 0)
{
    TemplateBean bean;
    bean.id = id;
    bean.visibility = QStringLiteral("PUBLIC");
    bean.openTime = openTime;
    return bean;
}

} // namespace

class FillLogicTest : public FillFixture {};

// The fixture label has four nodes looked at here, but just the two variables become rows: row 0
// is the node "name" and row 1 the node "price". The serial shows up as the hasSerial flag, and
// the date gives no row.
TEST_F(FillLogicTest, RowsTakeEachNodeKindsTextAndTypingReachesTheLabel)
{
    FillLogic &logic = loaded();
    EXPECT_EQ(rowTexts(logic), (QStringList{"Green tea", "12"}));
    EXPECT_FALSE(logic.state().autoClear);
    EXPECT_TRUE(logic.state().hasSerial);
    EXPECT_EQ(FillLogic::of(appContext().services, AppFun::fill), &logic) << "the first registration stays";

    // The text a row starts with when its node has no value of its own, by node kind.
    MivoraController &controller = *logic.state().labelController;
    // Finds a node by its key in the loaded label. A missing key throws, and so does the cast to a
    // reference when the node is of another kind, so a changed fixture label ends the test here
    // instead of passing on a null node.
    const auto node = [&](const char *id) -> LabelCanvasNode & {
        for (const auto &one : controller.nodes)
            if (one->key == QLatin1String(id))
                return dynamic_cast<LabelCanvasNode &>(*one);
        throw std::runtime_error(id);
    };
    EXPECT_EQ(FillLogic::nodeText(node("name")), QStringLiteral("Green tea"));
    EXPECT_EQ(FillLogic::nodeText(node("serial")), QStringLiteral("No.0001"));
    auto &date = dynamic_cast<LvDateTimeNode &>(node("date"));
    // An invalid date and time stands for a pattern that could not be read; the node then yields
    // the translated error hint as its text, not an empty string.
    date.setDateTime(QDateTime());
    EXPECT_EQ(FillLogic::nodeText(date), said("hint_time_error"));
    date.setDateTime(QDateTime(QDate(2026, 3, 4), QTime(9, 0)));
    date.setDateFormat(QStringLiteral("yyyy"));
    date.setTimeFormat(QStringLiteral("HH"));
    // Date and time format are joined by a single space, so "yyyy" and "HH" on 4 March 2026, 9:00
    // give "2026 09".
    EXPECT_EQ(FillLogic::nodeText(date), date.dateTime().toString(QStringLiteral("yyyy HH")));

    logic.notifyTextChanged(0, QStringLiteral("Oolong"));
    EXPECT_EQ(logic.state().variableRows[0].text, QStringLiteral("Oolong"));
    // The row and the label node are separate copies of the text. Exporting the label shows that
    // typing also changed the node, which is what a print takes its value from.
    EXPECT_EQ(printedValue(QString::fromUtf8(logic.state().labelController->exportJson()), "name"), "Oolong");
}

// The serial counts prints, not copies: two prints of 3 copies each leave the counter at 2, not 6,
// and the labels carry No.0001 and No.0002. The number is therefore taken before the counter
// moves.
TEST_F(FillLogicTest, EachPrintReachesTheRoadInOrderAndAdvancesTheSerial)
{
    FillLogic &logic = loaded();
    logic.onChangeDirection(1);
    logic.onChangeMirror(2);
    logic.state().copiesController.setText(QStringLiteral("3"));
    logic.notifyTextChanged(1, QStringLiteral("15"));
    print(logic);
    print(logic);

    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[0].entry, "printTemplate");
    EXPECT_EQ(calls[0].copies, 3);
    EXPECT_EQ(calls[0].mirror, 2);
    EXPECT_EQ(calls[0].direction, 1);
    EXPECT_FALSE(calls[0].redBlack);
    EXPECT_TRUE(calls[0].templateBean.printData.has_value());
    // The chosen direction travels to the print road as its own argument, while the bean's quarter
    // turns stay 0. Setting both would describe the same turn twice.
    EXPECT_EQ(calls[0].templateBean.quarterTurns, 0);
    // Without clearing in the typing mode the typed value prints twice; the serial moves on.
    EXPECT_EQ(printedValue(*calls[0].templateBean.editJsonString, "price"), "15");
    EXPECT_EQ(printedValue(*calls[1].templateBean.editJsonString, "price"), "15");
    EXPECT_EQ(printedValue(*calls[0].templateBean.editJsonString, "serial", "text"), "No.0001");
    EXPECT_EQ(printedValue(*calls[1].templateBean.editJsonString, "serial", "text"), "No.0002");
    EXPECT_EQ(logic.state().serialCounter, 2);
    EXPECT_TRUE(logic.state().canSend);
}

TEST_F(FillLogicTest, AFailedPrintLeavesTheSerialTheValuesAndTheStripAsTheyWere)
{
    FillLogic &logic = loaded();
    // Clearing is switched on so that keeping the typed text means something: without it the row
    // would hold "Typed" after a successful print as well.
    logic.changeClearState(true);
    logic.notifyTextChanged(0, QStringLiteral("Typed"));
    outcome = PrintOutcome::failed(QStringLiteral("Print failed"), true);
    print(logic);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(logic.state().serialCounter, 0);
    EXPECT_TRUE(logic.state().fillRecords.isEmpty());
    EXPECT_EQ(logic.state().variableRows[0].text, QStringLiteral("Typed"));
    EXPECT_TRUE(logic.state().canSend);

    // A cancelled print does not count either; the label that then prints carries the same number.
    outcome = PrintOutcome::cancelled();
    print(logic);
    outcome = PrintOutcome::printed();
    print(logic);
    ASSERT_EQ(calls.size(), 3);
    for (const auto &call : calls)
        EXPECT_EQ(printedValue(*call.templateBean.editJsonString, "serial", "text"), "No.0001");
    // Of the three attempts (failed, cancelled, printed) one counts, so the counter ends at 1 and
    // the strip holds one record.
    EXPECT_EQ(logic.state().serialCounter, 1);
    EXPECT_EQ(logic.state().fillRecords.size(), 1);
    // A cleared row holds an empty text, not an absent one. The two differ: an optional without a
    // value would not compare equal to an empty string here.
    EXPECT_EQ(logic.state().variableRows[0].text, QString());
}

// Two labels on their way at once: the first fails after the second was typed and handed over. The page
// keeps the second's place (cleared) instead of the first label's values; the second, failing too, comes
// back itself, and the value typed after both is never overwritten.
TEST_F(FillLogicTest, AFailedPrintPutsNothingBackOverWhatWasTypedOrHandedOverSince)
{
    FillLogic &logic = loaded();
    logic.changeClearState(true);
    // The promises are kept so the test decides when each print ends and in which order. QPromise
    // can be moved but not copied, hence the shared pointers: the list and the replaced entry both
    // work on the same promise.
    QList<std::shared_ptr<QPromise<PrintOutcome>>> held;
    PreviewPrintRoad::current().printTemplate = [&](int, int, int, bool, const TemplateBean &bean) {
        calls << preview_test::PrintCall{"printTemplate", false, 1, 0, 0, false, 0, 0, bean, {}, {}, {}};
        held << std::make_shared<QPromise<PrintOutcome>>();
        // The promise is started before its future is handed out, so the controller sees a running
        // print that stays open until the test adds a result and finishes it.
        held.last()->start();
        return held.last()->future();
    };
    // Types a value, presses Print and returns once that label has reached the road, without
    // waiting for its outcome. Were the next value typed earlier, it might still get into the
    // label being sent, and the promises would no longer match the sends by index.
    const auto send = [&](const QString &typed) {
        const qsizetype before = held.size();
        logic.notifyTextChanged(0, typed);
        const QFuture<void> sent = logic.onSend();
        waitUntil([&] { return held.size() == before + 1; });
        return sent;
    };
    // Ends one held print as failed. The result has to be added before finish, since a finished
    // promise takes no more results; settling then lets the controller's continuation run before
    // the test looks at the rows.
    const auto fail = [&](int at) {
        held[at]->addResult(PrintOutcome::failed(QStringLiteral("Print failed"), true));
        held[at]->finish();
        settle();
    };
    const QFuture<void> first = send(QStringLiteral("A"));
    const QFuture<void> second = send(QStringLiteral("B"));
    // With clearing on, the row empties at the hand-over, while both prints are still open. A
    // failure therefore has to put the text back, and the checks below are about when it may.
    ASSERT_EQ(rowTexts(logic)[0], QString());
    fail(0);
    EXPECT_EQ(rowTexts(logic)[0], QString()) << "the first label's values came back over the second's place";
    fail(1);
    // "B" was the last label handed over and nothing was typed after it, so its failure does
    // restore the row and the node. "A" had been overtaken by "B" and restored nothing.
    EXPECT_EQ(rowTexts(logic)[0], QStringLiteral("B"));
    EXPECT_EQ(printedValue(QString::fromUtf8(logic.state().labelController->exportJson()), "name"), "B");

    const QFuture<void> third = send(QStringLiteral("C"));
    // Typing "D" and emptying the row again leaves the same empty text as the clearing did.
    // Judging by the text alone, the controller would take the row for untouched and bring "C"
    // back, so it has to know that typing took place.
    logic.notifyTextChanged(0, QStringLiteral("D"));
    logic.notifyTextChanged(0, QString());
    fail(2);
    EXPECT_EQ(rowTexts(logic)[0], QString()) << "an emptied row is typed too";
    // The three sends must have ended before the test returns, because the replaced print entry
    // refers to local variables of this test.
    waitFor(first);
    waitFor(second);
    waitFor(third);
    EXPECT_TRUE(logic.state().fillRecords.isEmpty());
}

// A label with an element wholly outside it asks before it prints, as the previews ask, and goes to the print
// road only on "Print anyway"; Cancel leaves the values, the serial and the strip as they were.
TEST_F(FillLogicTest, ALabelThatCannotPrintWhollyAsksFirstAndPrintsOnlyOnPrintAnyway)
{
    TemplateBean outside = fillLabel();
    Json document = Json::parse(outside.editJsonString->toStdString());
    // The loop takes each node by non-const reference, so the new offset lands in the document
    // that is dumped below. An x of 500 on a label 40 wide puts the price wholly outside.
    for (Json &node : document["templates"])
        if (node["id"] == "price")
            node["offset"]["x"] = 500.0;
    outside.editJsonString = QByteArray::fromStdString(document.dump());
    FillLogic &logic = loaded(AppFun::fill, outside);
    logic.notifyTextChanged(0, QStringLiteral("Typed"));
    // Cancel comes first on purpose: it must leave everything as it was, so the second round
    // starts from the same state and its counter of 1 also proves that the cancelled round was not
    // counted.
    for (const auto pressed : {BNDialogButtonType::negative, BNDialogButtonType::positive}) {
        // The future is kept and not waited for at once, as the print helper would do: it stays
        // open until the question is answered, and the click that answers it comes further down.
        QFuture<void> sending = logic.onSend();
        settle();
        EXPECT_TRUE(calls.isEmpty()) << "nothing printed before the answer";
        auto *alert = top<BNAlertDialog>();
        ASSERT_NE(alert, nullptr);
        const auto *message = alert->content()->findChild<QLabel *>();
        // findChild looks at descendants and not at the widget itself, so when the dialog's
        // content is the label, the search finds nothing and the content is cast instead.
        const QString shown = message ? message->text() : qobject_cast<QLabel *>(alert->content())->text();
        EXPECT_EQ(shown, "1 label has an element outside the label, which does not print: print anyway?");
        click(pressed == BNDialogButtonType::negative ? alert->actionBar()->negativeButton()
                                                      : alert->actionBar()->positiveButton());
        waitFor(sending);
        if (pressed == BNDialogButtonType::negative) {
            EXPECT_TRUE(calls.isEmpty());
            EXPECT_EQ(logic.state().serialCounter, 0);
            EXPECT_TRUE(logic.state().fillRecords.isEmpty());
            EXPECT_EQ(logic.state().variableRows[0].text, QStringLiteral("Typed"));
        } else {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].entry, "printTemplate");
            EXPECT_EQ(logic.state().serialCounter, 1);
        }
    }
}

TEST_F(FillLogicTest, ClearingAfterAPrintFollowsTheModeAndItsSwitch)
{
    // An empty autoClear leaves the mode's own default in place: off for fill, on for scan_fill. A
    // set value goes through the switch and wins over that default, in both directions.
    struct Case {
        AppFun fun;
        std::optional<bool> autoClear;
        bool cleared;
    };
    for (const Case &c : {Case{AppFun::fill, {}, false}, Case{AppFun::fill, true, true}, Case{AppFun::scan_fill, {}, true},
                          Case{AppFun::scan_fill, false, false}}) {
        SCOPED_TRACE(appFunName(c.fun).toStdString() + (c.autoClear ? (*c.autoClear ? " on" : " off") : " default"));
        FillLogic &logic = loaded(c.fun);
        if (c.autoClear)
            logic.changeClearState(*c.autoClear);
        logic.notifyTextChanged(0, QStringLiteral("Typed"));
        print(logic);
        EXPECT_EQ(logic.state().variableRows[0].text, c.cleared ? QString() : QStringLiteral("Typed"));
        // The label is checked beside the row because clearing has to reach both; a text left on
        // the node would print again although the page shows an empty row.
        const QString onLabel = printedValue(QString::fromUtf8(logic.state().labelController->exportJson()), "name");
        EXPECT_EQ(onLabel, c.cleared ? QString() : QStringLiteral("Typed"));
    }
}

TEST_F(FillLogicTest, CopiesTextIsCorrectedAsTheCellWouldInsteadOfEndingSilently)
{
    FillLogic &logic = loaded();
    // The number is brought into the range 1 to 10000: an empty text and 0 become 1, 20000 becomes
    // 10000 and 7 stays. Each entry must still lead to a print, so there are four calls at the
    // end.
    const QList<std::pair<QString, int>> cases = {{"", 1}, {"0", 1}, {"20000", 10000}, {"7", 7}};
    for (const auto &[typed, expected] : cases) {
        logic.state().copiesController.setText(typed);
        print(logic);
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last().copies, expected) << typed.toStdString();
    }
    EXPECT_EQ(calls.size(), 4);
}

TEST_F(FillLogicTest, PrintStopsWithoutTemplateOrUsablePrinter)
{
    FillLogic &logic = *FillLogic::of(appContext().services, AppFun::fill);
    // The fixture has emptied the stored templates and none is passed in, so the page has no label
    // and Print answers with the hint to choose one.
    waitFor(logic.setNewFun(AppFun::fill));
    print(logic);
    EXPECT_TRUE(toasts.contains(said("hint_template_selection"))) << toasts.join("|").toStdString();

    waitFor(logic.setNewTemplate(fillLabel()));
    editPrinter([&](DeviceBean &printer) { printer.bluetooth = true; }); // not connected: the printer selection opens instead
    print(logic);
    EXPECT_TRUE(checkPrinterDialog());
    // Checked once at the end, this covers both attempts: neither the missing template nor the
    // unusable printer let a label through to the road.
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(FillLogicTest, StripKeepsTheTwentyNewestAndRecallRestoresValuesAndSerial)
{
    FillLogic &logic = loaded();
    // One print more than the strip holds. The newest record comes first, so after 21 prints "Tea
    // 21" leads, "Tea 2" closes the strip and "Tea 1" has dropped out.
    for (int at = 1; at <= 21; ++at) {
        logic.notifyTextChanged(0, QStringLiteral("Tea %1").arg(at));
        print(logic);
    }
    const QList<FillRecordBean> &records = logic.state().fillRecords;
    ASSERT_EQ(records.size(), 20);
    EXPECT_EQ(printedValue(records.first().documentJson, "name"), "Tea 21");
    EXPECT_EQ(printedValue(records.last().documentJson, "name"), "Tea 2");
    EXPECT_TRUE(records.first().coverImage.has_value());

    // Recall the fifth label: its values come back and the next print repeats its serial state.
    const FillRecordBean fifth = records[16];
    logic.onRecord(fifth);
    EXPECT_EQ(logic.state().variableRows[0].text, QStringLiteral("Tea 5"));
    // The record's document already carries the number it was printed with, so the counter
    // restarts at 0 and adds nothing to it. Left at the 21 it had reached, it would give the
    // repeated label a later number.
    EXPECT_EQ(logic.state().serialCounter, 0);
    print(logic);
    EXPECT_EQ(printedValue(*calls.last().templateBean.editJsonString, "name"), "Tea 5");
    EXPECT_EQ(printedValue(*calls.last().templateBean.editJsonString, "serial", "text"),
              printedValue(fifth.documentJson, "serial", "text"));

    logic.clearRecord();
    EXPECT_TRUE(logic.state().fillRecords.isEmpty());
}

TEST_F(FillLogicTest, EditorGetsTheLoadedValuesWhileThePageKeepsTheTypedOnes)
{
    // The builder is set before the main window exists, so a tab opened by the hand-over is a
    // RecordingTab whose bean can be read. It is shared by the whole class, which is why the test
    // sets it back at its end.
    TemplateTabPage::setBuilder([](const TemplateBean &bean, const QVariant &) { return new RecordingTab(bean); });
    auto *window = new MainPage(AppServices::application(), host.get());
    window->show();
    settle();
    FillLogic &logic = loaded();
    logic.onChangeDirection(3);
    logic.notifyTextChanged(0, QStringLiteral("Typed"));
    waitFor(logic.editTemplate());

    const QList<TemplateTabPage *> tabs = MainLogic::getAllTemplates();
    ASSERT_EQ(tabs.size(), 1);
    const TemplateBean &handed = tabs.first()->templateBean();
    EXPECT_EQ(printedValue(*handed.editJsonString, "name"), "Green tea");
    // Here the direction does go into the bean, as quarter turns, because the editor gets nothing
    // but the bean; a print passes it separately.
    EXPECT_EQ(handed.quarterTurns, 3);
    EXPECT_EQ(handed.editOrigin, FillLogic::kToEditor);
    EXPECT_EQ(logic.state().variableRows[0].text, QStringLiteral("Typed"));
    EXPECT_EQ(printedValue(QString::fromUtf8(logic.state().labelController->exportJson()), "name"), "Typed");

    // Handing it over again finds the open tab instead of opening another.
    waitFor(logic.editTemplate());
    EXPECT_EQ(MainLogic::getAllTemplates().size(), 1);
    delete window;
    TemplateTabPage::setBuilder({});
}

// Public templates, and local ones with db_local set, are compared by open time, so ids "p" and
// "q" with time 4 are the same. Others are compared by both ids: db_id "7" on each side is not
// enough when one side also has the cloud id "c7". If one side lacks ids, open time decides again.
TEST_F(FillLogicTest, SameTemplateByOpenTimeForPublicElseByIds)
{
    struct Case {
        const char *name;
        TemplateBean shown;
        TemplateBean other;
        bool same;
    };
    TemplateBean local;
    local.db_id = QStringLiteral("7");
    TemplateBean cloud = local;
    cloud.id = QStringLiteral("c7");
    TemplateBean bare;
    bare.openTime = 5;
    TemplateBean bareOther;
    bareOther.openTime = 6;
    TemplateBean localPublic;
    localPublic.db_local = 3;
    localPublic.openTime = 9;
    const QList<Case> cases = {
        {"public same open time", publicLabel("p", 4), publicLabel("q", 4), true},
        {"public other open time", publicLabel("p", 4), publicLabel("p", 5), false},
        {"local public by open time", localPublic, bare, false},
        {"local ids equal", local, local, true},
        {"cloud id differs", local, cloud, false},
        {"no ids: open time", bare, bare, true},
        {"no ids: other open time", bare, bareOther, false},
        {"ids on one side only: open time", local, bare, false},
    };
    FillLogic &logic = *FillLogic::of(appContext().services, AppFun::fill);
    EXPECT_FALSE(logic.isSameTemplate(local)) << "without a template";
    for (const Case &c : cases) {
        // The shown template goes straight into the state, without loading, so the beans need no
        // label document.
        logic.state().fillTemplate = c.shown;
        EXPECT_EQ(logic.isSameTemplate(c.other), c.same) << c.name;
    }
}

TEST_F(FillLogicTest, OnePublicTemplateCarriesOneOpenTimeAcrossPages)
{
    FillLogic &fill = *FillLogic::of(appContext().services, AppFun::fill);
    FillLogic &goods = *FillLogic::of(appContext().services, AppFun::scan_fill);
    FillLogic &gun = *FillLogic::of(appContext().services, AppFun::scan_gun);
    struct Case {
        const char *name;
        std::optional<TemplateBean> onFill;
        std::optional<TemplateBean> onGoods;
        TemplateBean incoming;
        // Open times seen here: a private template keeps 0, and a public one takes over the time
        // of the same template on this or another page, such as 11 or 22. A time of 0 on the other
        // page does not count as one to take over, so that case gets a fresh time as well.
        std::optional<qint64> expected; // none: a fresh time
    };
    TemplateBean privateLabel = fillLabel();
    const QList<Case> cases = {
        {"private untouched", {}, {}, privateLabel, 0},
        {"same public on this page", publicLabel("p", 11), {}, publicLabel("p"), 11},
        {"same public on another page", {}, publicLabel("p", 22), publicLabel("p"), 22},
        {"another page with open time 0", {}, publicLabel("p", 0), publicLabel("p"), {}},
        {"another public id", publicLabel("x", 11), publicLabel("y", 22), publicLabel("p"), {}},
        {"local public", {}, [] { TemplateBean b = publicLabel("p", 33); b.visibility.clear(); b.db_local = 3; return b; }(),
         publicLabel("p"), 33},
    };
    for (const Case &c : cases) {
        // Both states are assigned in each round, also when the case has no template, so nothing
        // from the round before can lend its open time.
        fill.state().fillTemplate = c.onFill;
        goods.state().fillTemplate = c.onGoods;
        gun.state().fillTemplate.reset();
        TemplateBean incoming = c.incoming;
        fill.processSceneTemplate(incoming);
        if (c.expected)
            EXPECT_EQ(incoming.openTime, *c.expected) << c.name;
        else
            EXPECT_GT(incoming.openTime, 1000000) << c.name;
    }
}

TEST_F(FillLogicTest, EventsAgainstStoredTemplates)
{
    TemplateBean fallback = fillLabel(QStringLiteral("t2"));
    fallback.title = QStringLiteral("Fallback");
    EXPECT_TRUE(CacheUtil::setTemplateFill(fallback, AppFun::fill));

    FillLogic &logic = loaded();
    TemplateBean fromTab = fillLabel();
    fromTab.editOrigin = FillLogic::kFromEditorTab;
    // Fires an event and gives the handlers' follow-up work several turns of the event loop.
    // Reloads that take longer are awaited at the place of the check.
    const auto fire = [&](auto event) {
        eventBus().fire(event);
        settle();
        waitFor(QtFuture::makeReadyFuture());
        settle();
    };

    // A tab closing empties the page only for a template that came from a tab.
    fire(TemplateFillCloseEvent{std::make_shared<const TemplateBean>(fromTab)});
    EXPECT_TRUE(logic.state().fillTemplate.has_value());
    waitFor(logic.setNewTemplate(fromTab));
    logic.state().fillTemplate->editOrigin = FillLogic::kFromEditorTab;
    fire(TemplateFillCloseEvent{std::make_shared<const TemplateBean>(fromTab)});
    EXPECT_FALSE(logic.state().fillTemplate.has_value());

    // Saved with variables: reloaded with the scan flags kept by name.
    waitFor(logic.setNewTemplate(fillLabel()));
    logic.state().variableRows[1].scanInput = true;
    TemplateBean saved = fillLabel();
    saved.title = QStringLiteral("Saved");
    fire(TemplateFillUpdateEvent{std::make_shared<const TemplateBean>(saved)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.state().fillTemplate && logic.state().fillTemplate->title == "Saved"; }, 60000));
    EXPECT_TRUE(logic.state().variableRows[1].scanInput);
    // The reload brings the flag back but not the text: although the saved label holds "12" for
    // this row, a row marked for scanning returns without any value.
    EXPECT_FALSE(logic.state().variableRows[1].text.has_value());

    // Saved without variables, or deleted: back to the stored default.
    for (int round = 0; round < 2; ++round) {
        // The label is loaded again in each round, since the round before ended on the fallback
        // "t2". The event's bean has the id "t1" of the page; customized 0 marks it as having no
        // variables.
        waitFor(logic.setNewTemplate(fillLabel()));
        TemplateBean gone = fillLabel();
        gone.customized = 0;
        if (round == 0)
            fire(TemplateFillUpdateEvent{std::make_shared<const TemplateBean>(gone)});
        else
            fire(TemplateFillDeleteEvent{std::make_shared<const TemplateBean>(gone)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return logic.state().fillTemplate && logic.state().fillTemplate->id == "t2"; }, 60000))
            << round;
    }

    // Another user: the strip empties and the stored default comes back; signed out, the empty state.
    print(logic);
    EXPECT_FALSE(logic.state().fillRecords.isEmpty());
    // The fallback is still stored at this point, yet the page ends up empty: after signing out,
    // the user change does not bring back a stored default.
    UserUtil::signOut();
    fire(UserChangeEvent{});
    EXPECT_TRUE(logic.state().fillRecords.isEmpty());
    EXPECT_FALSE(logic.state().fillTemplate.has_value());
}

TEST_F(FillLogicTest, GoodsModeFetchesItsFeatureTemplateOnceAndRetriesAfterAFailure)
{
    TemplateBean goods = fillLabel(QStringLiteral("goods-1"));
    goods.title = QStringLiteral("Goods");
    server.script(QStringLiteral("/api/v1/template/query-feature-template"), serverError());
    FillLogic &logic = *FillLogic::of(appContext().services, AppFun::scan_fill);
    waitFor(logic.setNewFun(AppFun::scan_fill));
    // A failed fetch must not set the first-use mark, because that mark is what keeps later starts
    // from asking again. The failure also stays silent: no network message reaches the user.
    EXPECT_FALSE(CacheUtil::getFirstUsed(AppFun::scan_fill));
    EXPECT_FALSE(CacheUtil::getTemplateFill(AppFun::scan_fill).has_value());
    EXPECT_TRUE(netMessages.isEmpty());

    server.clearScript(QStringLiteral("/api/v1/template/query-feature-template"));
    server.setDocument(QStringLiteral("feature_template:goods"), goods.toJson());
    waitFor(logic.setNewFun(AppFun::scan_fill));
    ASSERT_TRUE(QTest::qWaitFor([&] { return logic.state().fillTemplate.has_value(); }, 60000));
    EXPECT_EQ(logic.state().fillTemplate->title, "Goods");
    EXPECT_TRUE(CacheUtil::getFirstUsed(AppFun::scan_fill));
    EXPECT_TRUE(logic.state().autoClear);

    waitFor(logic.setNewFun(AppFun::scan_fill));
    // Two requests in all, the failed one and the successful one; the third start finds the mark
    // set and asks for nothing.
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/template/query-feature-template")).size(), 2);
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/template/query-feature-template")).last().query,
              "feature=goods");
}

TEST_F(FillLogicTest, StoredTemplateThatCannotBeReadShowsAnEmptyLabelWithAMessage)
{
    TemplateBean broken = fillLabel();
    // This is valid JSON, but "templates" is a string where a list of nodes belongs, so it is the
    // reading of the label that fails and not the JSON parser.
    broken.editJsonString = QByteArrayLiteral("{\"schema\": 3, \"templates\": \"no\"}");
    EXPECT_TRUE(CacheUtil::setVariableTemplate(broken, AppFun::fill));
    FillLogic &logic = *FillLogic::of(appContext().services, AppFun::fill);
    waitFor(logic.setNewFun(AppFun::fill));
    ASSERT_TRUE(logic.state().fillTemplate.has_value());
    ASSERT_TRUE(logic.state().labelController);
    EXPECT_TRUE(logic.state().variableRows.isEmpty());
    EXPECT_TRUE(logic.state().labelController->nodes.isEmpty());
    EXPECT_TRUE(toasts.contains(said("hint_template_unreadable")));
    // The unreadable template stays stored; showing an empty label does not delete what the user
    // had.
    EXPECT_TRUE(CacheUtil::getVariableTemplate(AppFun::fill).has_value());
}

TEST_F(FillLogicTest, ZoomAndPreviewHeightStayWithinTheirBounds)
{
    FillLogic &logic = *FillLogic::of(appContext().services, AppFun::fill);
    for (int step = 0; step < 12; ++step)
        logic.onImageBig();
    // The cast cuts off decimals, so a scale even slightly below 2 would show as 199. Twelve steps
    // are enough to run into the bound from the starting scale, and the same number reaches 0.1
    // after the fit.
    EXPECT_EQ(int(logic.state().previewScale * 100), 200);
    logic.onImageFit();
    for (int step = 0; step < 12; ++step)
        logic.onImageSmall();
    EXPECT_EQ(int(logic.state().previewScale * 100), 10);
    logic.onDragVertical(-100);
    // The height is limited at each drag, not just when shown: -100 stops at 286, and the
    // following 500 starts from there and stops at 410.
    EXPECT_EQ(logic.state().previewHeight, 286);
    logic.onDragVertical(500);
    EXPECT_EQ(logic.state().previewHeight, 410);
}
