#include "app/utils/single_instance_guard.h"

#include <QDir>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Each test its own identity, so runs in parallel never meet.
QString uniqueName()
{
    return SingleInstanceGuard::serverName(QStringLiteral("/data"),
                                           QUuid::createUuid().toString(QUuid::WithoutBraces));
}

} // namespace

TEST(SingleInstanceGuard, TheNameHoldsTheSharedIdentityTheUserAndTheDataFolder)
{
    const QString name = SingleInstanceGuard::serverName(QStringLiteral("/home/u/.local/share"));
    EXPECT_TRUE(name.startsWith(QLatin1String("A0488AD7-D9E4-4632-90CF-ACA24C18B7DB-")));
    EXPECT_GT(name.size(), qsizetype(strlen(SingleInstanceGuard::pipeName)) + 1);
    // The same folder however it is spelled, and another folder apart.
    EXPECT_EQ(name, SingleInstanceGuard::serverName(QStringLiteral("/home/u/.local/x/../share/")));
    EXPECT_NE(name, SingleInstanceGuard::serverName(QStringLiteral("/tmp/other")));
}

TEST(SingleInstanceGuard, ALaterStartHandsItsArgumentsToTheFirstAndGivesWay)
{
    const QString name = uniqueName();
    SingleInstanceGuard first(name);
    ASSERT_TRUE(first.acquire({}));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);

    const QList<QStringList> starts = {
        {QStringLiteral("/home/u/label one.tqz"), QStringLiteral("--other"), QStringLiteral("标签.tqz")},
        {},
    };
    for (const QStringList &arguments : starts) {
        SingleInstanceGuard later(name);
        EXPECT_FALSE(later.acquire(arguments));
        ASSERT_TRUE(received.wait(5000)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(received.takeFirst().at(0).toStringList(), arguments);
    }
}

TEST(SingleInstanceGuard, ASocketLeftByACrashedInstanceIsReplaced)
{
    const QString name = uniqueName();
    // A socket file nobody listens on, as a killed instance leaves it.
    const QByteArray path = QDir(QDir::tempPath()).filePath(name).toLocal8Bit();
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstanceGuard guard(name);
    EXPECT_TRUE(guard.acquire({}));
    QSignalSpy received(&guard, &SingleInstanceGuard::secondStart);
    SingleInstanceGuard later(name);
    EXPECT_FALSE(later.acquire({QStringLiteral("a.tqz")}));
    EXPECT_TRUE(received.wait(5000));
}

TEST(SingleInstanceGuard, AConnectionThatIsNoArgumentListIsDropped)
{
    const QString name = uniqueName();
    SingleInstanceGuard guard(name);
    ASSERT_TRUE(guard.acquire({}));
    QSignalSpy received(&guard, &SingleInstanceGuard::secondStart);
    for (const QByteArray &junk : {QByteArray("not json"), QByteArray("{\"a\":1}")}) {
        QLocalSocket socket;
        socket.connectToServer(name);
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    // A real start after the junk is still heard, and the junk gave nothing.
    SingleInstanceGuard later(name);
    EXPECT_FALSE(later.acquire({QStringLiteral("x")}));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("x")});
}
