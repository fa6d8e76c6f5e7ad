#include "app/utils/single_instance_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A support folder of the program's own, where the socket's private folder can be made.
QString supportFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

// Each test its own identity, so runs in parallel never meet.
QString uniqueName()
{
    return SingleInstanceGuard::serverName(supportFolder(), QUuid::createUuid().toString(QUuid::WithoutBraces));
}

// A local server of anyone's at `path`, made where its folder lets it.
std::unique_ptr<QLocalServer> squat(const QString &path)
{
    auto server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(path);
    return server->listen(path) ? std::move(server) : nullptr;
}

// Sets the runtime folder for one test and puts the old one back.
struct RuntimeFolder {
    explicit RuntimeFolder(const QString &path) : kept(qgetenv("XDG_RUNTIME_DIR")) { qputenv("XDG_RUNTIME_DIR", path.toLocal8Bit()); }
    ~RuntimeFolder() { kept.isEmpty() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", kept); }
    QByteArray kept;
};

} // namespace

TEST(SingleInstanceGuard, TheNameHoldsTheSharedIdentityTheUserAndTheDataFolder)
{
    const QString name = SingleInstanceGuard::serverName(QStringLiteral("/home/u/.local/share"));
    EXPECT_TRUE(QFileInfo(name).fileName().startsWith(QLatin1String("A0488AD7-D9E4-4632-90CF-ACA24C18B7DB-")));
    EXPECT_TRUE(QDir::isAbsolutePath(name));
    // The same folder however it is spelled, and another folder apart.
    EXPECT_EQ(name, SingleInstanceGuard::serverName(QStringLiteral("/home/u/.local/x/../share/")));
    EXPECT_NE(name, SingleInstanceGuard::serverName(QStringLiteral("/tmp/other")));
    // Two users of one folder (a shared one, or the same path on one machine) never share a socket; its own
    // name tells them apart too, not only the folder it is placed in.
    const QString identity = QString::fromLatin1(SingleInstanceGuard::pipeName);
    const QString first = SingleInstanceGuard::serverName(QStringLiteral("/srv/labels"), identity, 1000);
    const QString second = SingleInstanceGuard::serverName(QStringLiteral("/srv/labels"), identity, 1001);
    EXPECT_NE(first, second);
    EXPECT_NE(QFileInfo(first).fileName(), QFileInfo(second).fileName());
}

// The support folder reached through a symbolic link is the same folder: a second start through the link
// hands its arguments to the first instead of running a second instance on the same database.
TEST(SingleInstanceGuard, ASymlinkToTheSupportFolderReachesTheSameInstance)
{
    QTemporaryDir base;
    const QString real = base.filePath(QStringLiteral("support"));
    const QString link = base.filePath(QStringLiteral("through-link"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, link));
    const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    SingleInstanceGuard first(SingleInstanceGuard::serverName(real, identity));
    ASSERT_TRUE(first.acquire({}));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
    SingleInstanceGuard later(SingleInstanceGuard::serverName(link + QStringLiteral("/"), identity));
    EXPECT_FALSE(later.acquire({QStringLiteral("through the link.tqz")}));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("through the link.tqz")});
}

// Without a runtime folder the socket goes beside the support folder, unless its path would not fit a socket's
// address there: a deep support folder still keeps a second start from running on the same database.
TEST(SingleInstanceGuard, ADeepSupportFolderStillHasOneInstance)
{
    RuntimeFolder runtime{QString()};
    QTemporaryDir base;
    const QString deep = base.filePath(QStringLiteral("a-support-folder-nested/quite/deep/below/its/home/Tagwell/Tagwell"));
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString name = SingleInstanceGuard::serverName(deep, identity);
    EXPECT_LT(QFile::encodeName(name).size(), qsizetype(sizeof(sockaddr_un::sun_path)));
    EXPECT_EQ(name, SingleInstanceGuard::serverName(deep + QStringLiteral("/"), identity));

    SingleInstanceGuard first(name);
    ASSERT_TRUE(first.acquire({}));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
    SingleInstanceGuard later(name);
    EXPECT_FALSE(later.acquire({QStringLiteral("deep.tqz")}));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("deep.tqz")});
}

// Someone listening first where the socket's name would be found (the shared temporary folder, or a runtime
// folder others can write in) never receives a start's arguments, and the start runs as an instance of its own.
TEST(SingleInstanceGuard, ASquattedInstanceSocketDoesNotReceiveTheArguments)
{
    QTemporaryDir openRuntime;
    ASSERT_TRUE(QFile::setPermissions(openRuntime.path(), QFileDevice::Permissions(0x7777)));
    for (const bool openRuntimeFolder : {false, true}) {
        SCOPED_TRACE(openRuntimeFolder ? "runtime folder open to others" : "no runtime folder");
        RuntimeFolder runtime(openRuntimeFolder ? openRuntime.path() : QString());
        const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString name = SingleInstanceGuard::serverName(supportFolder(), identity);
        const QString fileName = QFileInfo(name).fileName();
        std::vector<std::unique_ptr<QLocalServer>> squatters;
        for (const QString &place : {QDir::tempPath(), openRuntime.path()})
            if (auto squatter = squat(QDir(place).filePath(fileName)))
                squatters.push_back(std::move(squatter));
        ASSERT_FALSE(squatters.empty());
        std::vector<std::unique_ptr<QSignalSpy>> heard;
        for (const auto &squatter : squatters)
            heard.push_back(std::make_unique<QSignalSpy>(squatter.get(), &QLocalServer::newConnection));

        SingleInstanceGuard start(name);
        EXPECT_TRUE(start.acquire({QStringLiteral("/home/u/private.tqz")}));
        QCoreApplication::processEvents();
        for (const auto &spy : heard)
            EXPECT_EQ(spy->size(), 0);
        EXPECT_FALSE(name.startsWith(openRuntime.path()));
        EXPECT_FALSE(name.startsWith(QDir::tempPath() + QLatin1Char('/') + fileName));
    }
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
    ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path()));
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
