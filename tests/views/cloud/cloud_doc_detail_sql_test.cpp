// A database connection's detail view reads its tables on this computer through the SQL bridge, from the
// real MariaDB and PostgreSQL servers of the bridge tests; the password comes from the document or, for a
// connection opened from the cloud list, from this computer's store.
#include "cloud_doc_detail_fixture.h"

#include "app/utils/cache/cache_util.h"
#include "app/utils/signed_in_user.h"
#include "design/bn_button.h"
#include "kesql/fkesqlt_manager.h"
#include "kesql/kesql_nanny.h"
#include "kesql/kesql_test_support.h"

class CloudDocDetailSql : public CloudDocDetailFixture {
protected:
    void SetUp() override
    {
        CloudDocDetailFixture::SetUp();
        ASSERT_TRUE(servers.has("KESQL_PG_PORT") && servers.has("KESQL_MY_PORT")) << "database servers not started";
        KesqlNanny::instance().setPreferredPort(kesql_test::ephemeralPort());
        FkesqltManager::instance().setOptions({60000, 5000});
        // Passwords on this computer are kept per signed-in user.
        SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("ann"); });
    }
    void TearDown() override
    {
        waitFor(FkesqltManager::instance().close());
        CloudDocDetailFixture::TearDown();
    }

    // The connection as the cloud list hands it over: no password unless the add dialog just typed it.
    DocBean connection(DatabaseVendor vendor, const QString &table, bool passwordOnDoc) const
    {
        const SQLConnectionBean bean = servers.bean(vendor, QStringLiteral("Shop"));
        const bool pg = vendor == DatabaseVendor::Postgres;
        const QString id = pg ? QStringLiteral("pg-1") : QStringLiteral("my-1");
        if (passwordOnDoc)
            CacheUtil::removeSqlPassword(id);
        else
            CacheUtil::writeSqlPassword(id, bean.password);
        return DocBean({.id = id, .name = QStringLiteral("Shop"), .link = bean.host,
                        .type = pg ? "POSTGRES" : "MYSQL", .db_port = bean.port, .db_username = bean.user,
                        .db_name = bean.database, .db_password = passwordOnDoc ? bean.password : QString(),
                        .cur_sheet_name = table, .docType = pg ? FileDocType::postgres_sql : FileDocType::my_sql});
    }

    kesql_test::DbServers servers{QStringLiteral(KESQL_DB_STATE)};
};

TEST_F(CloudDocDetailSql, AConnectionShowsItsStoredTableOrItsFirstAndSwitchesTables)
{
    struct Case {
        DatabaseVendor vendor;
        bool passwordOnDoc;
        QString dotted;
        QStringList tables;
    };
    const Case cases[] = {
        {DatabaseVendor::Mysql, false, "dot.ted", {"a", "back`tick", "br]acket", "dot.ted", "people", "we\"ird"}},
        {DatabaseVendor::Postgres, true, "public.dot.ted",
         {"public.a", "public.b", "public.we\"ird", "public.br]acket", "public.back`tick", "public.dot.ted",
          "public.people", "sales.c"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dotted.toStdString());
        CloudDocDetailPage &stored = shownDetail(connection(c.vendor, c.dotted, c.passwordOnDoc));
        CloudDocDetailUtil &util = *stored.util();
        QStringList tables = util.sheetNames;
        QStringList expected = c.tables;
        tables.sort();
        expected.sort();
        EXPECT_EQ(tables, expected);
        EXPECT_EQ(util.sheetName, c.dotted);
        EXPECT_EQ(util.tableController.dataBean().data, (QList<QStringList>{{"dotted"}}));
        EXPECT_EQ(stored.navBar()->sheetBox()->options().text, c.dotted);

        const QString people = c.vendor == DatabaseVendor::Postgres ? "public.people" : "people";
        waitFor(util.updateSheet(people));
        EXPECT_EQ(util.sheetName, people);
        EXPECT_EQ(util.tableController.dataBean().head, (QStringList{"id", "nick", "born", "seen", "note"}));
        EXPECT_EQ(util.tableController.dataBean().data.size(), 10000);
        // A table read by name brings no table list; the list of the first read stays.
        EXPECT_EQ(util.sheetNames.size(), c.tables.size());

        CloudDocDetailPage &first = shownDetail(connection(c.vendor, {}, c.passwordOnDoc));
        EXPECT_EQ(first.util()->sheetName, first.util()->sheetNames.value(0));
        EXPECT_FALSE(first.util()->sheetName.isEmpty());
    }
    EXPECT_TRUE(shownToasts.isEmpty()) << shownToasts.join(" | ").toStdString();
}
