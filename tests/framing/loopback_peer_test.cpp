// Who holds the other end of a loopback connection: a socket table worked out by hand, then live
// connections of this user and of another one.
#include "framing/loopback_peer.h"

#include "support/other_user_socket.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QSysInfo>

#include <optional>

namespace {

// As a little-endian machine prints them: 127.0.0.1 is 0100007F; ports 8785 (2251) and 54321 (D431).
const QByteArray kTcp =
    "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0100007F:2251 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 4226 1 0 100 0 0 10 0\n"
    "   1: 0100007F:2251 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000        0 4227 1 0 20 4 30 10 -1\n"
    "   2: 0100007F:D431 0100007F:2251 01 00000000:00000000 00:00000000 00000000     0        0 4228 1 0 20 4 30 10 -1\n"
    "   3: 0100007F:1F90 0100007F:D431 01 00000000\n";
const QByteArray kTcp6 =
    "  sl  local_address                         remote_address                        st tx_queue rx_queue tr "
    "tm->when retrnsmt   uid  timeout inode\n"
    "   0: 0000000000000000FFFF00000100007F:2251 0000000000000000FFFF00000100007F:D431 01 00000000:00000000 "
    "00:00000000 00000000  1001        0 5120 1 0 20 4 30 10 -1\n"
    "   1: 00000000000000000000000001000000:1F90 00000000000000000000000001000000:D431 01 00000000:00000000 "
    "00:00000000 00000000  1002        0 5121 1 0 20 4 30 10 -1\n";

} // namespace

TEST(LoopbackPeer, TheOwnerIsReadFromTheLineOfTheOtherEnd)
{
    if (QSysInfo::ByteOrder != QSysInfo::LittleEndian)
        GTEST_SKIP() << "the hand-made tables are written as a little-endian machine prints them";
    const QHostAddress v4(QStringLiteral("127.0.0.1")), v6(QStringLiteral("::1"));
    const struct {
        const char *what;
        const QByteArray &table;
        bool ipv6;
        QHostAddress local;
        quint16 localPort;
        QHostAddress remote;
        quint16 remotePort;
        std::optional<uint> owner;
    } cases[] = {
        {"the server's end of a client at 54321", kTcp, false, v4, 8785, v4, 54321, 1000},
        {"the client's end, seen from the server", kTcp, false, v4, 54321, v4, 8785, 0},
        {"another client port", kTcp, false, v4, 8785, v4, 54322, std::nullopt},
        {"a line cut short", kTcp, false, v4, 8080, v4, 54321, std::nullopt},
        {"a v4 end of a v6 socket", kTcp6, true, v4, 8785, v4, 54321, 1001},
        {"a v6 end", kTcp6, true, v6, 8080, v6, 54321, 1002},
        {"a v6 address in the v4 table", kTcp, false, v6, 8785, v6, 54321, std::nullopt},
        {"an empty table", QByteArray(), false, v4, 8785, v4, 54321, std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LoopbackPeer::ownerIn(c.table, c.ipv6, c.local, c.localPort, c.remote, c.remotePort), c.owner)
            << c.what;
}

TEST(LoopbackPeer, BothEndsOfThisUsersConnectionAreThisUsers)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QStringLiteral("127.0.0.1"), server.serverPort());
    ASSERT_TRUE(waitUntil([&] { return client.state() == QAbstractSocket::ConnectedState && server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
    EXPECT_EQ(LoopbackPeer::owner(client), uint(::geteuid()));
    EXPECT_TRUE(LoopbackPeer::isThisUser(client));
    EXPECT_TRUE(LoopbackPeer::isThisUser(*accepted));
    client.abort();
    EXPECT_FALSE(LoopbackPeer::isThisUser(client)) << "a closed socket has no other end";
}

TEST(LoopbackPeer, AnotherUsersEndIsNamedWithItsOwner)
{
    if (!other_user::available())
        GTEST_SKIP() << "only root can open a socket as another user here";
    // Another user's listener, this user's client: the client sees a stranger before it sends a byte.
    std::unique_ptr<other_user::Listener> theirs = other_user::listener();
    ASSERT_TRUE(theirs);
    QTcpSocket mine;
    mine.connectToHost(QStringLiteral("127.0.0.1"), theirs->serverPort());
    ASSERT_TRUE(waitUntil([&] { return mine.state() == QAbstractSocket::ConnectedState; }));
    EXPECT_EQ(LoopbackPeer::owner(mine), uint(other_user::kUid));
    EXPECT_FALSE(LoopbackPeer::isThisUser(mine));
    EXPECT_EQ(LoopbackPeer::strangerText(mine),
              QStringLiteral("the other end of 127.0.0.1:%1 belongs to user 65534, not to this user")
                  .arg(theirs->serverPort()));

    // This user's listener, another user's client: the server sees the stranger.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    std::unique_ptr<QTcpSocket> stranger = other_user::connection(server.serverPort());
    ASSERT_TRUE(stranger);
    ASSERT_TRUE(waitUntil([&] { return server.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> accepted(server.nextPendingConnection());
    EXPECT_FALSE(LoopbackPeer::isThisUser(*accepted));
}
