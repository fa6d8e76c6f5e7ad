// The data-source manager's conversions, catalogue SQL and flows that need no database server.
#include "kesql_test_support.h"

#include "kesql/bn_advance_client.h"
#include "kesql/fkesqlt_manager.h"
#include "kesql/kesql_nanny.h"
#include "kesql/schema/bn_my_sql_catalog_structure.h"
#include "kesql/schema/bn_schema_catalog_structure.h"

#include <QTemporaryDir>

using Json = nlohmann::ordered_json;
using namespace kesql_test;

TEST(BNAdvanceClient, ConvertsCellsByColumnType)
{
    const QStringList columns = {"n", "t", "d", "x"};
    const QStringList types = {"NAME", "TIMESTAMP", "DATE", "TEXT"};
    struct Case {
        Json row;
        QStringList expected;
    } cases[] = {
        {Json::array({"4142", "2024-03-05 06:07:08", "2024-03-05", "plain"}), {"AB", "2024-03-05 06:07:08", "2024-03-05", "plain"}},
        // Odd hex length and bad pairs are kept as they came.
        {Json::array({"414", "not a date", "2024-02-30 00:00:00", "x"}), {"414", "not a date", "2024-02-30 00:00:00", "x"}},
        {Json::array({"0x e4bda0 e5a5bd", "", "", ""}), {"你好", "", "", ""}},
        {Json::array({"zz", "2024-13-01 00:00:00", "", ""}), {"zz", "2024-13-01 00:00:00", "", ""}},
        {Json::array({"ff", "", "", ""}), {"ff", "", "", ""}}, // not UTF-8
        // Short rows give empty cells; non-text cells their JSON text.
        {Json::array({"41"}), {"A", "", "", ""}},
        {Json::array({nullptr, "", "", 12}), {"", "", "", "12"}},
        {Json("not a row"), {"", "", "", ""}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BNAdvanceClient::convertRow(c.row, columns, types), c.expected) << c.row.dump();
    // Fewer types than columns.
    EXPECT_EQ(BNAdvanceClient::convertRow(Json::array({"4142", "b"}), {"a", "b"}, {"NAME"}), QStringList({"AB", "b"}));
}

TEST(BNAdvanceClient, HexAndErrorChains)
{
    EXPECT_EQ(hexToBytes("0x41 42\n43"), QByteArray("ABC"));
    EXPECT_EQ(hexToBytes(""), QByteArray());
    try {
        hexToBytes("414");
        FAIL();
    } catch (const KesqlException &e) {
        EXPECT_EQ(e.message(), "Hex string must have an even number of characters");
    }
    try {
        hexToBytes("4g");
        FAIL();
    } catch (const KesqlException &e) {
        EXPECT_TRUE(e.message().startsWith("Failed to parse hex string: "));
    }
    EXPECT_EQ(BNAdvanceClient::afterLastChain("driver >>> mid >>> reason"), " reason");
    EXPECT_EQ(BNAdvanceClient::afterLastChain("whole message"), "whole message");
    EXPECT_EQ(BNAdvanceClient::afterLastChain("ends with >>>"), "");

    QStringList toasts;
    BNAdvanceClient client(nullptr, "c", {[&](const QString &t) { toasts << t; }, [](const QString &k) { return "tr:" + k; }},
                           [](QString s) { return s.replace("pw", "***"); });
    client.showErrorToast(true, std::nullopt);
    BNAdvanceQueryResult result;
    client.showErrorToast(true, result);
    result.errors = QList<RpcError>{{1, "first", {}}, {2, "driver >>> bad pw here", {}}};
    client.showErrorToast(true, result);
    client.showErrorToast(false, result);
    EXPECT_EQ(toasts, QStringList({"tr:last_data_import_failure_file_none", " bad *** here"}));
}

TEST(CatalogSql, QuotesIdentifiersAndLiteralsByVendor)
{
    EXPECT_EQ(SchemaCatalogSql::postgres.tableDataSql("public.we\"ird"), R"(SELECT * FROM "public"."we""ird")");
    EXPECT_EQ(SchemaCatalogSql::postgres.tableDataSql("public.dot.ted"), R"(SELECT * FROM "public"."dot.ted")");
    EXPECT_EQ(SchemaCatalogSql::postgres.tableDataSql("plain"), R"(SELECT * FROM "plain")");
    EXPECT_TRUE(SchemaCatalogSql::postgres.schemaChildrenSql("o'neil").endsWith("table_schema = 'o''neil'"));
    EXPECT_EQ(SchemaCatalogSql::sqlServer.tableDataSql("dbo.br]acket"), "SELECT * FROM [dbo].[br]]acket]");
    EXPECT_TRUE(SchemaCatalogSql::sqlServer.schemaChildrenSql("sa'les").contains("s.name = N'sa''les'"));
    EXPECT_FALSE(SchemaCatalogSql::sqlServer.schemaChildrenSql("sales").contains("dbo"));
    EXPECT_EQ(BNMySqlCatalogStructure::tableDataSql("d`b", "back`tick"), "SELECT * FROM `d``b`.`back``tick`");
    EXPECT_EQ(BNMySqlCatalogStructure::tableDataSql("d", "t"), "SELECT * FROM `d`.`t`");
}

TEST(CatalogSql, OnlyVendorsWithSchemasHaveSchemaCatalogueSql)
{
    EXPECT_EQ(SchemaCatalogSql::of(DatabaseVendor::Postgres), &SchemaCatalogSql::postgres);
    EXPECT_EQ(SchemaCatalogSql::of(DatabaseVendor::SqlServer), &SchemaCatalogSql::sqlServer);
    for (const DatabaseVendor vendor : {DatabaseVendor::Mysql, DatabaseVendor::Sqlite, DatabaseVendor::Oracle})
        EXPECT_EQ(SchemaCatalogSql::of(vendor), nullptr) << int(vendor);
    EXPECT_TRUE(QString::fromLatin1(SchemaCatalogSql::postgres.schemasSql).contains("pg_catalog.pg_namespace"));
    EXPECT_TRUE(QString::fromLatin1(SchemaCatalogSql::sqlServer.schemasSql).contains("sys.schemas"));
}

TEST(SQLConnectionBean, DsnPartsArePercentEncoded)
{
    SQLConnectionBean bean;
    bean.vendor = DatabaseVendor::Mysql;
    bean.linkName = "shop";
    bean.user = "ann";
    bean.password = "p@ss:w/o?rd#";
    bean.host = "db.local";
    bean.port = "3306";
    bean.database = "stock";
    const KesqltConnection connection = bean.connection();
    EXPECT_EQ(connection.name, "shop");
    EXPECT_EQ(connection.dsn, "mysql://ann:p%40ss%3Aw%2Fo%3Frd%23@db.local:3306/stock");
    bean.vendor = DatabaseVendor::Postgres;
    EXPECT_TRUE(bean.connection().dsn.startsWith("postgres://"));
    EXPECT_EQ(bean.copy().password, "p@ss:w/o?rd#");
    EXPECT_EQ(bean.copy(QString()).password, "");
    EXPECT_EQ(bean.redact("x p@ss:w/o?rd# y p%40ss%3Aw%2Fo%3Frd%23"), "x *** y ***");
}

TEST(FkesqltManager, SqliteIsRegisteredThenRemovedWithoutAnAnswer)
{
    QTemporaryDir dir;
    QStringList toasts;
    FkesqltManager &manager = FkesqltManager::instance();
    KesqlNanny::instance().setPreferredPort(ephemeralPort());
    manager.setOptions({20000, 5000});
    manager.setNotifier({[&](const QString &t) { toasts << t; }, {}});
    SQLConnectionBean bean;
    bean.vendor = DatabaseVendor::Sqlite;
    bean.linkName = "local";
    bean.database = dir.filePath("x.db");
    EXPECT_FALSE(await(manager.testConnection(bean)));
    EXPECT_FALSE(await(manager.hasConnection(bean)));
    EXPECT_FALSE(await(manager.queryAllSheets(bean)).has_value());
    EXPECT_FALSE(await(manager.querySheetData(bean, QString("t"))).has_value());
    EXPECT_FALSE(await(manager.hasConnection(bean))); // failed fetches leave nothing registered
    EXPECT_TRUE(toasts.isEmpty());
    const auto answer = await(manager.close());
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(answer->endsWith("stopped"));
    EXPECT_FALSE(KesqlNanny::instance().running());
    // Closing again, with no client held, still yields none.
    EXPECT_FALSE(await(manager.close()).has_value());
}
