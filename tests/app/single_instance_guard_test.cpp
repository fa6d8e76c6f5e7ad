#include "app/utils/single_instance_guard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include "support/wait_until.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A support folder of the test's own (not made yet) and an identity of its own, so runs in parallel never meet.
struct Support {
    QTemporaryDir base;
    QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QString folder() const { return base.filePath(QStringLiteral("support")); }
};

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

// The address Qt gives a name in the abstract namespace, for a process that binds or connects without Qt.
std::pair<sockaddr_un, socklen_t> abstractAddress(const QString &name)
{
    // Qt either pads the address to its whole size or ends it with the name: a probe tells which.
    QLocalServer probe;
    probe.setSocketOptions(QLocalServer::AbstractNamespaceOption);
    const QString probeName = QUuid::createUuid().toString(QUuid::WithoutBraces);
    sockaddr_un bound{};
    socklen_t boundSize = sizeof bound;
    if (!probe.listen(probeName) || ::getsockname(int(probe.socketDescriptor()), reinterpret_cast<sockaddr *>(&bound), &boundSize) != 0)
        return {};
    const QByteArray encoded = QFile::encodeName(name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + 1, encoded.constData(), std::size_t(encoded.size()));
    const socklen_t exact = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(encoded.size()));
    const socklen_t probeExact = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(probeName.size()));
    return {address, boundSize == probeExact ? exact : socklen_t(sizeof address)};
}

// A process of another user ("nobody") at one end of a socket in the abstract namespace: it binds or
// connects as this (root) process and takes the other user's id before it listens or sends, so the system
// reports that id as its peer. Between fork and exit the child makes system calls only.
class OtherUser {
public:
    static constexpr uid_t id = 65534;
    enum class Role { listen, send };

    OtherUser(Role role, const QString &name, const QByteArray &message = {})
    {
        const auto [address, size] = abstractAddress(name);
        if (size == 0 || ::pipe2(ready_, O_CLOEXEC) != 0 || ::pipe2(stop_, O_CLOEXEC) != 0 || ::pipe2(report_, O_CLOEXEC) != 0)
            return;
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0 || (role == Role::listen && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0))
            return;
        pid_ = ::fork();
        if (pid_ != 0) {
            ::close(fd);
            return;
        }
        // The test's ends of the pipes are the test's alone: a stop is seen once the test closes its end.
        for (const int end : {ready_[0], stop_[1], report_[0]})
            ::close(end);
        if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 || ::setuid(id) != 0)
            ::_exit(2);
        std::uint64_t total = 0;
        if (role == Role::listen) {
            if (::listen(fd, 16) != 0)
                ::_exit(3);
            (void)!::write(ready_[1], "r", 1);
            // Every connection's bytes counted until the test says stop.
            for (;;) {
                pollfd waits[2] = {{fd, POLLIN, 0}, {stop_[0], POLLIN, 0}};
                if (::poll(waits, 2, 60000) <= 0 || waits[1].revents != 0)
                    break;
                const int connection = ::accept(fd, nullptr, nullptr);
                if (connection >= 0)
                    total += drain(connection);
            }
        } else {
            if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), size) != 0)
                ::_exit(3);
            (void)!::write(ready_[1], "r", 1);
            (void)::send(fd, message.constData(), std::size_t(message.size()), MSG_NOSIGNAL);
            ::shutdown(fd, SHUT_WR);
            // Until the instance closes the connection, whether it read the list or not.
            total = drain(fd);
        }
        (void)!::write(report_[1], &total, sizeof total);
        ::_exit(0);
    }

    ~OtherUser()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        for (int *pipe : {ready_, stop_, report_})
            for (int i : {0, 1})
                if (pipe[i] >= 0)
                    ::close(pipe[i]);
    }

    // Whether the child listens or has connected.
    bool ready() const
    {
        char byte = 0;
        pollfd wait{ready_[0], POLLIN, 0};
        return pid_ > 0 && ::poll(&wait, 1, 30000) == 1 && ::read(ready_[0], &byte, 1) == 1;
    }
    // Whether the child has reported (a sender once its connection was closed).
    bool reported() const
    {
        pollfd wait{report_[0], POLLIN, 0};
        return ::poll(&wait, 1, 0) == 1;
    }
    // The bytes the child received; a listener is stopped first.
    std::optional<std::uint64_t> received()
    {
        ::close(stop_[1]);
        stop_[1] = -1;
        std::uint64_t total = 0;
        pollfd wait{report_[0], POLLIN, 0};
        if (::poll(&wait, 1, 30000) != 1 || ::read(report_[0], &total, sizeof total) != sizeof total)
            return std::nullopt;
        return total;
    }

private:
    static std::uint64_t drain(int connection)
    {
        std::uint64_t total = 0;
        char buffer[4096];
        for (;;) {
            pollfd wait{connection, POLLIN, 0};
            if (::poll(&wait, 1, 10000) <= 0)
                break;
            const ssize_t got = ::read(connection, buffer, sizeof buffer);
            if (got <= 0)
                break;
            total += std::uint64_t(got);
        }
        ::close(connection);
        return total;
    }

    pid_t pid_ = -1;
    int ready_[2] = {-1, -1};
    int stop_[2] = {-1, -1};
    int report_[2] = {-1, -1};
};

// A folder under `base` whose socket beside it (no runtime folder) would be exactly `bytes` long: the
// length worked out by hand from the parts of the name, not by the guard.
QString folderWithSocketPathOf(const QTemporaryDir &base, const QString &identity, qsizetype bytes)
{
    const QString user = QString::number(::geteuid());
    const QString root = QFileInfo(base.path()).canonicalFilePath() + QLatin1Char('/');
    const qsizetype fixed = root.size() + QStringLiteral("/.instance-").size() + user.size() + 1 + identity.size() + 1 +
                            user.size() + 1 + 16;
    return root + QString(bytes - fixed, QLatin1Char('p'));
}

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
    SingleInstanceGuard first(real, identity);
    ASSERT_TRUE(first.acquire({}));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
    SingleInstanceGuard later(link + QStringLiteral("/"), identity);
    EXPECT_FALSE(later.acquire({QStringLiteral("through the link.tqz")}));
    EXPECT_EQ(later.refusal(), QString());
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

    SingleInstanceGuard first(deep, identity);
    ASSERT_TRUE(first.acquire({}));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
    SingleInstanceGuard later(deep, identity);
    EXPECT_FALSE(later.acquire({QStringLiteral("deep.tqz")}));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("deep.tqz")});
}

// However long the support folder's path, two starts on it are one instance and the later one's arguments
// arrive: a socket path that does not fit Qt's address (at most 106 bytes: a zero goes before and after it)
// goes to a shorter place, one that fits stays beside the folder.
TEST(SingleInstanceGuard, PathOfAnyLengthLeavesOneInstance)
{
    // Qt's address is 108 bytes (sockaddr_un's path) and holds a zero before and after the path.
    constexpr qsizetype longestPath = 106;
    RuntimeFolder runtime{QString()};
    for (const qsizetype bytes : {105, 106, 107, 108, 109, 180}) {
        SCOPED_TRACE(bytes);
        QTemporaryDir base;
        const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString folder = folderWithSocketPathOf(base, identity, bytes);
        const QStringList names = SingleInstanceGuard::serverNames(folder, identity);
        for (const QString &name : names)
            EXPECT_LE(QFile::encodeName(name).size(), longestPath) << name.toStdString();
        SingleInstanceGuard first(folder, identity);
        ASSERT_TRUE(first.acquire({}));
        ASSERT_FALSE(first.listeningOn().isEmpty());
        EXPECT_LE(QFile::encodeName(first.listeningOn()).size(), longestPath);
        if (bytes <= longestPath) {
            EXPECT_EQ(QFile::encodeName(first.listeningOn()).size(), bytes);
            EXPECT_EQ(first.listeningOn(), names.constFirst());
        }
        QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
        SingleInstanceGuard later(folder, identity);
        EXPECT_FALSE(later.acquire({QStringLiteral("long.tqz")}));
        EXPECT_EQ(later.refusal(), QString());
        ASSERT_TRUE(received.wait(5000));
        EXPECT_EQ(received.takeFirst().at(0).toStringList(), QStringList{QStringLiteral("long.tqz")});
    }
}

// Starts made at one moment on a support folder not made yet, one through a link and one through its real
// path, are one instance: the folder is resolved through its nearest existing parent, and the folder's
// lock decides which start runs.
TEST(SingleInstanceGuard, TwoStartsAtOneMomentThroughALinkAndItsRealPathAreOneInstance)
{
    QTemporaryDir base;
    const QString real = base.filePath(QStringLiteral("home"));
    const QString link = base.filePath(QStringLiteral("home-link"));
    ASSERT_TRUE(QDir().mkpath(real));
    ASSERT_TRUE(QFile::link(real, link));
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const QString fresh = QStringLiteral("support-%1").arg(round);
        const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
        EXPECT_EQ(SingleInstanceGuard::serverNames(QDir(link).filePath(fresh), identity).join(QLatin1Char(' ')).toStdString(),
                  SingleInstanceGuard::serverNames(QDir(real).filePath(fresh), identity).join(QLatin1Char(' ')).toStdString());
        QProcess throughLink;
        QProcess throughReal;
        throughLink.start(QStringLiteral(SINGLE_INSTANCE_START), {QDir(link).filePath(fresh), identity, QStringLiteral("link.tqz")});
        throughReal.start(QStringLiteral(SINGLE_INSTANCE_START), {QDir(real).filePath(fresh), identity, QStringLiteral("real.tqz")});
        QByteArray linkSaid;
        QByteArray realSaid;
        const auto bothSaid = [&] {
            linkSaid += throughLink.readAllStandardOutput();
            realSaid += throughReal.readAllStandardOutput();
            return linkSaid.contains('\n') && realSaid.contains('\n');
        };
        ASSERT_TRUE(waitUntil(bothSaid));
        const QByteArray outcomes = linkSaid.left(linkSaid.indexOf('\n')) + ' ' + realSaid.left(realSaid.indexOf('\n'));
        ASSERT_TRUE(outcomes == "only handed" || outcomes == "handed only") << outcomes.toStdString();
        QProcess &only = linkSaid.startsWith("only") ? throughLink : throughReal;
        QByteArray &said = linkSaid.startsWith("only") ? linkSaid : realSaid;
        ASSERT_TRUE(waitUntil([&] {
            said += only.readAllStandardOutput();
            return only.state() == QProcess::NotRunning;
        }));
        said += only.readAllStandardOutput();
        EXPECT_TRUE(said.contains(linkSaid.startsWith("only") ? "received real.tqz" : "received link.tqz")) << said.toStdString();
        throughLink.waitForFinished();
        throughReal.waitForFinished();
    }
}

// Whatever stands in the socket's way, a later start reaches the instance: a folder where the socket should
// be, or another local user's folder where a start once looked for a short place.
TEST(SingleInstanceGuard, SingleInstanceWhateverStandsWhereTheSocketWouldBe)
{
    RuntimeFolder runtime{QString()};
    for (const bool folderAtTheSocket : {true, false}) {
        SCOPED_TRACE(folderAtTheSocket ? "a folder where the socket would be" : "another user's folder in the temporary folder");
        QTemporaryDir base;
        const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
        const QString folder = folderAtTheSocket ? base.filePath(QStringLiteral("support"))
                                                 : folderWithSocketPathOf(base, identity, 140);
        const QString othersFolder = QDir(QDir::tempPath()).filePath(QStringLiteral("tagwell-%1").arg(::geteuid()));
        bool madeOthersFolder = false;
        if (folderAtTheSocket) {
            ASSERT_TRUE(QDir().mkpath(SingleInstanceGuard::serverName(folder, identity)));
        } else {
            if (::geteuid() != 0)
                GTEST_SKIP() << "another user's folder needs root to be made";
            madeOthersFolder = !QFileInfo::exists(othersFolder) && QDir().mkpath(othersFolder);
            if (madeOthersFolder) {
                ASSERT_EQ(::chown(QFile::encodeName(othersFolder).constData(), OtherUser::id, OtherUser::id), 0);
            }
        }
        SingleInstanceGuard first(folder, identity);
        EXPECT_TRUE(first.acquire({}));
        QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
        SingleInstanceGuard later(folder, identity);
        EXPECT_FALSE(later.acquire({QStringLiteral("in the way.tqz")}));
        EXPECT_EQ(later.refusal(), QString());
        EXPECT_TRUE(received.wait(5000));
        if (madeOthersFolder)
            QDir(othersFolder).removeRecursively();
    }
}

// A later start looks for the instance holding the folder only where this user's instance could be: a socket
// another user listens on where the name would be found gets nothing, and the start says why it ends.
TEST(SingleInstanceGuard, NothingIsHandedToOtherUsersSocket)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's socket needs root to be made";
    RuntimeFolder runtime{QString()};
    QTemporaryDir base;
    const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Too deep for a path: the name is in the abstract namespace, where anybody may listen first.
    const QString folder = folderWithSocketPathOf(base, identity, 150);
    const QString name = SingleInstanceGuard::serverName(folder, identity);
    ASSERT_FALSE(QDir::isAbsolutePath(name));
    OtherUser other(OtherUser::Role::listen, name);
    ASSERT_TRUE(other.ready());

    SingleInstanceGuard first(folder, identity);
    ASSERT_TRUE(first.acquire({}));
    SingleInstanceGuard later(folder, identity);
    EXPECT_FALSE(later.acquire({QStringLiteral("/home/u/private.tqz")}));
    EXPECT_NE(later.refusal(), QString());
    EXPECT_EQ(other.received(), std::optional<std::uint64_t>(0));
}

// The instance takes arguments from starts of its own user only: one of another user's reaching its name in
// the abstract namespace (open to all) is turned away, and a start of its own is still heard.
TEST(SingleInstanceGuard, ArgumentsFromOtherUsersSocketAreTurnedAway)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "another user's socket needs root to be made";
    RuntimeFolder runtime{QString()};
    QTemporaryDir base;
    const QString identity = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString folder = folderWithSocketPathOf(base, identity, 150);
    SingleInstanceGuard first(folder, identity);
    ASSERT_TRUE(first.acquire({}));
    ASSERT_FALSE(QDir::isAbsolutePath(first.listeningOn()));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);
    {
        OtherUser other(OtherUser::Role::send, first.listeningOn(), QByteArrayLiteral("[\"/tmp/planted.tqz\"]"));
        ASSERT_TRUE(other.ready());
        ASSERT_TRUE(waitUntil([&other] { return other.reported(); }));
    }
    SingleInstanceGuard later(folder, identity);
    EXPECT_FALSE(later.acquire({QStringLiteral("mine.tqz")}));
    ASSERT_TRUE(waitUntil([&received] {
        for (const QList<QVariant> &start : received)
            if (start.at(0).toStringList() == QStringList{QStringLiteral("mine.tqz")})
                return true;
        return false;
    }));
    QCoreApplication::processEvents();
    EXPECT_EQ(received.size(), 1);
}

// A runtime folder, or the folder beside the support folder, that the group or others may write in is no
// place for the socket: anyone there could put one in its place.
TEST(SingleInstanceGuard, AFolderTheGroupOrOthersCanWriteIsNeverUsed)
{
    for (const int mode : {0770, 0707, 0777}) {
        SCOPED_TRACE(mode);
        QTemporaryDir openRuntime;
        ASSERT_EQ(::chmod(QFile::encodeName(openRuntime.path()).constData(), mode_t(mode)), 0);
        RuntimeFolder runtime(openRuntime.path());
        Support support;
        for (const QString &name : SingleInstanceGuard::serverNames(support.folder(), support.identity))
            EXPECT_FALSE(name.startsWith(openRuntime.path())) << name.toStdString();

        const QString besideFolder = QFileInfo(SingleInstanceGuard::serverName(support.folder(), support.identity)).path();
        ASSERT_TRUE(QDir().mkpath(besideFolder));
        ASSERT_EQ(::chmod(QFile::encodeName(besideFolder).constData(), mode_t(mode)), 0);
        SingleInstanceGuard first(support.folder(), support.identity);
        ASSERT_TRUE(first.acquire({}));
        EXPECT_FALSE(first.listeningOn().startsWith(besideFolder)) << first.listeningOn().toStdString();
    }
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
        Support support;
        const QString name = SingleInstanceGuard::serverName(support.folder(), support.identity);
        const QString fileName = QFileInfo(name).fileName();
        std::vector<std::unique_ptr<QLocalServer>> squatters;
        for (const QString &place : {QDir::tempPath(), openRuntime.path()})
            if (auto squatter = squat(QDir(place).filePath(fileName)))
                squatters.push_back(std::move(squatter));
        ASSERT_FALSE(squatters.empty());
        std::vector<std::unique_ptr<QSignalSpy>> heard;
        for (const auto &squatter : squatters)
            heard.push_back(std::make_unique<QSignalSpy>(squatter.get(), &QLocalServer::newConnection));

        SingleInstanceGuard start(support.folder(), support.identity);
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
    Support support;
    SingleInstanceGuard first(support.folder(), support.identity);
    ASSERT_TRUE(first.acquire({}));
    QSignalSpy received(&first, &SingleInstanceGuard::secondStart);

    const QList<QStringList> starts = {
        {QStringLiteral("/home/u/label one.tqz"), QStringLiteral("--other"), QStringLiteral("标签.tqz")},
        {},
    };
    for (const QStringList &arguments : starts) {
        SingleInstanceGuard later(support.folder(), support.identity);
        EXPECT_FALSE(later.acquire(arguments));
        ASSERT_TRUE(received.wait(5000)) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(received.takeFirst().at(0).toStringList(), arguments);
    }
}

TEST(SingleInstanceGuard, ASocketLeftByACrashedInstanceIsReplaced)
{
    RuntimeFolder runtime{QString()};
    Support support;
    const QString name = SingleInstanceGuard::serverName(support.folder(), support.identity);
    // A socket file nobody listens on, as a killed instance leaves it.
    const QByteArray path = QFile::encodeName(name);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(name).path()));
    ASSERT_TRUE(QFile::setPermissions(QFileInfo(name).path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(std::size_t(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), std::size_t(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));

    SingleInstanceGuard guard(support.folder(), support.identity);
    EXPECT_TRUE(guard.acquire({}));
    EXPECT_EQ(guard.listeningOn(), name);
    QSignalSpy received(&guard, &SingleInstanceGuard::secondStart);
    SingleInstanceGuard later(support.folder(), support.identity);
    EXPECT_FALSE(later.acquire({QStringLiteral("a.tqz")}));
    EXPECT_TRUE(received.wait(5000));
}

TEST(SingleInstanceGuard, AConnectionThatIsNoArgumentListIsDropped)
{
    Support support;
    SingleInstanceGuard guard(support.folder(), support.identity);
    ASSERT_TRUE(guard.acquire({}));
    QSignalSpy received(&guard, &SingleInstanceGuard::secondStart);
    for (const QByteArray &junk : {QByteArray("not json"), QByteArray("{\"a\":1}")}) {
        QLocalSocket socket;
        socket.connectToServer(guard.listeningOn());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(junk);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
    }
    // A real start after the junk is still heard, and the junk gave nothing.
    SingleInstanceGuard later(support.folder(), support.identity);
    EXPECT_FALSE(later.acquire({QStringLiteral("x")}));
    ASSERT_TRUE(received.wait(5000));
    EXPECT_EQ(received.size(), 1);
    EXPECT_EQ(received.at(0).at(0).toStringList(), QStringList{QStringLiteral("x")});
}
