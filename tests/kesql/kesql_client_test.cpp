// The bridge client against a scripted loopback peer that speaks the framing.
#include "kesql_test_support.h"

#include "async/future_await.h"
#include "framing/kesql_package_assembler.h"
#include "kesql/kesql_client.h"
#include "support/other_user_socket.h"
#include "support/wait_until.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>
#include <thread>

using Json = nlohmann::ordered_json;
using namespace kesql_test;

// A peer that records every request and answers with whatever the test scripts.
class ScriptedPeer {
public:
    ScriptedPeer()
    {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this] { assembler.feed(socket->readAll()); });
        });
    }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(server.serverPort()); }
    std::shared_ptr<KesqlClient> connect(int timeoutMs = 0)
    {
        return await(KesqlClient::connect(address(), {timeoutMs, 0, 20000}));
    }
    // Sends one reply message closed with flag.
    void reply(const Json &replies, quint32 flag) { socket->write(KesqlSocketPackage::messageBytes(QByteArray::fromStdString(replies.dump()), flag)); }
    static Json result(const std::string &id, const Json &result) { return {{"jsonrpc", "2.0"}, {"id", id}, {"result", result}}; }
    bool waitRequests(size_t n) { return QTest::qWaitFor([&] { return requests.size() >= n; }, 60000); }

    QTcpServer server;
    QTcpSocket *socket = nullptr;
    std::vector<Json> requests;
    KesqlPackageAssembler assembler{{[this](const KesqlSocketPackage &m) {
                                         requests.push_back(Json::parse(m.payload.toStdString()));
                                         return true;
                                     },
                                     {}}};
};

TEST(KesqlClient, RequestsCarryIdMethodAndParams)
{
    EXPECT_EQ(RequestPayload::newRequestPayload(Json::object(), 7, "kesql_listConnections").toJson().dump(),
              R"({"jsonrpc":"2.0","id":"7","method":"kesql_listConnections","params":{}})");
    ScriptedPeer peer;
    auto client = peer.connect();
    auto added = client->addConnection("postgres://u:p@h:1/d", "conn");
    ASSERT_TRUE(peer.waitRequests(1));
    const Json &request = peer.requests[0];
    ASSERT_TRUE(request.is_array());
    ASSERT_EQ(request.size(), 1u);
    EXPECT_EQ(request[0]["method"], "kesql_addConnection");
    EXPECT_EQ(request[0]["id"], "1");
    EXPECT_EQ(request[0].dump(),
              R"({"jsonrpc":"2.0","id":"1","method":"kesql_addConnection","params":{"dsn":"postgres://u:p@h:1/d","name":"conn"}})");
    // A reply that carries both a result and an error counts as a result.
    peer.reply(Json::array({{{"jsonrpc", "2.0"}, {"id", "1"}, {"result", "conn"}, {"error", {{"code", 1}, {"message", "m"}}}}}), 0);
    const auto reply = await(added);
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->result, Json("conn"));
    EXPECT_TRUE(reply->error.has_value());
}

TEST(KesqlClient, IdsWrapAfterOneHundredMillion)
{
    ScriptedPeer peer;
    auto client = peer.connect();
    client->setIdCounter(KesqlClient::kMaxId - 1);
    EXPECT_EQ(client->nextId(), 100000000);
    EXPECT_EQ(client->nextId(), 100000001);
    EXPECT_EQ(client->nextId(), 1);
}

TEST(KesqlClient, AddressErrors)
{
    EXPECT_EQ(failure(KesqlClient::connect("127.0.0.1", {0, 0, 20000})),
              QStringLiteral("Invalid address format. Expected host:port"));
    EXPECT_EQ(failure(KesqlClient::connect("127.0.0.1:abc", {0, 0, 20000})), QStringLiteral("Invalid port number: abc"));
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    EXPECT_TRUE(failure(KesqlClient::connect(QStringLiteral("127.0.0.1:%1").arg(port), {0, 0, 20000})).has_value());
}

// Requests carry database passwords: a listener of another user's gets none of them.
TEST(KesqlClient, AnotherUsersListenerIsLeftBeforeAnyRequest)
{
    std::unique_ptr<other_user::Listener> theirs = other_user::listener();
    if (!theirs)
        GTEST_SKIP() << "only root can open a socket as another user here";
    QByteArray heard;
    theirs->accepted = [&heard](QTcpSocket *peer) {
        QObject::connect(peer, &QTcpSocket::readyRead, [&heard, peer] { heard += peer->readAll(); });
    };
    const auto why = failure(KesqlClient::connect(QStringLiteral("127.0.0.1:%1").arg(theirs->serverPort()), {0, 0, 20000}));
    ASSERT_TRUE(why.has_value());
    EXPECT_TRUE(why->endsWith(QStringLiteral("belongs to user 65534, not to this user"))) << why->toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(heard.isEmpty());
}

TEST(KesqlClient, QueryStreamsPartsInOrderUntilTheLastReply)
{
    ScriptedPeer peer;
    auto client = peer.connect();
    std::vector<QuerySqlResult> parts;
    QStringList errors;
    auto done = client->querySql("c", "SELECT 1", [&](const QuerySqlResult &r) { parts.push_back(r); },
                                 [&](const QString &e) { errors << e; });
    ASSERT_TRUE(peer.waitRequests(1));
    const std::string id = peer.requests[0][0]["id"];
    peer.reply(Json::array({ScriptedPeer::result(id, {{"part", "columns"}, {"data", {"a", 5}}})}), 2);
    peer.reply(Json::array({ScriptedPeer::result(id, {{"part", "column_types"}, {"data", {"TEXT", "INT4"}}})}), 2);
    peer.reply(Json::array({ScriptedPeer::result(id, {{"part", "mystery"}})}), 2);
    peer.reply(Json::array({ScriptedPeer::result(id, {{"part", "data"}, {"data", Json::array({Json::array({"x", "1"})})}})}), 2);
    peer.reply(Json::array({ScriptedPeer::result(id, {{"part", "empty"}})}), 0);
    await(done);
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].part, "columns");
    EXPECT_EQ(parts[0].data->dump(), R"(["a","5"])");
    EXPECT_EQ(parts[1].part, "column_types");
    EXPECT_EQ(parts[2].part, "data");
    EXPECT_EQ(parts[2].data->dump(), R"([["x","1"]])");
    EXPECT_EQ(parts[3].part, "empty");
    EXPECT_EQ(errors.size(), 1);
}

TEST(KesqlClient, ErrorRepliesAndDuplicateIds)
{
    ScriptedPeer peer;
    auto client = peer.connect();
    auto listed = client->listConnections();
    auto query = std::vector<QuerySqlResult>();
    auto done = client->querySql("c", "bad", [&](const QuerySqlResult &r) { query.push_back(r); });
    auto added = client->addConnection("d", "n");
    ASSERT_TRUE(peer.waitRequests(3));
    // Answers out of order; two replies to one request in one message: the first one counts.
    peer.reply(Json::array({ScriptedPeer::result("3", "first"), ScriptedPeer::result("3", "second")}), 0);
    peer.reply(Json::array({{{"jsonrpc", "2.0"}, {"id", "2"}, {"error", {{"code", -32000}, {"message", "q >>> boom"}, {"data", nullptr}}}}}), 0);
    peer.reply(Json::array({{{"jsonrpc", "2.0"}, {"id", "1"}, {"error", {{"code", -1}, {"message", "no"}}}}}), 0);
    EXPECT_TRUE(await(listed).isEmpty());
    await(done);
    ASSERT_EQ(query.size(), 1u);
    EXPECT_EQ(query[0].part, "error");
    EXPECT_EQ(query[0].error->message, "q >>> boom");
    EXPECT_EQ(await(added)->result, Json("first"));
    // Replies nobody asked for wait in the pool until they expire; an id that is no number never matches.
    peer.reply(Json::array({ScriptedPeer::result("abc", 1), ScriptedPeer::result("99", 1)}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client->pool().size() == 2; }, 60000));
}

TEST(KesqlClient, PoolEntriesExpire)
{
    ExpiringResponsePayloadList pool(1);
    ResponsePayload reply;
    reply.id = "4";
    pool.add({reply, 0});
    pool.add({reply, 0});
    reply.id = "x";
    pool.add({reply, 0});
    EXPECT_EQ(pool.take(4).size(), 2u);
    EXPECT_EQ(pool.size(), 1u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pool.size() == 0; }, 60000));
}

TEST(KesqlClient, MalformedReplyFailsEveryWaitingRequestAtOnce)
{
    struct Case {
        const char *name;
        QByteArray payload;
    } cases[] = {
        {"not json", "{{{"},
        {"not an array", R"({"id":"1"})"},
        {"id not a text", R"([{"jsonrpc":"2.0","id":1,"result":1}])"},
        {"error code not an integer", R"([{"jsonrpc":"2.0","id":"1","error":{"code":"x","message":"m"}}])"},
    };
    for (const Case &c : cases) {
        ScriptedPeer peer;
        auto client = peer.connect(120000);
        auto listed = client->listConnections();
        auto query = client->querySql("c", "s", [](const QuerySqlResult &) {});
        ASSERT_TRUE(peer.waitRequests(2));
        peer.socket->write(KesqlSocketPackage::messageBytes(c.payload));
        const auto listError = failure(listed, 5000);
        ASSERT_TRUE(listError.has_value()) << c.name;
        EXPECT_TRUE(listError->contains("malformed reply")) << c.name << listError->toStdString();
        EXPECT_TRUE(failure(query, 5000).has_value()) << c.name;
        // Later requests fail at once too.
        EXPECT_TRUE(failure(client->removeConnection("n"), 5000).has_value()) << c.name;
    }
}

TEST(KesqlClient, TimeOutsAndLostConnection)
{
    ScriptedPeer peer;
    auto client = peer.connect(30);
    EXPECT_FALSE(await(client->addConnection("d", "n")).has_value());
    EXPECT_TRUE(await(client->listConnections()).isEmpty());
    const auto timeout = failure(client->querySql("c", "s", [](const QuerySqlResult &) {}));
    ASSERT_TRUE(timeout.has_value());
    EXPECT_TRUE(timeout->startsWith("Timeout waiting for response with id: "));

    ScriptedPeer gone;
    auto orphan = gone.connect();
    auto pending = orphan->listConnections();
    ASSERT_TRUE(gone.waitRequests(1));
    gone.socket->close();
    EXPECT_TRUE(failure(pending, 5000).has_value());
}

namespace {

struct Awaited {
    bool resumed = false;
    bool resumedInsideTheFinisher = false;
    QThread *resumedOn = nullptr;
    int value = 0;
    QString failure;
};

bool finishing = false;

QFuture<void> awaitExclusively(QFuture<int> future, std::shared_ptr<Awaited> seen)
{
    try {
        seen->value = co_await exclusively(future);
    } catch (const std::exception &error) {
        seen->failure = QString::fromUtf8(error.what());
    }
    seen->resumed = true;
    seen->resumedInsideTheFinisher = finishing;
    seen->resumedOn = QThread::currentThread();
}

QFuture<void> awaitExclusively(QFuture<void> future, std::shared_ptr<Awaited> seen)
{
    try {
        co_await exclusively(future);
    } catch (const FutureCanceled &) {
        seen->failure = QStringLiteral("cancelled");
    }
    seen->resumed = true;
    seen->resumedOn = QThread::currentThread();
}

} // namespace

// An exclusive await resumes once its future finished however it finished (a value from a worker, an
// exception, a cancellation), always on the awaiting thread and never inside the call that finished it.
TEST(ExclusiveAwait, ResumesOnTheAwaitingThreadAfterTheFinisherReturned)
{
    QPromise<int> promise;
    promise.start();
    auto here = std::make_shared<Awaited>();
    awaitExclusively(promise.future(), here);
    promise.addResult(7);
    finishing = true;
    promise.finish();
    finishing = false;
    EXPECT_FALSE(here->resumed);
    ASSERT_TRUE(waitUntil([&] { return here->resumed; }));
    EXPECT_FALSE(here->resumedInsideTheFinisher);
    EXPECT_EQ(here->value, 7);

    auto fromWorker = std::make_shared<Awaited>();
    QPromise<int> working;
    working.start();
    awaitExclusively(working.future(), fromWorker);
    std::thread worker([&working] {
        working.addResult(11);
        working.finish();
    });
    worker.join();
    ASSERT_TRUE(waitUntil([&] { return fromWorker->resumed; }));
    EXPECT_EQ(fromWorker->resumedOn, QThread::currentThread());
    EXPECT_EQ(fromWorker->value, 11);

    QPromise<int> failing;
    failing.start();
    auto failed = std::make_shared<Awaited>();
    awaitExclusively(failing.future(), failed);
    failing.setException(std::make_exception_ptr(std::runtime_error("no row")));
    failing.finish();
    ASSERT_TRUE(waitUntil([&] { return failed->resumed; }));
    EXPECT_EQ(failed->failure, "no row");

    QPromise<void> cancelling;
    cancelling.start();
    auto cancelled = std::make_shared<Awaited>();
    awaitExclusively(cancelling.future(), cancelled);
    cancelling.future().cancel();
    cancelling.finish();
    ASSERT_TRUE(waitUntil([&] { return cancelled->resumed; }));
    EXPECT_EQ(cancelled->failure, "cancelled") << "a cancelled future is awaited as a cancellation, not a value";
}
