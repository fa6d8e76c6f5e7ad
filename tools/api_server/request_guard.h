// Limits on what one request may send, held on a connection's bytes before Qt's HTTP parser reads them:
// Qt 6.4's parser keeps a whole request in memory (twice, with its read transaction) and has no limit of
// its own, so a head past its limit answers 431 and a body past its limit, declared or sent in chunks,
// answers 413 before that body is read. The guard can only hold a limit where it frames each request as the
// parser does, so a head it cannot read exactly (a blank before a colon, two lengths, a length and chunks)
// answers 400.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QTcpServer>

#include <limits>
#include <optional>

class QTcpSocket;

struct RequestLimits {
    qint64 headBytes = 64 * 1024;
    qint64 bodyBytes = 64 * 1024 * 1024;
};

// Watches one connection. It is connected to readyRead before the HTTP server is, so it sees each piece
// of the stream before the parser takes it; on a refusal it answers itself, cuts the parser off and
// drains what the client still sends for a moment, so the client reads the answer instead of a reset.
class RequestGuard : public QObject {
public:
    RequestGuard(QTcpSocket *socket, const RequestLimits &limits, QObject *httpServer);

private:
    enum class Stage { head, body, chunkSize, chunkData, chunkEnd, trailer, refused };

    void onReadyRead();
    // Follows the requests through the next bytes of the stream.
    void scan(QByteArrayView bytes);
    // The head's end (after its empty line) in line_, or none while it is incomplete.
    std::optional<qsizetype> headEnd(qsizetype from) const;
    void startBody(const QByteArray &head);
    // Collects line_ up to a line feed; the line without its line end once complete.
    std::optional<QByteArray> takeLine(QByteArrayView bytes, qsizetype &at, qint64 limit);
    void refuse(int status, const QString &code, const QString &why);

    QTcpSocket *socket_;
    RequestLimits limits_;
    QObject *httpServer_;
    Stage stage_ = Stage::head;
    // The head, or the chunk-size or trailer line, read so far.
    QByteArray line_;
    // Bytes of the body or the chunk still to come.
    qint64 left_ = 0;
    // The chunked body's size so far.
    qint64 chunkedBytes_ = 0;
    // Blank lines before the request line so far.
    qint64 blankBytes_ = 0;
};

// A TCP server whose every connection is watched by a RequestGuard before `httpServer` reads it, and that
// keeps accepting after running out of file descriptors.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(const RequestLimits *limits, QObject *httpServer);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    const RequestLimits *limits_;
    QObject *httpServer_;
    // The soft limit on open files; effectively none when unlimited.
    qintptr descriptorLimit_ = std::numeric_limits<int>::max();
    // Not accepting until a connection closes, for want of file descriptors.
    bool paused_ = false;
};
