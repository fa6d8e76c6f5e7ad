// The keep-awake lock against a screen saver on a private session bus that answers only when the test says
// so: the lock is asked for and let go without the asking thread waiting for the answer, and one let go
// before the answer came is released as soon as it is granted.
#include "plugins/printer/wake_lock.h"
#include "support/wait_until.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

class WakeLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            GTEST_SKIP() << "no dbus-daemon on this machine";
        bus.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        ASSERT_TRUE(waitUntil([this] { return bus.canReadLine() || bus.state() == QProcess::NotRunning; }));
        const QByteArray address = bus.readLine().trimmed();
        ASSERT_FALSE(address.isEmpty());
        // Before the session bus is first used in this program, which only this test does.
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        saver.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        saver.start(QStringLiteral(TAGWELL_FAKE_SCREEN_SAVER), {});
        ASSERT_TRUE(said("ready"));
    }
    void TearDown() override
    {
        for (QProcess *process : {&saver, &bus}) {
            process->kill();
            process->waitForFinished();
        }
    }
    // Waits for the screen saver's next line and whether it is `line`.
    bool said(const QByteArray &line)
    {
        if (!waitUntil([this] { return saver.canReadLine() || saver.state() == QProcess::NotRunning; }))
            return false;
        const QByteArray next = saver.readLine().trimmed();
        EXPECT_EQ(next, line);
        return next == line;
    }
    void answer() { saver.write("answer\n"); }

    QProcess bus;
    QProcess saver;
};

TEST_F(WakeLockTest, TheLockIsTakenAndLetGoWithoutWaitingAndOneLetGoEarlyIsReleasedOnceGranted)
{
    const std::shared_ptr<WakeLock> lock = WakeLock::desktop();
    // The screen saver has not answered when hold() returns: a lock that waited would have given up.
    std::unique_ptr<WakeLock::Hold> hold = lock->hold();
    ASSERT_TRUE(said("inhibit"));
    answer();
    // Once the hold goes, the granted inhibition is let go, whether the answer was taken before or after.
    hold.reset();
    ASSERT_TRUE(said("release 41"));

    // Let go at once, before the screen saver answered.
    lock->hold().reset();
    ASSERT_TRUE(said("inhibit"));
    answer();
    ASSERT_TRUE(said("release 42"));
}
