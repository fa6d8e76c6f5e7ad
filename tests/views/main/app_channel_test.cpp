#include "main_fixture.h"

#include "app/main_window_listener.h"
#include "design/bn_alert_message_widget.h"

class AppChannelTest : public MainFixture {
protected:
    QString alertText()
    {
        BNAlertDialog *shown = alert();
        if (!shown)
            return {};
        auto *message = shown->findChild<BNAlertMessageWidget *>();
        return message ? message->text() : QString();
    }
    static QString saveQuestion() { return en("dialog_template_save"); }
    static QString exitQuestion() { return en("hint_exit") + " " + en("app_name") + " ?"; }
};

TEST_F(AppChannelTest, WithoutLabelsOnlyExitCloses)
{
    openWindow();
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
    EXPECT_EQ(serverStops, 1);
    EXPECT_EQ(windowCloses, 1);
}

TEST_F(AppChannelTest, UnsavedLabelsAreAskedInTabOrderAfterTheirTabShows)
{
    openWindow();
    auto pages = openLabels({"A", "B", "C"});
    pages[0]->old = false;
    pages[2]->old = false;
    page->logic()->onTabIndexChange(0);

    AppChannel::onExitApp();
    settle();
    EXPECT_EQ(selectedTitle(), "A");
    EXPECT_EQ(alert(), nullptr) << "the question waits until the label is on screen";
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    press(BNDialogButtonType::negative); // "Close": dropped unsaved

    settle();
    EXPECT_EQ(tabTitles(), (QStringList{"B", "C"}));
    EXPECT_EQ(selectedTitle(), "C");
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    press(BNDialogButtonType::positive); // "Save" works
    EXPECT_EQ(tabTitles(), QStringList{"B"}) << "the unchanged label stays until the window closes";

    EXPECT_EQ(alertText(), exitQuestion());
    press(BNDialogButtonType::positive);
    EXPECT_EQ(windowCloses, 1);
    EXPECT_FALSE(log.contains("save A"));
    EXPECT_TRUE(log.contains("save C"));
    EXPECT_EQ(log.first(), "isOld A");
}

TEST_F(AppChannelTest, ADismissedSaveQuestionStopsAndKeepsWhatWasDone)
{
    openWindow();
    auto pages = openLabels({"A", "B"});
    pages[0]->old = false;
    pages[1]->old = false;
    auto done = AppChannel::onExitApp();
    wait(AppChannel::kSaveTipDelayMs);
    press(BNDialogButtonType::negative);
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(selectedTitle(), "B");
    BNDialogHelper::dismiss();
    settle();
    EXPECT_TRUE(done.isFinished());
    EXPECT_EQ(tabTitles(), QStringList{"B"}) << "A stays closed";
    EXPECT_EQ(alert(), nullptr);
    EXPECT_EQ(windowCloses, 0);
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
    EXPECT_EQ(alert(), nullptr);
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    EXPECT_EQ(log.count("save A"), 1);
    press(BNDialogButtonType::negative);
    EXPECT_EQ(alertText(), exitQuestion());
}

TEST_F(AppChannelTest, AServerThatWasNeverStartedOrFailsToStopStillLetsTheWindowClose)
{
    openWindow();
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
    EXPECT_EQ(windowCloses, 4);
}

TEST_F(AppChannelTest, TheWindowSystemsCloseAsksToo)
{
    AppChannel::setCloseWindow({}); // the real close of the window that holds the page
    int listenerStops = 0;
    new MainWindowListener(host.get(), [&] {
        ++listenerStops;
        return QtFuture::makeReadyFuture();
    });
    openWindow();
    auto pages = openLabels({"A"});
    pages[0]->old = false;
    EXPECT_FALSE(host->close());
    EXPECT_TRUE(host->isVisible());
    wait(AppChannel::kSaveTipDelayMs);
    EXPECT_EQ(alertText(), saveQuestion());
    EXPECT_FALSE(host->close()) << "a second request while asking asks nothing twice";
    press(BNDialogButtonType::negative);
    EXPECT_EQ(alertText(), exitQuestion());
    press(BNDialogButtonType::positive);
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
    EXPECT_EQ(overlays().openCount(), 0);
    EXPECT_EQ(serverStops, 1);
    EXPECT_EQ(listenerStops, 1) << "stopping twice is harmless";
}
