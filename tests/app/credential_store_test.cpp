// Secrets live only in the credential store: the token and each user's SQL passwords, the move of a value
// an earlier installation left in a plain store, and a run without a credential service.
#include "app_test_env.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/user_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>

namespace {

using Json = nlohmann::ordered_json;

// Every byte the application keeps in its support folder, store files and logs included.
QByteArray allStoredBytes()
{
    QByteArray bytes;
    QDir dir(CacheHelper::filePath());
    for (const QString &name : dir.entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}


} // namespace

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        for (const char *name : {"KEY_TOKEN", "KEY_SQL_PASSWORDu1", "KEY_SQL_PASSWORDu2"}) {
            CacheHelper::remove(QLatin1String(name));
            CacheHelper::removeDocument(QLatin1String(name));
        }
        UserUtil::resetUser();
    }
    void TearDown() override { UserUtil::resetUser(); }

    // Installs a fresh in-memory service and gives a view of it.
    MemoryCredentialStore &install(bool available = true)
    {
        auto store = std::make_unique<MemoryCredentialStore>(available);
        MemoryCredentialStore &view = *store;
        Credentials::install(std::move(store));
        return view;
    }
};


TEST_F(CredentialStoreTest, TokenAndEachUsersPasswordsLiveOnlyInTheCredentialStore)
{
    MemoryCredentialStore &service = install();
    CacheUtil::setToken(QStringLiteral("tok-7f3a"));
    EXPECT_EQ(CacheUtil::getToken(), "tok-7f3a");
    EXPECT_EQ(service.entries().value("KEY_TOKEN"), "tok-7f3a");

    // Nobody signed in: nothing is remembered or offered.
    CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("pw-nobody"));
    EXPECT_FALSE(CacheUtil::readSqlPassword(QStringLiteral("doc1")));

    UserUtil::currentUser().id = QStringLiteral("u1");
    CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("pw-one"));
    CacheUtil::writeSqlPassword(QStringLiteral("doc2"), QStringLiteral("pw-two"));
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "pw-one");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc2")), "pw-two");
    const Json map = Json::parse(service.entries().value("KEY_SQL_PASSWORDu1").toStdString());
    EXPECT_EQ(map, Json::parse(R"({"doc1":"pw-one","doc2":"pw-two"})"));

    // Another user is never offered the first user's password.
    UserUtil::currentUser().id = QStringLiteral("u2");
    EXPECT_FALSE(CacheUtil::readSqlPassword(QStringLiteral("doc1")));
    CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("pw-u2"));
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "pw-u2");

    // A new run reads them from the service, not from memory of this one.
    auto fresh = std::make_unique<MemoryCredentialStore>();
    for (auto it = service.entries().cbegin(); it != service.entries().cend(); ++it)
        fresh->write(it.key(), it.value());
    Credentials::install(std::move(fresh));
    UserUtil::currentUser().id = QStringLiteral("u1");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc2")), "pw-two");
    EXPECT_EQ(CacheUtil::getToken(), "tok-7f3a");

    CacheUtil::signOut();
    EXPECT_EQ(CacheUtil::getToken(), "");
    const QByteArray stored = allStoredBytes();
    for (const char *secret : {"tok-7f3a", "pw-one", "pw-two", "pw-u2", "pw-nobody"})
        EXPECT_FALSE(stored.contains(secret)) << secret;
}

TEST_F(CredentialStoreTest, ValueLeftInAPlainStoreMovesOverAndLeavesIt)
{
    CacheHelper::setString(QStringLiteral("KEY_TOKEN"), QStringLiteral("old-token"));
    CacheHelper::setString(QStringLiteral("KEY_SQL_PASSWORDu1"), QStringLiteral(R"({"doc9":"old-pw"})"));
    MemoryCredentialStore &service = install();
    UserUtil::currentUser().id = QStringLiteral("u1");

    EXPECT_EQ(CacheUtil::getToken(), "old-token");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc9")), "old-pw");
    EXPECT_EQ(service.entries().value("KEY_TOKEN"), "old-token");
    EXPECT_TRUE(service.entries().contains("KEY_SQL_PASSWORDu1"));
    EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("KEY_TOKEN")));
    EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("KEY_SQL_PASSWORDu1")));
    EXPECT_FALSE(allStoredBytes().contains("old-token"));
    EXPECT_FALSE(allStoredBytes().contains("old-pw"));
}

TEST_F(CredentialStoreTest, WithoutAServiceSecretsLiveInMemoryForTheRunAndNeverInAFile)
{
    CacheHelper::setString(QStringLiteral("KEY_TOKEN"), QStringLiteral("left-token"));
    install(false);
    // A value left by an earlier installation is used but not dropped: nothing else could keep it.
    EXPECT_EQ(CacheUtil::getToken(), "left-token");
    EXPECT_FALSE(Credentials::serviceAvailable());
    EXPECT_TRUE(CacheHelper::containsKey(QStringLiteral("KEY_TOKEN")));

    CacheUtil::setToken(QStringLiteral("run-token"));
    EXPECT_EQ(CacheUtil::getToken(), "run-token");
    UserUtil::currentUser().id = QStringLiteral("u2");
    CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("run-pw"));
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "run-pw");
    const QByteArray stored = allStoredBytes();
    EXPECT_FALSE(stored.contains("run-token"));
    EXPECT_FALSE(stored.contains("run-pw"));
}

TEST_F(CredentialStoreTest, DesktopServiceAnswersOrIsReportedMissingWithinItsBound)
{
    // Whatever this machine offers, a read ends with an answer and never finds a name nobody wrote.
    KeychainCredentialStore service(300);
    const auto answer = service.read(QStringLiteral("KEY_TAGWELL_TEST_NEVER_WRITTEN"));
    EXPECT_NE(answer.status, CredentialStore::Status::found);
}
