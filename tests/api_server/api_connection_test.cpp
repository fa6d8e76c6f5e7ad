// The local API server's connections met by hostile clients on loopback: bytes that are not UTF-8, bodies that
// never end, answers never read, pipelined requests, floods of the log. Every loop is bounded.
#include "api_server/api_server.h"
#include "api_server/api_test_client.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// Named, since the test program is built in unity batches.
namespace api_connection_test {
namespace {

using namespace api_test;

// One connection that writes bytes as given and gathers what comes back.
class RawClient {
public:
    // The handlers are connected before the socket starts connecting, so no early bytes or close
    // are missed. Connecting is asynchronous: what a test writes straight away waits in the
    // socket's buffer until the connection stands.
    explicit RawClient(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { received += socket.readAll(); });
        QObject::connect(&socket, &QTcpSocket::disconnected, [this] { closed = true; });
        socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    }

    struct Reply {
        int status = 0;
        QByteArray body;
    };

    // The whole answers received so far, in order.
    QList<Reply> replies() const
    {
        // Parses from the first byte on each call and keeps no position between calls, so a test
        // can poll it while bytes arrive. An answer that is still incomplete ends the list and
        // appears in a later call.
        QList<Reply> list;
        qsizetype at = 0;
        while (true) {
            const qsizetype headEnd = received.indexOf("\r\n\r\n", at);
            if (headEnd < 0)
                break;
            const QByteArray head = received.mid(at, headEnd - at);
            const qsizetype lengthAt = head.toLower().indexOf("content-length: ");
            // The search runs on a lower-cased copy, whose offsets also fit the original head. The
            // 16 skips "content-length: ", and the split drops the lines after it:
            // "Content-Length: 27\r\nDate: ..." gives 27.
            const qint64 length = head.mid(lengthAt + 16).split('\r').value(0).toLongLong();
            // The 4 is the empty line's "\r\n\r\n". With the head ending at 100 and a length of
            // 27, 131 bytes must be there before the answer counts.
            if (received.size() < headEnd + 4 + length)
                break;
            list.append({head.split(' ').value(1).toInt(), received.mid(headEnd + 4, length)});
            at = headEnd + 4 + length;
        }
        return list;
    }

    QTcpSocket socket;
    QByteArray received;
    // The waits test this next to their real condition, so a dropped connection ends them at once
    // and the checks after them report what is missing.
    bool closed = false;
};

QByteArray request(const QByteArray &method, const QByteArray &target, const QByteArray &body = {},
                   const QByteArray &extraHead = {})
{
    // The length is written even for an empty body, as 0, so the server knows where the next
    // pipelined request begins. Lines in extraHead must each bring their own "\r\n".
    return method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHead
           + (body.isEmpty() ? QByteArray() : "Content-Type: application/json\r\n")
           + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

class ApiConnectionTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.start()); }

    void start(const RequestLimits &limits)
    {
        // SetUp has already started the server with its default limits; this sets new ones and
        // starts it again. Clients are to be made after this call, so that they take the port from
        // server.port() as it then is.
        server.setLimits(limits);
        ASSERT_TRUE(server.start());
    }

    void expectServing()
    {
        // Goes through fetch and not through a test's RawClient, so it shows that the server still
        // answers others while that client is stalled or refused.
        const Answer answer = fetch(QStringLiteral("GET"), server.origin() + "/api/v1/locale/list");
        EXPECT_EQ(answer.status, 200);
        EXPECT_EQ(answer.json()["err"], 0);
    }

    QByteArray signedIn(const QString &user = QStringLiteral("u1"))
    {
        // The user is added only when absent, so a second call for the same name just issues a
        // token. The result is a whole header line, ready to pass as extraHead.
        if (!server.user(user))
            server.addUser(user);
        return "Authorization: " + server.issueToken(user).toUtf8() + "\r\n";
    }

    // Declared before the server, which is built from its path; members are destroyed in reverse,
    // so the directory outlasts the server.
    QTemporaryDir dir;
    ApiServer server{dir.path()};
};

TEST_F(ApiConnectionTest, NonUtf8HeaderIsLoggedAndThePlainRequestAfterItAnswered)
{
    RawClient client(server.port());
    // A lone 0xE9 is "é" in Latin-1 but starts an unfinished sequence in UTF-8. The log is
    // expected to hold U+FFFD in its place, the three bytes EF BF BD.
    client.socket.write(request("GET", "/api/v1/locale/list", {}, "User-Agent: caf\xe9\r\n"));
    ASSERT_TRUE(waitUntil([&] { return client.replies().size() == 1 || client.closed; }));
    EXPECT_EQ(client.replies().value(0).status, 200);
    // The log's writer took it: a byte that is not UTF-8 is kept as a replacement character.
    const QList<RecordedRequest> logged = server.requests(QStringLiteral("/api/v1/locale/list"));
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].header("User-Agent"), QByteArray("caf\xef\xbf\xbd"));
    // Sent on the same connection, so the odd byte must not have cost the client its connection;
    // the reply count goes from 1 to 2.
    client.socket.write(request("GET", "/api/v1/locale/list"));
    ASSERT_TRUE(waitUntil([&] { return client.replies().size() == 2 || client.closed; }));
    EXPECT_EQ(client.replies().value(1).status, 200);
    EXPECT_EQ(server.requests(QStringLiteral("/api/v1/locale/list")).size(), 2);
}

TEST_F(ApiConnectionTest, ABodyOneByteShortIsClosedAtItsDeadlineAndAHeadAtItsOwn)
{
    RequestLimits limits;
    // Short deadlines keep the test quick. The 20,000 ms given to the wait below is only an upper
    // bound for a slow machine.
    limits.headMs = 300;
    limits.bodyMs = 300;
    start(limits);
    struct Case {
        const char *name;
        QByteArray bytes;
        const char *says;
    };
    // Each case stops just before its end: 9 of 10 announced bytes, chunks without the closing
    // zero-length one, a head without its empty line. The last column is the word the message must
    // hold, which tells the body's deadline from the head's.
    const Case cases[] = {
        {"a body one byte short", "POST /api/v1/none HTTP/1.1\r\nContent-Length: 10\r\n\r\n123456789", "body"},
        {"a chunked body that never ends", "POST /api/v1/none HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n",
         "body"},
        {"a head without its empty line", "GET /api/v1/locale/list HTTP/1.1\r\nHost: 127.0.0.1\r\n", "head"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RawClient client(server.port());
        client.socket.write(c.bytes);
        ASSERT_TRUE(waitUntil([&] { return client.closed; }, 20000));
        // Closing alone is not enough: a whole 408 answer must have arrived before the connection
        // ended.
        ASSERT_EQ(client.replies().size(), 1);
        EXPECT_EQ(client.replies()[0].status, 408);
        const Json answer = JsonInput::parse(client.replies()[0].body);
        EXPECT_EQ(answer["code"], "REQUEST_TIMEOUT");
        EXPECT_NE(answer["msg"].get<std::string>().find(c.says), std::string::npos) << answer.dump();
    }
    expectServing();
}

TEST_F(ApiConnectionTest, AnIdleConnectionIsClosedAfterItsDeadline)
{
    RequestLimits limits;
    limits.idleMs = 300;
    start(limits);
    RawClient quiet(server.port());
    RawClient answered(server.port());
    answered.socket.write(request("GET", "/api/v1/locale/list"));
    // Both connections have to go: one that never sent a byte and one that fell silent after its
    // answer. The first is closed without any answer, the second keeps the one it earned.
    ASSERT_TRUE(waitUntil([&] { return quiet.closed && answered.closed; }, 20000));
    EXPECT_TRUE(quiet.received.isEmpty());
    EXPECT_EQ(answered.replies().size(), 1);
}

TEST_F(ApiConnectionTest, PipelinedRequestsAnswersInOrderAndTheReadsSeeTheChange)
{
    // The change's body is read on a worker; the reads after it are small and were once answered first.
    const QByteArray auth = signedIn();
    const QByteArray change = R"({"title":"Big","data":")" + QByteArray(200 * 1024, 'x') + R"("})";
    RawClient client(server.port());
    // All three requests leave in a single write, so the server may hold the reads while the large
    // body is still being handled.
    client.socket.write(request("POST", "/api/v1/template/modify", change, auth)
                        + request("GET", "/api/v1/template/myself?pn=1&ps=10", {}, auth)
                        + request("GET", "/api/v1/template/myself?pn=1&ps=10", {}, auth));
    ASSERT_TRUE(waitUntil([&] { return client.replies().size() == 3 || client.closed; }));
    const QList<RawClient::Reply> replies = client.replies();
    ASSERT_EQ(replies.size(), 3);
    EXPECT_EQ(JsonInput::parse(replies[0].body)["data"]["title"], "Big") << replies[0].body.left(200).constData();
    // Both reads must count the new label. A read run ahead of the change would not find it, even
    // if its answer were sent in the right place.
    for (int read = 1; read <= 2; ++read) {
        const Json list = JsonInput::parse(replies[read].body)["data"];
        EXPECT_EQ(list["total_row"], 1) << replies[read].body.left(200).constData();
    }
}

TEST_F(ApiConnectionTest, UnreadAnswersStopTheReadingAndObjectsGoFromTheFileInPieces)
{
    RequestLimits limits;
    limits.unsentBytes = 256 * 1024;
    start(limits);
    // Larger than what the kernel buffers of a loopback connection take, so one answer left unread backs up.
    const QByteArray object(16 * 1024 * 1024, 'o');
    const QString address = upload(server, "big.bin", object);
    const QString path = QUrl(address).path();
    // A client that asks for the object six times and reads none of it.
    RawClient client(server.port());
    // Qt would otherwise go on taking bytes from the kernel into a buffer without limit, and the
    // server would never see its answers back up.
    client.socket.setReadBufferSize(64 * 1024);
    // Null receiver and slot remove every readyRead connection of this socket, here the one made
    // by RawClient's constructor, so nobody empties the buffer.
    QObject::disconnect(&client.socket, &QTcpSocket::readyRead, nullptr, nullptr);
    QByteArray asks;
    for (int ask = 0; ask < 6; ++ask)
        asks += request("GET", path.toUtf8());
    client.socket.write(asks);
    const auto seen = [&] { return server.requests(path).size(); };
    // Waits until all six requests have left the client and the first is logged. Only then does a
    // count of 1 mean that the server held the others back.
    ASSERT_TRUE(waitUntil([&] { return client.socket.bytesToWrite() == 0 && seen() >= 1; }));
    // The first answer is under way and backs up; nothing after it is served while nobody takes it.
    expectServing();
    EXPECT_EQ(seen(), 1);
    // Taken, the answers come whole and in turn, each the object's bytes.
    QObject::connect(&client.socket, &QTcpSocket::readyRead, [&] { client.received += client.socket.readAll(); });
    // Takes what is already buffered, since those bytes may bring no further readyRead; draining
    // the full buffer also lets the socket read on.
    client.received += client.socket.readAll();
    // Two answers, 32 MiB in all, are enough to show that serving resumes in turn; abort then
    // drops the rest.
    ASSERT_TRUE(waitUntil([&] { return client.replies().size() >= 2 || client.closed; }));
    client.socket.abort();
    for (const RawClient::Reply &reply : client.replies()) {
        EXPECT_EQ(reply.status, 200);
        // Compared inside EXPECT_TRUE, so that a mismatch does not print 16 MiB of bytes.
        EXPECT_TRUE(reply.body == object);
    }
}

TEST_F(ApiConnectionTest, BodiesInFlightShareOneBudget)
{
    RequestLimits limits;
    // Room for one body of 900 bytes but not for two: 900 + 900 is 1,800, and even the 800 + 800
    // sent would pass 1,000.
    limits.bodiesInFlightBytes = 1000;
    start(limits);
    RawClient first(server.port());
    // Sends 800 of 900 bytes, so this body stays unfinished and holds its share of the budget.
    first.socket.write("POST /api/v1/none HTTP/1.1\r\nContent-Length: 900\r\n\r\n" + QByteArray(800, 'a'));
    ASSERT_TRUE(waitUntil([&] { return first.socket.bytesToWrite() == 0; }));
    expectServing();
    RawClient second(server.port());
    second.socket.write("POST /api/v1/none HTTP/1.1\r\nContent-Length: 900\r\n\r\n" + QByteArray(800, 'b'));
    ASSERT_TRUE(waitUntil([&] { return second.closed; }, 20000));
    ASSERT_EQ(second.replies().size(), 1);
    EXPECT_EQ(second.replies()[0].status, 503);
    // The newcomer is refused; the body already under way keeps its connection and can still be
    // finished.
    EXPECT_FALSE(first.closed);
    // The first body, finished, is answered; its bytes go back to the budget.
    first.socket.write(QByteArray(100, 'a'));
    ASSERT_TRUE(waitUntil([&] { return first.replies().size() == 1 || first.closed; }));
    EXPECT_EQ(first.replies().value(0).status, 404);
    RawClient third(server.port());
    // A full 900 bytes again, which fits only if the first body's share was given back. The 404
    // shows that the request got past the budget to the routing.
    third.socket.write("POST /api/v1/none HTTP/1.1\r\nContent-Length: 900\r\n\r\n" + QByteArray(900, 'c'));
    ASSERT_TRUE(waitUntil([&] { return third.replies().size() == 1 || third.closed; }));
    EXPECT_EQ(third.replies().value(0).status, 404);
}

TEST_F(ApiConnectionTest, TheLogKeepsABoundedSizeAfterFourThousandRequests)
{
    constexpr qint64 kLimit = 2 * 1024 * 1024;
    server.setLogLimit(kLimit);
    const QByteArray body = R"({"fill":")" + QByteArray(4 * 1024, 'f') + R"("})";
    RawClient client(server.port());
    constexpr int kRequests = 4000;
    constexpr int kBatch = 50;
    // Sends 80 batches of 50 and waits for each batch's answers before the next, so at most 50
    // requests are outstanding.
    for (int sent = 0; sent < kRequests; sent += kBatch) {
        QByteArray batch;
        for (int one = 0; one < kBatch; ++one)
            batch += request("POST", "/api/v1/missing/" + QByteArray::number(sent + one), body);
        client.socket.write(batch);
        // The received bytes are never cleared, so the count runs over the whole test: 50 after
        // the first batch, 100 after the second.
        ASSERT_TRUE(waitUntil([&] { return client.received.count("HTTP/1.1 404") == sent + kBatch || client.closed; }))
            << sent;
    }
    const QList<RecordedRequest> kept = server.requests();
    ASSERT_FALSE(kept.isEmpty());
    // Fewer than were sent, so old entries were dropped; the next check makes sure that the last
    // one sent, number 3999, is still there.
    EXPECT_LT(kept.size(), kRequests);
    EXPECT_EQ(kept.constLast().path, QStringLiteral("/api/v1/missing/%1").arg(kRequests - 1)) << "the newest stay";
    // 4,000 bodies of 4 KiB would be 16 MiB.
    EXPECT_LT(QFileInfo(dir.filePath(QStringLiteral("api.db"))).size(), 2 * kLimit);
}

} // namespace
} // namespace api_connection_test
