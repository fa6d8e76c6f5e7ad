// The socket reader over a real loopback TCP connection.
#include "framing/kesql_socket_reader.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

class SocketPair {
public:
    SocketPair()
    {
        server.listen(QHostAddress::LocalHost, 0);
        client.connectToHost(QHostAddress::LocalHost, server.serverPort());
        (void)QTest::qWaitFor([this] { return server.hasPendingConnections(); }, 60000);
        peer = server.nextPendingConnection();
        client.waitForConnected(5000);
    }
    QTcpServer server;
    QTcpSocket client;
    QTcpSocket *peer = nullptr;
};

TEST(KesqlSocketReader, DeliversMessagesInOrderAndEndsOnClose)
{
    SocketPair pair;
    ASSERT_NE(pair.peer, nullptr);
    KesqlSocketReader reader(&pair.client);
    std::vector<QByteArray> got;
    std::optional<QString> ended;
    reader.read({CallMode::peerPackage,
                 [&](const KesqlSocketPackage &m) {
                     got.push_back(m.payload);
                     return true;
                 },
                 {}, [&](const QString &why) { ended = why; }});
    const QByteArray big(3 * 1048560 + 11, 'q');
    QByteArray wire = KesqlSocketPackage::messageBytes("one", 2) + KesqlSocketPackage::messageBytes(big, 0);
    // Trickle the bytes in odd slices so headers and payloads straddle reads.
    for (qsizetype at = 0; at < wire.size(); at += 700001)
        pair.peer->write(wire.mid(at, 700001));
    ASSERT_TRUE(QTest::qWaitFor([&] { return got.size() == 2; }, 60000));
    EXPECT_EQ(got[0], "one");
    EXPECT_EQ(got[1], big);
    pair.peer->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 60000));
    EXPECT_TRUE(ended->isEmpty());
    EXPECT_EQ(callModeName(CallMode::peerPackage), "CallMode.peerPackage");
}

TEST(KesqlSocketReader, OversizedLengthClosesTheConnection)
{
    SocketPair pair;
    KesqlSocketReader reader(&pair.client);
    std::optional<QString> ended;
    reader.read({CallMode::peerPackage, [](const KesqlSocketPackage &) { return true; }, {},
                 [&](const QString &why) { ended = why; }});
    pair.peer->write(QByteArray::fromHex("7fffffff000000010000000000000000"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 60000));
    EXPECT_TRUE(ended->contains("exceeds"));
    EXPECT_EQ(pair.client.state(), QAbstractSocket::UnconnectedState);
}

TEST(KesqlSocketReader, CallbackRefusalStopsReading)
{
    SocketPair pair;
    KesqlSocketReader reader(&pair.client);
    int calls = 0;
    std::optional<QString> ended;
    reader.read({CallMode::peerPackage,
                 [&](const KesqlSocketPackage &) {
                     ++calls;
                     return false;
                 },
                 {}, [&](const QString &why) { ended = why; }});
    pair.peer->write(KesqlSocketPackage::messageBytes("a") + KesqlSocketPackage::messageBytes("b"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.has_value(); }, 60000));
    EXPECT_EQ(calls, 1);
}
