// Signing in to the local API server as a hostile client would: codes and passwords guessed, codes carried
// to another account or purpose, tokens kept after a sign-out, uploads without a sign-in, a data folder the
// server cannot write.
#include "api_server/api_endpoints.h"
#include "api_server/api_server.h"
#include "api_server/api_test_client.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>

namespace {

using namespace api_test;

class ApiServerSignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        server.setClock([this] { return clock; });
        ASSERT_TRUE(server.start());
    }

    Json post(const char *path, const Json &body, const QList<QPair<QByteArray, QByteArray>> &headers = {})
    {
        return fetch(QStringLiteral("POST"), server.origin() + path, QByteArray::fromStdString(body.dump()), headers)
            .json();
    }

    // The code the server sent for a purpose to an account.
    QString sendCode(const std::string &account, const std::string &purpose)
    {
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

    static QList<QPair<QByteArray, QByteArray>> bearer(const Json &signedIn)
    {
        return {{"Authorization", QByteArray::fromStdString(signedIn["data"]["token"].get<std::string>())}};
    }

    int inspectStatus(const QList<QPair<QByteArray, QByteArray>> &token)
    {
        return fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/inspect", {}, token).status;
    }

    qint64 clock = 1'000'000'000;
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
        EXPECT_FALSE(answer.contains("data") && answer["data"].is_object()) << c.name;
    }
    // Its own account and purpose take it, once.
    EXPECT_EQ(codeSignIn("ann@example.com", login)["err"], 0);
    EXPECT_EQ(codeSignIn("ann@example.com", login)["code"], "VERIFY_CODE_ERROR");

    // A code lives minutes.
    const QString late = sendCode("dora@example.com", "LOGIN_VERIFY_CODE");
    clock += ApiServer::kCodeLifetimeMs;
    EXPECT_EQ(codeSignIn("dora@example.com", late)["code"], "VERIFY_CODE_ERROR");

    // The development code only where the server was started with it.
    server.setDevelopmentCode(QStringLiteral("424242"));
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
    server.setDocument(passwordKey(QStringLiteral("gil@example.com")),
                       QString::fromLatin1(QCryptographicHash::hash(password, QCryptographicHash::Sha256).toHex())
                           .toStdString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int wrong = 0; wrong < ApiServer::kWrongAttempts; ++wrong) {
            const Json answer = c.attempt({});
            EXPECT_NE(answer["code"], "TOO_MANY_ATTEMPTS") << answer.dump();
            EXPECT_EQ(answer["err"], 1);
            clock += 1000;
        }
        const Json paused = c.attempt(QStringLiteral("right"));
        EXPECT_EQ(paused["code"], "TOO_MANY_ATTEMPTS") << paused.dump();
        // The pause is said: the first wrong try leaves the minute in 55 s.
        EXPECT_EQ(paused["msg"], "Too many wrong codes or passwords; try again in 55 s.");
        clock += 55'000;
        EXPECT_EQ(c.attempt(QStringLiteral("right"))["err"], 0) << "after the pause";
    }

    // From one address, many accounts: the address is paused as well.
    clock += ApiServer::kAttemptWindowMs;
    for (int account = 0; account < ApiServer::kWrongAttemptsPerAddress; ++account)
        EXPECT_EQ(post("/api/v1/auth/login", {{"username", QStringLiteral("x%1").arg(account).toStdString()}, {"password", "p"}})["code"],
                  "PASSWORD_ERROR");
    EXPECT_EQ(post("/api/v1/auth/login", {{"username", "gil@example.com"}, {"password", password.toStdString()}})["code"],
              "TOO_MANY_ATTEMPTS");
}

TEST_F(ApiServerSignInTest, TokensExpireAndASignOutEndsEverySessionOfTheAccount)
{
    server.setDevelopmentCode(QStringLiteral("424242"));
    const auto first = bearer(codeSignIn("hal@example.com", QStringLiteral("424242")));
    const auto second = bearer(codeSignIn("hal@example.com", QStringLiteral("424242")));
    const auto other = bearer(codeSignIn("ida@example.com", QStringLiteral("424242")));
    EXPECT_EQ(inspectStatus(second), 200);
    EXPECT_EQ(post("/api/v1/user/deactivate", nullptr, first)["err"], 0);
    EXPECT_EQ(inspectStatus(first), 401);
    EXPECT_EQ(inspectStatus(second), 401);
    EXPECT_EQ(inspectStatus(other), 200);

    clock += ApiServer::kTokenLifetimeMs;
    EXPECT_EQ(inspectStatus(other), 401);
}

TEST_F(ApiServerSignInTest, AnUploadNeedsASignInThatStillLasts)
{
    const Json anonymous = post("/api/v1/oss/presigned", {{"filename", "a.png"}});
    EXPECT_EQ(anonymous["code"], "NO_LOGIN") << anonymous.dump();

    server.setDevelopmentCode(QStringLiteral("424242"));
    const auto token = bearer(codeSignIn("jo@example.com", QStringLiteral("424242")));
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

    const Json late = post("/api/v1/oss/presigned", {{"filename", "a.png"}}, token)["data"];
    const Json signedOut = post("/api/v1/oss/presigned", {{"filename", "a.png"}}, token)["data"];
    clock += 15 * 60'000;
    EXPECT_EQ(fetch(QStringLiteral("POST"), target, {}, {}, formFor(late)).status, 403) << "an expired ticket";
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
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[capability / 32].effective &= ~(1u << (capability % 32));
        syscall(SYS_capset, &header_, held);
    }
    ~FilePermissionsHeld() { syscall(SYS_capset, &header_, saved_); }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
};

TEST(ApiServerStore, AChangeItCouldNotStoreIsAnErrorAnswerSayingWhy)
{
    QTemporaryDir dir;
    QByteArray token;
    {
        ApiServer first(dir.path());
        first.addUser(QStringLiteral("kim@example.com"));
        token = first.issueToken(QStringLiteral("kim@example.com")).toUtf8();
    }
    const FilePermissionsHeld held;
    const QString db = dir.filePath(QStringLiteral("api.db"));
    ASSERT_TRUE(QFile::setPermissions(db, QFile::ReadOwner));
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
    EXPECT_NE(signIn.json()["msg"].get<std::string>().find("readonly database"), std::string::npos)
        << signIn.body.constData();

    // A token issued before the folder turned read-only still reads, and every change says it failed.
    const char *changes[][2] = {
        {"/api/v1/template/modify", R"({"title":"Shelf"})"},
        {"/api/v1/user/set-password", R"({"password":"pw-2"})"},
        {"/api/v1/profile/modify", R"({"nickname":"K"})"},
    };
    for (const auto &[path, body] : changes) {
        const Answer answer = fetch(QStringLiteral("POST"), server.origin() + path, body, {{"Authorization", token}});
        EXPECT_EQ(answer.status, 500) << path;
        EXPECT_EQ(answer.json()["err"], 1) << path << ' ' << answer.body.constData();
        EXPECT_EQ(answer.json()["code"], "STORE_FAILED") << path;
    }
    EXPECT_EQ(fetch(QStringLiteral("GET"), server.origin() + "/api/v1/user/inspect", {}, {{"Authorization", token}})
                  .json()["err"],
              0);
}

} // namespace
