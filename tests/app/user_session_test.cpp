/*
 * Drives the account functions of UserUtil against a local test server and checks what was sent,
 * what was stored and which messages were shown. A typical test registers an account, signs in,
 * calls one function, then reads the request back from the server and compares it with the current
 * user and the settings. The token, the settings and the user state outlive a single test, so the
 * fixture resets what the tests depend on before each one. Scripted answers and replaced routes
 * stand for refusals and failures.
 */
#include "net_test_support.h"

#include "api_server/api_endpoints.h"
#include "app/utils/app_overlay.h"

#include <QCryptographicHash>

namespace {

using namespace net_test;

class UserSession : public NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        // With the country code removed, the setting reads as "+86", the value the tests expect
        // wherever no region was stored.
        for (const char *key : {"KEY_GUEST_ID", "KEY_USER_DATA", "KEY_PHONE_COUNTRY_CODE"}) {
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(key)));
        }
        netClient().storeToken(QString());
        UserUtil::unreadNum = 0;
        // Only the start of a loading display is counted; the hook for its end does nothing.
        AppOverlay::setLoadingHooks([this] { ++loadings; }, [] {});
    }
    void TearDown() override
    {
        // The loading hook captures this fixture, so it must be gone before the fixture is
        // destroyed.
        AppOverlay::setLoadingHooks({}, {});
        netClient().storeToken(QString());
        NetClientTest::TearDown();
    }

    // Gives a null value when nothing was sent to the path. Parsing runs without exceptions, so a
    // malformed body becomes a discarded value and does not throw.
    Json lastBody(const QString &path) const
    {
        const auto sent = server.requests(path);
        return sent.isEmpty() ? Json() : Json::parse(sent.constLast().body.toStdString(), nullptr, false);
    }
    // Keeps the order of the members as sent. The expected lists are not alphabetical, so these
    // checks also fix the order in which a body is written.
    static QStringList keys(const Json &body)
    {
        QStringList list;
        for (const auto &[key, value] : body.items())
            list << QString::fromStdString(key);
        return list;
    }

    int loadings = 0;
};

TEST_F(UserSession, SignInsStoreTheSessionOnlyWhenTheAnswerAllows)
{
    const QString codeLogin = "/api/v1/auth/code-login";
    struct Case {
        const char *name;
        const char *guest;      // stored guest identity
        bool knownUser;         // the server knows the account already
        bool emptyToken;        // the server answers without a token
        bool isEmail;
        // Expected both as the result of login and as the state of isLogin afterwards.
        bool signedIn;
        const char *regionAfter;
    };
    // Each row passes "+49", so regionAfter tells whether it was stored. A guest may become a new
    // account but is turned away from a known one, and the e-mail row signs in yet leaves "+86".
    const Case cases[] = {
        {"empty token", "", false, true, false, false, "+86"},
        {"guest, known user", "g1", true, false, false, false, "+86"},
        {"guest, new user", "g2", false, false, false, true, "+49"},
        {"phone code", "", true, false, false, true, "+49"},
        {"e-mail code keeps the phone region", "", true, false, true, true, "+86"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Token, region and guest identity are set anew for each row. Otherwise the "+49" left by
        // the phone row would still be there when the e-mail row expects "+86".
        netClient().storeToken(QString());
        EXPECT_TRUE(CacheHelper::remove("KEY_PHONE_COUNTRY_CODE"));
        EXPECT_TRUE(CacheHelper::setString("KEY_GUEST_ID", c.guest));
        // A fresh name for each row, user1 to user5, keeps an account created by an earlier
        // sign-in from counting as known.
        const QString account = QStringLiteral("user%1").arg(++n);
        if (c.knownUser)
            server.addUser(account, {{"profile", {{"nickname", "Known"}}}});
        if (c.emptyToken) {
            server.route("POST", codeLogin, [](ApiServer &, const ApiRequest &) {
                return ApiReply::ok({{"token", ""}, {"user", Json::object()}});
            });
        }
        const bool result = await(UserUtil::login("123456", true, c.isEmail, {}, "+49", account));
        EXPECT_EQ(result, c.signedIn);
        EXPECT_EQ(UserUtil::isLogin(), c.signedIn);
        EXPECT_EQ(AppSettings::phoneCountryCode.get(), c.regionAfter);
        // A successful sign-in uses up the guest identity; a refused one must leave it for the
        // next attempt.
        EXPECT_EQ(AppSettings::guestId.get(), c.signedIn ? "" : c.guest);
        const Json body = lastBody(codeLogin);
        // The guest identity travels as xid, and the member is left out altogether when none is
        // stored.
        EXPECT_EQ(body.contains("xid"), std::string(c.guest) != "");
        EXPECT_EQ(body["category"], c.isEmail ? "EMAIL" : "PHONE");
        if (c.signedIn) {
            EXPECT_EQ(UserUtil::currentUser().id, account);
        }
        // Registers the usual endpoints again in place of the route that answers without a token;
        // the later rows need a real token.
        if (c.emptyToken)
            registerUserEndpoints(server);
    }
    // Neither the empty token nor the refused guest shows a message.
    EXPECT_TRUE(toasts.isEmpty());

    // A wrong code is the server's message, and nothing is stored.
    netClient().storeToken(QString());
    EXPECT_FALSE(await(UserUtil::login("000000", true, false, {}, "+49", "someone")));
    EXPECT_EQ(toasts, QStringList{"VERIFY_CODE_ERROR"});
    EXPECT_FALSE(UserUtil::isLogin());
}

TEST_F(UserSession, PasswordResetThenPasswordSignInCarryTheirOwnMembers)
{
    ASSERT_TRUE(await(UserUtil::loginResetPwd("123456", true, "s3cret", "+1", "bob@example.com")));
    EXPECT_EQ(keys(lastBody("/api/v1/auth/reset-password")),
              (QStringList{"password", "username", "code", "region", "category"}));
    EXPECT_EQ(AppSettings::phoneCountryCode.get(), "+86") << "an e-mail account keeps the phone region";
    await(UserUtil::signOut());
    // Stored so that the password sign-in has a guest identity to send, which is why xid ends the
    // expected list below.
    EXPECT_TRUE(CacheHelper::setString("KEY_GUEST_ID", "g9"));
    server.addUser("bob@example.com", {{"profile", {{"new_user_flag", true}}}});
    // With false as the second argument the password is used and the request goes to the login
    // path, not to code-login.
    ASSERT_TRUE(await(UserUtil::login({}, false, true, "s3cret", "+1", "bob@example.com")));
    EXPECT_EQ(keys(lastBody("/api/v1/auth/login")), (QStringList{"username", "password", "xid"}));
    // Unlike the e-mail code sign-in, the password sign-in stores the region for an e-mail account
    // too, though the region is not among the members sent.
    EXPECT_EQ(AppSettings::phoneCountryCode.get(), "+1");

    ASSERT_TRUE(await(UserUtil::loginThirdBind("123456", false, "+44", "07000000000")));
    EXPECT_EQ(keys(lastBody("/api/v1/auth/third-login")),
              (QStringList{"uuid", "category", "username", "region", "type", "code", "nickname", "name", "avatar"}));
}

TEST_F(UserSession, TheTokenGoesOnlyToTheOriginThatIssuedIt)
{
    // A second server has an origin of its own, while the client and its stored token stay the
    // same.
    TestApiServer other;
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(await(UserUtil::login("123456", true, false, {}, "+49", "carol")));
    const QString token = CacheUtil::getToken();
    EXPECT_EQ(server.userOfToken(token), "carol");
    EXPECT_EQ(AppSettings::tokenOrigin.get(), server.origin());

    ASSERT_TRUE(await(UserUtil::loadUser()));
    // The header holds the bare token, with no scheme word before it.
    EXPECT_EQ(server.requests("/api/v1/user/inspect").constLast().header("Authorization"), token.toUtf8());
    EXPECT_EQ(server.requests("/api/v1/user/inspect").constLast().query, "access=1");
    // The absolute address sends this request past the configured host. It does arrive at the
    // other server, so the missing header is a real result and not a request that was never made.
    await(netClient().get<Json>(other.origin() + "/api/v1/locale/list"));
    EXPECT_FALSE(other.requests().constLast().hasHeader("Authorization"));
}

TEST_F(UserSession, SendCodeChecksTheAccountNameBeforeAsking)
{
    const QString path = "/api/v1/verify-code/send-verify-code";
    struct Case {
        const char *region;
        LoginType type;
        const char *account;
        bool sent;
        const char *toast;
    };
    // The ten digits of "1380000000" are refused for "+86" but accepted for "+49", and eleven
    // digits pass for "+86". The length rule therefore depends on the region.
    const Case cases[] = {
        {"+86", LoginType::phone, "1380000000", false, "Please enter a valid phone number"},
        {"+49", LoginType::phone, "1380000000", true, "Send successfully"},
        {"+86", LoginType::phone, "13800000000", true, "Send successfully"},
        {"+86", LoginType::email, "someone@localhost", false, "Please enter your valid email"},
        {"+1", LoginType::email, "some.one@mail.example.com", true, "Send successfully"},
        // The mainland phone length does not apply to an e-mail address.
        {"+86", LoginType::email, "someone@mail.example.com", true, "Send successfully"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.account);
        toasts.clear();
        EXPECT_TRUE(CacheHelper::remove("KEY_PHONE_COUNTRY_CODE"));
        // The server keeps the requests of earlier rows, so each row compares with the count
        // before it.
        const qsizetype before = server.requests(path).size();
        EXPECT_EQ(await(UserUtil::sendCode(LoginCodeType::RESET_PASSWD_VERIFY_CODE, c.region, c.type, c.account)),
                  c.sent);
        EXPECT_EQ(toasts, QStringList{c.toast});
        EXPECT_EQ(server.requests(path).size(), before + (c.sent ? 1 : 0));
        // The region is stored only for a phone number that passed the check. The "+1" e-mail row
        // sends its code and still leaves "+86".
        const bool phoneStored = c.sent && c.type == LoginType::phone;
        EXPECT_EQ(AppSettings::phoneCountryCode.get(), phoneStored ? QString(c.region) : QString("+86"));
    }
    EXPECT_EQ(keys(lastBody(path)), (QStringList{"category", "username", "region", "type"}));
    EXPECT_EQ(lastBody(path)["type"], "RESET_PASSWD_VERIFY_CODE");
    EXPECT_EQ(lastBody(path)["category"], "EMAIL");
    // Four of the six rows send a request. The two refused names must fail before the loading
    // display starts.
    EXPECT_EQ(loadings, 4);

    // A quoted local part and a bracketed address are accepted. Two dots in a row, a last label of
    // one letter or with a digit, and an unquoted space are not.
    for (const auto &[text, valid] : {std::pair{"a@b.co", true}, {"\"a b\"@b.co", true}, {"a@[10.0.0.1]", true},
                                      {"a..b@b.co", false}, {"a@b.c", false}, {"a@b.c0m", false}, {"a b@b.co", false}})
        EXPECT_EQ(UserUtil::isEmail(text), valid) << text;
}

TEST_F(UserSession, AProfileChangeSendsEveryMemberAndKeepsTheRest)
{
    // These values differ from empty ones, so a member dropped or blanked by the change below
    // would show.
    server.addUser("dave", {{"profile", {{"nickname", "Dave"}, {"gender", "MALE"}, {"birthday", "1990-01-02"},
                                         {"locale", "de_DE"}, {"signature", "hi"}}}});
    ASSERT_TRUE(await(UserUtil::login("123456", true, false, {}, "+49", "dave")));
    ProfileChange change;
    // Only the nickname is set; the other members of the body have to be filled from the current
    // user.
    change.nickname = "David";
    ASSERT_TRUE(await(UserUtil::modifyUserProfile(change)));
    const Json body = lastBody("/api/v1/profile/modify");
    EXPECT_EQ(keys(body), (QStringList{"avatar", "locale", "nickname", "industry_id", "industry_name", "gender",
                                       "signature", "birthday", "country_code", "province_code", "city_code",
                                       "full_area_name"}));
    EXPECT_EQ(body["nickname"], "David");
    EXPECT_EQ(body["gender"], "MALE");
    EXPECT_EQ(body["birthday"], "1990-01-02");
    EXPECT_EQ(body["locale"], "de_DE");
    // The change must reach both the user in memory and the stored record.
    EXPECT_EQ(UserUtil::currentUser().profile.nickname, "David");
    EXPECT_EQ(CacheUtil::getUserData()->profile.nickname, "David");

    // A refused change leaves the profile as it was.
    server.script("/api/v1/profile/modify", {200, 1, "NOPE", "NOPE", 0, false});
    change.nickname = "Dee";
    // The refusal arrives with HTTP status 200 and an error code in the answer, so the status
    // alone does not decide the result.
    EXPECT_FALSE(await(UserUtil::modifyUserProfile(change)));
    EXPECT_EQ(UserUtil::currentUser().profile.nickname, "David");
}

TEST_F(UserSession, TheStoredUserStandsInOfflineAndSignOutKeepsIt)
{
    // The publish path in the backend list is what makes canPublish true after the sign-in.
    AccessBean access = AccessBean::fromJson({{"backend", Json::array({{{"path", UserBean::publishPath}}})}});
    server.addUser("erin", {{"access", access.toJson()}});
    ASSERT_TRUE(await(UserUtil::login("123456", true, false, {}, "+49", "erin")));
    EXPECT_TRUE(UserUtil::currentUser().canPublish);

    // Nothing is expected to listen on this port, so requests fail as they would offline.
    // configNet has to run after the variable changes.
    qputenv(NetHost::developmentVariable, "http://127.0.0.1:1");
    netClient().configNet();
    // The token's origin moves along with the host, so the token still belongs to the server in
    // use.
    EXPECT_TRUE(AppSettings::tokenOrigin.set("http://127.0.0.1:1"));
    // Clears the user in memory, so the id found below can only come from the stored record.
    UserUtil::resetUser();
    ASSERT_TRUE(await(UserUtil::loadUser()));
    EXPECT_EQ(UserUtil::currentUser().id, "erin");
    EXPECT_FALSE(UserUtil::currentUser().canPublish) << "a stored user is taken as it was stored";

    int redDots = 0;
    // Declared after redDots, so the subscription is destroyed before the counter its handler
    // writes to.
    const EventSubscription subscription =
        eventBus().on<MainTabMineRedChangeEvent>([&](const MainTabMineRedChangeEvent &) { ++redDots; });
    EXPECT_TRUE(await(UserUtil::signOut()));
    QCoreApplication::processEvents();
    EXPECT_EQ(redDots, 1);
    EXPECT_FALSE(UserUtil::isLogin());
    EXPECT_TRUE(CacheUtil::getUserData().has_value());
    // The stored record is still there, but without a token it must not stand in for a user.
    EXPECT_FALSE(await(UserUtil::loadUser()));
}

TEST_F(UserSession, AForcedSignOutDuringLoadUserLeavesNoUserAndNoStoredRecord)
{
    for (const char *code : {"KICK_OUT", "NO_LOGIN"}) {
        SCOPED_TRACE(code);
        server.addUser("gus");
        ASSERT_TRUE(await(UserUtil::login("123456", true, false, {}, "+49", "gus")));
        ASSERT_TRUE(CacheUtil::getUserData().has_value());
        // Another error was shown a moment ago: the pause between messages must not drop the sign-out.
        netClient().showNetError(NetException::unknown(), true);
        // The answer to loadUser itself carries the sign-out code, so the session ends while that
        // call is still waiting.
        server.script("/api/v1/user/inspect", {401, 1, code, code, 0, false});
        EXPECT_FALSE(await(UserUtil::loadUser()));
        QCoreApplication::processEvents();
        EXPECT_FALSE(UserUtil::isLogin());
        EXPECT_TRUE(UserUtil::currentUser().id.isEmpty());
        // Unlike a sign-out by the user, a forced one also removes the stored record, so it cannot
        // bring the user back later.
        EXPECT_FALSE(CacheUtil::getUserData().has_value());
        // The script and the error pause are both undone, so the second code starts from the same
        // state as the first.
        server.clearScript("/api/v1/user/inspect");
        netClient().clearErrorPause();
    }
}

TEST_F(UserSession, UnreadFeedbackIsCountedAndMarkedReadSilently)
{
    EXPECT_EQ(await(UserUtil::loadUnreadNum()), 0);
    EXPECT_TRUE(server.requests("/api/v1/chat/count").isEmpty()) << "signed out";
    ASSERT_TRUE(await(UserUtil::login("123456", true, false, {}, "+49", "fay")));
    server.setDocument("unread:fay", 4);
    EXPECT_EQ(await(UserUtil::loadUnreadNum()), 4);
    EXPECT_EQ(server.requests("/api/v1/chat/count").constLast().query, "belong=FEEDBACK");
    waitFor(UserUtil::readAllMarkFeedback());
    EXPECT_EQ(UserUtil::unreadNum, 0);
    EXPECT_EQ(lastBody("/api/v1/chat/mark-read"), (Json{{"belong", "FEEDBACK"}, {"ids", {"ALL"}}}));
    waitFor(UserUtil::readAllMarkFeedback());
    EXPECT_EQ(server.requests("/api/v1/chat/mark-read").size(), 1) << "nothing unread, nothing sent";

    server.script("/api/v1/chat/count", {500, {}, {}, {}, 0, false});
    // A count that cannot be loaded must give back the last known number, here 2, and stay silent.
    UserUtil::unreadNum = 2;
    EXPECT_EQ(await(UserUtil::loadUnreadNum()), 2);
    EXPECT_TRUE(toasts.isEmpty());

    // Unlike signOut, logout sends the deactivation request and leaves the session in place.
    EXPECT_TRUE(await(UserUtil::logout()));
    EXPECT_TRUE(UserUtil::isLogin()) << "deactivation changes nothing here";
    EXPECT_TRUE(server.requests("/api/v1/user/deactivate").constLast().body.isEmpty());
}

} // namespace
