#include "api_server/request_guard.h"

#include "api_server/api_server.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

#include <sys/resource.h>
#include <sys/socket.h>

namespace {

// How long a refused connection drains what its client still sends before it is cut.
constexpr int kLingerMs = 2000;
// File descriptors kept free for the database, stored objects and the log once connections have taken the rest.
constexpr qintptr kSpareDescriptors = 16;
// How long accepting rests, once out of descriptors, when no connection of ours closes meanwhile.
constexpr int kRetryAcceptMs = 1000;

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
    // The parser takes every byte at each readyRead, so what is left unread is what came since.
    if (const auto &refusal = scanner_.scan(socket_->peek(socket_->bytesAvailable())))
        refuse(refusal->status, refusal->code, refusal->why);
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

GuardedTcpServer::GuardedTcpServer(const RequestLimits *limits, QObject *httpServer)
    : limits_(limits), httpServer_(httpServer)
{
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY)
        descriptorLimit_ = qintptr(std::min<rlim_t>(files.rlim_cur, std::numeric_limits<int>::max()));
    // A connection that arrives after the last descriptor went makes Qt's accept fail; Qt then stops accepting
    // for good, so that stop is ours to end like our own.
    connect(this, &QTcpServer::acceptError, this, [this] { holdUntilAConnectionCloses(); });
}

void GuardedTcpServer::holdUntilAConnectionCloses()
{
    if (paused_)
        return;
    paused_ = true;
    pauseAccepting();
    qWarning().noquote() << "api server: cannot accept a connection (" << descriptorLimit_
                         << "file descriptors nearly used); taking more as connections close";
    // Descriptors may also be held by files rather than connections, and then no close would wake us.
    QTimer::singleShot(kRetryAcceptMs, this, &GuardedTcpServer::takeConnectionsAgain);
}

void GuardedTcpServer::takeConnectionsAgain()
{
    if (!paused_)
        return;
    paused_ = false;
    resumeAccepting();
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    new RequestGuard(socket, *limits_, httpServer_);
    addPendingConnection(socket);
    connect(socket, &QObject::destroyed, this, &GuardedTcpServer::takeConnectionsAgain);
    // The kernel hands out the lowest free descriptor, so a high one means few are left: stop taking
    // connections (they wait in the backlog) until one of ours closes, keeping some for the server's files.
    if (descriptor >= descriptorLimit_ - kSpareDescriptors)
        holdUntilAConnectionCloses();
}
