/*
 * Checks the application's update check against the local API server, which serves a version
 * document that each test sets up. A check runs under a fixed clock, and hooks record the dialogs
 * and loading indicators it asks for, so no window is needed. The tests cover which versions are
 * offered, how a silent check differs from a manual one, and how a daily reminder is remembered
 * between checks. The remembered day and the hooks are shared state outside the fixture, so they
 * are reset around each test.
 */
#include "net_test_support.h"

#include "app/app_version.h"
#include "app/utils/app_overlay.h"
#include "app/utils/app_update.h"
#include "app/utils/time_util.h"

namespace {

using namespace net_test;

// Both hooks capture the fixture, so TearDown must clear them before it is destroyed; a later
// check would otherwise call into a dead object.
class UpdateCheck : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        // A remembered day left in the settings could hold back the first silent check of a test.
        EXPECT_TRUE(CacheHelper::remove("KEY_UPDATE_VERSION_DAY"));
        AppUpdate::setDialogHook([this](const AppUpdate::DialogRequest &request) { dialogs << request; });
        // Counts up on show and down on hide, so 0 after a check means that no loading indicator
        // was left on screen.
        AppOverlay::setLoadingHooks([this] { ++loadings; }, [this] { --loadings; });
    }
    void TearDown() override
    {
        AppUpdate::setDialogHook({});
        AppOverlay::setLoadingHooks({}, {});
        NetClientTest::TearDown();
    }

    void release(const char *version, const char *mode = "TIP", const char *frequency = "DAYS")
    {
        server.setDocument("version_latest", {{"version", version}, {"mode", mode}, {"tip_frequency", frequency},
                                              {"content", "notes"}, {"link", "https://www.example.com/get"}});
    }
    // The clock is fixed in UTC, so the stored day does not depend on the computer's time zone. It
    // stays in force until await has returned the result.
    AppUpdate::Result check(bool silence, qint64 dayMs = day1)
    {
        const TimeUtil::ClockOverride clock(TimeUtil::fixedClock(dayMs, QTimeZone::utc()));
        return await(AppUpdate::check(true, silence));
    }

    static constexpr qint64 day1 = 1'765'800'000'000; // 2025-12-15 12:00 UTC
    static constexpr qint64 day2 = day1 + 24 * 3600 * 1000;
    QList<AppUpdate::DialogRequest> dialogs;
    int loadings = 0;
};

TEST_F(UpdateCheck, OnlyANewerVersionIsOfferedAndAManualCheckSaysLatestOtherwise)
{
    using R = AppUpdate::Result;
    // None of these is newer than the running version, whether the leading V is large or small or
    // there is a fourth part. FORCE shows that even a forced release needs a higher number.
    for (const char *version : {"V1.5.1", "1.4.9", "v1.5.0.9"}) {
        SCOPED_TRACE(version);
        dialogs.clear();
        release(version, "FORCE");
        EXPECT_EQ(check(true), R::nothingShown);
        EXPECT_TRUE(dialogs.isEmpty());
        EXPECT_EQ(check(false), R::shown);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_FALSE(AppUpdate::isNewer(dialogs[0].version, AppVersion::text));
        EXPECT_TRUE(dialogs[0].manual);
    }
    // Parts compare as numbers: 10 is above 5, although "1.10.0" sorts before "1.5" as text.
    release("1.10.0", "FORCE");
    EXPECT_EQ(check(true), R::shown);
    EXPECT_TRUE(dialogs.constLast().force);
    EXPECT_EQ(dialogs.constLast().version, "1.10.0");
    EXPECT_EQ(dialogs.constLast().link, "https://www.example.com/get");
    EXPECT_EQ(loadings, 0);
    EXPECT_TRUE(toasts.isEmpty());

    EXPECT_TRUE(AppUpdate::isNewer("1.5.10", "1.5.9"));
    // Leaving out a trailing zero does not make a version newer.
    EXPECT_FALSE(AppUpdate::isNewer("1.5", "1.5.0"));
}

TEST_F(UpdateCheck, ADailyReminderShowsOncePerDayAndVersion)
{
    using R = AppUpdate::Result;
    release("1.6.0");
    EXPECT_EQ(check(true), R::shown);
    // The remembered text is the version followed by the day, "1.6.0" and "20251215". A change of
    // either one lets the reminder show again.
    EXPECT_EQ(AppSettings::updateVersionDay.get(), "1.6.020251215");
    EXPECT_EQ(check(true), R::nothingShown);
    EXPECT_EQ(check(true, day2), R::shown);
    release("1.6.1");
    EXPECT_EQ(check(true, day2), R::shown);
    EXPECT_EQ(check(false, day2), R::shown); // a manual check is never held back
    // Four of the five checks showed a dialog; only the second, with the same version on the same
    // day, was held back.
    EXPECT_EQ(dialogs.size(), 4);

    // Another frequency reminds at every start and stores no day.
    EXPECT_TRUE(CacheHelper::remove("KEY_UPDATE_VERSION_DAY"));
    release("1.7.0", "TIP", "START");
    EXPECT_EQ(check(true), R::shown);
    EXPECT_EQ(check(true), R::shown);
    EXPECT_EQ(AppSettings::updateVersionDay.get(), "");

    // Without a dialog to show nothing is remembered.
    AppUpdate::setDialogHook({});
    release("1.8.0");
    // The day may be stored only once a dialog can be shown, or the user would miss the reminder
    // for that day.
    EXPECT_EQ(check(true), R::nothingShown);
    EXPECT_EQ(AppSettings::updateVersionDay.get(), "");
}

TEST_F(UpdateCheck, AskForTipAndForceOnlyWhenSilentAndTellAFailedCheckApart)
{
    using R = AppUpdate::Result;
    release("1.9.0");
    check(true);
    check(false);
    const auto sent = server.requests("/api/v1/version/latest");
    ASSERT_EQ(sent.size(), 2);
    // The silent check repeats the modes key, once for each mode, while the manual check sends
    // none and so can also get other releases.
    EXPECT_EQ(sent[0].query, "platform=WINDOWS&platformtype=X64&modes=TIP&modes=FORCE");
    EXPECT_EQ(sent[1].query, "platform=WINDOWS&platformtype=X64");

    server.script("/api/v1/version/latest", {500, {}, {}, {}, 0, false});
    dialogs.clear();
    EXPECT_EQ(check(true), R::failed);
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(check(false), R::failed);
    // Both checks failed but there is one message: the silent one stays quiet, the manual one
    // tells the user.
    EXPECT_EQ(toasts, QStringList{"Network error, please check your network and try again"});
    EXPECT_TRUE(dialogs.isEmpty());
    // The earlier checks had found 1.9.0; a failed check must not leave that answer standing as
    // the latest.
    EXPECT_EQ(AppUpdate::latest.version, "");
    EXPECT_EQ(loadings, 0);
}

} // namespace
