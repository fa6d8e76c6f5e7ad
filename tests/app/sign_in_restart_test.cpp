// A sign-in outlives the application on a desktop without a credential service: one run of this program
// signs in against the local API server and ends, the next starts on the same support folder and is still
// signed in. Both runs use the desktop's own credential store with no session bus to reach it, so the
// token goes to the secrets file, which only the user may read.
#include "app_test_env.h"
#include "support/api_server_fixture.h"
#include "support/wait_until.h"

#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/user_util.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

constexpr const char *kStep = "TAGWELL_RESTART_STEP";
constexpr const char *kData = "TAGWELL_RESTART_DATA";

// One run of the application's start as main makes it, in a process of its own: "sign-in" or "again".
struct StepRun {
    int exitCode = -1;
    QString errors;
};

StepRun runStep(const QString &step, const QString &data, const QString &api)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kStep), step);
    env.insert(QString::fromLatin1(kData), data);
    env.insert(QString::fromLatin1(NetHost::developmentVariable), api);
    // No session bus: the desktop's credential service cannot be reached.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + data + QStringLiteral("/no-bus"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=SignInRestart.OneRun")});
    // The server answering the child lives in this process: its loop turns while the child runs.
    waitUntil([&] { return child.state() == QProcess::NotRunning; }, 120000);
    return {child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1, QString::fromLocal8Bit(child.readAllStandardError())};
}

} // namespace

TEST(SignInRestart, TheSignInSurvivesARestartWithoutACredentialServiceInAFileOnlyTheUserReads)
{
    QTemporaryDir data;
    TestApiServer server;
    ASSERT_TRUE(server.start());
    const QString api = server.origin();

    const StepRun signIn = runStep(QStringLiteral("sign-in"), data.path(), api);
    ASSERT_EQ(signIn.exitCode, 0) << signIn.errors.toStdString();
    const QString secrets = data.path() + QStringLiteral("/com.brennet.tagwell/credentials.json");
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(secrets).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(signIn.errors.count(QStringLiteral("secrets are kept in ") + secrets), 1) << signIn.errors.toStdString();

    const StepRun again = runStep(QStringLiteral("again"), data.path(), api);
    EXPECT_EQ(again.exitCode, 0) << again.errors.toStdString();
}

// One run, started by the test above; alone it has nothing to do.
TEST(SignInRestart, OneRun)
{
    const QString step = qEnvironmentVariable(kStep);
    if (step.isEmpty())
        GTEST_SKIP() << "a run of the restart test";
    CacheUtil::init(qEnvironmentVariable(kData));
    netClient().configNet();
    ASSERT_TRUE(waitUntil([] { return Credentials::loaded().isFinished(); }));
    if (step == QLatin1String("sign-in")) {
        EXPECT_FALSE(UserUtil::isLogin());
        const QFuture<bool> signedIn = UserUtil::login(QStringLiteral("123456"), true, false, {}, QStringLiteral("+49"),
                                                       QStringLiteral("restart"));
        ASSERT_TRUE(waitUntil([&] { return signedIn.isFinished(); }));
        EXPECT_TRUE(signedIn.result());
        EXPECT_FALSE(Credentials::serviceAvailable());
        return;
    }
    EXPECT_TRUE(UserUtil::isLogin());
    const QFuture<bool> loaded = UserUtil::loadUser();
    ASSERT_TRUE(waitUntil([&] { return loaded.isFinished(); }));
    EXPECT_TRUE(loaded.result());
    EXPECT_EQ(UserUtil::currentUser().id, QStringLiteral("restart"));
}
