// The guarded server's own accepting: a connection it cannot take lets its descriptor go, and accepting held for
// want of descriptors starts again by either road alone (a connection of ours closing, or the retry when the
// descriptors were held by files).
#include "api_server/request_guard.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTcpSocket>

#include <cerrno>
#include <chrono>
#include <memory>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

// Named, since the test program is built in unity batches.
namespace request_guard_test {

// The descriptor whose socket Qt is told is gone, so that taking it over fails as it does for a connection
// reset between the accept and the hand-over.
int refusedDescriptor = -1;

} // namespace request_guard_test

// Takes precedence over the C library's for Qt's calls too.
extern "C" int getsockname(int descriptor, sockaddr *address, socklen_t *length)
{
    if (descriptor == request_guard_test::refusedDescriptor && descriptor >= 0) {
        errno = EBADF;
        return -1;
    }
    using Real = int (*)(int, sockaddr *, socklen_t *);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "getsockname"));
    return real(descriptor, address, length);
}

namespace request_guard_test {
namespace {

using namespace std::chrono_literals;

class Server : public GuardedTcpServer {
public:
    explicit Server(std::chrono::milliseconds retry) : GuardedTcpServer(retry)
    {
        // As the HTTP server does: each connection taken at once.
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                taken.emplace_back(socket);
        });
    }
    using GuardedTcpServer::incomingConnection;

    std::vector<std::unique_ptr<QTcpSocket>> taken;
};

QStringList openDescriptors()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
}

// What the server logs, for knowing when it holds accepting.
QByteArray serverLog;

void keepLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    serverLog += message.toUtf8() + '\n';
}

// A soft limit on open files a few dozen above what the test program holds, for the test's length.
class FewDescriptors {
public:
    explicit FewDescriptors(int room)
    {
        getrlimit(RLIMIT_NOFILE, &saved_);
        // From the lowest free descriptor, as the kernel hands them out (one inherited far above it stays).
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        rlimit few = saved_;
        few.rlim_cur = rlim_t(lowestFree + room);
        setrlimit(RLIMIT_NOFILE, &few);
        serverLog.clear();
        previous_ = qInstallMessageHandler(keepLog);
    }
    ~FewDescriptors()
    {
        qInstallMessageHandler(previous_);
        setrlimit(RLIMIT_NOFILE, &saved_);
    }

private:
    rlimit saved_{};
    QtMessageHandler previous_ = nullptr;
};

bool holding()
{
    return serverLog.contains("cannot accept a connection");
}

std::unique_ptr<QTcpSocket> connectTo(const Server &server)
{
    auto client = std::make_unique<QTcpSocket>();
    client->connectToHost(QHostAddress::LocalHost, server.serverPort());
    return client;
}

} // namespace
} // namespace request_guard_test

using namespace request_guard_test;
using namespace std::chrono_literals;

TEST(RequestGuard, AConnectionThatCannotBeTakenOverLetsItsDescriptorGo)
{
    Server server(1s);
    const qsizetype before = openDescriptors().size();
    refusedDescriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(refusedDescriptor, 0);
    server.incomingConnection(refusedDescriptor);
    const qsizetype after = openDescriptors().size();
    const bool stillOpen = ::fcntl(refusedDescriptor, F_GETFD) != -1;
    if (stillOpen)
        ::close(refusedDescriptor);
    refusedDescriptor = -1;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(stillOpen);
    EXPECT_FALSE(server.hasPendingConnections());
}

TEST(RequestGuard, AcceptingHeldByConnectionsStartsAgainWhenTheyCloseWithoutWaitingForTheRetry)
{
    FewDescriptors few(60);
    // A retry no test waits for: only the closing connections can start accepting again.
    Server server(24h);
    ASSERT_TRUE(server.listenHeld(QHostAddress::LocalHost, 0));
    std::vector<std::unique_ptr<QTcpSocket>> clients;
    while (!holding() && clients.size() < 60) {
        const std::size_t taken = server.taken.size();
        clients.push_back(connectTo(server));
        ASSERT_TRUE(waitUntil([&] { return server.taken.size() > taken || holding(); })) << serverLog.constData();
    }
    ASSERT_TRUE(holding()) << serverLog.constData();
    const auto late = connectTo(server);
    ASSERT_TRUE(waitUntil([&] { return late->state() == QAbstractSocket::ConnectedState; }));

    clients.clear();
    server.taken.clear();
    EXPECT_TRUE(waitUntil([&] { return !server.taken.empty(); })) << serverLog.constData();
}

TEST(RequestGuard, AcceptingHeldByFilesStartsAgainAtTheRetryOnceTheFilesClose)
{
    FewDescriptors few(60);
    Server server(20ms);
    ASSERT_TRUE(server.listenHeld(QHostAddress::LocalHost, 0));
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    std::vector<int> files;
    for (int file = ::open("/dev/null", O_RDONLY | O_CLOEXEC); file >= 0; file = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) {
        files.push_back(file);
        if (rlim_t(file) >= limit.rlim_cur - 8)
            break;
    }
    const auto first = connectTo(server);
    ASSERT_TRUE(waitUntil([&] { return holding(); })) << serverLog.constData();
    const std::size_t taken = server.taken.size();
    const auto late = connectTo(server);
    for (const int file : files)
        ::close(file);
    // No connection of the server's closes: the retry alone takes the waiting one.
    EXPECT_TRUE(waitUntil([&] { return server.taken.size() > taken; })) << serverLog.constData();
}
