// The whole SQL road against real PostgreSQL and MariaDB servers started by db_servers.sh.
#include "kesql_test_support.h"

#include "kesql/fkesqlt_manager.h"
#include "kesql/kesql_nanny.h"

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace kesql_test;

class KesqlDbTest : public ::testing::Test {
protected:
    static QString stateDir()
    {
        const QString env = qEnvironmentVariable("KESQL_DB_STATE_DIR");
        return env.isEmpty() ? QStringLiteral(KESQL_DB_STATE) : env;
    }
    void SetUp() override
    {
        ASSERT_TRUE(servers.has("KESQL_PG_PORT") && servers.has("KESQL_MY_PORT")) << "database servers not started";
        KesqlNanny::instance().setPreferredPort(ephemeralPort());
        manager.setOptions({60000, 5000});
        manager.setNotifier({[this](const QString &t) { toasts << t; }, [](const QString &k) { return "tr:" + k; }});
    }
    void TearDown() override { await(manager.close()); }

    DbServers servers{stateDir()};
    FkesqltManager &manager = FkesqltManager::instance();
    QStringList toasts;
};

TEST_F(KesqlDbTest, PostgresListsSchemasAndHostileTableNamesAndFetchesEach)
{
    const SQLConnectionBean pg = servers.bean(DatabaseVendor::Postgres, "pg");
    EXPECT_TRUE(await(manager.testConnection(pg)));
    const auto sheets = await(manager.queryAllSheets(pg));
    ASSERT_TRUE(sheets.has_value());
    const QStringList expected = {"public.a",         "public.b",       "public.we\"ird", "public.br]acket",
                                  "public.back`tick", "public.dot.ted", "public.people",  "sales.c"};
    for (const QString &name : expected)
        EXPECT_TRUE(sheets->contains(name)) << name.toStdString() << " in " << sheets->join(", ").toStdString();
    EXPECT_EQ(sheets->size(), expected.size());
    EXPECT_EQ(sheets->last(), "sales.c"); // schemas in name order
    EXPECT_FALSE(await(manager.hasConnection(pg)));

    const std::pair<const char *, const char *> hostile[] = {{"public.we\"ird", "quote"},
                                                             {"public.br]acket", "bracket"},
                                                             {"public.back`tick", "backtick"},
                                                             {"public.dot.ted", "dotted"},
                                                             {"sales.c", "1"}};
    for (const auto &[table, value] : hostile) {
        const auto data = await(manager.querySheetData(pg, QString(table)));
        ASSERT_TRUE(data.has_value()) << table;
        ASSERT_EQ(data->data.size(), 1) << table;
        EXPECT_EQ(data->data[0][0], value) << table;
        EXPECT_TRUE(data->sheets.isEmpty());
    }
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();
    EXPECT_FALSE(await(manager.hasConnection(pg)));
}

TEST_F(KesqlDbTest, PostgresFetchesTenThousandRowsWithNamesDatesAndText)
{
    const SQLConnectionBean pg = servers.bean(DatabaseVendor::Postgres, "pg");
    const auto data = await(manager.querySheetData(pg, QString("public.people")));
    ASSERT_TRUE(data.has_value()) << toasts.join(" | ").toStdString();
    EXPECT_EQ(data->head, QStringList({"id", "nick", "born", "seen", "note"}));
    ASSERT_EQ(data->data.size(), 10000);
    QList<QStringList> rows = data->data.toList();
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a[0].toInt() < b[0].toInt(); });
    EXPECT_EQ(rows[0], QStringList({"1", "nick1", "2000-01-02", "2024-03-05 06:08:08", "Grüße 你好 #1"}));
    EXPECT_EQ(rows[9999], QStringList({"10000", "nick10000", "2027-05-19", "2024-03-12 04:47:08", "Grüße 你好 #10000"}));

    // Without a table name the first listed table is read and the list comes along.
    const auto first = await(manager.querySheetData(pg, std::nullopt));
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(first->sheets.isEmpty());
    EXPECT_FALSE(await(manager.hasConnection(pg)));
}

TEST_F(KesqlDbTest, MariaDbListsBareNamesAndFetchesEach)
{
    const SQLConnectionBean my = servers.bean(DatabaseVendor::Mysql, "my");
    EXPECT_TRUE(await(manager.testConnection(my)));
    const auto sheets = await(manager.queryAllSheets(my));
    ASSERT_TRUE(sheets.has_value());
    QStringList sorted = *sheets;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"a", "back`tick", "br]acket", "dot.ted", "people", "we\"ird"}));
    const std::pair<const char *, const char *> hostile[] = {
        {"we\"ird", "quote"}, {"br]acket", "bracket"}, {"back`tick", "backtick"}, {"dot.ted", "dotted"}};
    for (const auto &[table, value] : hostile) {
        const auto data = await(manager.querySheetData(my, QString(table)));
        ASSERT_TRUE(data.has_value()) << table << toasts.join(" | ").toStdString();
        ASSERT_EQ(data->data.size(), 1) << table;
        EXPECT_EQ(data->data[0][0], value) << table;
    }
    const auto people = await(manager.querySheetData(my, QString("people")));
    ASSERT_TRUE(people.has_value());
    EXPECT_EQ(people->head, QStringList({"id", "nick", "born", "seen", "note"}));
    ASSERT_EQ(people->data.size(), 10000);
    QList<QStringList> rows = people->data.toList();
    std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a[0].toInt() < b[0].toInt(); });
    EXPECT_EQ(rows[0], QStringList({"1", "nick1", "2000-01-02", "2024-03-05 06:08:08", "Grüße 你好 #1"}));
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();
    EXPECT_FALSE(await(manager.hasConnection(my)));
}

TEST_F(KesqlDbTest, WrongPasswordIsAClearErrorAndAChangedDsnIsNotReused)
{
    const QString password = servers.value("KESQL_DB_PASSWORD");
    for (DatabaseVendor vendor : {DatabaseVendor::Postgres, DatabaseVendor::Mysql}) {
        toasts.clear();
        const SQLConnectionBean good = servers.bean(vendor, "same-name");
        const SQLConnectionBean bad = good.copy(QStringLiteral("wrong-%1").arg(password));
        ASSERT_TRUE(await(manager.addConnection(good, true)));
        // Same bridge name, new password: registered anew (and refused), not reused.
        EXPECT_FALSE(await(manager.addConnection(bad, true)));
        EXPECT_FALSE(await(manager.testConnection(bad)));
        ASSERT_EQ(toasts.size(), 2);
        const QString text = toasts[0];
        EXPECT_TRUE(text.contains("password authentication failed") || text.contains("Access denied"))
            << text.toStdString();
        EXPECT_FALSE(text.contains(password)) << text.toStdString();
        EXPECT_FALSE(await(manager.querySheetData(bad, QString("a"))).has_value());
        EXPECT_TRUE(await(manager.testConnection(good)));
        EXPECT_FALSE(await(manager.hasConnection(good)));
    }
}

// Own servers, since this test stops them while a query runs.
TEST_F(KesqlDbTest, ServerStoppedMidQueryIsAClearError)
{
    QTemporaryDir state;
    const QString script = QStringLiteral(KESQL_DB_SCRIPT);
    ASSERT_EQ(QProcess::execute(script, {"start", state.path(), "all"}), 0);
    const DbServers own(state.path());
    struct Vendor {
        DatabaseVendor vendor;
        const char *driver;
        const char *createSlowView;
        const char *running;
    } vendors[] = {
        {DatabaseVendor::Postgres, "QPSQL", "CREATE VIEW slow AS SELECT pg_sleep(60)::text AS x",
         "SELECT count(*) FROM pg_stat_activity WHERE query LIKE '%slow%' AND pid <> pg_backend_pid()"},
        {DatabaseVendor::Mysql, "QMYSQL", "CREATE VIEW slow AS SELECT SLEEP(60) AS x",
         "SELECT count(*) FROM information_schema.processlist WHERE info LIKE '%slow%' AND id <> CONNECTION_ID()"},
    };
    for (const Vendor &v : vendors) {
        const SQLConnectionBean bean = own.bean(v.vendor, "doomed");
        const QString watcherName = QStringLiteral("watch-%1").arg(v.driver);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(v.driver, watcherName);
            db.setHostName(bean.host);
            db.setPort(bean.port.toInt());
            db.setUserName(bean.user);
            db.setPassword(bean.password);
            db.setDatabaseName(bean.database);
            ASSERT_TRUE(db.open());
            ASSERT_TRUE(QSqlQuery(db).exec(v.createSlowView));
        }
        toasts.clear();
        auto fetch = manager.querySheetData(bean, QString(v.vendor == DatabaseVendor::Postgres ? "public.slow" : "slow"));
        const bool started = QTest::qWaitFor(
            [&] {
                QSqlQuery q(QSqlDatabase::database(watcherName));
                return q.exec(v.running) && q.next() && q.value(0).toInt() > 0;
            },
            60000);
        QSqlDatabase::removeDatabase(watcherName);
        ASSERT_TRUE(started);
        if (v.vendor == DatabaseVendor::Postgres) {
            // Stop PostgreSQL only; MariaDB is needed next.
            ASSERT_EQ(QProcess::execute("bash", {"-c", QStringLiteral("d=$(sed -n 's/^KESQL_DATA_DIR=//p' %1/servers.env); "
                                                                      "if [ $(id -u) -eq 0 ]; then runuser -u postgres -- "
                                                                      "$(ls -d /usr/lib/postgresql/*/bin | tail -1)/pg_ctl -D $d/pg/data -m immediate stop; "
                                                                      "else $(ls -d /usr/lib/postgresql/*/bin | tail -1)/pg_ctl -D $d/pg/data -m immediate stop; fi")
                                                           .arg(state.path())}),
                      0);
        } else {
            ASSERT_EQ(QProcess::execute(script, {"stop", state.path()}), 0);
        }
        EXPECT_FALSE(await(fetch).has_value());
        ASSERT_FALSE(toasts.isEmpty());
        EXPECT_FALSE(toasts.last().trimmed().isEmpty()) << toasts.join(" | ").toStdString();
        EXPECT_FALSE(toasts.last().contains(bean.password));
    }
    QProcess::execute(script, {"stop", state.path()});
}
