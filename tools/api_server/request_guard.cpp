#include "api_server/request_guard.h"

#include "api_server/api_server.h"

#include <QDebug>
#include <QTcpSocket>
#include <QTimer>

#include <sys/socket.h>

#include <algorithm>

namespace {

// How long a refused connection drains what its client still sends before it is cut.
constexpr int kLingerMs = 2000;
// A chunk-size line is a hex number and an optional extension; anything longer is not one.
constexpr qint64 kChunkLineBytes = 1024;

// A decimal Content-Length; none when the text is not one (signs, spaces inside, overflow).
std::optional<qint64> lengthOf(const QByteArray &text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 length = text.toLongLong(&ok);
    return ok ? std::optional(length) : std::nullopt;
}

} // namespace

RequestGuard::RequestGuard(QTcpSocket *socket, const RequestLimits &limits, QObject *httpServer)
    : QObject(socket), socket_(socket), limits_(limits), httpServer_(httpServer)
{
    connect(socket, &QIODevice::readyRead, this, &RequestGuard::onReadyRead);
}

void RequestGuard::onReadyRead()
{
    if (stage_ == Stage::refused) {
        socket_->skip(socket_->bytesAvailable());
        return;
    }
    // The parser takes every byte at each readyRead, so what is left unread is what came since.
    scan(socket_->peek(socket_->bytesAvailable()));
}

void RequestGuard::scan(QByteArrayView bytes)
{
    qsizetype at = 0;
    while (at < bytes.size() && stage_ != Stage::refused) {
        switch (stage_) {
        case Stage::head: {
            // Blank lines between requests are allowed before a request line.
            if (line_.isEmpty() && (bytes[at] == '\r' || bytes[at] == '\n')) {
                ++at;
                break;
            }
            const qsizetype before = line_.size();
            const qsizetype take = std::min<qsizetype>(bytes.size() - at, limits_.headBytes + 4 - before);
            line_.append(bytes.sliced(at, take));
            const auto end = headEnd(std::max<qsizetype>(0, before - 3));
            if (!end) {
                at += take;
                if (line_.size() > limits_.headBytes)
                    refuse(431, QStringLiteral("HEADER_TOO_LARGE"),
                           QStringLiteral("the request head is larger than %1 bytes").arg(limits_.headBytes));
                break;
            }
            at += *end - before;
            const QByteArray head = line_.left(*end);
            line_.clear();
            startBody(head);
            break;
        }
        case Stage::body:
        case Stage::chunkData: {
            const qint64 take = std::min<qint64>(left_, bytes.size() - at);
            at += take;
            left_ -= take;
            if (left_ == 0)
                stage_ = stage_ == Stage::body ? Stage::head : Stage::chunkEnd;
            break;
        }
        case Stage::chunkSize: {
            const auto line = takeLine(bytes, at, kChunkLineBytes);
            if (!line)
                break;
            const qsizetype extension = line->indexOf(';');
            bool ok = false;
            const qint64 size = (extension < 0 ? *line : line->left(extension)).trimmed().toLongLong(&ok, 16);
            if (!ok || size < 0) {
                refuse(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("a chunk size is not a number"));
            } else if (size > limits_.bodyBytes - chunkedBytes_) {
                refuse(413, QStringLiteral("BODY_TOO_LARGE"),
                       QStringLiteral("the request body is larger than %1 bytes").arg(limits_.bodyBytes));
            } else if (size == 0) {
                stage_ = Stage::trailer;
            } else {
                chunkedBytes_ += size;
                left_ = size;
                stage_ = Stage::chunkData;
            }
            break;
        }
        case Stage::chunkEnd:
            if (takeLine(bytes, at, kChunkLineBytes))
                stage_ = Stage::chunkSize;
            break;
        case Stage::trailer:
            if (const auto line = takeLine(bytes, at, limits_.headBytes); line && line->isEmpty())
                stage_ = Stage::head;
            break;
        case Stage::refused:
            break;
        }
    }
}

std::optional<qsizetype> RequestGuard::headEnd(qsizetype from) const
{
    for (qsizetype at = line_.indexOf('\n', from); at >= 0; at = line_.indexOf('\n', at + 1)) {
        if (at + 1 < line_.size() && line_[at + 1] == '\n')
            return at + 2;
        if (at + 2 < line_.size() && line_[at + 1] == '\r' && line_[at + 2] == '\n')
            return at + 3;
    }
    return std::nullopt;
}

void RequestGuard::startBody(const QByteArray &head)
{
    std::optional<qint64> length;
    bool chunked = false;
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype at = 1; at < lines.size(); ++at) {
        const QByteArray &line = lines[at];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "transfer-encoding") {
            chunked = chunked || value.toLower().contains("chunked");
        } else if (name == "content-length") {
            const auto declared = lengthOf(value);
            if (!declared || (length && *length != *declared)) {
                refuse(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("the Content-Length is not one number"));
                return;
            }
            length = declared;
        }
    }
    if (chunked) {
        chunkedBytes_ = 0;
        stage_ = Stage::chunkSize;
    } else if (length.value_or(0) > limits_.bodyBytes) {
        refuse(413, QStringLiteral("BODY_TOO_LARGE"),
               QStringLiteral("the request body is larger than %1 bytes").arg(limits_.bodyBytes));
    } else {
        left_ = length.value_or(0);
        stage_ = left_ > 0 ? Stage::body : Stage::head;
    }
}

std::optional<QByteArray> RequestGuard::takeLine(QByteArrayView bytes, qsizetype &at, qint64 limit)
{
    const qsizetype feed = bytes.indexOf('\n', at);
    const qsizetype end = feed < 0 ? bytes.size() : feed + 1;
    line_.append(bytes.sliced(at, end - at));
    at = end;
    if (line_.size() > limit + 2) {
        refuse(400, QStringLiteral("BAD_REQUEST"), QStringLiteral("a line of the chunked body is too long"));
        return std::nullopt;
    }
    if (feed < 0)
        return std::nullopt;
    QByteArray line = line_.trimmed();
    line_.clear();
    return line;
}

void RequestGuard::refuse(int status, const QString &code, const QString &why)
{
    stage_ = Stage::refused;
    line_.clear();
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
}
