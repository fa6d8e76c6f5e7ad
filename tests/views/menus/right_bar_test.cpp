// The home page's right bar against the local API server: banners, the cloud quota, the user area for
// signed-in, guest and signed-out users, and the greeting of the time of day.
#include "menus_fixture.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"
#include "design/bn_click.h"
#include "views/home/index/home_right_bar.h"
#include "views/home/index/home_right_bar_util.h"

#include <QLabel>

namespace right_bar_test {

using Json = nlohmann::ordered_json;

// Drives a real HomeRightBar through three inputs: documents and scripted failures on the local
// server, the stored token with the signed-in user, and events on the bus. A test sets up the
// server first, then calls showBar(), and waits for a request or a drawn part before it checks
// labels, colours or the cache. Since the token, the user, the last document count and the stored
// banners outlive a test, SetUp and TearDown both reset them.
class RightBar : public MenusFixture {
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        EXPECT_TRUE(CacheHelper::remove(QLatin1String("KEY_GUEST_ID")));
        EXPECT_TRUE(CacheUtil::setHomeAds({}));
        netClient().storeToken(QString());
        FileUtil::lastDocCount.reset();
        UserUtil::resetUser();
        // The account exists on the server from the start, but nobody is signed in until signIn()
        // stores a token for it. Tests that expect the name Ada get it from this profile.
        server.addUser(QStringLiteral("u1"), {{"id", "u1"}, {"profile", {{"nickname", "Ada"}}}});
    }
    void TearDown() override
    {
        // A test without a bar leaves the pointer null, which delete accepts. The bar goes first,
        // so that it is no longer there when the dialogs, the token and the user are reset below.
        delete bar.data();
        dialogPages().mine = {};
        dialogPages().login = {};
        EXPECT_TRUE(CacheHelper::remove(QLatin1String("KEY_GUEST_ID")));
        netClient().storeToken(QString());
        FileUtil::lastDocCount.reset();
        UserUtil::resetUser();
        EXPECT_TRUE(CacheUtil::setHomeAds({}));
        MenusFixture::TearDown();
    }

    // Replaces the pointer without deleting the old bar, so a test that wants a second one deletes
    // the first itself. The user defaults to the shared one; a test can pass its own to change it
    // without touching that.
    HomeRightBar *showBar(SignedInUser &user = SignedInUser::instance())
    {
        bar = new HomeRightBar(user, eventBus(), host.get());
        bar->setGeometry(760, 0, HomeRightBar::kWidth, 700);
        bar->show();
        settle();
        return bar;
    }
    void signIn() { netClient().storeToken(server.issueToken(QStringLiteral("u1"))); }
    // Numbers run from 1, and banner n has the id n and an address that ends in n, so a test can
    // tell from the opened address which entry was clicked.
    static Json banners(int count)
    {
        Json list = Json::array();
        for (int n = 1; n <= count; ++n)
            list.push_back({{"id", std::to_string(n)}, {"assets", ""}, {"path_to", "https://example.com/" + std::to_string(n)}});
        return list;
    }
    // Counts requests that were answered with an error too, which lets a test wait for a load that
    // is meant to fail.
    qsizetype bannerRequests() const { return server.requests(QStringLiteral("/api/v1/banner/show")).size(); }

    QPointer<HomeRightBar> bar;
};

TEST_F(RightBar, SixBannersGiveFiveShownAndStoredAndAFailedRequestKeepsTheStoredOnes)
{
    // Six are offered so that the limit shows: five must reach the bar's data, its entries and the
    // cache alike.
    server.setDocument(QStringLiteral("banners"), banners(6));
    showBar();
    ASSERT_TRUE(waitUntil([&] { return bar->util()->banners.size() == 5; }));
    EXPECT_EQ(bar->adBar()->entries().size(), 5);
    EXPECT_EQ(CacheUtil::getHomeAds().size(), 5);
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/banner/show")).at(0).query, QStringLiteral("position=HOME"));

    // The first entry opens its page; a later bar starts from the stored list.
    click(bar->adBar()->entries().at(0));
    EXPECT_EQ(opened, QStringList{"https://example.com/1"});
    ApiScript broken;
    broken.status = 500;
    server.script(QStringLiteral("/api/v1/banner/show"), broken);
    // The first bar has to be gone before the second is built; the second can then take its five
    // entries from the cache alone, since the server now answers with status 500.
    delete bar.data();
    showBar();
    EXPECT_EQ(bar->adBar()->entries().size(), 5);
    // A load of our own ends only after its failed answer was taken in, as the bar's own load does.
    const QFuture<void> failed = bar->util()->loadBannerData();
    // The three requests are the first bar's load, the second bar's own load and the one started
    // here. Waiting for the third and for the future makes sure the failure has been handled
    // before the lists are checked.
    ASSERT_TRUE(waitUntil([&] { return failed.isFinished() && bannerRequests() == 3; }));
    EXPECT_EQ(bar->util()->banners.size(), 5);
    EXPECT_EQ(CacheUtil::getHomeAds().size(), 5);
}

TEST_F(RightBar, BannersWithMissingFieldsOrStrangeAddressesOpenNothing)
{
    // Five entries go in and four are expected to remain: the plain string is the one that is not
    // an object. The others stay as entries even without a usable picture or address, so clicking
    // them has to be harmless.
    server.setDocument(QStringLiteral("banners"),
                       Json::array({Json::object(), "text", {{"assets", 5}}, {{"path_to", "javascript:alert(1)"}},
                                    {{"path_to", "file:///etc/passwd"}}}));
    showBar();
    ASSERT_TRUE(waitUntil([&] { return bar->util()->banners.size() == 4; }));
    for (BNClick *entry : bar->adBar()->entries())
        click(entry);
    EXPECT_TRUE(opened.isEmpty()) << opened.join(' ').toStdString();
}

TEST_F(RightBar, ALanguageChangeLoadsTheBannersAgain)
{
    showBar();
    // Waiting for the first request before firing the event keeps the two loads apart, so the
    // second request can be put down to the language change.
    ASSERT_TRUE(waitUntil([&] { return bannerRequests() == 1; }));
    eventBus().fire(LanguageChangeEvent{});
    EXPECT_TRUE(waitUntil([&] { return bannerRequests() == 2; }));
}

TEST_F(RightBar, QuotaColoursFollowTheShareAndNoLimitHidesTheArea)
{
    signIn();
    // The two colours of the hidden case are placeholders that the loop does not read, because
    // there is no cloud bar to compare them with.
    const struct {
        qint64 total;
        qint64 limit;
        bool shown;
        QRgb count;
        QRgb barColour;
    } cases[] = {{10, 10, true, HomeRightCloudBar::kFullColor, HomeRightCloudBar::kFullColor},
                 {9, 10, true, HomeRightCloudBar::kCountColor, HomeRightCloudBar::kBarColor},
                 {0, 0, false, 0, 0}};
    showBar();
    for (const auto &c : cases) {
        // The count is set by hand and the bar rebuilt, so no server answer is needed. The middle
        // value is what is left: 10 of 10 leaves 0 and gives the full colour, 9 of 10 leaves 1 and
        // keeps the normal colours.
        FileUtil::lastDocCount = DocCountBean{c.total, c.limit - c.total, c.limit};
        bar->rebuild();
        // Must be fatal, because the lines below use the cloud bar's pointer when the case expects
        // one.
        ASSERT_EQ(bar->cloudBar() != nullptr, c.shown) << c.total << "/" << c.limit;
        if (c.shown) {
            EXPECT_EQ(bar->cloudBar()->countColor(), QColor::fromRgba(c.count));
            EXPECT_EQ(bar->cloudBar()->barColor(), QColor::fromRgba(c.barColour));
        }
    }
}

TEST_F(RightBar, GuestsSignedInOpenTheUserMenuAndSignedOutTheSignIn)
{
    dialogPages().mine = [] { return new QLabel(QStringLiteral("mine")); };
    dialogPages().login = [] { return new QLabel(QStringLiteral("login")); };
    // The guest id differs from the user's id on purpose: the id line must show u1, not g1. A
    // stored guest id together with a valid token is what makes this user a guest here.
    EXPECT_TRUE(CacheHelper::setString(QLatin1String("KEY_GUEST_ID"), QStringLiteral("g1")));
    signIn();
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u1"); });
    showBar();
    EXPECT_EQ(bar->userBar()->nameLabel()->text(), en("mine_to_login"));
    EXPECT_EQ(bar->userBar()->idLabel()->text(), en("generic_tourists") + " u1");
    click(bar->userBar()->click());
    EXPECT_TRUE(checkMineDialog());
    EXPECT_FALSE(checkLoginDialog());
    dismissMineDialog();
    settle();

    // The token goes without an event, so the bar has to be rebuilt by hand. The guest id is still
    // stored, which shows that the missing token decides: the id line becomes empty and the click
    // leads to the sign-in.
    netClient().storeToken(QString());
    bar->rebuild();
    EXPECT_EQ(bar->userBar()->nameLabel()->text(), en("mine_to_login"));
    EXPECT_EQ(bar->userBar()->idLabel()->text(), QString());
    click(bar->userBar()->click());
    EXPECT_TRUE(checkLoginDialog());
    EXPECT_FALSE(checkMineDialog());
}

TEST_F(RightBar, SigningOutRedrawsWithoutTheQuota)
{
    signIn();
    // Without a limit the quota area would stay hidden, and its disappearance after signing out
    // would prove nothing.
    server.setDocument(QStringLiteral("document_limit"), 10);
    showBar();
    ASSERT_TRUE(waitUntil([&] { return bar->cloudBar() != nullptr; }));
    EXPECT_EQ(bar->userBar()->idLabel()->text(), en("mine_TWID") + ": u1");

    // The token is cleared before the event, so that whatever reacts to the event already finds
    // the user signed out. The stored document count must go as well, or a later bar could draw
    // the quota of the previous user.
    netClient().storeToken(QString());
    eventBus().fire(UserChangeEvent{});
    ASSERT_TRUE(waitUntil([&] { return bar->cloudBar() == nullptr; }));
    EXPECT_FALSE(FileUtil::lastDocCount.has_value());
    EXPECT_EQ(bar->userBar()->nameLabel()->text(), en("mine_to_login"));
    EXPECT_EQ(bar->userBar()->idLabel()->text(), QString());
}

TEST_F(RightBar, ASignInAndAnUploadWhileAnotherTabIsInFrontShowWhenTheBarComesBackEachDrawnOnce)
{
    server.setDocument(QStringLiteral("document_limit"), 10);
    server.setDocument(QStringLiteral("banners"), banners(1));
    showBar();
    // The first loads are drawn before the count starts.
    ASSERT_TRUE(waitUntil([&] { return bar->util()->banners.size() == 1; }));
    int drawn = 0;
    // The bar's own callback is kept and called from the counting one, so drawing works as before
    // while each call is counted.
    const std::function<void()> draw = bar->util()->refresh;
    bar->util()->refresh = [&] {
        ++drawn;
        draw();
    };
    const auto quotaAsked = [&] { return server.requests(QStringLiteral("/api/v1/document/count")).size(); };

    // Signed in from an editor's prompt: the home tab, and the bar with it, is hidden.
    bar->hide();
    signIn();
    eventBus().fire(UserChangeEvent{});
    ASSERT_TRUE(waitUntil([&] { return drawn == 1; }));
    // One request in total also shows that the signed-out bar had not asked for the quota when it
    // was first shown. The single draw covers both the new user and the quota.
    EXPECT_EQ(quotaAsked(), 1);
    // No wait stands between show() and the checks, so the name and the quota must be right as
    // soon as the bar is visible, not after another round of events.
    bar->show();
    EXPECT_EQ(bar->userBar()->nameLabel()->text(), QStringLiteral("Ada"));
    ASSERT_NE(bar->cloudBar(), nullptr);
    EXPECT_EQ(bar->cloudBar()->total(), 0);

    // A document uploaded from the editor.
    bar->hide();
    // Two documents for u1 turn the total from 0 into 2. The server's list changes before the
    // event, because the event is what makes the bar ask again.
    server.setDocument(QStringLiteral("documents:u1"), Json::array({{{"id", "d1"}}, {{"id", "d2"}}}));
    eventBus().fire(CloudDocRefreshEvent{});
    ASSERT_TRUE(waitUntil([&] { return drawn == 2; }));
    EXPECT_EQ(quotaAsked(), 2);
    bar->show();
    ASSERT_NE(bar->cloudBar(), nullptr);
    EXPECT_EQ(bar->cloudBar()->total(), 2);
}

TEST_F(RightBar, TheBarShowsEachChangeOfItsUserAtOnceAndAHiddenBarWhenItComesBack)
{
    signIn();
    // A user object of the test's own, with an id the server does not know, so that the name and
    // id on the bar can only come from set() and change().
    SignedInUser user;
    showBar(user);
    UserBean bea;
    bea.id = QStringLiteral("u9");
    bea.profile.nickname = QStringLiteral("Bea");
    // The labels are read straight after the call, without settling: a visible bar has to follow
    // its user synchronously.
    user.set(bea);
    EXPECT_EQ(bar->userBar()->nameLabel()->text(), QStringLiteral("Bea"));
    EXPECT_EQ(bar->userBar()->idLabel()->text(), en("mine_TWID") + ": u9");

    bar->hide();
    user.change([](UserBean &changed) { changed.profile.nickname = QStringLiteral("Cy"); });
    bar->show();
    EXPECT_EQ(bar->userBar()->nameLabel()->text(), QStringLiteral("Cy"));
}

TEST_F(RightBar, TheGreetingTurnsAtNoon)
{
    // Instants and clock share one fixed zone, so the result does not depend on the computer's
    // time zone.
    const QTimeZone zone = QTimeZone::utc();
    const auto at = [&](int hour, int minute) {
        return QDateTime(QDate(2026, 12, 15), QTime(hour, minute), zone).toMSecsSinceEpoch();
    };
    {
        // The inner block ends the morning clock and its bar before the noon clock is installed.
        // 11:59 is the last minute with the morning greeting, and 12:00 already has the other one.
        TimeUtil::ClockOverride morning(TimeUtil::fixedClock(at(11, 59), zone));
        HomeRightDayBar day;
        EXPECT_EQ(day.greeting()->text(), en("hint_greetings_am"));
    }
    TimeUtil::ClockOverride noon(TimeUtil::fixedClock(at(12, 0), zone));
    HomeRightDayBar day;
    EXPECT_EQ(day.greeting()->text(), en("hint_greetings_pm"));
}

// Today's date is written as each language writes dates (the locale's short form), and the weekday stands in
// that language's brackets.
TEST_F(RightBar, TodayIsWrittenAsTheLanguageWritesDates)
{
    const QTimeZone zone = QTimeZone::utc();
    const QDate thursday(2026, 12, 17);
    TimeUtil::ClockOverride clock(TimeUtil::fixedClock(QDateTime(thursday, QTime(9, 0), zone).toMSecsSinceEpoch(), zone));
    // Japanese uses full-width brackets with no space before them, while the other three have a
    // space and ordinary brackets. The names are not all ASCII, which is why they are read as
    // UTF-8 below.
    const std::pair<const char *, const char *> cases[] = {
        {"de_DE", " (Donnerstag)"}, {"ru_RU", " (Четверг)"}, {"ja_JP", "（木曜日）"}, {"en_US", " (Thursday)"}};
    for (const auto &[code, today] : cases) {
        setLanguage(QString::fromLatin1(code));
        // Built anew after each change of language, so its texts are made in that language. The
        // date is compared as a whole, the weekday line only at its end.
        HomeRightDayBar day;
        EXPECT_EQ(day.date()->text(), QLocale(QString::fromLatin1(code)).toString(thursday, QLocale::ShortFormat)) << code;
        EXPECT_TRUE(day.today()->text().endsWith(QString::fromUtf8(today))) << code;
    }
}

} // namespace right_bar_test
