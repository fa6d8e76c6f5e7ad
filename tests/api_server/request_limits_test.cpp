// The local API server's limits on one request, met by a client that streams its body as a real one does.
#include "api_server/api_server.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;

// Sends one POST of `bodyBytes` zero bytes, declared by Content-Length or sent in chunks, a piece at a time
// as the socket takes it (never more than a few megabytes in hand), and stops sending once an answer
// comes. It can be held at a byte count, so a test knows the request is still under way when something
// else happens, however slowly the machine runs.
class StreamingPost : public QObject {
public:
    StreamingPost(quint16 port, qint64 bodyBytes, bool chunked, qint64 pieceBytes, const QByteArray &extraHead = {})
        : left_(bodyBytes), chunked_(chunked), piece_(int(pieceBytes), '\0')
    {
        connect(&socket_, &QTcpSocket::connected, this, [this, bodyBytes, extraHead] {
            QByteArray head = "POST /api/v1/none HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHead;
            head += chunked_ ? QByteArray("Transfer-Encoding: chunked\r\n")
                             : "Content-Length: " + QByteArray::number(bodyBytes) + "\r\n";
            socket_.write(head + "\r\n");
            pump();
        });
        connect(&socket_, &QTcpSocket::bytesWritten, this, &StreamingPost::pump);
        connect(&socket_, &QTcpSocket::readyRead, this, [this] { answer_ += socket_.readAll(); });
        socket_.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    // The status of the answer once its line came, else 0.
    int status() const
    {
        const qsizetype end = answer_.indexOf("\r\n");
        return end < 0 ? 0 : answer_.left(end).split(' ').value(1).toInt();
    }
    QByteArray answer() const { return answer_; }
    qint64 sent() const { return sent_; }
    bool done() const { return left_ == 0 && closed_; }
    // Sends nothing past `bytes` of body until released.
    void holdAt(qint64 bytes) { hold_ = bytes; }
    void release()
    {
        hold_ = std::numeric_limits<qint64>::max();
        pump();
    }

private:
    void pump()
    {
        while (left_ > 0 && answer_.isEmpty() && sent_ < hold_ && socket_.bytesToWrite() < 4 * piece_.size()) {
            const qint64 size = std::min({left_, qint64(piece_.size()), hold_ - sent_});
            const QByteArray data = QByteArray::fromRawData(piece_.constData(), qsizetype(size));
            if (chunked_)
                socket_.write(QByteArray::number(size, 16) + "\r\n" + data + "\r\n");
            else
                socket_.write(data);
            left_ -= size;
            sent_ += size;
        }
        if (left_ == 0 && chunked_ && !closed_)
            socket_.write("0\r\n\r\n");
        closed_ = left_ == 0;
    }

    QTcpSocket socket_;
    qint64 left_;
    bool chunked_;
    QByteArray piece_;
    QByteArray answer_;
    qint64 sent_ = 0;
    qint64 hold_ = std::numeric_limits<qint64>::max();
    bool closed_ = false;
};

class RequestLimitsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    QTemporaryDir dir;
    ApiServer server{dir.path()};
};

TEST_F(RequestLimitsTest, AGigabyteBodyIsRefusedEarlyWhileAnotherClientIsAnswered)
{
    const qint64 askAt = server.limits().bodyBytes / 4;
    const qint64 holdBytes = server.limits().bodyBytes / 2; // well short of the body limit: the server cannot refuse yet
    for (const bool chunked : {false, true}) {
        SCOPED_TRACE(chunked ? "chunked" : "declared");
        StreamingPost post(server.port(), kGigabyte, chunked, 1024 * 1024);
        post.holdAt(holdBytes);
        QNetworkAccessManager manager;
        std::unique_ptr<QNetworkReply> get;
        int postStatusWhenAnswered = -1;
        ASSERT_TRUE(waitUntil(
            [&] {
                // The other client asks once the big body is on its way (a declared one is refused at once).
                if (!get && (post.sent() >= askAt || post.status() != 0)) {
                    get.reset(manager.get(QNetworkRequest(QUrl(server.origin() + "/api/v1/locale/list"))));
                    QObject::connect(get.get(), &QNetworkReply::finished, [&] {
                        postStatusWhenAnswered = post.status();
                        post.release();
                    });
                }
                return post.status() != 0 && postStatusWhenAnswered >= 0;
            },
            60000));
        EXPECT_EQ(get->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        // A chunked body can only be refused once the limit is passed: the other client was answered while
        // the big body was still coming in, not after the server had done with it.
        if (chunked) {
            EXPECT_EQ(postStatusWhenAnswered, 0);
        }
        EXPECT_EQ(post.status(), 413) << post.answer().left(300).constData();
        EXPECT_TRUE(post.answer().contains("BODY_TOO_LARGE")) << post.answer().left(300).constData();
        // Refused as soon as the limit was passed: far less than the gigabyte was sent.
        EXPECT_LT(post.sent(), server.limits().bodyBytes + 64 * 1024 * 1024);
        EXPECT_FALSE(post.done());
    }
    EXPECT_TRUE(server.requests(QStringLiteral("/api/v1/none")).isEmpty());
}

TEST_F(RequestLimitsTest, LimitsHoldToTheByte)
{
    server.setLimits({1024, 4096});
    struct Case {
        const char *name;
        qint64 body;
        bool chunked;
        qint64 piece;
        int headPadding;
        int status; // 404: passed on to the endpoints, which know no such path
    };
    const Case cases[] = {
        {"declared at the limit", 4096, false, 4096, 0, 404},
        {"declared past it", 4097, false, 4096, 0, 413},
        {"chunks at the limit", 4096, true, 1024, 0, 404},
        {"chunks past it", 4097, true, 1024, 0, 413},
        {"head past its limit", 0, false, 1, 2048, 431},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray padding = c.headPadding ? "X-Padding: " + QByteArray(c.headPadding, 'p') + "\r\n" : "";
        StreamingPost post(server.port(), c.body, c.chunked, c.piece, padding);
        ASSERT_TRUE(waitUntil([&] { return post.status() != 0; }));
        EXPECT_EQ(post.status(), c.status) << post.answer().constData();
    }
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/none")).size(), 2);
}

// Sends `bytes` as they stand on a new connection; the status of the answer (0 when none came).
int rawStatus(quint16 port, const QByteArray &bytes)
{
    QTcpSocket socket;
    QByteArray answer;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answer += socket.readAll(); });
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    socket.write(bytes);
    waitUntil([&] { return answer.contains("\r\n") || socket.state() == QAbstractSocket::UnconnectedState; });
    const qsizetype end = answer.indexOf("\r\n");
    return end < 0 ? 0 : answer.left(end).split(' ').value(1).toInt();
}

TEST_F(RequestLimitsTest, AHeadTheGuardCannotFrameExactlyIsRefusedBeforeTheServerReadsIt)
{
    server.setLimits({1024, 4096});
    const QByteArray line = "POST /api/v1/none HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // The body of the smuggling cases holds a request of its own that the guard would never look at.
    const QByteArray inner = "POST /api/v1/none HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n";
    const QByteArray innerLength = QByteArray::number(inner.size());
    struct Case {
        const char *name;
        QByteArray request;
        int status;
    };
    const Case cases[] = {
        {"a blank before the colon", line + "Content-Length : " + innerLength + "\r\n\r\n" + inner, 400},
        {"a tab before the colon", line + "Content-Length\t: " + innerLength + "\r\n\r\n" + inner, 400},
        {"two equal lengths", line + "Content-Length: 5\r\nContent-Length: 5\r\n\r\nhello", 400},
        {"a length and chunks", line + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"another coding before chunked", line + "Transfer-Encoding: gzip, chunked\r\n\r\n0\r\n\r\n", 400},
        {"chunked twice", line + "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n", 400},
        {"a folded line", line + "X-A: 1\r\n Content-Length: 5\r\n\r\nhello", 400},
        {"a lone CR in a line", line + "X-A: 1\rContent-Length: 5\r\n\r\nhello", 400},
        {"a NUL in a value", line + "X-A: 1" + QByteArray(1, '\0') + "\r\n\r\n", 400},
        {"a line without a colon", line + "Content-Length 5\r\n\r\nhello", 400},
        {"a chunk size with 0x", line + "Transfer-Encoding: chunked\r\n\r\n0x5\r\nhello\r\n0\r\n\r\n", 400},
        {"a chunk size with a sign", line + "Transfer-Encoding: chunked\r\n\r\n+5\r\nhello\r\n0\r\n\r\n", 400},
        {"two blanks in the request line", "POST  /api/v1/none HTTP/1.1\r\nContent-Length: 0\r\n\r\n", 400},
        {"another protocol", "POST /api/v1/none HTTP/2.0\r\nContent-Length: 0\r\n\r\n", 400},
        {"blank lines past the head's limit", QByteArray(2000, '\n') + line + "\r\n", 431},
        {"CR LF lines past the head's limit", QByteArray("\r\n").repeated(1000) + line + "\r\n", 431},
        // What the guard reads exactly is passed on (the endpoint does not exist: 404).
        {"a length in small letters", line + "content-length:5\r\n\r\nhello", 404},
        {"chunked in capitals", line + "Transfer-Encoding: CHUNKED\r\n\r\n5;x=y\r\nhello\r\n0\r\n\r\n", 404},
        {"a few blank lines first", "\r\n\r\n" + line + "Content-Length: 0\r\n\r\n", 404},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rawStatus(server.port(), c.request), c.status) << c.name;
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/none")).size(), 3);
}

TEST_F(RequestLimitsTest, PipelinedRequestsOfAnySizeKeepTheirFraming)
{
    // The parser leaves a request's successor unread until it has answered; the guard must not read those
    // bytes again as a new request when they show up once more.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(70000), qsizetype(1 << 20)}) {
        SCOPED_TRACE(size);
        QByteArray requests;
        for (int copy = 0; copy < 3; ++copy)
            requests += "POST /api/v1/none HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + QByteArray::number(size)
                        + "\r\n\r\n" + QByteArray(size, char('a' + copy));
        QTcpSocket socket;
        QByteArray answers;
        QObject::connect(&socket, &QTcpSocket::readyRead, [&] { answers += socket.readAll(); });
        socket.connectToHost(QStringLiteral("127.0.0.1"), server.port());
        socket.write(requests);
        ASSERT_TRUE(waitUntil([&] { return answers.count("HTTP/1.1 ") == 3 || socket.state() == QAbstractSocket::UnconnectedState; }));
        EXPECT_EQ(answers.count("HTTP/1.1 404 "), 3) << answers.left(600).constData();
    }
}

// The peak of a process's resident memory, from its status.
qint64 peakResidentBytes(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

TEST(RequestLimitsCommand, ABodyPastTheCapIsRefusedBeforeItIsReadWhateverItsHeaders)
{
    QTemporaryDir dir;
    QProcess tool;
    tool.start(QStringLiteral(TAGWELL_DEV_PATH), {"api-server", "--port", "0", "--data", dir.path()});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(tool.waitForReadyRead(20000)) << tool.readAllStandardError().constData();
    const quint16 port = quint16(QString::fromUtf8(tool.readLine()).trimmed().section(QLatin1Char(':'), -1).toUInt());
    const qint64 before = peakResidentBytes(tool.processId());
    ASSERT_GT(before, 0);
    constexpr qint64 kBody = 60LL * 1024 * 1024;
    const qint64 cap = RequestLimits().bodyBytes;
    // Secrets in the head and the body once made the server keep the whole body for the log.
    StreamingPost post(port, kBody, false, 1024 * 1024, "Authorization: 0123456789abcdef\r\n");
    ASSERT_TRUE(waitUntil([&] { return post.status() != 0; }));
    EXPECT_EQ(post.status(), 413) << post.answer().left(300).constData();
    EXPECT_FALSE(post.done());
    const qint64 grown = peakResidentBytes(tool.processId()) - before;
    EXPECT_LT(grown, 2 * cap) << "the server grew by " << (grown >> 20) << " MiB";
    tool.kill();
    tool.waitForFinished(5000);
}

} // namespace
