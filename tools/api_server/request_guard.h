// Limits on what one request may send, held on a connection's bytes before Qt's HTTP parser reads them:
// Qt 6.4's parser keeps a whole request in memory (twice, with its read transaction) and has no limit of
// its own, so a head past its limit answers 431 and a body past its limit, declared or sent in chunks,
// answers 413 before that body is read. The guard can only hold a limit where it frames each request as the
// parser does, so a head it cannot read exactly (a blank before a colon, two lengths, a length and chunks)
// answers 400.
#pragma once

#include "api_server/request_scanner.h"

#include <QObject>
#include <QTcpServer>

#include <limits>

class QTcpSocket;

// Watches one connection. It is connected to readyRead before the HTTP server is, so it sees each piece
// of the stream before the parser takes it; on a refusal it answers itself, cuts the parser off and
// drains what the client still sends for a moment, so the client reads the answer instead of a reset.
class RequestGuard : public QObject {
public:
    RequestGuard(QTcpSocket *socket, const RequestLimits &limits, QObject *httpServer);

private:
    void onReadyRead();
    void refuse(int status, const QString &code, const QString &why);

    QTcpSocket *socket_;
    RequestScanner scanner_;
    QObject *httpServer_;
    bool refused_ = false;
};

// A TCP server whose every connection is watched by a RequestGuard before `httpServer` reads it, and that
// keeps accepting after running out of file descriptors.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(const RequestLimits *limits, QObject *httpServer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void holdUntilAConnectionCloses();
    void takeConnectionsAgain();

    const RequestLimits *limits_;
    QObject *httpServer_;
    // The soft limit on open files; effectively none when unlimited.
    qintptr descriptorLimit_ = std::numeric_limits<int>::max();
    // Not accepting until a connection closes, for want of file descriptors.
    bool paused_ = false;
};
