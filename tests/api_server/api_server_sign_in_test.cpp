// Signing in to the local API server as a hostile client would: codes and passwords guessed, codes carried
// to another account or purpose, tokens kept after a sign-out, uploads without a sign-in, a data folder the
// server cannot write.
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "api_server/api_test_client.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

namespace {

using namespace api_test;

// Each test gets its own folder, its own server and a clock it moves by hand. Requests go over
// HTTP as a client would send them; where an answer cannot show what the server keeps, the tests
// ask the server object directly.
class ApiServerSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda reads the member again at each call, so a test lets time pass by adding to
        // clock and never has to sleep. It is set before start, so the first request is already
        // judged by it.
        server.setClock([this] { return clock; });
        ASSERT_TRUE(server.start());
    }

    // Returns just the parsed answer and drops the HTTP status; a test that needs the status calls
    // fetch or inspectStatus instead. A nullptr body goes out as the JSON text null, not as an
    // empty body.
    Json post(const char *path, const Json &body, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return fetch(QStringLiteral("POST"), server.origin() + path, QByteArray::fromStdString(body.dump()), headers)
            .json();
    }

    // The code the server sent for a purpose to an account.
    QString sendCode(const std::string &account, const std::string &purpose)
    {
        // The code is not taken from the answer but looked up in the server by the same purpose
        // and account. If none is found the result is an empty string, so a caller can check
        // isEmpty before relying on it.
        const Json sent = post("/api/v1/verify-code/send-verify-code",
                               {{"category", "EMAIL"}, {"username", account}, {"region", ""}, {"type", purpose}});
        EXPECT_EQ(sent["err"], 0) << sent.dump();
        return sentCode(server, QString::fromStdString(purpose), QString::fromStdString(account)).value_or(QString());
    }

    Json codeSignIn(const std::string &account, const QString &code, const std::string &type = "LOGIN_VERIFY_CODE")
    {
        return post("/api/v1/auth/code-login", {{"category", "EMAIL"}, {"username", account}, {"type", type},
                                                {"code", code.toStdString()}, {"region", ""}});
    }

    // The token is sent as the whole Authorization value, with no scheme word before it. The
    // answer passed in must be that of an accepted sign-in, because data.token is read without a
    // check.
    static QList<QPair<QByteArray, QByteArray>> bearer(const Json &signedIn)
    {
        return {{"Authorization", QByteArray::fromStdString(signedIn["data"]["token"].get<std::string>())}};
    }

    // Serves as the probe for a session: the tests read 200 as a token that still counts and 401
    // as one that was ended or has expired.
    int inspectStatus(const QList<QPair<QByteArray, QByteArray>> &token)
    {
        return fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/inspect", {}, token).status;
    }

    // In milliseconds. The start value is arbitrary; the tests depend on differences from it.
    qint64 clock = 1'000'000'000;
    // Declared before the server, which takes its path on construction. Members are destroyed in
    // reverse order, so the server is gone before its folder is removed.
    QTemporaryDir dir;
    ApiServer server{dir.path()};
};

TEST_F(ApiServerSignInTest, ACodeServesOnlyItsAccountItsPurposeAndOnce)
{
    const QString login = sendCode("ann@example.com", "LOGIN_VERIFY_CODE");
    const QString reset = sendCode("ann@example.com", "RESET_PASSWD_VERIFY_CODE");
    ASSERT_FALSE(login.isEmpty());
    struct Case {
        const char *name;
        const char *path;
        Json body;
        const char *code;
    };
    // The sign-in code appears in three of these rows and must still work afterwards, so a refused
    // use must not spend it. The clock stands still, so wrong tries for one account fall into one
    // window: three rows name ann, and the reuse below adds a fourth. More rows for her could run
    // into kWrongAttempts and change the expected code.
    const Case refused[] = {
        {"another account", "/api/v1/auth/code-login",
         {{"category", "EMAIL"}, {"username", "bob@example.com"}, {"type", "LOGIN_VERIFY_CODE"}, {"code", login.toStdString()}},
         "VERIFY_CODE_ERROR"},
        {"a reset code naming its purpose to sign in", "/api/v1/auth/code-login",
         {{"category", "EMAIL"}, {"username", "ann@example.com"}, {"type", "RESET_PASSWD_VERIFY_CODE"}, {"code", reset.toStdString()}},
         "VERIFY_CODE_ERROR"},
        {"a sign-in code through the third login", "/api/v1/auth/third-login",
         {{"uuid", ""}, {"category", "EMAIL"}, {"username", "ann@example.com"}, {"type", ""}, {"code", login.toStdString()}},
         "VERIFY_CODE_ERROR"},
        {"a sign-in code for a reset", "/api/v1/auth/reset-password",
         {{"username", "ann@example.com"}, {"code", login.toStdString()}, {"password", "pw-1"}}, "VERIFY_CODE_ERROR"},
        {"the fixed code of old", "/api/v1/auth/reset-password",
         {{"username", "carl@example.com"}, {"code", "123456"}, {"password", "pw-1"}}, "VERIFY_CODE_ERROR"},
    };
    for (const Case &c : refused) {
        const Json answer = post(c.path, c.body);
        EXPECT_EQ(answer["err"], 1) << c.name << ": " << answer.dump();
        EXPECT_EQ(answer["code"], c.code) << c.name;
        // A refusal must not carry a token along with its error. The contains check comes first
        // because operator[] on a const JSON object requires the key to exist.
        EXPECT_FALSE(answer.contains("data") && answer["data"].is_object()) << c.name;
    }
    // Its own account and purpose take it, once.
    EXPECT_EQ(codeSignIn("ann@example.com", login)["err"], 0);
    EXPECT_EQ(codeSignIn("ann@example.com", login)["code"], "VERIFY_CODE_ERROR");

    // A code lives minutes.
    const QString late = sendCode("dora@example.com", "LOGIN_VERIFY_CODE");
    // The clock moves by exactly the lifetime, so this also fixes the edge: a code is already dead
    // when its age equals kCodeLifetimeMs, not one millisecond later.
    clock += ApiServer::kCodeLifetimeMs;
    EXPECT_EQ(codeSignIn("dora@example.com", late)["code"], "VERIFY_CODE_ERROR");

    // The development code only where the server was started with it.
    server.setDevelopmentCode(QStringLiteral("424242"));
    // No code was ever sent to this account, so the development code alone is what lets it in.
    EXPECT_EQ(codeSignIn("erik@example.com", QStringLiteral("424242"))["err"], 0);
}

TEST_F(ApiServerSignInTest, TheSixthWrongTryInAMinuteIsRefusedEvenWhenRight)
{
    const QByteArray password = "right-pw-1";
    const QString code = sendCode("fay@example.com", "LOGIN_VERIFY_CODE");
    struct Case {
        const char *name;
        std::string account;
        std::function<Json(const QString &)> attempt; // an empty text tries a wrong one
    };
    // The argument only selects: empty sends a wrong secret, and any other text sends the right
    // one held outside the lambda. The text itself is never sent, which is why the calls below can
    // pass the word "right" for both kinds.
    const Case cases[] = {
        {"code", "fay@example.com",
         [&](const QString &right) {
             return codeSignIn("fay@example.com", right.isEmpty() ? QStringLiteral("000000") : code);
         }},
        {"password", "gil@example.com",
         [&](const QString &right) {
             return post("/api/v1/auth/login", {{"username", "gil@example.com"},
                                                {"password", right.isEmpty() ? "wrong" : password.toStdString()}});
         }},
    };
    // Plants the password as a plain SHA-256 hex digest straight into the store, so the account
    // can sign in by password without having been through set-password.
    server.setDocument(passwordKey(QStringLiteral("gil@example.com")),
                       QString::fromLatin1(QCryptographicHash::hash(password, QCryptographicHash::Sha256).toHex())
                           .toStdString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The wrong tries fall at 0, 1, 2, 3 and 4 s, one second apart. Each must still be
        // answered as an ordinary error; the pause may begin only with the try that follows the
        // last of them.
        for (int wrong = 0; wrong < ApiServer::kWrongAttempts; ++wrong) {
            const Json answer = c.attempt({});
            EXPECT_NE(answer["code"], "TOO_MANY_ATTEMPTS") << answer.dump();
            EXPECT_EQ(answer["err"], 1);
            clock += 1000;
        }
        // This try carries the right secret at 5 s. It has to be refused all the same, or someone
        // guessing would learn during the pause that a guess was right.
        const Json paused = c.attempt(QStringLiteral("right"));
        EXPECT_EQ(paused["code"], "TOO_MANY_ATTEMPTS") << paused.dump();
        // The pause is said: the first wrong try leaves the minute in 55 s.
        EXPECT_EQ(paused["msg"], "Too many wrong codes or passwords; try again in 55 s.");
        // At 60 s the try made at 0 s leaves the window, and four remain, one below the limit. The
        // right secret is then accepted, so waiting exactly the time named in the message is
        // enough.
        clock += 55'000;
        EXPECT_EQ(c.attempt(QStringLiteral("right"))["err"], 0) << "after the pause";
    }

    // From one address of another machine, many accounts: the address is paused as well.
    clock += ApiServer::kAttemptWindowMs;
    // Posts from this test arrive over loopback, so a remote client is played by calling
    // attemptPause and noteWrongAttempt directly. The window was passed just before, so the
    // earlier wrong tries for gil no longer count and a pause found for him below can come only
    // from the address.
    const QHostAddress remote(QStringLiteral("192.0.2.7"));
    for (int account = 0; account < ApiServer::kWrongAttemptsPerAddress; ++account) {
        // Asked before each note, so the address must stay free until the count reaches
        // kWrongAttemptsPerAddress. Every name is used once, which keeps the limit per account out
        // of play.
        EXPECT_FALSE(server.attemptPause(QStringLiteral("x%1").arg(account), remote));
        server.noteWrongAttempt(QStringLiteral("x%1").arg(account), remote);
    }
    EXPECT_TRUE(server.attemptPause(QStringLiteral("gil@example.com"), remote));
    // This machine's own clients are not one client: many accounts from loopback pause none of the others.
    for (int account = 0; account < ApiServer::kWrongAttemptsPerAddress; ++account)
        EXPECT_EQ(post("/api/v1/auth/login", {{"username", QStringLiteral("y%1").arg(account).toStdString()}, {"password", "p"}})["code"],
                  "PASSWORD_ERROR");
    // The same account that is paused from the remote address signs in here over loopback, so a
    // pause of an address does not spread to the account.
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "gil@example.com"}, {"password", password.toStdString()}})["err"], 0);
}

TEST_F(ApiServerSignInTest, RightfulUserGetsInWithAFreshCodeDuringAnAttackOfWrongPasswords)
{
    server.setDevelopmentCode(QStringLiteral("424242"));
    for (const char *account : {"lee@example.com", "mia@example.com"}) {
        // Signing in with the development code creates the account and gives the token that
        // set-password needs.
        const auto token = bearer(codeSignIn(account, QStringLiteral("424242")));
        ASSERT_EQ(post("/api/v1/user/set-password", {{"password", "right-pw-1"}}, token)["err"], 0);
    }
    // From here on the development code is cleared, so the sign-in by code further down has to
    // rest on the one sent to the account.
    server.setDevelopmentCode({});
    // Once a second: a wrong password for Lee in either spelling, and one for a made-up account.
    for (int second = 0; second < 40; ++second) {
        // Lee reaches the limit in the first seconds, with both spellings feeding one count. After
        // 40 s those early tries are still less than a minute old, so his password is still paused
        // when it is tried below.
        post("/api/v1/auth/login", {{"username", second % 2 ? "Lee@Example.com" : "lee@example.com"}, {"password", "guess"}});
        post("/api/v1/auth/login", {{"username", QStringLiteral("made-up-%1@example.com").arg(second).toStdString()},
                                    {"password", "guess"}});
        clock += 1000;
    }
    // Lee's password waits; a code sent to his account signs him in all the same.
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "lee@example.com"}, {"password", "right-pw-1"}})["code"],
              "TOO_MANY_ATTEMPTS");
    // Wrong passwords must not use up the tries for codes: if both shared one count, anyone could
    // lock an account's owner out just by guessing passwords.
    const Json fresh = codeSignIn("lee@example.com", sendCode("lee@example.com", "LOGIN_VERIFY_CODE"));
    EXPECT_EQ(fresh["err"], 0) << fresh.dump();
    // Mia, on the same machine as the attacker, signs in with her password at once.
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "mia@example.com"}, {"password", "right-pw-1"}})["err"], 0);
}

TEST_F(ApiServerSignInTest, AttemptsAnySpellingAndAnyAddressCountForOneAccount)
{
    const char *spellings[] = {"fay@example.com", "Fay@example.com", "FAY@EXAMPLE.COM"};
    // Five tries over three spellings come to two, two and one, and each comes from a different
    // loopback address. No spelling and no address reaches the limit by itself, so a pause proves
    // that they are counted together for the account.
    for (int wrong = 0; wrong < ApiServer::kWrongAttempts; ++wrong) {
        server.noteWrongAttempt(QString::fromLatin1(spellings[wrong % 3]),
                                QHostAddress(QStringLiteral("127.0.0.%1").arg(wrong + 1)));
        clock += 1000;
    }
    // The address asked about has made no wrong try, so the pause must belong to the account.
    for (const char *spelling : spellings)
        EXPECT_TRUE(server.attemptPause(QString::fromLatin1(spelling), QHostAddress(QStringLiteral("127.0.0.99"))))
            << spelling;
    // The reverse case: an address that did take part in the wrong tries stays open for an account
    // that was not guessed at.
    EXPECT_FALSE(server.attemptPause(QStringLiteral("gus@example.com"), QHostAddress(QStringLiteral("127.0.0.1"))));
    // Through the sign-in itself: four wrong in one spelling and one in another pause every spelling.
    for (int wrong = 0; wrong < ApiServer::kWrongAttempts; ++wrong)
        post("/api/v1/auth/login", {{"username", wrong == 4 ? "Hal@example.com" : "hal@example.com"}, {"password", "guess"}});
    // The third spelling has not been used in these posts, yet it is paused by the five made under
    // the other two.
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "HAL@example.com"}, {"password", "guess"}})["code"],
              "TOO_MANY_ATTEMPTS");
}

// Checks the last valid millisecond and the first invalid one. The inspect made just before the
// end does not extend the token, since one millisecond later it is refused.
TEST_F(ApiServerSignInTest, TokenLifetimeEdgeOnBothSides)
{
    // Thirty days, written out here so that a changed constant is caught too.
    constexpr qint64 kThirtyDaysMs = 30LL * 24 * 3600 * 1000;
    server.setDevelopmentCode(QStringLiteral("424242"));
    const auto token = bearer(codeSignIn("ivy@example.com", QStringLiteral("424242")));
    clock += kThirtyDaysMs - 1;
    EXPECT_EQ(inspectStatus(token), 200) << "a millisecond before its end";
    clock += 1;
    EXPECT_EQ(inspectStatus(token), 401) << "at its end";
}

TEST_F(ApiServerSignInTest, PendingCodesAndAttemptsAreBoundedInCountAndSize)
{
    constexpr int kMost = 50;
    // The limits are lowered so that 150 accounts are enough to pass them three times over.
    server.setStateLimits(kMost, kMost);
    // Exactly kIdentifierBytes long, which must be accepted, while one byte more must be refused;
    // together they fix the limit from both sides.
    const std::string longest(kIdentifierBytes, 'n');
    const std::string tooLong = longest + "n";
    // A name past the limit is refused before anything of it is kept.
    struct Case {
        const char *path;
        Json body;
    };
    // The rows cover the endpoints that would otherwise keep a code or a wrong try under the given
    // name. The purpose of a code is checked for length as well as the account.
    const Case refused[] = {
        {"/api/v1/verify-code/send-verify-code", {{"category", "EMAIL"}, {"username", tooLong}, {"type", "LOGIN_VERIFY_CODE"}}},
        {"/api/v1/verify-code/send-verify-code", {{"category", "EMAIL"}, {"username", "a@b.c"}, {"type", tooLong}}},
        {"/api/v1/auth/login", {{"username", tooLong}, {"password", "p"}}},
        {"/api/v1/auth/code-login", {{"category", "EMAIL"}, {"username", tooLong}, {"code", "1"}}},
        {"/api/v1/auth/reset-password", {{"username", tooLong}, {"code", "1"}, {"password", "p"}}},
    };
    for (const Case &c : refused) {
        const Json answer = post(c.path, c.body);
        EXPECT_EQ(answer["code"], "PARAM_ERROR") << c.path << ' ' << answer.dump().substr(0, 200);
    }
    // Both counts are read before any valid request, so zero shows that the refused names left
    // nothing behind.
    EXPECT_EQ(server.secretCount(), 0);
    EXPECT_EQ(server.attemptKeyCount(), 0);
    EXPECT_FALSE(sendCode(longest, "LOGIN_VERIFY_CODE").isEmpty()) << "the longest name is taken";

    // Many accounts: the newest are kept, never more than the bound.
    for (int account = 0; account < 3 * kMost; ++account) {
        // Each account adds one code and one wrong try. The steps of 10 ms come to 1.5 s for all
        // 150, far below a code's life or the attempt window, so entries that vanish here were
        // pushed out by the bound and not by age.
        const std::string name = QStringLiteral("c%1@example.com").arg(account).toStdString();
        sendCode(name, "LOGIN_VERIFY_CODE");
        post("/api/v1/auth/login", {{"username", name}, {"password", "guess"}});
        clock += 10;
    }
    EXPECT_LE(server.secretCount(), kMost);
    EXPECT_LE(server.attemptKeyCount(), kMost);
    // The last account is number 149. Finding its code while that of number 0 is gone shows that
    // the oldest entries make room for the newest.
    const std::string newest = QStringLiteral("c%1@example.com").arg(3 * kMost - 1).toStdString();
    EXPECT_TRUE(sentCode(server, QStringLiteral("LOGIN_VERIFY_CODE"), QString::fromStdString(newest)));
    EXPECT_FALSE(sentCode(server, QStringLiteral("LOGIN_VERIFY_CODE"), QStringLiteral("c0@example.com")));
    // And they go with time: past their lives, the next entry finds them gone.
    clock += ApiServer::kCodeLifetimeMs + ApiServer::kAttemptWindowMs;
    // Old entries are dropped when a new one is made, not by a timer, so one code and one wrong
    // try must be entered before counting. The single attempt key is the account's; the loopback
    // address adds none.
    sendCode("late@example.com", "LOGIN_VERIFY_CODE");
    post("/api/v1/auth/login", {{"username", "late@example.com"}, {"password", "guess"}});
    EXPECT_EQ(server.secretCount(), 1);
    EXPECT_EQ(server.attemptKeyCount(), 1);
}

TEST_F(ApiServerSignInTest, SetPasswordWithoutTheCurrentOneIsRefusedWhereOneExistsAndEndsOtherSessions)
{
    server.setDevelopmentCode(QStringLiteral("424242"));
    // Two sign-ins give two sessions side by side, so that one can set the password while the
    // other is watched.
    const auto mine = bearer(codeSignIn("kai@example.com", QStringLiteral("424242")));
    const auto other = bearer(codeSignIn("kai@example.com", QStringLiteral("424242")));
    EXPECT_EQ(post("/api/v1/user/set-password", {{"password", "first-pw-1"}}, mine)["err"], 0);
    EXPECT_EQ(inspectStatus(mine), 200);
    EXPECT_EQ(inspectStatus(other), 401) << "another session ends with the password set";
    // A valid token is not enough to replace a password that exists; otherwise whoever got hold of
    // a session could take over the account. The sign-ins after this show that the refusal left
    // the first password in force.
    const Json again = post("/api/v1/user/set-password", {{"password", "second-pw-2"}}, mine);
    EXPECT_EQ(again["err"], 1);
    EXPECT_EQ(again["code"], "PASSWORD_EXISTS");
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "kai@example.com"}, {"password", "first-pw-1"}})["err"], 0);
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "kai@example.com"}, {"password", "second-pw-2"}})["code"],
              "PASSWORD_ERROR");
}

TEST_F(ApiServerSignInTest, DeactivateRemovesThePasswordTemplatesProfileAndSessions)
{
    server.setDevelopmentCode(QStringLiteral("424242"));
    const auto token = bearer(codeSignIn("lou@example.com", QStringLiteral("424242")));
    const auto other = bearer(codeSignIn("lou@example.com", QStringLiteral("424242")));
    ASSERT_EQ(post("/api/v1/user/set-password", {{"password", "lou-pw-1"}}, token)["err"], 0);
    ASSERT_EQ(post("/api/v1/template/modify", {{"title", "Shelf"}}, token)["err"], 0);
    ASSERT_EQ(post("/api/v1/profile/modify", {{"nickname", "Lou"}}, token)["err"], 0);
    ASSERT_EQ(post("/api/v1/feedback/submit", {{"content", "hello"}, {"type", "other"}, {"contact", "a@b.example"}}, token)["err"], 0);
    // Password, template, profile and feedback were stored first, each accepted, so that their
    // absence later means that they were removed.
    const Json gone = post("/api/v1/user/deactivate", nullptr, token);
    EXPECT_EQ(gone["err"], 0) << gone.dump();
    EXPECT_EQ(inspectStatus(token), 401);
    EXPECT_EQ(inspectStatus(other), 401);
    // A removed account gets the same answer as a wrong password, so the answer does not tell
    // whether the account exists.
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "lou@example.com"}, {"password", "lou-pw-1"}})["code"],
              "PASSWORD_ERROR");
    EXPECT_FALSE(server.user(QStringLiteral("lou@example.com")));
    // Signing in again makes a new account with nothing of the old one.
    const Json again = codeSignIn("lou@example.com", QStringLiteral("424242"));
    EXPECT_EQ(again["data"]["user"]["profile"]["new_user_flag"], true);
    // The nickname is the account name again, not "Lou", so the old profile was not picked up by
    // the new account.
    EXPECT_EQ(again["data"]["user"]["profile"]["nickname"], "lou@example.com");
    // The remaining checks use the new account's token, since what was stored under the same name
    // would show up there if it had stayed.
    const auto fresh = bearer(again);
    const Answer templates = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/template/myself?pn=1&ps=10", {}, fresh);
    EXPECT_EQ(templates.json()["data"]["total_row"], 0);
    const Answer setting = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/query-user-setting", {}, fresh);
    EXPECT_EQ(setting.json()["data"]["has_password"], false);
    const Answer feedback = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/feedback/feedback-chat-page?pn=1&ps=10", {}, fresh);
    EXPECT_EQ(feedback.json()["data"]["total_row"], 0);
}

TEST_F(ApiServerSignInTest, PasswordsAreSaltedSlowDigestsAndAnEarlierDigestIsReplacedAtItsFirstSignIn)
{
    // The older stored form is an unsalted SHA-256 in hex. It can be replaced only at a sign-in,
    // because only then does the server have the password to compute the new digest from.
    const QByteArray earlier = QCryptographicHash::hash("old-pw-1", QCryptographicHash::Sha256).toHex();
    server.setDocument(passwordKey(QStringLiteral("nia@example.com")), earlier.toStdString());
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "nia@example.com"}, {"password", "old-pw-1"}})["err"], 0);
    const std::string replaced = server.document(passwordKey(QStringLiteral("nia@example.com")))->get<std::string>();
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // prefix.
    EXPECT_EQ(replaced.rfind("pbkdf2-sha256$", 0), 0u) << replaced;
    // This sign-in is checked against the replaced digest, so it fails if the rewrite stored
    // something the password no longer matches.
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "nia@example.com"}, {"password", "old-pw-1"}})["err"], 0);
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "nia@example.com"}, {"password", "old-pw-2"}})["code"],
              "PASSWORD_ERROR");
    // One password, two accounts: two digests, neither the plain hash.
    server.setDevelopmentCode(QStringLiteral("424242"));
    std::vector<std::string> stored;
    for (const char *account : {"oda@example.com", "pia@example.com"}) {
        post("/api/v1/user/set-password", {{"password", "same-pw-1"}}, bearer(codeSignIn(account, QStringLiteral("424242"))));
        // The stored text is read while the password stays the same for both accounts, so a
        // difference can come only from something added per account, such as a salt.
        stored.push_back(server.document(passwordKey(QString::fromLatin1(account)))->get<std::string>());
    }
    EXPECT_NE(stored[0], stored[1]);
    const std::string plain = QCryptographicHash::hash("same-pw-1", QCryptographicHash::Sha256).toHex().toStdString();
    for (const std::string &digest : stored)
        EXPECT_EQ(digest.find(plain), std::string::npos);
}

TEST_F(ApiServerSignInTest, TokensExpireAndASignOutEndsEverySessionOfTheAccount)
{
    server.setDevelopmentCode(QStringLiteral("424242"));
    const auto first = bearer(codeSignIn("hal@example.com", QStringLiteral("424242")));
    const auto second = bearer(codeSignIn("hal@example.com", QStringLiteral("424242")));
    const auto other = bearer(codeSignIn("ida@example.com", QStringLiteral("424242")));
    EXPECT_EQ(inspectStatus(second), 200);
    // The sign-out is made through the deactivate endpoint with the first token alone. The second
    // token was seen working just before, so its 401 afterwards is the effect of this call.
    EXPECT_EQ(post("/api/v1/user/deactivate", nullptr, first)["err"], 0);
    EXPECT_EQ(inspectStatus(first), 401);
    EXPECT_EQ(inspectStatus(second), 401);
    EXPECT_EQ(inspectStatus(other), 200);

    // The other account was untouched by the sign-out; its token now ends by age alone.
    clock += ApiServer::kTokenLifetimeMs;
    EXPECT_EQ(inspectStatus(other), 401);
}

TEST_F(ApiServerSignInTest, AnUploadNeedsASignInThatStillLasts)
{
    const Json anonymous = post("/api/v1/oss/presigned", {{"filename", "a.png"}});
    EXPECT_EQ(anonymous["code"], "NO_LOGIN") << anonymous.dump();

    server.setDevelopmentCode(QStringLiteral("424242"));
    const auto token = bearer(codeSignIn("jo@example.com", QStringLiteral("424242")));
    // Builds the upload form from a ticket as a client would: the fields the server handed out,
    // unchanged, then the key and the file. The upload itself carries no Authorization header, so
    // the ticket is its only proof.
    const auto formFor = [&](const Json &ticket) {
        QList<QPair<QByteArray, QByteArray>> fields;
        for (const auto &[name, value] : ticket["presigned"].items())
            fields.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value.get<std::string>())});
        fields.append({"key", QByteArray::fromStdString(ticket["key"].get<std::string>())});
        return formOf(fields, "a.png", "bytes");
    };
    const QString target = server.origin() + "/oss/tagwell";
    const Json used = post("/api/v1/oss/presigned", {{"filename", "a.png"}}, token)["data"];
    EXPECT_EQ(fetch(QStringLiteral("POST"), target, {}, {}, formFor(used)).status, 204);
    EXPECT_EQ(fetch(QStringLiteral("POST"), target, {}, {}, formFor(used)).status, 403) << "a ticket serves once";

    // Both tickets are taken at the same moment, one to expire and one to outlive its session.
    const Json late = post("/api/v1/oss/presigned", {{"filename", "a.png"}}, token)["data"];
    const Json signedOut = post("/api/v1/oss/presigned", {{"filename", "a.png"}}, token)["data"];
    clock += 15 * 60'000;
    EXPECT_EQ(fetch(QStringLiteral("POST"), target, {}, {}, formFor(late)).status, 403) << "an expired ticket";
    // The clock goes back so that the second ticket is within its time again. Without this its
    // refusal could be put down to age and would say nothing about the sign-out.
    clock -= 15 * 60'000;
    post("/api/v1/user/deactivate", nullptr, token);
    EXPECT_EQ(fetch(QStringLiteral("POST"), target, {}, {}, formFor(signedOut)).status, 403) << "after a sign-out";
}

// Takes from this thread the capabilities that let root write what it may not (none for another user), so a
// read-only folder is read-only here too.
class FilePermissionsHeld {
public:
    FilePermissionsHeld()
    {
        // The header names pid 0, which means the calling thread, so the change does not reach
        // threads already running. Threads started later inherit it, so the object has to exist
        // before a server that should feel it.
        syscall(SYS_capget, &header_, saved_);
        // Only the effective set is lowered. The permitted set keeps the bits, which is what
        // allows the destructor to raise them again.
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        // Each structure holds 32 capabilities. These three are numbers 1, 2 and 3, so they are
        // bits 1 to 3 of the first structure; capability 35 would be bit 3 of the second.
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[capability / 32].effective &= ~(1u << (capability % 32));
        syscall(SYS_capset, &header_, held);
    }
    // Must run on the thread that ran the constructor, since it restores the sets of the calling
    // thread.
    ~FilePermissionsHeld() { syscall(SYS_capset, &header_, saved_); }

private:
    // Version 3 of the interface passes two structures per call, which is why saved_ and held have
    // two elements.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST(ApiServerStore, AChangeItCouldNotStoreIsAnErrorAnswerSayingWhy)
{
    QTemporaryDir dir;
    QByteArray token;
    {
        // The block ends this server before the file is made read-only, so the account and its
        // token are already on disk when the second server opens it.
        ApiServer first(dir.path());
        first.addUser(QStringLiteral("kim@example.com"));
        token = first.issueToken(QStringLiteral("kim@example.com")).toUtf8();
    }
    const FilePermissionsHeld held;
    const QString db = dir.filePath(QStringLiteral("api.db"));
    ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner));
    // Opening and starting must still work on a database that can only be read; the failure is
    // expected at the first change and not here.
    ApiServer server(dir.path());
    server.setDevelopmentCode(QStringLiteral("424242"));
    ASSERT_TRUE(server.start());
    const auto post = [&](const char *path, const Json &body, const QList<QPair<QByteArray, QByteArray>> &headers = {}) {
        return fetch(QStringLiteral("POST"), server.origin() + path, QByteArray::fromStdString(body.dump()), headers);
    };
    const Answer signIn = post("/api/v1/auth/code-login", {{"category", "EMAIL"}, {"username", "kim@example.com"},
                                                           {"type", "LOGIN_VERIFY_CODE"}, {"code", "424242"}});
    EXPECT_EQ(signIn.json()["err"], 1) << signIn.body.constData();
    EXPECT_EQ(signIn.json()["code"], "STORE_FAILED");
    // The message has to carry SQLite's own reason, so that the user learns what to put right and
    // not merely that something failed.
    EXPECT_NE(signIn.json()["msg"].get<std::string>().find("readonly database"), std::string::npos)
        << signIn.body.constData();

    // A token issued before the folder turned read-only still reads, and every change says it failed.
    const char *changes[][2] = {
        {"/api/v1/template/modify", R"({"title":"Shelf"})"},
        {"/api/v1/user/set-password", R"({"password":"pw-2"})"},
        {"/api/v1/profile/modify", R"({"nickname":"K"})"},
        {"/api/v1/user/deactivate", ""},
    };
    for (const auto &[path, body] : changes) {
        const Answer answer = fetch(QStringLiteral("POST"), server.origin() + path, body, {{"Authorization", token}});
        EXPECT_EQ(answer.status, 500) << path;
        EXPECT_EQ(answer.json()["err"], 1) << path << ' ' << answer.body.constData();
        EXPECT_EQ(answer.json()["code"], "STORE_FAILED") << path;
    }
    // Asked last, after the deactivation that could not be stored: the token still works, so a
    // failed change has not taken effect in memory either.
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/inspect", {}, {{"Authorization", token}})
                  .json()["err"],
              0);
}

TEST(ApiServerStore, AnotherUsersDataFolderOrOneOthersMayWriteInIsRefused)
{
    QTemporaryDir dir;
    const auto folder = [&](const char *name, QFile::Permissions permissions) {
        const QString path = dir.filePath(QLatin1String(name));
        // The permissions are set in a second step because those of a newly made folder are cut
        // down by the umask, which could remove the very write bits the case needs.
        EXPECT_TRUE(QDir().mkpath(path));
        EXPECT_TRUE(QFile::setPermissions(path, permissions));
        return path;
    };
    constexpr QFile::Permissions kOwner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QString groupWritable = folder("group", kOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);
    const QString worldWritable = folder("world", kOwner | QFile::WriteOther | QFile::ExeOther | QFile::ReadOther);
    const QString others = folder("others", kOwner);
    // Giving a folder to another user needs privileges that an ordinary user lacks. Where it
    // fails, that case is left out instead of failing the test.
    const bool canGiveAway = ::chown(QFile::encodeName(others).constData(), 65534, 65534) == 0;
    // A database planted as a link in a folder of the user's own.
    const QString linked = folder("linked", kOwner);
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.db"));
    // The target does not exist, so a server that opened the link for creation would make a
    // database there; the check on elsewhere after the loop would find it.
    ASSERT_TRUE(QFile::link(elsewhere, linked + QStringLiteral("/api.db")));
    QStringList refused{groupWritable, worldWritable, linked};
    if (canGiveAway)
        refused << others;
    // The constructor does not fail on a bad folder: it leaves the reason in refused(), and
    // start() then returns false.
    for (const QString &path : refused) {
        ApiServer server(path);
        EXPECT_FALSE(server.refused().isEmpty()) << path.toStdString();
        EXPECT_FALSE(server.start()) << path.toStdString();
    }
    EXPECT_FALSE(QFile::exists(elsewhere)) << "the link was not followed";
    // The refusal has to come before a database is created, not after one already lies in a folder
    // that others can write in.
    for (const QString &path : {groupWritable, worldWritable})
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("/api.db")));
    // A folder not made yet is made the user's own.
    ApiServer fresh(dir.filePath(QStringLiteral("made/here")));
    EXPECT_TRUE(fresh.refused().isEmpty()) << fresh.refused().toStdString();
    EXPECT_TRUE(fresh.start());
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath(QStringLiteral("made/here"))).constData(), &made), 0);
    // No bit for group or others may be set: mode 0700 leaves 0 under this mask, while 0755 would
    // leave 055.
    EXPECT_EQ(made.st_mode & 0077, 0u);
}

} // namespace
