/*
 * Drives the application's exit through the dialogs a user would answer, and checks when the
 * window closes and the server stops. An exit asks first about a running print, then about changed
 * labels one at a time in tab order, and last for a plain confirmation, which is left out when an
 * answer about the print has already given it. The tests share the fixture's window, tabs, call
 * log and counters, so a loop over several cases has to reset or clear what the previous pass
 * left. Dialogs appear after pending work has run or a delay has passed, so each test settles or
 * waits before it reads the open question.
 */
#include "main_fixture.h"

#include "app/main_window_listener.h"
#include "design/bn_alert_message_widget.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "plugins/printer/print_progress.h"

class AppChannelTest : public MainFixture {
protected:
    // Gives an empty string both when no dialog is open and when the open one has no message
    // widget, so a comparison with an expected question fails instead of crashing. Lines that use
    // alert() directly have no such guard and rely on a dialog being open.
    QString alertText()
    {
        BNAlertDialog *shown = alert();
        if (!shown)
            return {};
        auto *message = shown->findChild<BNAlertMessageWidget *>();
        return message ? message->text() : QString();
    }
    static QString saveQuestion() { return en("dialog_template_save"); }
    // One whole sentence, with the name in its place, not a caption joined to " ?".
    static QString exitQuestion() { return QStringLiteral("Exit Tagwell?"); }
    // The question about a running job of labels, `count` of them printed ("3 of 10").
    static QString printQuestion(const char *count)
    {
        // The count comes as ready text because it carries the digit grouping, as in "338 of
        // 1,000". The noun is fixed to "labels", so this helper does not suit a job with a total
        // of one, which reads "0 of 1 label printed", or a job counted in copies.
        return QStringLiteral("A print is under way: %1 labels printed.").arg(QLatin1String(count));
    }
};

TEST_F(AppChannelTest, WithoutLabelsOnlyExitCloses)
{
    openWindow();
    // The empty optional stands for a dialog dismissed without an answer. It has to end the exit
    // just as Cancel does: the future finishes, and neither the window nor the server is touched.
    for (const std::optional<BNDialogButtonType> &answer :
         {std::optional(BNDialogButtonType::negative), std::optional<BNDialogButtonType>()}) {
        auto done = AppChannel::onExitApp();
        settle();
        EXPECT_EQ(alertText(), exitQuestion());
        EXPECT_EQ(alert()->titleBar()->title(), en("generic_tip"));
        if (answer)
            press(*answer);
        else
            BNDialogHelper::dismiss();
        settle();
        EXPECT_TRUE(done.isFinished());
        EXPECT_EQ(windowCloses, 0);
        EXPECT_EQ(serverStops, 0);
    }
    AppChannel::onExitApp();
    settle();
    EXPECT_EQ(alert()->actionBar()->positiveButton()->options().text, en("generic_exit"));
    press(BNDialogButtonType::positive);
    // Both counters were still 0 after the two refusals above, so 1 means that this single exit
    // stopped the server once and closed the window once.
    EXPECT_EQ(serverStops, 1);
    EXPECT_EQ(windowCloses, 1);
}

TEST_F(AppChannelTest, UnsavedLabelsAreAskedInTabOrderAfterTheirTabShows)
{
    openWindow();
    auto pages = openLabels({"A", "B", "C"});
    // A page with `old` false has unsaved changes, and a successful save sets it to true. B is
    // left alone, so the exit has to pass over it and go from A straight to C.
    pages[0]->old = false;
    pages[2]->old = false;
    // The run starts on the first tab, so the later move to C shows that the exit itself selects
    // the tab it asks about.
    page->logic()->onTabIndexChange(0);

    AppChannel::onExitApp();
    settle();
    EXPECT_EQ(selectedTitle(), "A");
    EXPECT_EQ(alert(), nullptr) << "the question waits until the label is on screen";
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    // The later tests press these buttons by type without reading the captions again: negative
    // cancels, positive saves, positive2 goes on without saving.
    BNDialogActionBar *answers = alert()->actionBar();
    EXPECT_EQ(answers->negativeButton()->options().text, en("generic_cancel"));
    EXPECT_EQ(answers->positiveButton()->options().text, en("generic_save"));
    EXPECT_EQ(answers->positiveButton2()->options().text, en("generic_no_save"));
    press(BNDialogButtonType::positive2); // "Don't save": it closes unsaved with the window

    settle();
    EXPECT_EQ(selectedTitle(), "C");
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    press(BNDialogButtonType::positive); // "Save" works
    EXPECT_EQ(tabTitles(), (QStringList{"A", "B", "C"})) << "no tab closes before the exit is confirmed";

    EXPECT_EQ(alertText(), exitQuestion());
    press(BNDialogButtonType::positive);
    EXPECT_EQ(windowCloses, 1);
    EXPECT_FALSE(log.contains("save A"));
    EXPECT_TRUE(log.contains("save C"));
    EXPECT_EQ(log.first(), "isOld A");
    EXPECT_EQ(log.count("isOld A"), 1) << "a label not to be saved is not asked about twice";
}

TEST_F(AppChannelTest, CancellingTheExitAnywhereKeepsEveryTabSavedOnTheWayIncluded)
{
    // The two flags span the four ways out: at the second save question or at the final one, by
    // Cancel or by dismissing the dialog.
    struct Case {
        const char *name;
        bool atExitQuestion; // else at the second label's question
        bool dismiss;        // else "Cancel"
    };
    const std::vector<Case> cases = {
        {"Cancel on the second label's question", false, false},
        {"the second label's question dismissed", false, true},
        {"Cancel on the exit question", true, false},
        {"the exit question dismissed", true, true},
    };
    openWindow();
    for (const Case &c : cases) {
        auto pages = openLabels({"A", "B"});
        pages[0]->old = false;
        pages[1]->old = false;
        auto done = AppChannel::onExitApp();
        wait(AppChannel::kSaveTipDelayMs);
        press(BNDialogButtonType::positive); // A is saved on the way
        wait(AppChannel::kSaveTipDelayMs);
        EXPECT_EQ(selectedTitle(), "B") << c.name;
        if (c.atExitQuestion) {
            // This answer may only be remembered for the run. B must neither close nor count as
            // saved yet, because the exit can still be cancelled at the next question.
            press(BNDialogButtonType::positive2); // "Don't save" B
            EXPECT_EQ(alertText(), exitQuestion()) << c.name;
        }
        if (c.dismiss)
            BNDialogHelper::dismiss();
        else
            press(BNDialogButtonType::negative);
        settle();
        EXPECT_TRUE(done.isFinished()) << c.name;
        EXPECT_EQ(tabTitles(), (QStringList{"A", "B"})) << c.name;
        // A save made on the way stands although the exit was cancelled, while B, which was never
        // saved, still counts as changed.
        EXPECT_TRUE(pages[0]->old) << c.name;
        EXPECT_FALSE(pages[1]->old) << c.name << ": B keeps its changes";
        EXPECT_EQ(alert(), nullptr) << c.name;
        EXPECT_EQ(windowCloses, 0) << c.name;
        // The window stays open across the cases, so the tabs are closed by hand. Otherwise the
        // next pass would find A and B twice in the tab titles.
        for (FakeTemplatePage *open : pages)
            MainLogic::closedTemplate(open->templateBean());
        settle();
    }
    // The next exit asks afresh: a label not saved in a cancelled run is asked about again.
    auto pages = openLabels({"C"});
    pages[0]->old = false;
    AppChannel::onExitApp();
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
}

// A tab closed by other means while its own save question is open: the answer to that question has nothing
// left to save or close, and the exit goes on with the next label rather than ending.
TEST_F(AppChannelTest, ATabClosedWhileItsOwnSaveQuestionIsOpenLetsTheExitGoOn)
{
    openWindow();
    // Cancel is left out because it ends the whole exit, while both of these answers have to lead
    // on to B.
    for (const BNDialogButtonType answer : {BNDialogButtonType::positive, BNDialogButtonType::positive2}) {
        SCOPED_TRACE(answer == BNDialogButtonType::positive ? "Save" : "Don't save");
        windowCloses = 0;
        log.clear();
        auto pages = openLabels({"A", "B"});
        pages[0]->old = false;
        pages[1]->old = false;
        FakeTemplatePage *second = pages[1];
        auto done = AppChannel::onExitApp();
        wait(AppChannel::kSaveTipDelayMs);
        ASSERT_EQ(alertText(), saveQuestion());
        ASSERT_EQ(selectedTitle(), "A");
        MainLogic::closedTemplate(pages[0]->templateBean()); // the tab's own record names it
        settle();
        ASSERT_EQ(tabTitles(), QStringList{"B"});
        // Closing the tab does not take its question away, so the answer below arrives for a label
        // that no longer exists.
        ASSERT_EQ(alertText(), saveQuestion());
        press(answer);
        wait(AppChannel::kSaveTipDelayMs);
        EXPECT_FALSE(done.isFinished()) << "the exit goes on";
        EXPECT_EQ(selectedTitle(), "B");
        EXPECT_EQ(alertText(), saveQuestion()) << "the next label is asked about";
        // This holds for the "Save" pass too: the answer must not reach the page whose tab is
        // gone.
        EXPECT_FALSE(log.contains("save A"));
        press(BNDialogButtonType::positive2);
        EXPECT_EQ(alertText(), exitQuestion());
        press(BNDialogButtonType::positive);
        settle();
        EXPECT_EQ(windowCloses, 1);
        EXPECT_FALSE(second->old) << "B was closed unsaved, as answered";
        // The window's close is only counted here, so B's tab outlives it. It is closed by hand,
        // or the next pass would start with an extra B.
        MainLogic::closedTemplate(second->templateBean());
        settle();
    }
}

TEST_F(AppChannelTest, AFailingSaveAsksAboutTheSameLabelAgain)
{
    openWindow();
    auto pages = openLabels({"A"});
    pages[0]->old = false;
    pages[0]->saveWorks = false;
    AppChannel::onExitApp();
    wait(AppChannel::kSaveTipDelayMs);
    press(BNDialogButtonType::positive);
    EXPECT_EQ(tabTitles(), QStringList{"A"});
    // A failed save does not repeat its question at once. The label goes through the same delay
    // again, as if the exit had just come to it.
    EXPECT_EQ(alert(), nullptr);
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    // The new question alone must not try the save again; one press means one attempt. "Don't
    // save" then remains as the way past a save that keeps failing.
    EXPECT_EQ(log.count("save A"), 1);
    press(BNDialogButtonType::positive2);
    EXPECT_EQ(alertText(), exitQuestion());
}

TEST_F(AppChannelTest, AServerThatWasNeverStartedOrFailsToStopStillLetsTheWindowClose)
{
    openWindow();
    // One function throws before any future exists, and another returns a future that holds the
    // exception. The exit has to cope with both paths and still close the window.
    const std::vector<std::pair<const char *, AppChannel::StopServer>> servers = {
        {"never started", [] { return QtFuture::makeReadyFuture(std::optional<QString>()); }},
        {"stop throws", []() -> QFuture<std::optional<QString>> { throw std::runtime_error("no manager"); }},
        {"stop fails later",
         [] {
             return QtFuture::makeExceptionalFuture<std::optional<QString>>(
                 std::make_exception_ptr(std::runtime_error("server gone")));
         }},
    };
    for (const auto &[name, stop] : servers) {
        AppChannel::setStopServer(stop);
        // The counter runs on through the loop, so each case is measured against its value just
        // before the exit.
        const int before = windowCloses;
        AppChannel::onExitApp();
        settle();
        press(BNDialogButtonType::positive);
        EXPECT_EQ(windowCloses, before + 1) << name;
    }
    // The real manager with no server running answers at once.
    AppChannel::setStopServer({});
    AppChannel::onExitApp();
    settle();
    press(BNDialogButtonType::positive);
    settle();
    // Three closes from the loop and one from the exit with the real manager.
    EXPECT_EQ(windowCloses, 4);
}

TEST_F(AppChannelTest, TheWindowSystemsCloseAsksToo)
{
    AppChannel::setCloseWindow({}); // the real close of the window that holds the page
    // Counts the listener's own stop function, which is separate from the channel's one that
    // serverStops counts.
    int listenerStops = 0;
    new MainWindowListener(host.get(), [&] {
        ++listenerStops;
        return QtFuture::makeReadyFuture();
    });
    openWindow();
    auto pages = openLabels({"A"});
    pages[0]->old = false;
    // QWidget::close() returns false when the close event is refused. The window stays visible,
    // and the request starts the same run of questions as the close button.
    EXPECT_FALSE(host->close());
    EXPECT_TRUE(host->isVisible());
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    EXPECT_FALSE(host->close()) << "a second request while asking asks nothing twice";
    press(BNDialogButtonType::positive2);
    EXPECT_EQ(alertText(), exitQuestion());
    press(BNDialogButtonType::positive);
    // The confirmed exit closes the real window through the handling that refused it twice above,
    // so that handling must let this close through.
    EXPECT_FALSE(host->isVisible());
    EXPECT_EQ(listenerStops, 1);
    EXPECT_EQ(overlays().openCount(), 0);
}

TEST_F(AppChannelTest, TheCloseButtonsExitPassesTheWindowsHandlingWithoutAskingAgain)
{
    AppChannel::setCloseWindow({});
    int listenerStops = 0;
    new MainWindowListener(host.get(), [&] {
        ++listenerStops;
        return QtFuture::makeReadyFuture();
    });
    openWindow();
    AppChannel::onExitApp();
    settle();
    press(BNDialogButtonType::positive);
    settle();
    EXPECT_FALSE(host->isVisible());
    // The window's own close handling would normally begin an exit with questions. No open overlay
    // shows that the confirmed close did not start a second one.
    EXPECT_EQ(overlays().openCount(), 0);
    EXPECT_EQ(serverStops, 1);
    EXPECT_EQ(listenerStops, 1) << "stopping twice is harmless";
}

// A job on the print road as its progress reports it; the road ends it when told to stop, after its last write.
// Its printer pages carry four labels (or copies) each, so that a count of pages is not a count of labels.
class RunningJob {
public:
    explicit RunningJob(int count, PrintOutcome::Unit unit = PrintOutcome::Unit::label)
    {
        // The callback holds `this`, so the object has to stay in place until the job is
        // forgotten. It only notes the request and leaves the job running, which lets a test check
        // that the exit waits for the real end.
        id_ = PrintProgress::instance().begin([this] { stopAsked = true; });
        // Rounds up to whole pages of four: 1000 labels give 250 pages, 10 give 3, and 1 gives 1.
        PrintProgress::instance().shape(id_, unit, count, (count + 3) / 4);
    }
    // Cleans up even when a test leaves early or never ends its job, so that no running print is
    // left to change the next case's first question. A job the test has already ended is not ended
    // again.
    ~RunningJob()
    {
        if (PrintProgress::instance().job(id_) && PrintProgress::instance().job(id_)->running())
            PrintProgress::instance().end(id_, PrintOutcome::cancelled());
        PrintProgress::instance().forget(id_);
    }
    // Takes the total so far, not an increase: after 338, a call with 412 makes the question read
    // "412 of 1,000".
    void sent(int labels) { PrintProgress::instance().step(id_, labels, QStringLiteral("printing")); }
    void end(const PrintOutcome &outcome) { PrintProgress::instance().end(id_, outcome); }

    bool stopAsked = false;

private:
    int id_ = 0;
};

TEST_F(AppChannelTest, ExitDuringAPrintAsksToWaitStopOrCancel)
{
    enum class Answer { wait, stop, cancel, dismiss };
    struct Case {
        const char *name;
        Answer answer;
    };
    const std::vector<Case> cases = {
        {"wait for the print", Answer::wait},
        {"stop the print and exit", Answer::stop},
        {"cancel", Answer::cancel},
        {"dismissed", Answer::dismiss},
    };
    openWindow();
    for (const Case &c : cases) {
        windowCloses = 0;
        // Each case has its own job, destroyed at the end of the pass. This matters for the
        // cancelled cases, whose print is still running then.
        RunningJob job(1000);
        job.sent(338);
        auto done = AppChannel::onExitApp();
        settle();
        EXPECT_EQ(alertText(), printQuestion("338 of 1,000")) << c.name;
        BNDialogActionBar *answers = alert()->actionBar();
        EXPECT_EQ(answers->negativeButton()->options().text, en("generic_cancel"));
        EXPECT_EQ(answers->positiveButton()->options().text, en("hint_exit_wait_print"));
        EXPECT_EQ(answers->positiveButton2()->options().text, en("hint_exit_stop_print"));
        // The count follows the job while the question is open.
        job.sent(412);
        settle();
        EXPECT_EQ(alertText(), printQuestion("412 of 1,000")) << c.name;
        switch (c.answer) {
        case Answer::wait:
            press(BNDialogButtonType::positive);
            // Progress updates an open question, as checked above, but once "wait" is chosen the
            // same reports must not open one again.
            for (const int labels : {500, 800, 999}) {
                job.sent(labels);
                settle();
                EXPECT_EQ(alert(), nullptr) << c.name << ": the question does not come back as the print goes on";
            }
            EXPECT_EQ(windowCloses, 0) << c.name << ": the print goes on";
            EXPECT_FALSE(job.stopAsked) << c.name;
            job.end(PrintOutcome::printed());
            settle();
            EXPECT_EQ(windowCloses, 1) << c.name << ": exits when the job ends";
            break;
        case Answer::stop:
            press(BNDialogButtonType::positive2);
            EXPECT_TRUE(job.stopAsked) << c.name;
            // Choosing to stop only asks the job to end. The window has to wait for the job's own
            // report, which follows its last write.
            EXPECT_EQ(windowCloses, 0) << c.name << ": not before the job has ended";
            job.end(PrintOutcome::cancelled());
            settle();
            EXPECT_EQ(windowCloses, 1) << c.name;
            break;
        case Answer::cancel:
        case Answer::dismiss:
            if (c.answer == Answer::cancel)
                press(BNDialogButtonType::negative);
            else
                BNDialogHelper::dismiss();
            settle();
            EXPECT_TRUE(done.isFinished()) << c.name;
            EXPECT_FALSE(job.stopAsked) << c.name;
            EXPECT_EQ(windowCloses, 0) << c.name;
            break;
        }
        // Waiting or stopping already confirms the exit, so the plain exit question must not
        // follow. After Cancel or a dismissal the run is over and nothing may be left open either.
        EXPECT_EQ(alert(), nullptr) << c.name << ": no further question";
    }
}

TEST_F(AppChannelTest, ExitDuringAPrintStillAsksAboutLabelsChangedWhileItRan)
{
    openWindow();
    auto pages = openLabels({"A"});
    RunningJob job(10);
    job.sent(3);
    AppChannel::onExitApp();
    settle();
    EXPECT_EQ(alertText(), printQuestion("3 of 10"));
    press(BNDialogButtonType::positive); // wait
    pages[0]->old = false;                // an edit made while waiting
    // The labels have to be checked after the job ends. A check made only before the wait would
    // have found A unchanged, and the window would close over the edit.
    job.end(PrintOutcome::printed());
    settle();
    EXPECT_EQ(windowCloses, 0);
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    press(BNDialogButtonType::positive);
    EXPECT_TRUE(log.contains("save A"));
    EXPECT_EQ(alert(), nullptr) << "the exit was confirmed already";
    EXPECT_EQ(windowCloses, 1);
}

TEST_F(AppChannelTest, APrintThatEndsWhileItsQuestionIsOpenLeavesThePlainExitQuestion)
{
    // However the job ends, the question about it no longer holds: it says no print runs that does not.
    struct Case {
        const char *name;
        PrintOutcome outcome;
    };
    const std::vector<Case> cases = {
        {"printed", PrintOutcome::printed()},
        {"cancelled from the progress panel", PrintOutcome::cancelled()},
        {"failed", PrintOutcome::failed(QStringLiteral("Print failed"), false)},
    };
    openWindow();
    for (const Case &c : cases) {
        windowCloses = 0;
        RunningJob job(1000);
        job.sent(998);
        auto done = AppChannel::onExitApp();
        settle();
        ASSERT_EQ(alertText(), printQuestion("998 of 1,000")) << c.name;
        job.sent(1000);
        // The end of the job has to replace the open question within the same run: the text
        // changes to the plain exit question while the future stays unfinished.
        job.end(c.outcome);
        settle();
        EXPECT_EQ(alertText(), exitQuestion()) << c.name;
        EXPECT_FALSE(done.isFinished()) << c.name;
        EXPECT_EQ(windowCloses, 0) << c.name << ": the exit is still the user's to confirm";
        press(BNDialogButtonType::negative);
        settle();
        EXPECT_TRUE(done.isFinished()) << c.name;
        EXPECT_EQ(windowCloses, 0) << c.name;
        EXPECT_EQ(alert(), nullptr) << c.name;
    }
    // And with the plain question confirmed, the window closes.
    RunningJob job(10);
    job.sent(4);
    AppChannel::onExitApp();
    settle();
    job.end(PrintOutcome::printed());
    settle();
    ASSERT_EQ(alertText(), exitQuestion());
    press(BNDialogButtonType::positive);
    settle();
    // The last pass of the loop reset the counter and closed nothing, so this one close is the
    // confirmed exit's.
    EXPECT_EQ(windowCloses, 1);
}

TEST_F(AppChannelTest, TheQuestionAboutARunningPrintCountsWhatTheJobCountsInTheWordsOfItsLanguage)
{
    using Unit = PrintOutcome::Unit;
    struct Case {
        const char *language;
        Unit unit;
        int total;
        int done;
        QString question;
    };
    // The noun follows the total and not the number done: "0 of 1 label", and in Russian 21 takes
    // a different form from 1000. Grouping changes too, with a comma in English and Japanese, a
    // dot in German and a no-break space in Russian. Japanese names the total before the number
    // done, so the two values cannot be filled in by a fixed order.
    const std::vector<Case> cases = {
        {"en_US", Unit::copy, 500, 120, QStringLiteral("A print is under way: 120 of 500 copies printed.")},
        {"en_US", Unit::label, 1, 0, QStringLiteral("A print is under way: 0 of 1 label printed.")},
        {"de_DE", Unit::copy, 5, 2, QStringLiteral("Ein Druck läuft: 2 von 5 Kopien gedruckt.")},
        {"de_DE", Unit::label, 1000, 338, QStringLiteral("Ein Druck läuft: 338 von 1.000 Etiketten gedruckt.")},
        {"ru_RU", Unit::label, 21, 3, QStringLiteral("Идёт печать: напечатано 3 из 21 этикетки.")},
        {"ru_RU", Unit::label, 1000, 338, QStringLiteral("Идёт печать: напечатано 338 из 1\u00A0000 этикеток.")},
        {"ru_RU", Unit::copy, 3, 1, QStringLiteral("Идёт печать: напечатано 1 из 3 копий.")},
        {"ja_JP", Unit::copy, 10, 4, QStringLiteral("印刷中です：10 部中 4 部を印刷しました。")},
        {"ja_JP", Unit::label, 1000, 338, QStringLiteral("印刷中です：1,000 枚中 338 枚のラベルを印刷しました。")},
    };
    openWindow();
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.question.toStdString());
        // The setting changes first, and the locale and the loaded texts are renewed after it. The
        // same three steps bring English back at the end.
        ASSERT_TRUE(AppSettings::language.set(QLatin1String(c.language)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        RunningJob job(c.total, c.unit);
        job.sent(c.done);
        AppChannel::onExitApp();
        settle();
        // Compared as std::string so that GoogleTest can print both sentences as text when they
        // differ.
        EXPECT_EQ(alertText().toStdString(), c.question.toStdString());
        // The exit is cancelled while the job still runs. If the job ended first, its question
        // would turn into the plain exit question and stay open into the next language.
        press(BNDialogButtonType::negative);
        settle();
    }
    // The language is kept outside the fixture, so it is set back for the tests that expect
    // English sentences.
    ASSERT_TRUE(AppSettings::language.set(QStringLiteral("en_US")));
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
}
