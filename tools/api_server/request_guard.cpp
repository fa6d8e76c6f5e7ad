#include "api_server/request_guard.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace {

// File descriptors kept free for the database, stored objects and the log once connections have taken the rest.
constexpr qintptr kSpareDescriptors = 16;
// Connections taken at one turn of the event loop.
constexpr int kAcceptsAtOnce = 64;

} // namespace

GuardedTcpServer::GuardedTcpServer(std::chrono::milliseconds retry, QObject *parent)
    : QTcpServer(parent), retryAfter_(retry)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        descriptorLimit_ = qintptr(std::min<rlim_t>(files.rlim_cur, std::numeric_limits<int>::max()));
}

bool GuardedTcpServer::listenHeld(const QHostAddress &address, quint16 port)
{
    if (!listen(address, port))
        return false;
    // Qt's own accept loop takes a lack of descriptors for a passing error and tries again at once, thousands
    // of times a second; connections are accepted here instead, where that lack holds accepting.
    pauseAccepting();
    notifier_ = new QSocketNotifier(socketDescriptor(), QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &GuardedTcpServer::acceptWaiting);
    return true;
}

void GuardedTcpServer::acceptWaiting()
{
    // Bounded, so that a flood of connections leaves the event loop its turn.
    for (int taken = 0; taken < kAcceptsAtOnce && !paused_; ++taken) {
        const int descriptor = ::accept4(int(socketDescriptor()), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (descriptor < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM)
                holdUntilAConnectionCloses();
            else if (errno != EAGAIN && errno != EWOULDBLOCK)
                qWarning().noquote() << "api server: cannot accept a connection:" << qt_error_string(errno);
            return;
        }
        incomingConnection(descriptor);
        emit newConnection();
        // Taking a pending connection turns Qt's own accepting on again.
        pauseAccepting();
    }
}

bool GuardedTcpServer::descriptorsToSpare() const
{
    // The kernel hands out the lowest free descriptor, so a high one means few are left.
    const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (probe < 0)
        return false;
    ::close(probe);
    return probe < descriptorLimit_ - kSpareDescriptors;
}

void GuardedTcpServer::holdUntilAConnectionCloses()
{
    if (!paused_)
        qWarning().noquote() << "api server: cannot accept a connection (" << descriptorLimit_
                             << "file descriptors nearly used); taking more as connections close";
    paused_ = true;
    if (notifier_)
        notifier_->setEnabled(false);
    // Descriptors may also be held by files rather than connections, and then no close would wake us.
    if (!retry_.isActive())
        retry_.start(int(retryAfter_.count()), this);
}

void GuardedTcpServer::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != retry_.timerId()) {
        QTcpServer::timerEvent(event);
        return;
    }
    retry_.stop();
    takeConnectionsAgain();
}

void GuardedTcpServer::takeConnectionsAgain()
{
    if (!paused_)
        return;
    if (!descriptorsToSpare()) {
        if (!retry_.isActive()) {
            qWarning().noquote() << "api server: still no file descriptors to spare; accepting waits";
            retry_.start(int(retryAfter_.count()), this);
        }
        return;
    }
    paused_ = false;
    if (notifier_)
        notifier_->setEnabled(true);
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        ::close(int(descriptor));
        delete socket;
        return;
    }
    addPendingConnection(socket);
    connect(socket, &QObject::destroyed, this, &GuardedTcpServer::takeConnectionsAgain);
    // Few descriptors left: stop taking connections (they wait in the backlog) until one of ours closes,
    // keeping some for the server's files.
    if (descriptor >= descriptorLimit_ - kSpareDescriptors)
        holdUntilAConnectionCloses();
}
