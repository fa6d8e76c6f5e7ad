// Secrets live only in the credential store: the token and each user's SQL passwords, the move of a value
// an earlier installation left in a plain store, a run without a credential service (a file only the user
// reads), and a service that answers late: nothing waits for it, and a write answers once it has.
#include "app_test_env.h"
#include "support/wait_until.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/user_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>

#include <functional>

#include <deque>

#include <sys/stat.h>

namespace {

using Json = nlohmann::ordered_json;

QString secretsFile()
{
    return QDir(CacheHelper::filePath()).filePath(QStringLiteral("credentials.json"));
}

// Every byte the application keeps in its support folder, store files and logs included, but for the
// secrets file.
QByteArray allStoredBytes()
{
    QByteArray bytes;
    QDir dir(CacheHelper::filePath());
    for (const QString &name : dir.entryList(QDir::Files)) {
        if (dir.filePath(name) == secretsFile())
            continue;
        QFile file(dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            bytes += file.readAll();
    }
    return bytes;
}


// A service that answers when the test says so.
class LateStore final : public CredentialStore {
public:
    QFuture<Answer> read(const QString &) override { return reads.emplace_back().future(); }
    QFuture<Write> write(const QString &name, const QString &value) override
    {
        written << name + QLatin1Char('=') + value;
        return writes.emplace_back().future();
    }
    QFuture<Write> remove(const QString &name) override { return write(name, QString()); }

    static void answer(QPromise<Answer> &promise, Answer answer)
    {
        promise.start();
        promise.addResult(answer);
        promise.finish();
    }
    static void answer(QPromise<Write> &promise, Write kept)
    {
        promise.start();
        promise.addResult(kept);
        promise.finish();
    }

    std::deque<QPromise<Answer>> reads;
    std::deque<QPromise<Write>> writes;
    QStringList written;
};

// The file's permissions as the system has them, the file-type bits left out.
unsigned modeOf(const QString &path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

} // namespace

class CredentialStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        for (const char *name : {"KEY_TOKEN", "KEY_SQL_PASSWORDu1", "KEY_SQL_PASSWORDu2"}) {
            EXPECT_TRUE(CacheHelper::remove(QLatin1String(name)));
            EXPECT_TRUE(CacheHelper::removeDocument(QLatin1String(name)));
        }
        QFile::remove(secretsFile());
        UserUtil::resetUser();
    }
    void TearDown() override
    {
        UserUtil::resetUser();
        QFile::remove(secretsFile());
    }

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

    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u1"); });
    CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("pw-one"));
    CacheUtil::writeSqlPassword(QStringLiteral("doc2"), QStringLiteral("pw-two"));
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "pw-one");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc2")), "pw-two");
    const Json map = Json::parse(service.entries().value("KEY_SQL_PASSWORDu1").toStdString());
    EXPECT_EQ(map, Json::parse(R"({"doc1":"pw-one","doc2":"pw-two"})"));

    // Another user is never offered the first user's password.
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u2"); });
    EXPECT_FALSE(CacheUtil::readSqlPassword(QStringLiteral("doc1")));
    CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("pw-u2"));
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "pw-u2");

    // A new run reads them from the service, not from memory of this one.
    auto fresh = std::make_unique<MemoryCredentialStore>();
    for (auto it = service.entries().cbegin(); it != service.entries().cend(); ++it)
        fresh->write(it.key(), it.value());
    Credentials::install(std::move(fresh));
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u1"); });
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
    EXPECT_TRUE(CacheHelper::setString(QStringLiteral("KEY_TOKEN"), QStringLiteral("old-token")));
    EXPECT_TRUE(CacheHelper::setString(QStringLiteral("KEY_SQL_PASSWORDu1"), QStringLiteral(R"({"doc9":"old-pw"})")));
    MemoryCredentialStore &service = install();
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u1"); });

    EXPECT_EQ(CacheUtil::getToken(), "old-token");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc9")), "old-pw");
    EXPECT_EQ(service.entries().value("KEY_TOKEN"), "old-token");
    EXPECT_TRUE(service.entries().contains("KEY_SQL_PASSWORDu1"));
    EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("KEY_TOKEN")));
    EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("KEY_SQL_PASSWORDu1")));
    EXPECT_FALSE(allStoredBytes().contains("old-token"));
    EXPECT_FALSE(allStoredBytes().contains("old-pw"));
}

TEST_F(CredentialStoreTest, WithoutAServiceSecretsAreKeptInAFileOnlyTheUserReadsAndMoveInOnceOneAnswers)
{
    EXPECT_TRUE(CacheHelper::setString(QStringLiteral("KEY_TOKEN"), QStringLiteral("left-token")));
    install(false);
    // A value left by an earlier installation is used but not dropped: nothing has taken it over yet.
    EXPECT_EQ(CacheUtil::getToken(), "left-token");
    EXPECT_FALSE(Credentials::serviceAvailable());
    EXPECT_TRUE(CacheHelper::containsKey(QStringLiteral("KEY_TOKEN")));

    QFuture<bool> kept = CacheUtil::setToken(QStringLiteral("run-token"));
    ASSERT_TRUE(kept.isFinished());
    EXPECT_TRUE(kept.result());
    EXPECT_EQ(Credentials::fallbackPath(), secretsFile());
    EXPECT_EQ(modeOf(secretsFile()), 0600u);
    SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u2"); });
    EXPECT_TRUE(CacheUtil::writeSqlPassword(QStringLiteral("doc1"), QStringLiteral("run-pw")).result());
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "run-pw");
    EXPECT_EQ(modeOf(secretsFile()), 0600u);
    QFile file(secretsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The entries in any order.
    EXPECT_EQ(nlohmann::json::parse(file.readAll().toStdString()),
              nlohmann::json::parse(R"({"KEY_TOKEN":"run-token","KEY_SQL_PASSWORDu2":"{\"doc1\":\"run-pw\"}"})"));
    file.close();
    const QByteArray stored = allStoredBytes();
    EXPECT_FALSE(stored.contains("run-token"));
    EXPECT_FALSE(stored.contains("run-pw"));
    // The newer token replaced the one left in clear.
    EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("KEY_TOKEN")));

    // The next run without a service finds them in the file.
    install(false);
    EXPECT_EQ(CacheUtil::getToken(), "run-token");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "run-pw");

    // A run whose service answers takes them in and leaves the file with nothing.
    MemoryCredentialStore &service = install();
    EXPECT_EQ(CacheUtil::getToken(), "run-token");
    EXPECT_EQ(CacheUtil::readSqlPassword(QStringLiteral("doc1")), "run-pw");
    EXPECT_EQ(service.entries().value("KEY_TOKEN"), "run-token");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(Json::parse(file.readAll().toStdString()), Json::object());
}

TEST_F(CredentialStoreTest, AnUnreadableSecretsFileIsKeptAsideNotWrittenOver)
{
    (void)CacheHelper::takeKeptAside(); // what tests before this one kept aside
    {
        QFile broken(secretsFile());
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("{\"KEY_TOKEN\": \"half");
    }
    install(false);
    EXPECT_EQ(CacheUtil::getToken(), "");
    EXPECT_TRUE(CacheUtil::setToken(QStringLiteral("new-token")).result());
    const QStringList aside = CacheHelper::takeKeptAside();
    ASSERT_EQ(aside.size(), 1);
    QFile kept(aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "{\"KEY_TOKEN\": \"half");
    kept.remove();
    install(false);
    EXPECT_EQ(CacheUtil::getToken(), "new-token");
}

TEST_F(CredentialStoreTest, NothingWaitsForTheServiceAndAWriteAnswersOnceItHas)
{
    auto late = std::make_unique<LateStore>();
    LateStore &service = *late;
    Credentials::install(std::move(late));

    // A read is asked for and answered later; meanwhile the name has no value and the start can go on.
    QFuture<void> token = Credentials::load(QStringLiteral("KEY_TOKEN"));
    QFuture<void> sql = Credentials::load(QStringLiteral("KEY_SQL_PASSWORDu1"));
    ASSERT_EQ(service.reads.size(), 2u);
    EXPECT_FALSE(Credentials::loaded().isFinished());
    EXPECT_EQ(Credentials::value(QStringLiteral("KEY_TOKEN")), std::nullopt);
    EXPECT_EQ(service.reads.size(), 2u) << "a name being asked for is not asked for again";
    LateStore::answer(service.reads[0], {CredentialStore::Status::found, QStringLiteral("svc-token")});
    EXPECT_TRUE(token.isFinished());
    EXPECT_FALSE(Credentials::loaded().isFinished());
    EXPECT_EQ(CacheUtil::getToken(), "svc-token");

    // A value set while its read is under way is newer than what the read brings.
    CacheUtil::setToken(QStringLiteral("typed"));
    QFuture<bool> written = Credentials::setValue(QStringLiteral("KEY_SQL_PASSWORDu1"), QStringLiteral(R"({"d":"p"})"));
    LateStore::answer(service.reads[1], {CredentialStore::Status::found, QStringLiteral(R"({"d":"old"})")});
    EXPECT_TRUE(Credentials::loaded().isFinished());
    EXPECT_EQ(Credentials::value(QStringLiteral("KEY_SQL_PASSWORDu1")), R"({"d":"p"})");

    // The write answers when the service does, with what it said; a service that turns out to be missing
    // sends the secret to the file.
    EXPECT_FALSE(written.isFinished());
    LateStore::answer(service.writes[1], CredentialStore::Write::unavailable);
    ASSERT_TRUE(written.isFinished());
    EXPECT_TRUE(written.result()) << "kept in the file";
    EXPECT_FALSE(Credentials::serviceAvailable());
    EXPECT_EQ(modeOf(secretsFile()), 0600u);
    QFuture<bool> afterRefusal = CacheUtil::setToken(QStringLiteral("file-token"));
    EXPECT_TRUE(afterRefusal.isFinished() && afterRefusal.result());
    EXPECT_EQ(service.written.size(), 2) << "a service that is missing is not asked again this run";
    install(false);
    EXPECT_EQ(CacheUtil::getToken(), "file-token");
}

TEST_F(CredentialStoreTest, DesktopServiceAnswersOrIsReportedMissingWithinItsBound)
{
    // Whatever this machine offers, a read ends with an answer and never finds a name nobody wrote.
    KeychainCredentialStore service(300);
    const QFuture<CredentialStore::Answer> answer = service.read(QStringLiteral("KEY_TAGWELL_TEST_NEVER_WRITTEN"));
    ASSERT_TRUE(waitUntil([&] { return answer.isFinished(); }));
    EXPECT_NE(answer.result().status, CredentialStore::Status::found);
}

// A service that is there but refuses (or leaves its prompt unanswered past the bound, which the keychain
// store reports the same way): the secret stays in memory for the run, the user is told once, and no file
// is written; a copy a run without a service left in the file stays there, since nothing took it over.
TEST_F(CredentialStoreTest, ARefusedCredentialServiceWritesNoFileAndKeepsTheFileCopyItDidNotTake)
{
    QStringList toasts;
    AppOverlay::setToastSink([&toasts](const QString &text) { toasts << text; });
    struct Case {
        const char *what;
        CredentialStore::Status read;
        CredentialStore::Write write;
    };
    for (const Case &refusal : {Case{"refused reading", CredentialStore::Status::refused, CredentialStore::Write::refused},
                                Case{"refused writing", CredentialStore::Status::missing, CredentialStore::Write::refused}}) {
        SCOPED_TRACE(refusal.what);
        toasts.clear();
        QFile::remove(secretsFile());
        auto late = std::make_unique<LateStore>();
        LateStore &service = *late;
        Credentials::install(std::move(late));
        Credentials::load(QStringLiteral("KEY_TOKEN"));
        LateStore::answer(service.reads[0], {refusal.read, {}});
        QFuture<bool> first = CacheUtil::setToken(QStringLiteral("run-token"));
        if (!first.isFinished())
            LateStore::answer(service.writes[0], refusal.write);
        ASSERT_TRUE(first.isFinished());
        EXPECT_FALSE(first.result()) << "the sign-in is not remembered";
        EXPECT_TRUE(CacheUtil::setToken(QStringLiteral("second-token")).isFinished());
        EXPECT_EQ(CacheUtil::getToken(), "second-token");
        EXPECT_FALSE(QFile::exists(secretsFile()));
        EXPECT_FALSE(allStoredBytes().contains("run-token"));
        EXPECT_FALSE(allStoredBytes().contains("second-token"));
        EXPECT_EQ(toasts.size(), 1) << toasts.join(" | ").toStdString();
    }

    // A file left by a run without a service; this run's service reads nothing and refuses the move-in.
    install(false);
    ASSERT_TRUE(CacheUtil::setToken(QStringLiteral("file-token")).result());
    auto late = std::make_unique<LateStore>();
    LateStore &service = *late;
    Credentials::install(std::move(late));
    Credentials::load(QStringLiteral("KEY_TOKEN"));
    LateStore::answer(service.reads[0], {CredentialStore::Status::missing, {}});
    EXPECT_EQ(CacheUtil::getToken(), "file-token");
    ASSERT_EQ(service.writes.size(), 1u);
    LateStore::answer(service.writes[0], CredentialStore::Write::refused);
    QCoreApplication::processEvents();
    install(false);
    EXPECT_EQ(CacheUtil::getToken(), "file-token");
    AppOverlay::setToastSink({});
}

// What lies where the secrets file should be is read only when it is a plain file of this user that nobody
// else may read or write: a symbolic link is not followed (neither its target read nor written through), and
// it, a folder, a file others may read and garbage are each kept aside with the user told, the new secret
// going into a fresh file of the user's own.
TEST_F(CredentialStoreTest, ASymlinkedOrUnsafeSecretsFileIsNeverReadOrFollowed)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("planted.json"));
    const QByteArray planted = R"({"KEY_TOKEN":"planted-token"})";
    struct Case {
        const char *what;
        std::function<void()> put;
    };
    const auto putFile = [&](const QByteArray &bytes, QFileDevice::Permissions permissions) {
        QFile file(secretsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(file.setPermissions(permissions));
    };
    const Case cases[] = {
        {"symbolic link", [&] {
             QFile file(target);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(planted);
             file.close();
             ASSERT_TRUE(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
             ASSERT_TRUE(QFile::link(target, secretsFile()));
         }},
        {"folder", [&] { ASSERT_TRUE(QDir().mkpath(secretsFile())); }},
        {"readable by others", [&] {
             putFile(planted, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
         }},
        {"writable by the group", [&] {
             putFile(planted, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteGroup);
         }},
        {"garbage", [&] { putFile("\x01\x02 no secrets", QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
    };
    for (const Case &unsafe : cases) {
        SCOPED_TRACE(unsafe.what);
        (void)CacheHelper::takeKeptAside();
        unsafe.put();
        install(false);
        EXPECT_EQ(CacheUtil::getToken(), "");
        const QStringList aside = CacheHelper::takeKeptAside();
        EXPECT_EQ(aside.size(), 1);
        ASSERT_TRUE(CacheUtil::setToken(QStringLiteral("own-token")).result());
        EXPECT_FALSE(QFileInfo(secretsFile()).isSymLink());
        EXPECT_TRUE(QFileInfo(secretsFile()).isFile());
        EXPECT_EQ(modeOf(secretsFile()), 0600u);
        QFile written(target);
        if (written.exists()) {
            ASSERT_TRUE(written.open(QIODevice::ReadOnly));
            EXPECT_EQ(written.readAll(), planted) << "written through the link";
        }
        install(false);
        EXPECT_EQ(CacheUtil::getToken(), "own-token");
        for (const QString &path : aside)
            QFileInfo(path).isDir() ? (void)QDir(path).removeRecursively() : (void)QFile::remove(path);
        QFile::remove(secretsFile());
        QFile::remove(target);
    }
}
