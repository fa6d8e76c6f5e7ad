// The bridge against an SQL server library written from the library's interface alone
// (interface_only_sql_library): started by the starter, spoken to by the client, it answers a query.
#include "kesql_test_support.h"

#include "kesql/kesql_client.h"
#include "kesql/kesql_nanny.h"

#include <QDir>
#include <QLibrary>

using namespace kesql_test;

TEST(KesqlWithALibraryOfTheInterfaceOnly, StartsAndAnswersAQuery)
{
    KesqlNanny &nanny = KesqlNanny::instance();
    nanny.setLibraryPath(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    nanny.setPreferredPort(ephemeralPort());
    const QString address = nanny.startServer();
    auto client = await(KesqlClient::connect(address, {10000, 5000, 20000}));

    QLibrary library(QStringLiteral(INTERFACE_ONLY_LIBRARY));
    auto startedWith = reinterpret_cast<const char *(*)()>(library.resolve("interface_only_started_with"));
    ASSERT_TRUE(startedWith);
    EXPECT_EQ(std::string(startedWith()), (address.split(':').join('|') + u'|' + QDir::tempPath()).toStdString())
        << "host, port and the system's temporary folder";

    const auto added = await(client->addConnection(QStringLiteral("postgres://u:p@127.0.0.1:5432/shop"), "shop"));
    ASSERT_TRUE(added.has_value());
    EXPECT_FALSE(added->error.has_value()) << added->error->message.toStdString();
    const auto listed = await(client->listConnections());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].name, QStringLiteral("shop"));

    std::vector<QuerySqlResult> parts;
    await(client->querySql("shop", "SELECT id, label FROM goods", [&](const QuerySqlResult &r) { parts.push_back(r); }));
    ASSERT_EQ(parts.size(), 4u);
    EXPECT_EQ(parts[0].part, "columns");
    EXPECT_EQ(parts[0].data->dump(), R"(["id","label"])");
    EXPECT_EQ(parts[1].part, "column_types");
    EXPECT_EQ(parts[1].data->dump(), R"(["INT4","NAME"])");
    EXPECT_EQ(parts[2].part, "data");
    EXPECT_EQ(parts[2].data->dump(), R"([["1","4142"]])");
    EXPECT_EQ(parts[3].part, "empty");

    EXPECT_EQ(await(client->close()), QStringLiteral("stopped ") + address);
    nanny.stopServer();
    EXPECT_FALSE(nanny.running());
}
