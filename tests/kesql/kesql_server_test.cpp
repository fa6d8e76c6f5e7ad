// libkesql started through the starter, spoken to by the bridge client (SQLite needs no server).
#include "kesql_test_support.h"

#include "framing/kesql_socket_package.h"
#include "kesql/kesql_client.h"
#include "kesql/kesql_nanny.h"
#include "support/other_user_socket.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

using Json = nlohmann::ordered_json;
using namespace kesql_test;

class KesqlServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KesqlNanny::instance().setPreferredPort(ephemeralPort());
        address = KesqlNanny::instance().startServer();
        client = await(KesqlClient::connect(address, {10000, 5000, 20000}));
        SQLConnectionBean bean;
        bean.vendor = DatabaseVendor::Sqlite;
        bean.linkName = "local";
        bean.database = dir.filePath("data base?.db");
        sqlite = bean.connection();
    }
    void TearDown() override
    {
        client.reset();
        KesqlNanny::instance().stopServer();
    }
    std::vector<QuerySqlResult> query(const QString &sql)
    {
        std::vector<QuerySqlResult> parts;
        await(client->querySql(sqlite.name, sql, [&](const QuerySqlResult &r) { parts.push_back(r); }));
        return parts;
    }

    QTemporaryDir dir;
    QString address;
    std::shared_ptr<KesqlClient> client;
    KesqltConnection sqlite;
};

TEST_F(KesqlServerTest, RunsQueriesAndStreamsRowsInParts)
{
    auto added = await(client->addConnection(sqlite.dsn, sqlite.name));
    ASSERT_TRUE(added && !added->error) << (added && added->error ? added->error->message.toStdString() : "");
    EXPECT_EQ(query("CREATE TABLE t (id INTEGER, label TEXT, seen DATETIME)").back().part, "empty");
    EXPECT_EQ(query("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                    "INSERT INTO t SELECT i, 'Grüße ' || i, NULL FROM n")
                  .back()
                  .part,
              "empty");
    const auto parts = query("SELECT id, label FROM t ORDER BY id");
    ASSERT_GE(parts.size(), 5u);
    EXPECT_EQ(parts.front().part, "columns");
    EXPECT_EQ(parts.front().data->dump(), R"(["id","label"])");
    EXPECT_EQ(parts[1].part, "column_types");
    EXPECT_EQ(parts.back().part, "empty");
    size_t rows = 0, dataParts = 0;
    for (const auto &p : parts)
        if (p.part == "data") {
            ++dataParts;
            rows += p.data->size();
        }
    EXPECT_EQ(rows, 5000u);
    EXPECT_GT(dataParts, 1u);
    EXPECT_EQ((*parts[2].data)[0].dump(), R"(["1","Grüße 1"])");

    const auto failed = query("SELECT * FROM missing_table");
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].part, "error");
    EXPECT_TRUE(failed[0].error->message.contains(">>>"));

    const auto listed = await(client->listConnections());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].name, "local");
    EXPECT_TRUE(await(client->removeConnection("local"))->result.has_value());
    EXPECT_TRUE(await(client->listConnections()).isEmpty());
    EXPECT_EQ(query("SELECT 1")[0].part, "error");

    const auto stopped = await(client->close());
    ASSERT_TRUE(stopped.has_value());
    EXPECT_EQ(*stopped, QStringLiteral("server %1 stopped").arg(address));
}

TEST_F(KesqlServerTest, ListingsNeverCarryPasswordsAndBadDsnsAreRefused)
{
    struct Case {
        const char *dsn;
        const char *error;
    } cases[] = {
        {"postgres://u:hunter2@127.0.0.1:70000/db", "invalid port"},
        {"postgres://u:hunter2@127.0.0.1:0/db", "invalid port"},
        {"mysql://u:hunter2@127.0.0.1:12ab/db", "invalid port"},
        {"ftp://u:hunter2@h:1/db", "unknown DSN vendor"},
        {"oracle://u:hunter2@h:1521/db", "no database driver"},
        {"no scheme at all hunter2", "no vendor"},
    };
    for (const Case &c : cases) {
        const auto reply = await(client->addConnection(c.dsn, "bad"));
        ASSERT_TRUE(reply && reply->error) << c.dsn;
        EXPECT_TRUE(reply->error->message.contains(c.error)) << reply->error->message.toStdString();
        EXPECT_FALSE(reply->error->message.contains("hunter2")) << reply->error->message.toStdString();
        EXPECT_FALSE(reply->result.has_value());
    }
    SQLConnectionBean bean;
    bean.vendor = DatabaseVendor::Sqlite;
    bean.linkName = "secretive";
    bean.user = "me";
    bean.password = "hunter2";
    bean.database = dir.filePath("x.db");
    ASSERT_FALSE(await(client->addConnection(bean.connection().dsn, "secretive"))->error);
    const auto listed = await(client->listConnections());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_FALSE(listed[0].dsn.contains("hunter2")) << listed[0].dsn.toStdString();
    EXPECT_TRUE(listed[0].dsn.startsWith("sqlite3://me@")) << listed[0].dsn.toStdString();
}

// Registered connections hold passwords: another user's program is closed before its request is read.
TEST_F(KesqlServerTest, AnotherUsersConnectionIsClosedUnread)
{
    if (!other_user::available())
        GTEST_SKIP() << "only root can open a socket as another user here";
    ASSERT_FALSE(await(client->addConnection(sqlite.dsn, sqlite.name))->error);
    std::unique_ptr<QTcpSocket> stranger = other_user::connection(address.split(':')[1].toUShort());
    ASSERT_TRUE(stranger);
    stranger->write(KesqlSocketPackage::messageBytes(
        R"([{"jsonrpc":"2.0","id":"1","method":"kesql_listConnections","params":{}}])"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return stranger->state() == QAbstractSocket::UnconnectedState; }, 60000));
    EXPECT_TRUE(stranger->readAll().isEmpty());
    // The rightful client still works.
    EXPECT_EQ(await(client->listConnections()).size(), 1);
}

TEST(KesqlNanny, PicksAnotherPortWhenThePreferredOneIsTaken)
{
    QTcpServer holder;
    holder.listen(QHostAddress::LocalHost, KesqlNanny::kPreferredPort); // may already be taken by others
    for (int i = 0; i < 5; ++i) {
        const quint16 port = KesqlNanny::pickServerPort();
        EXPECT_GE(port, KesqlNanny::kFallbackPortFirst);
        EXPECT_LE(port, KesqlNanny::kFallbackPortLast);
    }
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    EXPECT_THROW(KesqlNanny::pickServerPort([&] { return busy.serverPort(); }), KesqlException);
    // Stopping without a running worker does nothing.
    KesqlNanny::instance().stopServer();
    EXPECT_FALSE(KesqlNanny::instance().running());
}
