#include "api_server/request_guard.h"

#include "api_server/api_server.h"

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

// How long a refused connection drains what its client still sends before it is cut.
constexpr int kLingerMs = 2000;
// File descriptors kept free for the database, stored objects and the log once connections have taken the rest.
constexpr qintptr kSpareDescriptors = 16;
// Connections taken at one turn of the event loop.
constexpr int kAcceptsAtOnce = 64;

} // namespace

RequestGuard::RequestGuard(QTcpSocket *socket, const RequestLimits &limits, QObject *httpServer)
    : QObject(socket), socket_(socket), scanner_(limits), httpServer_(httpServer)
{
    connect(socket, &QIODevice::readyRead, this, &RequestGuard::onReadyRead);
}

void RequestGuard::onReadyRead()
{
    if (refused_) {
        socket_->skip(socket_->bytesAvailable());
        return;
    }
    const qint64 available = socket_->bytesAvailable();
    const qint64 scanned = std::clamp<qint64>(scannedUnread_, 0, available);
    scannedUnread_ = available;
    if (available == scanned)
        return;
    const QByteArray bytes = socket_->peek(available);
    if (const auto &refusal = scanner_.scan(QByteArrayView(bytes).sliced(scanned)))
        refuse(refusal->status, refusal->code, refusal->why);
}

void RequestGuard::afterParser()
{
    scannedUnread_ = socket_->bytesAvailable();
}

void RequestGuard::followParser()
{
    connect(socket_, &QIODevice::readyRead, this, &RequestGuard::afterParser);
}

void RequestGuard::refuse(int status, const QString &code, const QString &why)
{
    refused_ = true;
    // The parser never sees more of this connection; what it holds goes with the socket.
    disconnect(socket_, &QIODevice::readyRead, httpServer_, nullptr);
    if (socket_->isTransactionStarted())
        socket_->rollbackTransaction();
    socket_->skip(socket_->bytesAvailable());
    qWarning().noquote() << "api server: refused a request:" << why;
    socket_->write(ApiReply::failure(1, code, why, status).message(true));
    // Once the answer is out the write side closes, so the client reads it to its end while the rest of
    // its body drains here.
    const auto closeWriting = [socket = socket_] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() >= 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket_, &QIODevice::bytesWritten, this, closeWriting);
    socket_->flush();
    closeWriting();
    QTimer::singleShot(kLingerMs, socket_, &QAbstractSocket::abort);
}

GuardedTcpServer::GuardedTcpServer(const RequestLimits *limits, QObject *httpServer, std::chrono::milliseconds retry)
    : limits_(limits), httpServer_(httpServer), retryAfter_(retry)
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

void GuardedTcpServer::followParser()
{
    // Connected after the HTTP server's own handler, which connects the parser to each new connection.
    connect(this, &QTcpServer::newConnection, this, [this] {
        for (const QPointer<RequestGuard> &guard : std::as_const(accepted_)) {
            if (guard)
                guard->followParser();
        }
        accepted_.clear();
    });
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
    accepted_.append(new RequestGuard(socket, *limits_, httpServer_));
    addPendingConnection(socket);
    connect(socket, &QObject::destroyed, this, &GuardedTcpServer::takeConnectionsAgain);
    // Few descriptors left: stop taking connections (they wait in the backlog) until one of ours closes,
    // keeping some for the server's files.
    if (descriptor >= descriptorLimit_ - kSpareDescriptors)
        holdUntilAConnectionCloses();
}
