// The template and cloud-document menus against the local API server: the guards, copy, rename and
// delete of local and cloud templates, and the document menu of an SQL connection.
#include "menus_fixture.h"

#include "app/bean/template_file.h"
#include "app/utils/app_events.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/pick_util.h"
#include "app/utils/share_util.h"
#include "app/utils/template_util.h"
#include "views/menus/cloud_doc_more_dialog.h"
#include "views/menus/dialog_info_cell.h"
#include "views/menus/template_more_dialog.h"

#include <QDeadlineTimer>
#include <QFileInfo>

namespace template_menus_test {

using Json = nlohmann::ordered_json;

// Runs the menus' actions directly through TemplateMoreUtil, or through the shown dialogs, and
// compares what is left in four places: the template folder, the database row, the server's
// documents and the events on the bus. Templates come from local() or signInWithCloudTemplate().
// An action returns a future; a test answers the dialog it opens with answerTitle() or press(),
// and then lets run() bring the future to its end. Events are collected as short words in the
// order they arrive, so a test can check their sequence too.
class TemplateMenus : public MenusFixture {
protected:
    void SetUp() override
    {
        MenusFixture::SetUp();
        CacheUtil::setToken(QString());
        // Turns events into text so that a whole sequence can be compared with one list; other
        // kinds of message are ignored. A document refresh also carries its document type as a
        // number.
        busEvents = eventBus().onAll([this](const BusMessage &message) {
            if (message.is<TemplateLocalRefreshEvent>())
                events << "local refresh";
            else if (message.is<TemplateNetRefreshEvent>())
                events << "net refresh";
            else if (message.is<TemplateLocalDeleteEvent>())
                events << "local delete";
            else if (message.is<TemplateNetDeleteEvent>())
                events << "net delete";
            else if (const auto *docs = message.as<CloudDocRefreshEvent>())
                events << QStringLiteral("docs %1").arg(int(docs->data));
        });
    }
    void TearDown() override
    {
        // Cancelled first, because the handler writes into this fixture and the steps below may
        // still cause events.
        busEvents.cancel();
        TemplateUtil::templates.clear();
        PickUtil::setSaveChooser({});
        CacheUtil::setToken(QString());
        MenusFixture::TearDown();
    }

    // A template saved on this computer: its file in the template folder and its row.
    TemplateBean local(const QString &title, const QString &netId = {})
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = 50;
        bean.height = 30;
        const QString file = CacheDBUtil::templateFilePath(title, false);
        // The template folder may not exist yet in a fresh profile, and writing the file would
        // then fail.
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(TemplateFile::write(file, bean));
        const qint64 row = LocalTemplates::insert(file, title, 50, 30, {.netId = netId});
        std::optional<TemplateBean> stored = CacheDBUtil::queryOneTemplate(QString::number(row), netId);
        EXPECT_TRUE(stored.has_value());
        return stored.value_or(bean);
    }
    void signIn()
    {
        server.addUser(QStringLiteral("u1"));
        netClient().storeToken(server.issueToken(QStringLiteral("u1")));
    }
    // Signs a user in with one cloud template of that id.
    void signInWithCloudTemplate(const QString &id, const QString &title)
    {
        signIn();
        // The key ends in the id of the user that signIn() creates; with another id the list would
        // not belong to the signed-in user.
        server.setDocument(QStringLiteral("templates:u1"),
                           Json::array({{{"id", id.toStdString()}, {"title", title.toStdString()}}}));
    }
    // Looks at the first template only. No document, an empty list and a missing title all give an
    // empty string, so after a deletion an empty result stands for a list without entries.
    QString cloudTitle() const
    {
        const auto list = server.document(QStringLiteral("templates:u1"));
        return list && !list->empty() ? QString::fromStdString(list->at(0).value("title", std::string())) : QString();
    }
    template <class T>
    T run(QFuture<T> future)
    {
        // The 100 ms pause after a dialog runs on the kit's clock.
        const QDeadlineTimer deadline(60000);
        // Each round moves the kit's clock on by the pause and then gives network and events up to
        // 100 ms of real time. Both are needed: an action may wait for the clock first and for the
        // server afterwards. The deadline of 60 seconds keeps a stuck action from hanging the
        // test.
        while (!future.isFinished() && !deadline.hasExpired()) {
            wait(TemplateMoreUtil::kAfterDialogMs);
            waitUntil([&] { return future.isFinished(); }, 100);
        }
        EXPECT_TRUE(future.isFinished());
        // result() would block on an unfinished future, so a default value is returned instead.
        // For a bool that is false, which could satisfy an EXPECT_FALSE, but the check above has
        // already failed the test.
        return future.isFinished() ? future.result() : T();
    }
    // To be called between onRename() and run(): the dialog opens only once the rename has
    // started, and the rename cannot finish before it is answered.
    void answerTitle(const QString &title)
    {
        waitUntil([] { return checkTemplateTitleDialog(); });
        dismissTemplateTitleDialog(title);
        settle();
    }

    QStringList events;
    EventSubscription busEvents;
};

TEST_F(TemplateMenus, AnOpenOrQueuedTemplateRefusesRenameAndDelete)
{
    openWindow();
    TemplateBean open = local(QStringLiteral("Open one"));
    page->logic()->addTemplateTab(open);
    TemplateBean queued = local(QStringLiteral("Queued one"));
    // The queue holds its own copy of the bean, while the menu gets another one, so the guard has
    // to recognise the template by its data and not by its address.
    auto waiting = std::make_shared<TemplateBean>(queued);
    waiting->db_saveNet = 1;
    TemplateUtil::templates << waiting;

    const struct {
        TemplateBean bean;
        const char *toast;
    } cases[] = {{open, "hint_template_open_close"}, {queued, "hint_template_net_saving"}};
    for (const auto &c : cases) {
        TemplateMoreUtil util(c.bean, {}, eventBus());
        toasts.clear();
        EXPECT_FALSE(run(util.onRename()));
        EXPECT_FALSE(run(util.onDelete()));
        // The same toast is expected twice, once for the rename and once for the delete. No dialog
        // may have opened, and file and row must still be there.
        EXPECT_EQ(toasts, (QStringList{en(c.toast), en(c.toast)}));
        EXPECT_FALSE(checkTemplateTitleDialog());
        EXPECT_EQ(alert(), nullptr);
        EXPECT_TRUE(QFileInfo::exists(c.bean.db_filePath));
        EXPECT_TRUE(CacheDBUtil::queryOneTemplate(c.bean.db_id, QString()).has_value());
    }
}

TEST_F(TemplateMenus, CopyOfALocalTemplateProposesTheCopyName)
{
    TemplateBean box = local(QStringLiteral("Box"));
    PickUtil::SaveRequest asked;
    // Records the request and returns no path, as if the user had closed the file chooser.
    // onCopy() must then report false without a toast.
    PickUtil::setSaveChooser([&](const PickUtil::SaveRequest &request) {
        asked = request;
        return std::optional<QString>();
    });
    TemplateMoreUtil util(box, {}, eventBus());
    EXPECT_FALSE(run(util.onCopy()));
    EXPECT_EQ(asked.fileName, QStringLiteral("Box-Copy.tqz"));
    EXPECT_EQ(asked.title, en("dialog_save_to"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(TemplateMenus, RenamingALocalTemplateWithACloudIdUpdatesFileRowAndCloud)
{
    signInWithCloudTemplate(QStringLiteral("c1"), QStringLiteral("Jar"));
    TemplateBean jar = local(QStringLiteral("Jar"), QStringLiteral("c1"));
    TemplateMoreUtil util(jar, {}, eventBus());
    // The future is kept and not run yet, since run() would wait for a dialog that nobody has
    // answered.
    auto renamed = util.onRename();
    answerTitle(QStringLiteral("Pot"));
    EXPECT_TRUE(run(renamed));
    // The events can arrive after the future is finished, so the test waits for all three before
    // it compares their order.
    waitUntil([&] { return events.size() >= 3; });

    const std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(jar.db_id, QStringLiteral("c1"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->title, "Pot");
    EXPECT_TRUE(QFileInfo::exists(row->db_filePath));
    // The jar bean still holds the old path, so this checks that the file was moved and not
    // copied. The row now points to the new file.
    EXPECT_FALSE(QFileInfo::exists(jar.db_filePath));
    // The value is 2 once the cloud has taken the new title; the test with the refused request
    // below expects 0.
    EXPECT_EQ(row->db_saveNet, 2);
    EXPECT_EQ(cloudTitle(), "Pot");
    const auto posted = server.requests(QStringLiteral("/api/v1/template/update-describe"));
    ASSERT_EQ(posted.size(), 1);
    // ordered_json keeps the order of its keys and compares them in that order, so id must come
    // before title in the body.
    EXPECT_EQ(Json::parse(posted.at(0).body.toStdString()), Json({{"id", "c1"}, {"title", "Pot"}}));
    EXPECT_EQ(events, (QStringList{"local refresh", "net refresh", "local refresh"}));
    EXPECT_TRUE(toasts.contains(en("success_change")));
}

TEST_F(TemplateMenus, RenamingToATitleThatIsNoFileNameKeepsTheFileInTheTemplateFolderUnderTheCleanedName)
{
    TemplateBean jar = local(QStringLiteral("Jar"));
    // Each round starts from the result of the one before: Jar becomes Sizes 4/6, and that becomes
    // ../x. The previous path and the bean are therefore updated at the end of the loop.
    QString previous = jar.db_filePath;
    const QString folder = CacheDBUtil::templatePath();
    for (const QString &title : {QStringLiteral("Sizes 4/6"), QStringLiteral("../x")}) {
        SCOPED_TRACE(title.toStdString());
        TemplateMoreUtil util(jar, {}, eventBus());
        auto renamed = util.onRename();
        answerTitle(title);
        ASSERT_TRUE(run(renamed));
        const std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(jar.db_id, QString());
        ASSERT_TRUE(row.has_value());
        // The row keeps the title exactly as typed; the cleaning applies to the file name alone.
        // Used as it is, 4/6 would name a subfolder and ../x a file outside the template folder.
        EXPECT_EQ(row->title, title);
        EXPECT_EQ(QFileInfo(row->db_filePath).absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_EQ(QFileInfo(row->db_filePath).fileName(), ShareUtil::db_template_fileName(title));
        EXPECT_TRUE(QFileInfo::exists(row->db_filePath));
        EXPECT_FALSE(QFileInfo::exists(previous));
        // The title dialog's clash check looks for exactly the file the rename wrote.
        EXPECT_TRUE(LocalTemplates::fileTaken(folder, ShareUtil::db_template_fileName(title)));
        previous = row->db_filePath;
        jar = *row;
    }
}

TEST_F(TemplateMenus, AFailedCloudRenameKeepsTheLocalRenameUnsynchronised)
{
    signInWithCloudTemplate(QStringLiteral("c2"), QStringLiteral("Lid"));
    TemplateBean lid = local(QStringLiteral("Lid"), QStringLiteral("c2"));
    ApiScript refused;
    // The server does answer here, but with an error, unlike the test further down where the
    // request is refused.
    refused.err = 1;
    server.script(QStringLiteral("/api/v1/template/update-describe"), refused);
    TemplateMoreUtil util(lid, {}, eventBus());
    // Called directly, so no title dialog has to be answered. It still returns true, because the
    // file and row were renamed; the failure shows in the row's state of 0 and in the old title on
    // the server.
    EXPECT_TRUE(run(util.updateTitle(QStringLiteral("Cap"))));
    const std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(lid.db_id, QStringLiteral("c2"));
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(row->title, "Cap");
    EXPECT_EQ(row->db_saveNet, 0);
    EXPECT_EQ(cloudTitle(), "Lid");
}

TEST_F(TemplateMenus, DeletingALocalTemplateSignedOutDeletesFileAndRowOnly)
{
    // The template has a cloud id, but nobody is signed in, so deleting it must not send a remove
    // request.
    TemplateBean tray = local(QStringLiteral("Tray"), QStringLiteral("c3"));
    TemplateMoreUtil util(tray, {}, eventBus());
    auto deleted = util.onDelete();
    settle();
    // Confirms the deletion. The settle() before it gives the question time to open, and the
    // future finishes only after this answer.
    press(BNDialogButtonType::positive);
    EXPECT_TRUE(run(deleted));
    EXPECT_FALSE(QFileInfo::exists(tray.db_filePath));
    EXPECT_FALSE(CacheDBUtil::queryOneTemplate(tray.db_id, QStringLiteral("c3")).has_value());
    EXPECT_TRUE(server.requests(QStringLiteral("/api/v1/template/remove")).isEmpty());
    EXPECT_TRUE(toasts.contains(en("success_delete")));
    waitUntil([&] { return !events.isEmpty(); });
    EXPECT_EQ(events, QStringList{"local delete"});
}

TEST_F(TemplateMenus, ACloudOnlyTemplateStaysAsItWasWhenItsRequestFails)
{
    signInWithCloudTemplate(QStringLiteral("c4"), QStringLiteral("Crate"));
    // Has an id and a title but no file and no row, so the cloud is the one place where a change
    // can succeed or fail.
    TemplateBean crate;
    crate.id = QStringLiteral("c4");
    crate.title = QStringLiteral("Crate");
    ApiScript unanswered;
    unanswered.refuse = true;
    for (const char *path : {"/api/v1/template/update-describe", "/api/v1/template/remove"})
        server.script(QString::fromLatin1(path), unanswered);
    TemplateMoreUtil util(crate, {}, eventBus());
    EXPECT_FALSE(run(util.updateTitle(QStringLiteral("Box"))));
    EXPECT_FALSE(run(util.deleteData()));
    // The title held by the menu must go back to, or stay at, the old one, so that it does not
    // differ from the server's after a failure.
    EXPECT_EQ(util.templateBean().title, "Crate");
    EXPECT_EQ(cloudTitle(), "Crate");
    EXPECT_TRUE(events.isEmpty());

    // Once the server answers, both go through.
    for (const char *path : {"/api/v1/template/update-describe", "/api/v1/template/remove"})
        server.clearScript(QString::fromLatin1(path));
    EXPECT_TRUE(run(util.updateTitle(QStringLiteral("Box"))));
    EXPECT_EQ(cloudTitle(), "Box");
    EXPECT_TRUE(run(util.deleteData()));
    EXPECT_EQ(cloudTitle(), QString());
    waitUntil([&] { return events.size() >= 2; });
    // No event came from the failed attempts, so these two belong to the successful ones. There is
    // no local event, as no local template was involved.
    EXPECT_EQ(events, (QStringList{"net refresh", "net delete"}));
}

TEST_F(TemplateMenus, MenuRowsFollowTheFlagsAndDeleteIsRed)
{
    // Adds the rows for opening the file path and for downloading, which makes six rows with the
    // four others.
    TemplateMoreOptions options;
    options.showDownload = true;
    options.showOpenFilePath = true;
    showTemplateMoreDialog(anchor(), {}, local(QStringLiteral("Rows")), options);
    settle();
    auto *menu = top<TemplateMoreDialog>();
    ASSERT_NE(menu, nullptr);
    QStringList titles;
    for (DialogInfoCell *row : menu->rows())
        titles << row->title();
    EXPECT_EQ(titles, (QStringList{en("generic_open"), en("generic_rename"), en("generic_copy"),
                                   en("template_open_file_path"), en("generic_download"), en("generic_delete_file")}));
    EXPECT_EQ(menu->rows().last()->textColor(), QColor::fromRgba(DialogInfoCell::kDeleteColor));
    EXPECT_EQ(menu->width(), TemplateMoreDialog::kWidth);

    // Every entry closes the menu before its action.
    menu->rows().at(1)->tap();
    settle();
    EXPECT_FALSE(checkTemplateMoreDialog());
    waitUntil([] { return checkTemplateTitleDialog(); });
    EXPECT_TRUE(checkTemplateTitleDialog());
}

TEST_F(TemplateMenus, AnSqlConnectionsMenuOffersOnlyDeleteAndItsRequestNamesTheKind)
{
    signIn();
    DocBean connection;
    connection.id = QStringLiteral("d1");
    connection.name = QStringLiteral("stock");
    connection.docType = FileDocType::postgres_sql;
    ASSERT_TRUE(connection.isSQL());
    showCloudDocMoreDialog(anchor(), connection, FileDocType::postgres_sql, {});
    settle();
    auto *menu = top<CloudDocMoreDialog>();
    ASSERT_NE(menu, nullptr);
    // Fatal, so that the first row is not read from an empty list.
    ASSERT_EQ(menu->rows().size(), 1);
    EXPECT_EQ(menu->rows().at(0)->title(), en("generic_delete_file"));
    menu->rows().at(0)->tap();
    // Tapping the row asks for confirmation first; no request is sent until the positive button is
    // pressed.
    waitUntil([this] { return alert() != nullptr; });
    press(BNDialogButtonType::positive);
    waitUntil([this] { return !server.requests(QStringLiteral("/api/v1/document/remove")).isEmpty(); });
    const auto posted = server.requests(QStringLiteral("/api/v1/document/remove"));
    ASSERT_EQ(posted.size(), 1);
    const Json body = Json::parse(posted.at(0).body.toStdString());
    EXPECT_EQ(body.at("ids"), Json::array({"d1"}));
    // Checks that the type is sent as text without fixing which text; a failure prints the whole
    // body.
    EXPECT_TRUE(body.contains("type") && body.at("type").is_string()) << body.dump();
    // The refresh event must carry the connection's own type, so that listeners can tell which
    // kind of document changed.
    waitUntil([&] { return !events.isEmpty(); });
    EXPECT_EQ(events, QStringList{QStringLiteral("docs %1").arg(int(FileDocType::postgres_sql))});
}

} // namespace template_menus_test
