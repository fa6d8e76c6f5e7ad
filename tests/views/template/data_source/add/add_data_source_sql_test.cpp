// The SQL connection form against the real PostgreSQL and MariaDB servers of the SQL bridge tests and the
// local API server: the form check, Test, the table list, and the registration that keeps the password on
// this computer.
#include "add_data_source_fixture.h"

#include "app/utils/cache/cache_helper.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "kesql/kesql_nanny.h"
#include "kesql/kesql_test_support.h"
#include "views/template/data_source/add/add_data_file/component/sql_data.h"

#include <QDirIterator>
#include <QStackedWidget>

namespace {

// Every file of the application's folders holding the text.
QStringList filesHolding(const QString &text)
{
    QStringList holding;
    QDirIterator it(CacheHelper::filePath(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
            holding << file.fileName();
    }
    return holding;
}

constexpr const char *checkNamePath = AddDataFileLogic::checkNamePath;
constexpr const char *modifyPath = AddDataFileLogic::modifyPath;

} // namespace

class AddDataSourceSql : public AddDataSourceFixture {
protected:
    void SetUp() override
    {
        AddDataSourceFixture::SetUp();
        ASSERT_TRUE(servers.has("KESQL_PG_PORT") && servers.has("KESQL_MY_PORT")) << "database servers not started";
        KesqlNanny::instance().setPreferredPort(kesql_test::ephemeralPort());
        FkesqltManager::instance().setOptions({60000, 5000});
    }
    void TearDown() override
    {
        awaited(FkesqltManager::instance().close());
        AddDataSourceFixture::TearDown();
    }

    SQLConnectionBean connection(DatabaseVendor vendor, const QString &name) const
    {
        return servers.bean(vendor, name);
    }
    // The page of the vendor in the full dialog, shown and typed into as a user would.
    SqlData *page(DatabaseVendor vendor)
    {
        const int index = vendor == DatabaseVendor::Postgres ? 4 : 2;
        if (!dialog)
            dialog = open();
        dialog->logic()->setStackIndex(index);
        return dialog->sqlPage(index);
    }
    static void type(SqlData *form, const SQLConnectionBean &bean)
    {
        const QString texts[] = {bean.linkName, bean.host, bean.port, bean.user, bean.password, bean.database};
        for (int field = SqlData::linkName; field <= SqlData::database; ++field)
            form->controller(SqlData::Field(field))->setText(texts[field]);
    }

    Json lastBody(const char *path) const { return Json::parse(server.requests(path).constLast().body.toStdString()); }

    kesql_test::DbServers servers{QStringLiteral(KESQL_DB_STATE)};
    QPointer<AddDataFileDialog> dialog;
};

TEST_F(AddDataSourceSql, FormCheckNamesTheFirstEmptyFieldInFormOrderAndSendsNothing)
{
    SqlData *form = page(DatabaseVendor::Mysql);
    EXPECT_TRUE(form->obscurePassword());
    EXPECT_FALSE(form->savePassword());
    const char *labels[] = {"last_data_import_sql_link_name", "last_data_import_sql_host",
                            "last_data_import_sql_port",      "last_data_import_sql_user_name",
                            "last_data_import_sql_pwd",       "last_data_import_sql_database"};
    const QString filled[] = {"Shop", "127.0.0.1", "3306", "clerk", "secret", "goods"};
    // Fields filled one by one, the port last of all: the first empty one in form order is named.
    const int order[] = {SqlData::linkName, SqlData::host, SqlData::user, SqlData::password, SqlData::database};
    const int missing[] = {SqlData::host, SqlData::port, SqlData::port, SqlData::port, SqlData::port};
    for (int step = 0; step < 5; ++step) {
        form->controller(SqlData::Field(order[step]))->setText(filled[order[step]]);
        for (auto action : {&SqlData::onTestConnect, &SqlData::onSheets, &SqlData::onSure}) {
            toasts.clear();
            awaited((form->*action)());
            EXPECT_EQ(toasts, QStringList{text("hint_input") + text(labels[missing[step]])}) << step;
        }
    }
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_FALSE(FkesqltManager::instance().hasClient());

    // Letters in the port pass the check: the connection test decides.
    form->controller(SqlData::port)->setText("abc");
    toasts.clear();
    const std::optional<SQLConnectionBean> bean = form->getSQLConnectionBean();
    ASSERT_TRUE(bean.has_value());
    EXPECT_EQ(bean->port, "abc");
    EXPECT_EQ(bean->vendor, DatabaseVendor::Mysql);
    EXPECT_TRUE(bean->sheets.isEmpty());
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(AddDataSourceSql, TablesAreFetchedOnceAndADatabaseChangeClearsTableAndList)
{
    SqlData *form = page(DatabaseVendor::Mysql);
    type(form, connection(DatabaseVendor::Mysql, "Shop"));
    // Chooses "people" as soon as the list opens under the table button.
    const auto chooseWhenOpen = [&] {
        const QFuture<void> listing = form->onSheets();
        const auto listOpen = [&] { return !overlays().isLoading() && overlays().openCount() == 2; };
        EXPECT_TRUE(QTest::qWaitFor([&] { return listOpen() || listing.isFinished(); }, kWaitMs));
        EXPECT_TRUE(listOpen());
        BNDialogHelper::dismiss(QStringLiteral("people"));
        awaited(listing);
    };
    chooseWhenOpen();
    EXPECT_TRUE(form->tableNames().contains("people")) << form->tableNames().join(", ").toStdString();
    EXPECT_TRUE(form->tableNames().contains("we\"ird"));
    EXPECT_EQ(form->controller(SqlData::sheet)->text(), "people");
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();

    // Another host keeps the list; the list is not fetched again.
    const QStringList tables = form->tableNames();
    form->controller(SqlData::host)->setText("localhost");
    EXPECT_EQ(form->tableNames(), tables);
    EXPECT_EQ(form->controller(SqlData::sheet)->text(), "people");

    form->controller(SqlData::database)->setText("other");
    EXPECT_TRUE(form->tableNames().isEmpty());
    EXPECT_TRUE(form->controller(SqlData::sheet)->text().isEmpty());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AddDataSourceSql, TestAsksTheServerForTheNameBeforeTheBridgeConnects)
{
    SqlData *form = page(DatabaseVendor::Postgres);
    type(form, connection(DatabaseVendor::Postgres, "Shop"));

    server.script(checkNamePath, ApiScript{0, 1, "NAME_REPEAT", "taken"});
    awaited(form->onTestConnect());
    ASSERT_EQ(server.requests(checkNamePath).size(), 1);
    EXPECT_EQ(server.requests(checkNamePath).constFirst().query, "name=Shop");
    EXPECT_FALSE(FkesqltManager::instance().hasClient());
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(" | ").toStdString();

    server.clearScript(checkNamePath);
    awaited(form->onTestConnect());
    EXPECT_EQ(toasts, QStringList{text("last_data_import_toast_success_sql_conn")});

    // A refused connection gives the bridge's own message and no success.
    toasts.clear();
    form->controller(SqlData::password)->setText("wrong");
    awaited(form->onTestConnect());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_NE(toasts.first(), text("last_data_import_toast_success_sql_conn"));
    EXPECT_EQ(server.requests(checkNamePath).size(), 3);
    EXPECT_TRUE(server.requests(modifyPath).isEmpty());
}


TEST_F(AddDataSourceSql, SavedSourceGoesToTheServerWithoutItsPassword)
{
    const SQLConnectionBean my = connection(DatabaseVendor::Mysql, "Shop");
    SqlData *form = page(DatabaseVendor::Mysql);
    type(form, my);
    awaited(form->onSure());
    settle();
    ASSERT_TRUE(answer.isFinished()) << toasts.join(" | ").toStdString();
    ASSERT_TRUE(answer.result().has_value());
    const DocBean doc = *answer.result();
    EXPECT_FALSE(doc.id.isEmpty());
    EXPECT_EQ(doc.docType, FileDocType::my_sql);
    EXPECT_EQ(doc.db_password, my.password);
    EXPECT_TRUE(doc.cur_sheet_name.isEmpty());
    EXPECT_EQ(refreshes, QList<FileDocType>{FileDocType::my_sql});

    ASSERT_EQ(server.requests(modifyPath).size(), 1);
    EXPECT_TRUE(server.requests(checkNamePath).isEmpty());
    const Json body = lastBody(modifyPath);
    EXPECT_EQ(body, Json({{"type", "MYSQL"},
                          {"name", "Shop"},
                          {"link", my.host.toStdString()},
                          {"db_port", my.port.toStdString()},
                          {"db_username", my.user.toStdString()},
                          {"db_name", my.database.toStdString()},
                          {"db_tables", ""},
                          {"id", nullptr}}));
    EXPECT_FALSE(server.requests(modifyPath).constFirst().body.contains(my.password.toUtf8()));
    EXPECT_EQ(filesHolding(my.password), QStringList());
    EXPECT_FALSE(CacheUtil::readSqlPassword(doc.id).has_value());
}


TEST_F(AddDataSourceSql, EditedSourceKeepsItsIdAndTheBoxDecidesWhetherThePasswordStays)
{
    const SQLConnectionBean pg = connection(DatabaseVendor::Postgres, "Warehouse");
    SqlData *form = page(DatabaseVendor::Postgres);
    type(form, pg);
    form->chooseTable("public.people");
    form->toggleSavePassword();
    awaited(form->onSure());
    settle();
    ASSERT_TRUE(answer.isFinished() && answer.result().has_value()) << toasts.join(" | ").toStdString();
    const DocBean saved = *answer.result();
    EXPECT_EQ(saved.cur_sheet_name, "public.people");
    EXPECT_EQ(CacheUtil::readSqlPassword(saved.id), pg.password);
    EXPECT_EQ(lastBody(modifyPath)["db_tables"], "public.people");

    // Opened again for an edit: the stored password fills the form; unticked, it is forgotten.
    AddDataFileDialog *edit = open(saved, saved.docType);
    ASSERT_NE(edit, nullptr);
    SqlData *again = edit->sqlPage(4);
    EXPECT_EQ(again->controller(SqlData::password)->text(), pg.password);
    ASSERT_TRUE(again->savePassword());
    again->toggleSavePassword();
    awaited(again->onSure());
    settle();
    ASSERT_TRUE(answer.isFinished() && answer.result().has_value()) << toasts.join(" | ").toStdString();
    EXPECT_EQ(answer.result()->id, saved.id);
    EXPECT_EQ(answer.result()->db_password, pg.password);
    EXPECT_EQ(lastBody(modifyPath)["id"], saved.id.toStdString());
    EXPECT_FALSE(CacheUtil::readSqlPassword(saved.id).has_value());
}

TEST_F(AddDataSourceSql, QuotaAnswerAndRefusedConnectionKeepTheDialogOpen)
{
    SqlData *form = page(DatabaseVendor::Postgres);
    type(form, connection(DatabaseVendor::Postgres, "Full"));
    server.script(modifyPath, ApiScript{0, 1, "DOCUMENT_COUNT_LIMIT", "full"});
    awaited(form->onSure());
    settle();
    EXPECT_EQ(toasts, QStringList{text("dialog_file_num_over")});
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(server.requests(modifyPath).size(), 1);

    toasts.clear();
    form->controller(SqlData::password)->setText("wrong");
    awaited(form->onSure());
    settle();
    EXPECT_EQ(toasts, QStringList{text("last_data_import_toast_failure_sql_conn_2")});
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(server.requests(modifyPath).size(), 1);
    EXPECT_EQ(form->controller(SqlData::password)->text(), "wrong");
    EXPECT_TRUE(refreshes.isEmpty());
}
