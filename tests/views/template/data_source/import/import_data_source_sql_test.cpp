// A label bound to a table of the real PostgreSQL server that the SQL bridge tests start: the binding
// outlives the label's file being closed and opened again, or the user is told why its rows are missing.
#include "import_data_source_fixture.h"

#include "app/bean/template_file.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/signed_in_user.h"
#include "kesql/fkesqlt_manager.h"
#include "kesql/kesql_nanny.h"
#include "kesql/kesql_test_support.h"
#include "views/template/new_template/data_source_links.h"

#include <nlohmann/json.hpp>

// Saves a label whose variable is bound to a column of a live database table, changes one thing
// behind the saved file, opens the file again and checks that the rows came back or that an alert
// says why not. SetUp needs the database servers already running and readies the SQL bridge, and
// TearDown closes it before the base fixture goes. The test joins the helpers in a fixed order:
// store the connection with its password, bind through the import dialog, save, change the store,
// close the tab, reopen.
class ImportDataSourceSql : public ImportDataSourceFixture {
protected:
    void SetUp() override
    {
        ImportDataSourceFixture::SetUp();
        // A fatal failure leaves SetUp here and skips the test body, but GoogleTest still calls
        // TearDown, which must therefore cope with a bridge that was not configured.
        ASSERT_TRUE(servers.has("KESQL_PG_PORT")) << "database servers not started";
        KesqlNanny::instance().setPreferredPort(kesql_test::ephemeralPort());
        FkesqltManager::instance().setOptions({60000, 5000});
        // The notifier captures this fixture, so TearDown has to replace it with an empty one
        // before the object is destroyed.
        FkesqltManager::instance().setNotifier({[this](const QString &shown) { toasts << shown; }, {}});
        SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("ann"); });
    }
    void TearDown() override
    {
        // Closing is awaited while the notifier is still set, so anything reported during the
        // close reaches a live fixture.
        waitFor(FkesqltManager::instance().close());
        FkesqltManager::instance().setNotifier({});
        SignedInUser::instance().change([](UserBean &user) { user.id.clear(); });
        ImportDataSourceFixture::TearDown();
    }

    // The connection as the connection form confirms it: the password typed in and kept on this computer.
    DocBean table(const QString &name)
    {
        const SQLConnectionBean bean = servers.bean(DatabaseVendor::Postgres, QStringLiteral("Shop"));
        // The password is kept under the id that the DocBean below also carries. That shared id
        // lets the passwordGone case remove it through doc.id.
        waitFor(CacheUtil::writeSqlPassword(QStringLiteral("pg-1"), bean.password));
        return DocBean({.id = QStringLiteral("pg-1"), .name = QStringLiteral("Shop"), .link = bean.host,
                        .type = QStringLiteral("POSTGRES"), .db_port = bean.port, .db_username = bean.user,
                        .db_name = bean.database, .db_password = bean.password, .cur_sheet_name = name,
                        .docType = FileDocType::postgres_sql});
    }

    // The table's second column bound to the label's variable, as the import dialog hands it to a new tab
    // (the cloud page's way; the editor's button reaches the same dialog through the connection form).
    ImportDataSourceBean imported(const DocBean &doc, const TemplateBean &bean)
    {
        openDialog(doc, ImportDataRelationMode::variable, bean);
        EXPECT_EQ(state().tableController.rowCount(), 1);
        // Columns count from 0, so 1 is the second one; the same index is read from headDataList
        // after the reopening.
        logic().setBindHeadVariable(QStringLiteral("name"), 1);
        logic().onLeftHeadSelect(false, 0);
        awaitLoad(logic().onSureImport(top<ImportDataSourceDialog>()));
        waitFor(result);
        EXPECT_TRUE(waitUntil(closed));
        // A future that ended without a result must not be read, so the count is checked first and
        // an empty bean stands for that case.
        return result.isFinished() && result.resultCount() > 0 ? result.result().value<ImportDataSourceBean>()
                                                                : ImportDataSourceBean();
    }

    QList<QString> shownValues(NewTemplatePage &tab)
    {
        // Gives one string per variable storage, taken from its first node. A storage without
        // nodes yields a marker and a node without a value an empty string, so both show up in the
        // compared list.
        QList<QString> values;
        for (const auto &storage : tab.state().controller().variableStorages) {
            const auto nodes = storage->labelNodes();
            values << (nodes.isEmpty() ? QStringLiteral("<no node>") : nodes.first()->varValue().value_or(QString()));
        }
        return values;
    }

    // Changes what the store keeps for the label's file, as time changes the database behind it.
    static void changeStored(const QString &labelFile, const std::function<void(Json &link)> &change)
    {
        QFile store(DataSourceLinks::path());
        // The ASSERT macros return without a value, so this helper has to stay void and hand the
        // link to a callback.
        ASSERT_TRUE(store.open(QIODevice::ReadOnly));
        Json json = Json::parse(store.readAll().toStdString());
        store.close();
        // Links are keyed by the absolute path of the label's file, so the path is made absolute
        // before the lookup.
        const std::string key = QFileInfo(labelFile).absoluteFilePath().toStdString();
        ASSERT_TRUE(json.contains(key));
        change(json[key]);
        ASSERT_TRUE(store.open(QIODevice::WriteOnly | QIODevice::Truncate));
        store.write(QByteArray::fromStdString(json.dump()));
    }

    kesql_test::DbServers servers{QStringLiteral(KESQL_DB_STATE)};
};

TEST_F(ImportDataSourceSql, ReopenedFromItsFileALabelBoundToATableBindsItsRowsAgainOrSaysWhyNot)
{
    // What changes between saving and reopening. The last three all end in an unbound label with
    // an alert, but only tableGone has a text of its own.
    enum class Then { unchanged, serverGone, passwordGone, tableGone };
    struct Case {
        const char *name;
        Then then;
    };
    const std::vector<Case> cases = {{"the table is there", Then::unchanged},
                                     {"the server does not answer", Then::serverGone},
                                     {"the password is no longer kept here", Then::passwordGone},
                                     {"the table is gone", Then::tableGone}};
    const QString unreachable = en("hint_data_source_sql_unreachable").arg("Shop");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DocBean doc = table(QStringLiteral("sales.c"));
        TemplateBean bean = label(100, {QStringLiteral("name")});
        bean.title = QString::fromLatin1(c.name);
        NewTemplatePage &tab = NewTemplateFixture::open(bean, imported(doc, bean));
        settle();
        ASSERT_TRUE(tab.logic().isLinkDataSource());
        // Proves that the row was bound before the save, so a later mismatch can be laid on the
        // reopening.
        ASSERT_EQ(shownValues(tab), QList<QString>({"from sales"}));
        const QFuture<bool> saved = tab.logic().onSave();
        waitFor(saved);
        ASSERT_TRUE(saved.result());
        const QString file = tab.state().templateBean.db_filePath;
        switch (c.then) {
        case Then::unchanged:
            break;
        case Then::serverGone:
            changeStored(file, [](Json &link) { link["doc"]["db_port"] = std::to_string(kesql_test::ephemeralPort()); });
            break;
        case Then::passwordGone:
            waitFor(CacheUtil::removeSqlPassword(doc.id));
            break;
        case Then::tableGone:
            // Only the table name changes, so the server still answers and the alert can name what
            // is missing.
            changeStored(file, [](Json &link) { link["sheet"] = "sales.gone"; });
            break;
        }
        // The first tab goes before the file is read, so the reopened page cannot draw on its
        // state. The reference tab must not be used after this; the path was copied out above.
        pages.pop_back();
        settle();

        // Opened again the way the home list opens it: the record read from its file.
        const TemplateFile::ReadResult read = TemplateFile::read(file);
        ASSERT_TRUE(read.bean);
        TemplateBean reopened = *read.bean;
        // The path is set by hand because the stored link is found by it.
        reopened.db_filePath = file;
        NewTemplatePage &again = NewTemplateFixture::open(reopened);
        ASSERT_TRUE(waitUntil([&] { return again.state().preEditJson.has_value() && !overlays().isLoading(); }));
        settle();
        if (c.then == Then::unchanged) {
            ASSERT_TRUE(again.logic().isLinkDataSource());
            EXPECT_EQ(shownValues(again), QList<QString>({"from sales"}));
            EXPECT_EQ(again.state().dataSourceBean->docBean.id, doc.id);
            EXPECT_EQ(again.state().dataSourceBean->sheetName, QStringLiteral("sales.c"));
            EXPECT_EQ(again.state().dataSourceBean->headDataList.at(1).variable, QStringLiteral("name"));
            EXPECT_TRUE(again.state().dataSourceBean->docBean.db_password.isEmpty())
                << "the password stays in this computer's store";
        } else {
            EXPECT_FALSE(again.logic().isLinkDataSource());
            EXPECT_TRUE(again.state().controller().variableStorages.isEmpty());
            EXPECT_EQ(alertText(), c.then == Then::tableGone
                                       ? en("hint_data_source_table_gone").arg("Shop", "sales.gone")
                                       : unreachable);
            EXPECT_TRUE(again.state().controller().hasExcel()) << "the label keeps its binding as saved";
            overlays().dismiss();
            settle();
        }
        // Checked for the failing cases too: giving up on the rows must not make the label count
        // as edited.
        EXPECT_TRUE(again.logic().isOld()) << "nothing changed since the save";
        pages.pop_back();
        settle();
    }
    // The password never reaches the store of links.
    QFile store(DataSourceLinks::path());
    ASSERT_TRUE(store.open(QIODevice::ReadOnly));
    EXPECT_FALSE(store.readAll().contains(servers.value("KESQL_DB_PASSWORD").toUtf8()));
}
