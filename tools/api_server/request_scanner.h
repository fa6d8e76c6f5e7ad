// Follows the requests of one connection through its bytes, in whatever pieces they arrive, and says when
// one breaks the limits: a head past its limit, a body past its limit (declared or sent in chunks), or a
// head it cannot frame exactly as the HTTP parser behind it does.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// A body of the API is JSON a few kilobytes long; an object stored through the storage form ("/oss/...") is
// a picture, a label document or a sheet.
struct RequestLimits {
    qint64 headBytes = 64 * 1024;
    qint64 bodyBytes = 16 * 1024 * 1024;
    qint64 objectBytes = 32 * 1024 * 1024;
    // The time a request's head may take from its first byte, and its body from the head's end.
    int headMs = 30'000;
    int bodyMs = 120'000;
    // A connection with no request under way and nothing moving either way for this long is closed.
    int idleMs = 120'000;
    // The bodies of every connection held at once, from their first byte until they are answered.
    qint64 bodiesInFlightBytes = 256LL * 1024 * 1024;
    // Past this many bytes of answers the client has not taken yet, or this many requests not yet answered,
    // a connection is not read further until it catches up.
    qint64 unsentBytes = 4 * 1024 * 1024;
    int unansweredRequests = 64;
};

class RequestScanner {
public:
    // The answer a refused request gets.
    struct Refusal {
        int status = 0;
        QString code;
        QString why;
    };

    // Hears each request the scanner frames, in order: its head (up to and with its empty line), its body's
    // bytes as they come (a chunked body without its framing), and its end.
    class Reader {
    public:
        virtual ~Reader() = default;
        virtual void head(const QByteArray &head) = 0;
        virtual void body(QByteArrayView bytes) = 0;
        virtual void end() = 0;
    };

    explicit RequestScanner(const RequestLimits &limits, Reader *reader = nullptr);

    // Reads the next bytes of the stream; the refusal once a request broke a limit (later bytes are ignored).
    const std::optional<Refusal> &scan(QByteArrayView bytes);
    // Requests read whole so far, head and body.
    int requestsRead() const { return requestsRead_; }
    // No byte of the next request has come yet.
    bool betweenRequests() const { return stage_ == Stage::head && line_.isEmpty() && blankBytes_ == 0; }
    // A request's body is under way.
    bool inBody() const { return stage_ != Stage::head && stage_ != Stage::refused; }

private:
    enum class Stage { head, body, chunkSize, chunkData, chunkEnd, trailer, refused };

    // The head's end (after its empty line) in line_, or none while it is incomplete.
    std::optional<qsizetype> headEnd(qsizetype from) const;
    void startBody(const QByteArray &head);
    // Collects line_ up to a line feed; the line without its line end once complete.
    std::optional<QByteArray> takeLine(QByteArrayView bytes, qsizetype &at, qint64 limit);
    void refuse(int status, const QString &code, const QString &why);
    // A request was read whole.
    void ended();

    RequestLimits limits_;
    Reader *reader_;
    // The limit of the body under way.
    qint64 bodyLimit_ = 0;
    Stage stage_ = Stage::head;
    std::optional<Refusal> refusal_;
    // The head, or the chunk-size or trailer line, read so far.
    QByteArray line_;
    // Bytes of the body or the chunk still to come.
    qint64 left_ = 0;
    // The chunked body's size so far.
    qint64 chunkedBytes_ = 0;
    // Blank lines before the request line so far.
    qint64 blankBytes_ = 0;
    int requestsRead_ = 0;
};
