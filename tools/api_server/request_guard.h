// Limits on what one request may send, held on a connection's bytes before Qt's HTTP parser reads them:
// Qt 6.4's parser keeps a whole request in memory (twice, with its read transaction) and has no limit of
// its own, so a head past its limit answers 431 and a body past its limit, declared or sent in chunks,
// answers 413 before that body is read. The guard can only hold a limit where it frames each request as the
// parser does, so a head it cannot read exactly (a blank before a colon, two lengths, a length and chunks)
// answers 400.
#pragma once

#include "api_server/request_scanner.h"

#include <QBasicTimer>
#include <QList>
#include <QSocketNotifier>
#include <QObject>
#include <QPointer>
#include <QTcpServer>

#include <chrono>
#include <limits>

class QTcpSocket;

// Watches one connection. It is connected to readyRead before the HTTP server is, so it sees each piece
// of the stream before the parser takes it; on a refusal it answers itself, cuts the parser off and
// drains what the client still sends for a moment, so the client reads the answer instead of a reset.
// The parser may leave bytes unread (the next pipelined request, which it reads at a later turn); the
// guard hears after each of the parser's turns how much is left, so it reads each byte once.
class RequestGuard : public QObject {
public:
    RequestGuard(QTcpSocket *socket, const RequestLimits &limits, QObject *httpServer);
    // Once the parser is connected to the socket: hears after each of its turns.
    void followParser();

private:
    void onReadyRead();
    void afterParser();
    void refuse(int status, const QString &code, const QString &why);

    QTcpSocket *socket_;
    RequestScanner scanner_;
    QObject *httpServer_;
    bool refused_ = false;
    // Bytes at the head of the socket's buffer that were scanned already.
    qint64 scannedUnread_ = 0;
};

// A TCP server whose every connection is watched by a RequestGuard before `httpServer` reads it, and that
// holds accepting while it has no file descriptors to spare, then takes connections again.
class GuardedTcpServer : public QTcpServer {
public:
    // `retry`: how long accepting rests, once out of descriptors, when no connection of ours closes meanwhile.
    GuardedTcpServer(const RequestLimits *limits, QObject *httpServer,
                     std::chrono::milliseconds retry = std::chrono::seconds(1));
    // listen(), with connections accepted by this server itself.
    bool listenHeld(const QHostAddress &address, quint16 port);
    // Once the HTTP server is bound: each connection's guard then hears after the parser has read.
    void followParser();

protected:
    void incomingConnection(qintptr descriptor) override;
    void timerEvent(QTimerEvent *event) override;

private:
    void acceptWaiting();
    void holdUntilAConnectionCloses();
    void takeConnectionsAgain();
    bool descriptorsToSpare() const;

    const RequestLimits *limits_;
    QObject *httpServer_;
    // Connections accepted and not yet handed to the parser.
    QList<QPointer<RequestGuard>> accepted_;
    // The soft limit on open files; effectively none when unlimited.
    qintptr descriptorLimit_ = std::numeric_limits<int>::max();
    // Not accepting until a connection closes, for want of file descriptors.
    bool paused_ = false;
    QSocketNotifier *notifier_ = nullptr;
    std::chrono::milliseconds retryAfter_;
    QBasicTimer retry_;
};
