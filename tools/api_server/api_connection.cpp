/*
 * Serves one client socket, from its bytes to the answers. What arrives goes through a scanner
 * that calls back head(), body() and end(), and whole requests wait in `complete_` until
 * handOver() gives them to the receiver, one at a time. Answers leave in request order through
 * `owed_`, and a refusal joins that queue as a last, closing answer. Reading pauses while too much
 * is unsent or unanswered, and write() resumes it. One timer serves the head, body and idle
 * limits, and body bytes count against a budget until their answer is written.
 */
#include "api_server/api_connection.h"

#include "api_server/api_server.h"

#include <QDebug>
#include <QTcpSocket>

#include <sys/socket.h>

#include <algorithm>
#include <limits>

namespace {

// What the socket buffers of a client's stream, and reads of it at once: once the connection is held, the
// kernel's own buffers fill and the client's sending stops.
constexpr qint64 kReadPieceBytes = 256 * 1024;
// A file is handed to the socket this much at a time, as the client takes it.
constexpr qint64 kWritePieceBytes = 256 * 1024;
// How long a connection that ends drains what its client still sends before it is cut, so the client reads
// the answer instead of a reset.
constexpr int kLingerMs = 2000;

// HTTP/1.0 closes unless the client asks for keep-alive; later versions stay open unless it asks
// to close. One header may hold several options, so "Upgrade, close" also closes.
bool asksToClose(const QByteArray &version, const QList<QPair<QByteArray, QByteArray>> &headers)
{
    bool close = version == "HTTP/1.0";
    for (const auto &[name, value] : headers) {
        if (name.compare("Connection", Qt::CaseInsensitive) != 0)
            continue;
        for (const QByteArray &option : value.split(',')) {
            if (option.trimmed().compare("close", Qt::CaseInsensitive) == 0)
                close = true;
            else if (option.trimmed().compare("keep-alive", Qt::CaseInsensitive) == 0)
                close = false;
        }
    }
    return close;
}

} // namespace

// The socket is the parent, so this object lives exactly as long as the socket, which deletes
// itself once disconnected.
ApiConnection::ApiConnection(QTcpSocket *socket, const RequestLimits &limits, std::shared_ptr<BodyBudget> budget,
                             Receive receive)
    : QObject(socket), socket_(socket), limits_(limits), budget_(std::move(budget)), receive_(std::move(receive)),
      scanner_(limits, this)
{
    clock_.start();
    socket_->setReadBufferSize(kReadPieceBytes);
    connect(socket_, &QIODevice::readyRead, this, &ApiConnection::readMore);
    connect(socket_, &QIODevice::bytesWritten, this, [this] {
        lastMoved_ = clock_.elapsed();
        write();
    });
    connect(socket_, &QAbstractSocket::disconnected, socket_, &QObject::deleteLater);
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, &ApiConnection::onDeadline);
    rearm();
}

// Gives back what is still counted, for the body being read and for requests whose answers were
// never written. Without this the budget would shrink with each client that leaves early.
ApiConnection::~ApiConnection()
{
    qint64 held = readingHeld_;
    for (const Owed &owed : owed_)
        held += owed.heldBytes;
    release(held);
}

void ApiConnection::release(qint64 bytes)
{
    budget_->held -= bytes;
}

void ApiConnection::head(const QByteArray &head)
{
    // -1 means that this clock is not running. The head is whole, so the body's clock takes over.
    headSince_ = -1;
    bodySince_ = clock_.elapsed();
    // The scanner passed this head on, so it has exactly one reading: a request line and "name: value" lines.
    QList<QByteArray> lines = head.split('\n');
    for (QByteArray &line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    lines.removeIf([](const QByteArray &line) { return line.isEmpty(); });
    const QList<QByteArray> request = lines.value(0).split(' ');
    reading_ = {request.value(0), request.value(1), {}, {}};
    for (qsizetype at = 1; at < lines.size(); ++at) {
        // Only the first colon divides, so "Host: a:80" keeps "a:80" as its value.
        const qsizetype colon = lines[at].indexOf(':');
        reading_.headers.append({lines[at].left(colon), lines[at].mid(colon + 1).trimmed()});
    }
    closeAfterReading_ = asksToClose(request.value(2), reading_.headers);
}

void ApiConnection::body(QByteArrayView bytes)
{
    if (overBudget_ || lastRequestRead_)
        return;
    // Checked before the bytes are kept. Exactly reaching the limit is allowed; a piece that would
    // pass it is dropped with all after it, and readMore() then refuses the request.
    if (budget_->held + bytes.size() > limits_.bodiesInFlightBytes) {
        overBudget_ = true;
        return;
    }
    budget_->held += bytes.size();
    readingHeld_ += bytes.size();
    reading_.body.append(bytes);
}

void ApiConnection::end()
{
    headSince_ = -1;
    bodySince_ = -1;
    // Nothing after a request that ends the connection is served.
    if (overBudget_ || lastRequestRead_) {
        reading_ = {};
        return;
    }
    const qint64 id = nextId_++;
    // The body's bytes move from the request being read to its entry here, so they are released
    // once, when write() takes the entry out.
    owed_.push_back({id, false, closeAfterReading_, {}, readingHeld_});
    readingHeld_ = 0;
    complete_.push_back({id, std::move(reading_)});
    reading_ = {};
    if (closeAfterReading_)
        lastRequestRead_ = true;
}

void ApiConnection::readMore()
{
    while (!ending_ && !holding() && socket_->bytesAvailable() > 0) {
        lastMoved_ = clock_.elapsed();
        // Nothing more will be served, so the input is only thrown away, which lets the client
        // finish sending and read its answer.
        if (refused_ || lastRequestRead_) {
            socket_->skip(socket_->bytesAvailable());
            break;
        }
        const QByteArray bytes = socket_->read(kReadPieceBytes);
        const auto &refusal = scanner_.scan(bytes);
        // Set once per head, so a client that sends a head byte by byte can't push its deadline
        // back.
        if (!scanner_.betweenRequests() && !scanner_.inBody() && headSince_ < 0)
            headSince_ = clock_.elapsed();
        // Comes before the refusal, so whole requests ahead of a bad one are still handed on and
        // the refusal queues behind them.
        handOver();
        if (ending_)
            return;
        if (refusal) {
            refuse(refusal->status, refusal->code, refusal->why);
        } else if (overBudget_) {
            refuse(503, QStringLiteral("SERVER_BUSY"),
                   QStringLiteral("the server holds as many request bodies as it can; try again in a moment"));
        }
    }
    rearm();
}

void ApiConnection::handOver()
{
    // One request at a time: the next is served once the one before it was answered, as a client that
    // pipelines a change and then a read expects the read to see the change.
    if (dispatching_)
        return;
    // The receiver may answer within the call, and answer() comes back here. The flag makes that
    // inner call return, and this loop takes the next request instead of nesting deeper.
    dispatching_ = true;
    while (inServer_ == 0 && !complete_.empty() && !ending_ && !answersBackedUp()) {
        auto [id, request] = std::move(complete_.front());
        complete_.pop_front();
        // Set before the call, since an answer given inside it has to find its id here.
        inServer_ = id;
        receive_(*this, id, std::move(request));
    }
    dispatching_ = false;
}

void ApiConnection::refuse(int status, const QString &code, const QString &why)
{
    if (refused_ || ending_)
        return;
    refused_ = true;
    qWarning().noquote() << "api server: refused a request:" << why;
    // The request that was being read will never get an entry in `owed_`, so its bytes are
    // released now.
    release(readingHeld_);
    readingHeld_ = 0;
    reading_ = {};
    headSince_ = -1;
    bodySince_ = -1;
    socket_->skip(socket_->bytesAvailable());
    const qint64 id = nextId_++;
    owed_.push_back({id, false, true, {}, 0});
    answer(id, {ApiReply::failure(1, code, why, status).message(true), {}, {}, 0}, true);
}

void ApiConnection::answer(qint64 id, Outgoing answer, bool closing)
{
    const auto owed = std::find_if(owed_.begin(), owed_.end(), [id](const Owed &entry) { return entry.id == id; });
    // An unknown id or a second answer to the same request is ignored.
    if (owed == owed_.end() || owed->ready)
        return;
    owed->ready = true;
    owed->closing = owed->closing || closing;
    owed->answer = std::move(answer);
    // Counted before write(), which subtracts the same sum when it takes the answer out.
    waitingBytes_ += owed->answer.head.size() + owed->answer.body.size() + owed->answer.fileBytes;
    write();
    if (id == inServer_) {
        inServer_ = 0;
        handOver();
    }
}

void ApiConnection::write()
{
    while (!ending_) {
        if (sending_) {
            // A new piece is read only while less than one piece waits in the socket, so a large
            // file never sits in memory whole. bytesWritten calls write() again for the rest.
            while (sendingLeft_ > 0 && socket_->bytesToWrite() < kWritePieceBytes) {
                const QByteArray piece = sending_->read(std::min(kWritePieceBytes, sendingLeft_));
                if (piece.isEmpty()) {
                    // The file shrank or cannot be read: the answer's length cannot be kept, so nothing more
                    // of this connection can be framed.
                    qWarning().noquote() << "api server: could not send" << sending_->fileName() << "whole";
                    abort();
                    return;
                }
                socket_->write(piece);
                sendingLeft_ -= piece.size();
            }
            if (sendingLeft_ > 0)
                break;
            sending_.reset();
            if (closingAfterSending_) {
                endAfterWriting();
                return;
            }
            continue;
        }
        // An unfinished answer at the front holds back finished ones behind it: HTTP/1.1 answers
        // carry no id, and the client matches them by order.
        if (owed_.empty() || !owed_.front().ready)
            break;
        Owed front = std::move(owed_.front());
        owed_.pop_front();
        waitingBytes_ -= front.answer.head.size() + front.answer.body.size() + front.answer.fileBytes;
        release(front.heldBytes);
        socket_->write(front.answer.head);
        socket_->write(front.answer.body);
        if (!front.answer.file.isEmpty()) {
            sending_ = std::make_unique<QFile>(front.answer.file);
            sendingLeft_ = front.answer.fileBytes;
            closingAfterSending_ = front.closing;
            if (!sending_->open(QIODevice::ReadOnly)) {
                qWarning().noquote() << "api server: could not open" << front.answer.file;
                abort();
                return;
            }
        } else if (front.closing) {
            endAfterWriting();
            return;
        }
    }
    // Queued and not called directly, because write() may itself be running inside answer() or
    // readMore().
    if (!ending_ && !answersBackedUp() && inServer_ == 0 && !complete_.empty())
        QMetaObject::invokeMethod(this, &ApiConnection::handOver, Qt::QueuedConnection);
    // readyRead is not emitted again for bytes that already wait in the buffer, so reading has to
    // be restarted from here after a pause.
    if (!ending_ && !holding() && socket_->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &ApiConnection::readMore, Qt::QueuedConnection);
    rearm();
}

void ApiConnection::endAfterWriting()
{
    // Once the last answer is out the write side closes, so the client reads it to its end while what it
    // still sends drains here.
    ending_ = true;
    deadline_.stop();
    // Runs after each write but acts only once the socket's queue is empty, as closing earlier
    // would cut the answer short.
    const auto closeWriting = [socket = socket_] {
        if (socket->bytesToWrite() == 0 && socket->socketDescriptor() >= 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket_, &QIODevice::bytesWritten, this, closeWriting);
    connect(socket_, &QIODevice::readyRead, this, [socket = socket_] { socket->skip(socket->bytesAvailable()); });
    socket_->skip(socket_->bytesAvailable());
    socket_->flush();
    // Called once directly, since no further bytesWritten comes if everything is already out.
    closeWriting();
    QTimer::singleShot(kLingerMs, socket_, &QAbstractSocket::abort);
}

// Adds up what the socket holds, the finished answers still in the queue and the rest of the file
// being sent.
bool ApiConnection::answersBackedUp() const
{
    return socket_->bytesToWrite() + waitingBytes_ + sendingLeft_ > limits_.unsentBytes;
}

bool ApiConnection::holding() const
{
    return answersBackedUp() || qint64(owed_.size()) >= limits_.unansweredRequests;
}

void ApiConnection::abort()
{
    if (ending_ && socket_->state() == QAbstractSocket::UnconnectedState)
        return;
    ending_ = true;
    deadline_.stop();
    socket_->abort();
}

void ApiConnection::rearm()
{
    if (ending_) {
        deadline_.stop();
        return;
    }
    // Stays -1 while the front request is still being worked on, so a slow answer doesn't cost the
    // client its connection. Otherwise a head begun at 1000 with a limit of 500 is due at 1500,
    // and at 1200 the timer is set to 300.
    qint64 due = -1;
    if (holding())
        due = lastMoved_ + limits_.idleMs; // the client takes none of its answers
    else if (headSince_ >= 0)
        due = headSince_ + limits_.headMs;
    else if (bodySince_ >= 0)
        due = bodySince_ + limits_.bodyMs;
    else if (owed_.empty() && !sending_)
        due = lastMoved_ + limits_.idleMs;
    else if (owed_.empty() || owed_.front().ready)
        due = lastMoved_ + limits_.idleMs; // an answer the client does not take
    if (due < 0) {
        deadline_.stop();
        return;
    }
    deadline_.start(int(std::clamp<qint64>(due - clock_.elapsed(), 0, std::numeric_limits<int>::max())));
}

void ApiConnection::onDeadline()
{
    const qint64 now = clock_.elapsed();
    // While reading is paused from this side the client can't complete its request, so only the
    // idle limit applies then.
    if (!holding() && headSince_ >= 0 && now - headSince_ >= limits_.headMs) {
        refuse(408, QStringLiteral("REQUEST_TIMEOUT"),
               QStringLiteral("the request head did not come whole within %1 ms").arg(limits_.headMs));
    } else if (!holding() && bodySince_ >= 0 && now - bodySince_ >= limits_.bodyMs) {
        refuse(408, QStringLiteral("REQUEST_TIMEOUT"),
               QStringLiteral("the request body did not come whole within %1 ms").arg(limits_.bodyMs));
    } else if (now - lastMoved_ >= limits_.idleMs) {
        abort();
        return;
    }
    rearm();
}
