// Scanner input on the fill controller: the key-press listener on the test clock, the acceptance rule,
// scan rows that print when complete, and the goods answers of the local API server.
#include "fill_fixture.h"

#include "../preview/scripted_printer.h"
#include "design/bn_switch.h"
#include "plugins/printer/printer_manager.h"
#include "support/wait_until.h"
#include "utils/printer_util.h"
#include "views/fill/fill_scan_listener.h"
#include "views/fill/match_bean.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using namespace fill_test;

class FillScanTest : public FillFixture {
protected:
    // Confirms the scan settings with the given rows ticked, as the dialog would.
    void confirmScanRows(FillLogic &logic, const QList<int> &ticked, QFuture<void> opening)
    {
        settle();
        ASSERT_TRUE(checkScanSettingDialog());
        QList<WrapperVariableBean> rows;
        for (const WrapperVariableBean &row : logic.state().variableRows)
            rows << row.copyNew();
        for (int at : ticked)
            rows[at].scanInput = true;
        dismissScanSettingDialog(QVariant::fromValue(rows));
        waitFor(opening);
    }
    FillLogic &scanning(AppFun fun, const QList<int> &ticked)
    {
        FillLogic &logic = loaded(fun);
        confirmScanRows(logic, ticked, fun == AppFun::scan_fill ? logic.changeQuickPrint(true) : logic.scanSetting());
        logic.onPointer(true);
        return logic;
    }
    void scan(FillLogic &logic, const QString &text) { waitFor(logic.acceptScan(text, true)); }

    void typeOnWindow(const QString &text)
    {
        for (QChar c : text)
            QTest::keyPress(host->windowHandle(), c.toLatin1());
    }
};

TEST_F(FillScanTest, ListenerKeepsOnlyWhatFollowsAPauseAndEndsAtEitherEnter)
{
    QStringList scans;
    FillScanListener listener([&](const QString &text) { scans << text; });
    typeOnWindow(QStringLiteral("ab"));
    clock->advance(101);
    typeOnWindow(QStringLiteral("12"));
    clock->advance(100);
    typeOnWindow(QStringLiteral("3"));
    QTest::keyPress(host->windowHandle(), Qt::Key_Return);
    QTest::keyPress(host->windowHandle(), Qt::Key_Enter);
    typeOnWindow(QStringLiteral("xy"));
    QTest::keyPress(host->windowHandle(), Qt::Key_Enter);
    EXPECT_EQ(scans, (QStringList{"123", "", "xy"}));
}

// Some scanners let Shift go before the letter it made: the release of that letter then carries the small
// letter, and only the press says what was scanned. Releases alone give nothing.
TEST_F(FillScanTest, ScanListenerTakesTheTextOfKeyPressesWhenShiftIsReleasedFirst)
{
    QStringList scans;
    FillScanListener listener([&](const QString &text) { scans << text; });
    QWindow *window = host->windowHandle();
    const auto send = [window](QEvent::Type type, int key, Qt::KeyboardModifiers modifiers, const QString &text) {
        QKeyEvent event(type, key, modifiers, text);
        QCoreApplication::sendEvent(window, &event);
    };
    for (const QChar c : QStringLiteral("SCANB002")) {
        const int key = c.toUpper().unicode();
        if (c.isUpper()) {
            send(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, QString());
            send(QEvent::KeyPress, key, Qt::ShiftModifier, QString(c));
            send(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, QString());
            send(QEvent::KeyRelease, key, Qt::NoModifier, QString(c.toLower()));
        } else {
            send(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            send(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        }
    }
    send(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    send(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    EXPECT_EQ(scans, QStringList{QStringLiteral("SCANB002")});
}

// In a window the keyboard focus often sits on a control the pointer is nowhere near (the new-tab button
// after a dialog closed, a switch just clicked). The Enter that ends a scan is the scanner's: it must not
// also press that control, or a scan opens the new-label dialog or turns scanning off. A person's Enter,
// with nothing scanned before it, still reaches the control.
TEST_F(FillScanTest, TheEnterEndingAScanDoesNotPressTheFocusedControl)
{
    QStringList scans;
    int taps = 0;
    auto *control = new BNSwitchContent(false, [&taps](bool) { ++taps; }, Qt::blue, Qt::gray, host.get());
    control->show();
    host->activateWindow();
    control->setFocus();
    ASSERT_TRUE(::waitUntil([&] { return QApplication::focusWidget() == control; }));
    FillScanListener listener([&](const QString &text) { scans << text; });
    for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter}) {
        typeOnWindow(QStringLiteral("SCAN1"));
        QTest::keyClick(host->windowHandle(), enter);
    }
    EXPECT_EQ(scans, (QStringList{"SCAN1", "SCAN1"}));
    EXPECT_EQ(taps, 0);

    QTest::keyClick(host->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(taps, 1);
    delete control;
}

// A field of the pane that is not an input row may hold the focus while the pointer is over the pane: the
// copies cell, just typed into. A scan's characters must not land there as well ("SCANL001" made the copies
// "1001", and the scan printed that many), while a person typing there, slower than any scanner, still
// sees each key arrive once the scanner's pause has passed.
TEST_F(FillScanTest, AScanLeavesTheFocusedFieldAsItWasAndTypingStillReachesIt)
{
    QStringList scans;
    auto *copies = new QLineEdit(QStringLiteral("1"), host.get());
    copies->show();
    host->activateWindow();
    copies->setFocus();
    ASSERT_TRUE(::waitUntil([&] { return QApplication::focusWidget() == copies; }));
    FillScanListener listener([&](const QString &text) { scans << text; });

    // As a scanner types it: Shift around each capital.
    QWindow *window = host->windowHandle();
    for (const QChar c : QStringLiteral("SCANL001")) {
        if (c.isUpper()) {
            QTest::keyPress(window, Qt::Key_Shift);
            QTest::keyClick(window, c.toLatin1(), Qt::ShiftModifier);
            QTest::keyRelease(window, Qt::Key_Shift);
        } else {
            QTest::keyClick(window, c.toLatin1());
        }
    }
    QTest::keyClick(window, Qt::Key_Return);
    clock->advance(1000);
    EXPECT_EQ(scans, QStringList{QStringLiteral("SCANL001")});
    EXPECT_EQ(copies->text(), QStringLiteral("1"));

    // A person's keys: each arrives, Backspace after the digit typed just before it, and an Enter a while
    // after the last digit reaches the field (the slow digits are still handed over, as the page's rule
    // for a scan decides what to do with them).
    QTest::keyClick(window, Qt::Key_2);
    clock->advance(FillScanListener::kGapMs + 1);
    QTest::keyClick(window, Qt::Key_5);
    QTest::keyClick(window, Qt::Key_7);
    QTest::keyClick(window, Qt::Key_Backspace);
    clock->advance(FillScanListener::kGapMs + 1);
    EXPECT_EQ(copies->text(), QStringLiteral("125"));
    int entered = 0;
    QObject::connect(copies, &QLineEdit::returnPressed, [&entered] { ++entered; });
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(entered, 1);
    delete copies;
}

TEST_F(FillScanTest, ScansAreIgnoredUnlessThePagePassesTheAcceptanceRule)
{
    FillLogic &logic = scanning(AppFun::scan_gun, {0});
    const QString before = logic.state().variableRows[0].text.value_or(QString());
    struct Case {
        const char *name;
        std::function<void()> arrange;
        QString text;
        bool shown;
    };
    const QList<Case> cases = {
        {"empty text", [] {}, QString(), true},
        {"page hidden", [] {}, QStringLiteral("A1"), false},
        {"pointer outside", [&] { logic.onPointer(false); }, QStringLiteral("A1"), true},
        {"row focused", [&] { logic.onFocusChanged(true); }, QStringLiteral("A1"), true},
        {"signed out", [&] { UserUtil::signOut(); }, QStringLiteral("A1"), true},
    };
    for (const Case &c : cases) {
        logic.onPointer(true);
        logic.onFocusChanged(false);
        c.arrange();
        waitFor(logic.acceptScan(c.text, c.shown));
        EXPECT_EQ(logic.state().variableRows[0].text.value_or(QString()), before) << c.name;
        EXPECT_TRUE(calls.isEmpty()) << c.name;
    }
}

TEST_F(FillScanTest, TwoScanRowsPrintOnceAndStartAgainAtTheFirst)
{
    FillLogic &logic = scanning(AppFun::scan_gun, {0, 1});
    EXPECT_EQ(logic.state().scanRowIndex, 0);
    scan(logic, QStringLiteral("A1"));
    EXPECT_EQ(logic.state().scanRowIndex, 1);
    EXPECT_TRUE(calls.isEmpty());
    scan(logic, QStringLiteral("B2"));
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(printedValue(*calls[0].templateBean.editJsonString, "name"), "A1");
    EXPECT_EQ(printedValue(*calls[0].templateBean.editJsonString, "price"), "B2");
    EXPECT_EQ(rowTexts(logic).mid(0, 2), (QStringList{"", ""}));
    EXPECT_EQ(logic.state().scanRowIndex, 0);
}

// Scanning on while the scripted Bluetooth printer still prints the label before.
class FillScanWhilePrinting : public FillScanTest {
protected:
    // The print side as the page asks it: busy while the manager renders or prints.
    struct ManagerStatus : PrinterStatus {
        bool bluetoothConnected() const override { return true; }
        bool bluetoothBusy() const override
        {
            return PrinterManager::instance().rendering() || PrinterManager::instance().printing();
        }
        int systemJobsInFlight() const override { return 0; }
    };
    preview_test::ScriptedPrinter printer;
    PrinterManager &manager = PrinterManager::instance();
    ManagerStatus managerStatus;

    void SetUp() override
    {
        FillScanTest::SetUp();
        PrinterUtil::init();
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        ASSERT_TRUE(printer.connect());
        ServiceLocator::instance().put<PrinterStatus>(&managerStatus);
    }
    void TearDown() override
    {
        ServiceLocator::instance().put<PrinterStatus>(&status);
        manager.disconnect();
        FillScanTest::TearDown();
    }
};

// The rows clear as the first label is handed over; a scan that completes the next one while the first
// still prints is kept, and prints once the first is done: two labels, in order, each with its own value.
TEST_F(FillScanWhilePrinting, AScanDuringAPrintIsKeptAndPrintsNext)
{
    FillLogic &logic = scanning(AppFun::scan_gun, {0});
    // The printer answers no write until the second label is scanned: the first is still on its way.
    printer.fake->holdWrites = true;
    const QFuture<void> first = logic.acceptScan(QStringLiteral("A1"), true);
    ASSERT_TRUE(::waitUntil([&] { return logic.state().fillRecords.size() == 1 && !printer.fake->chunks.isEmpty(); }));
    ASSERT_TRUE(manager.rendering() || manager.printing()) << "the first label must still be printing";
    EXPECT_EQ(rowTexts(logic)[0], QString());

    const QFuture<void> second = logic.acceptScan(QStringLiteral("B2"), true);
    EXPECT_EQ(rowTexts(logic)[0], QStringLiteral("B2"));
    EXPECT_EQ(logic.state().fillRecords.size(), 1);
    printer.fake->releaseWrites();
    waitFor(first);
    waitFor(second);
    ASSERT_TRUE(::waitUntil([&] { return printer.received().count("PRINT ") == 2 && !manager.rendering(); }));
    ASSERT_EQ(logic.state().fillRecords.size(), 2);
    EXPECT_EQ(printedValue(logic.state().fillRecords[1].documentJson, "name"), "A1");
    EXPECT_EQ(printedValue(logic.state().fillRecords[0].documentJson, "name"), "B2");
    EXPECT_EQ(rowTexts(logic)[0], QString());
    EXPECT_FALSE(toasts.contains(said("dialog_waiting"))) << toasts.join(" | ").toStdString();
}

TEST_F(FillScanTest, CancelledScanSettingsLeaveTheRowsAndNoCurrentRow)
{
    FillLogic &logic = loaded(AppFun::scan_fill);
    QFuture<void> switching = logic.changeQuickPrint(true);
    settle();
    ASSERT_TRUE(checkScanSettingDialog());
    dismissScanSettingDialog();
    waitFor(switching);
    EXPECT_TRUE(logic.state().quickPrint);
    EXPECT_TRUE(logic.checkScanInputEmpty());
    EXPECT_FALSE(logic.state().scanRowIndex.has_value());
    EXPECT_EQ(rowTexts(logic).first(), "Green tea");
}

TEST_F(FillScanTest, GoodsAnswersFillRowsAsTheLookUpRules)
{
    server.setDocument(QStringLiteral("goods"),
                       Json::array({{{"code", "6901"}, {"fields", {{"Name", "Milk tea"}, {"Price", "8"}}}},
                                    {{"code", "6902"}, {"fields", {{"Price", "9"}}}},
                                    {{"code", "6903"}, {"fields", {{"Name", ""}}}}}));
    struct Case {
        const char *name;
        QList<int> scanRows;
        QString code;
        bool failing;
        QStringList rows; // the first two rows afterwards
        int prints;
        std::optional<int> current;
    };
    const QList<Case> cases = {
        {"names the scanned row and fills all", {0}, "6901", false, {"", "8"}, 1, 0},
        {"names only another variable", {0, 1}, "6902", false, {"", "9"}, 0, 0},
        {"all values empty", {0, 1}, "6903", false, {"6903", "<none>"}, 0, 1},
        {"not a goods code", {0, 1}, "7701", false, {"7701", "<none>"}, 0, 1},
        {"failed look-up keeps the code", {0, 1}, "6901", true, {"6901", "<none>"}, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        netMessages.clear();
        server.clearRequests();
        if (c.failing)
            server.script(QStringLiteral("/api/v1/goods/scan-match"), serverError());
        else
            server.clearScript(QStringLiteral("/api/v1/goods/scan-match"));
        FillLogic &logic = scanning(AppFun::scan_fill, c.scanRows);
        scan(logic, c.code);
        EXPECT_EQ(rowTexts(logic).mid(0, 2), c.rows);
        EXPECT_EQ(calls.size(), c.prints);
        EXPECT_EQ(logic.state().scanRowIndex, c.current);
        EXPECT_EQ(netMessages.isEmpty(), !c.failing);
        const QList<RecordedRequest> asked = server.requests(QStringLiteral("/api/v1/goods/scan-match"));
        ASSERT_EQ(asked.size(), c.code.startsWith("69") ? 1 : 0);
        if (!asked.isEmpty()) {
            const Json body = Json::parse(asked.first().body.toStdString());
            EXPECT_EQ(body["content"], c.code.toStdString());
            EXPECT_EQ(body["variables"], Json::array({"Name", "Price"}));
            EXPECT_EQ(body["template_id"], "t1");
        }
        if (c.prints) {
            EXPECT_EQ(printedValue(*calls[0].templateBean.editJsonString, "name"), "Milk tea");
        }
        logic.changeQuickPrint(false);
    }
}

TEST_F(FillScanTest, MatchAnswerReadsTolerantlyAndWritesTheSameKeys)
{
    const Json answer = {{"leave_times", "12"}, {"threshold_type", 3}, {"list", Json::array({{{"name", "A"}, {"value", 5}}, 7})}};
    const MatchBean match = MatchBean::fromJson(answer);
    EXPECT_EQ(match.leave_times, 12);
    EXPECT_EQ(match.threshold_type, "3");
    ASSERT_EQ(match.list.size(), 1);
    EXPECT_EQ(match.list[0].value, "5");
    const Json written = match.toJson();
    EXPECT_EQ(written, (Json{{"leave_times", 12}, {"threshold_type", "3"}, {"list", Json::array({{{"name", "A"}, {"value", "5"}}})}}));
    EXPECT_EQ(MatchBean::fromJson(Json::array()), MatchBean());
}
