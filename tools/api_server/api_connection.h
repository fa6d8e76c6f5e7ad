// One client's connection to the local API server: reads its requests within the limits and deadlines,
// hands each whole one to the server, and writes the answers in the order the requests came, whatever order
// they are ready in. A client that does not take its answers is not read further until it does.
#pragma once

#include "api_server/request_scanner.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QTcpSocket;

// The bytes of the bodies every connection holds, shared by them.
struct BodyBudget {
    qint64 held = 0;
};

class ApiConnection : public QObject, private RequestScanner::Reader {
public:
    // A request read whole.
    struct Incoming {
        QByteArray method;
        QByteArray target;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
    };
    // An answer: `head` and then `body`, or the file's first `fileBytes` bytes sent in pieces.
    struct Outgoing {
        QByteArray head;
        QByteArray body;
        QString file;
        qint64 fileBytes = 0;
    };
    using Receive = std::function<void(ApiConnection &connection, qint64 id, Incoming request)>;

    // Takes over `socket` (it becomes this object's parent). `receive` hears each request with the id its
    // answer is given under; it may answer at once or later.
    ApiConnection(QTcpSocket *socket, const RequestLimits &limits, std::shared_ptr<BodyBudget> budget, Receive receive);
    ~ApiConnection() override;

    // The answer to request `id`; it goes out once every earlier request of the connection was answered.
    // `closing`: the connection ends after it.
    void answer(qint64 id, Outgoing answer, bool closing = false);
    // Ends the connection without answering anything more.
    void abort();
    QTcpSocket *socket() const { return socket_; }

private:
    struct Owed {
        qint64 id = 0;
        bool ready = false;
        bool closing = false;
        Outgoing answer;
        // The body bytes of this request counted in the budget, given back once it is answered.
        qint64 heldBytes = 0;
    };

    void head(const QByteArray &head) override;
    void body(QByteArrayView bytes) override;
    void end() override;

    void readMore();
    void handOver();
    void refuse(int status, const QString &code, const QString &why);
    void write();
    void endAfterWriting();
    // Whether the client has more answers to take than it may before it is read again, or more requests
    // unanswered; the first alone also holds serving the requests already read.
    bool answersBackedUp() const;
    bool holding() const;
    void resumeIfCaughtUp();
    void rearm();
    void onDeadline();
    void release(qint64 bytes);

    QTcpSocket *socket_;
    RequestLimits limits_;
    std::shared_ptr<BodyBudget> budget_;
    Receive receive_;
    RequestScanner scanner_;
    // The request being read and what its body holds of the budget.
    Incoming reading_;
    qint64 readingHeld_ = 0;
    bool closeAfterReading_ = false;
    // Requests read whole and not yet handed to the server, by id; the one the server has, 0 when none.
    std::deque<std::pair<qint64, Incoming>> complete_;
    qint64 inServer_ = 0;
    bool dispatching_ = false;
    std::deque<Owed> owed_;
    qint64 nextId_ = 1;
    // Bytes of answers ready and waiting their turn.
    qint64 waitingBytes_ = 0;
    // The file of the answer being written, and what of it is still to send.
    std::unique_ptr<QFile> sending_;
    qint64 sendingLeft_ = 0;
    bool closingAfterSending_ = false;
    bool ending_ = false;
    bool refused_ = false;
    bool overBudget_ = false;
    // A request asked for the connection to end after its answer: nothing after it is read.
    bool lastRequestRead_ = false;
    QElapsedTimer clock_;
    // When the head or the body under way began, -1 when none; when bytes last moved either way.
    qint64 headSince_ = -1;
    qint64 bodySince_ = -1;
    qint64 lastMoved_ = 0;
    QTimer deadline_;
};
