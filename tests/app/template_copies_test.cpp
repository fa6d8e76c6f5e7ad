// Template copies between the cloud and files: download, copy into a file or inside the cloud, the
// registration of the written files, and whether a template may be saved during its upload.
#include "net_test_support.h"
#include "sqlite_reader.h"

#include "api_server/api_test_client.h"
#include "app/bean/template_file.h"
#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/template_util.h"

#include <QDir>
#include <QFile>

#include <nlohmann/json.hpp>

using net_test::await;
using net_test::Json;

namespace template_copies_test {

// Runs TemplateUtil's copy and download functions against a test server and the application's own
// database, then checks the results from outside: written files through a separate JSON parser,
// rows through SqliteFile, and requests through the server's record. The fixture empties the
// template table before each test, so row counts start at zero. Toasts and refresh events are
// collected in the fixture, and asynchronous results are waited for with await().
QString dbFile()
{
    return CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db");
}

// The file as another JSON reader sees it.
Json readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // Parsing with exceptions off gives a discarded value for malformed text, and an unopened file
    // gives null above. Neither is an object, so is_object() catches both.
    return Json::parse(file.readAll().toStdString(), nullptr, false);
}

// Fixes the locale, so the expected text doesn't depend on the language the test runs in.
QString english(const char *key)
{
    return AppTranslation::text(QString::fromLatin1(key), QStringLiteral("en_US"));
}

} // namespace template_copies_test


class TemplateCopies : public net_test::NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        CacheDBUtil::init();
        // A fatal failure in SetUp keeps the test body from running on a database that didn't
        // open.
        ASSERT_TRUE(CacheDBUtil::appDatabase().open());
        SqliteFile(template_copies_test::dbFile()).exec("DELETE FROM \"template\"");
        // The sink captures this fixture, so TearDown has to replace it before the object is gone.
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        netRefreshes = eventBus().on<TemplateNetRefreshEvent>([this](const TemplateNetRefreshEvent &) { ++netRefreshed; });
    }
    void TearDown() override
    {
        AppOverlay::setToastSink({});
        // A static list that outlives the test; without this, the uploading entry of the last test
        // would stay in it.
        TemplateUtil::templates.clear();
        NetClientTest::TearDown();
    }

    // A cloud template whose document and cover are stored on the server.
    TemplateBean cloudTemplate()
    {
        TemplateBean bean;
        bean.id = QStringLiteral("cloud-7");
        bean.title = QStringLiteral("Title in the cloud");
        bean.width = 50;
        bean.height = 25;
        bean.link = api_test::upload(server, "doc.json", document.toUtf8());
        bean.cover = api_test::upload(server, "cover.png", cover);
        // EXPECT and not ASSERT, because gtest's fatal checks can only be used in functions
        // returning void.
        EXPECT_FALSE(bean.link.isEmpty());
        EXPECT_FALSE(bean.cover.isEmpty());
        return bean;
    }
    QString outside(const QString &name) const { return QDir(files.path()).filePath(name); }
    std::vector<std::vector<std::optional<std::string>>> rows()
    {
        // The order of the columns matters: the tests read title, fileName, saveNet and
        // saveNetErrorTimes as indexes 0 to 3.
        return SqliteFile(template_copies_test::dbFile()).rows("SELECT title, fileName, saveNet, saveNetErrorTimes FROM \"template\"");
    }

    const QString document = QStringLiteral("{\"schema\":1,\"templates\":[]}");
    // The length is given by hand: 8 bytes of PNG signature and 10 of text make 18. It needn't be
    // a real picture, as the tests only compare the bytes after the round trip.
    const QByteArray cover = QByteArray("\x89PNG\r\n\x1a\nnot really", 18);
    QTemporaryDir files;
    int netRefreshed = 0;
    EventSubscription netRefreshes;
};

TEST_F(TemplateCopies, ADownloadWritesDocumentAndCoverAndRegistersTheFileTitledByItsName)
{
    const QString path = outside(QStringLiteral("Shelf.tqz"));
    ASSERT_TRUE(await(TemplateUtil::download(cloudTemplate(), path)));

    const Json written = template_copies_test::readJson(path);
    ASSERT_TRUE(written.is_object());
    // The document is stored as a string inside the file's JSON, not as a nested object, so it
    // must come back character for character. A missing key reads as "" and fails the comparison.
    EXPECT_EQ(written.value("editJsonString", ""), document.toStdString());
    EXPECT_EQ(written.value("editCoverDataString", ""), cover.toBase64().toStdString());
    const auto stored = rows();
    // Fatal, because the next lines index into the first row.
    ASSERT_EQ(stored.size(), 1u);
    // The title comes from the file name; the cloud title "Title in the cloud" is dropped.
    EXPECT_EQ(stored[0][0], "Shelf");
    EXPECT_EQ(stored[0][1], "Shelf.tqz");

    // Downloading into the registered file again resets its upload state instead of adding a row.
    SqliteFile(template_copies_test::dbFile()).exec("UPDATE \"template\" SET saveNet = 2, saveNetErrorTimes = 3");
    ASSERT_TRUE(await(TemplateUtil::download(cloudTemplate(), path)));
    const auto again = rows();
    ASSERT_EQ(again.size(), 1u);
    // Back from the 2 and 3 that the UPDATE wrote.
    EXPECT_EQ(again[0][2], "0");
    EXPECT_EQ(again[0][3], "0");
}

TEST_F(TemplateCopies, AFailedFetchWritesNoFileAndAddsNoRow)
{
    // Each case breaks one of the two fetches and leaves the other intact, so a good document
    // without its cover must fail just like the reverse.
    const struct {
        const char *name;
        bool badDocument;
        bool badCover;
    } cases[] = {{"document missing", true, false}, {"cover missing", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TemplateBean bean = cloudTemplate();
        if (c.badDocument)
            bean.link = server.origin() + QStringLiteral("/oss/tagwell/none.json");
        if (c.badCover)
            bean.cover = server.origin() + QStringLiteral("/oss/tagwell/none.png");
        const QString path = outside(QString::fromLatin1(c.name) + QStringLiteral(".tqz"));
        EXPECT_FALSE(await(TemplateUtil::download(bean, path)));
        EXPECT_FALSE(QFile::exists(path));
    }
    // Asked after the loop, so one check covers both failed downloads.
    EXPECT_TRUE(rows().empty());
}

TEST_F(TemplateCopies, ALocalCopyIsWrittenAndRegisteredUnderItsFileName)
{
    TemplateBean bean;
    bean.title = QStringLiteral("Original");
    bean.width = 40;
    bean.height = 30;
    bean.customized = 1;
    const QString path = outside(QStringLiteral("Original-Copy.tqz"));
    ASSERT_TRUE(TemplateUtil::copyAsLocal(bean, path));
    // The default 0.0 makes a missing width fail instead of throwing.
    EXPECT_EQ(template_copies_test::readJson(path).value("width", 0.0), 40.0);
    const auto stored = SqliteFile(template_copies_test::dbFile()).rows("SELECT title, width, customized FROM \"template\"");
    ASSERT_EQ(stored.size(), 1u);
    // Named after the file, not after the bean's title "Original".
    EXPECT_EQ(stored[0][0], "Original-Copy");
    EXPECT_EQ(stored[0][2], "1");
    // A folder that doesn't exist makes the copy report false.
    EXPECT_FALSE(TemplateUtil::copyAsLocal(bean, outside(QStringLiteral("no/such/folder/x.tqz"))));
}

// Written again over a file the store lists: the file's own row, its upload state reset, and the record of what
// was just written, without the file being read back.
TEST_F(TemplateCopies, ACopyWrittenOverAListedFileKeepsItsRowAndTakesTheNewDocument)
{
    TemplateBean bean;
    bean.width = 40;
    bean.height = 30;
    bean.editJsonString = QByteArray(R"({"templates":[]})");
    const QString path = outside(QStringLiteral("Shelf.tqz"));
    ASSERT_TRUE(TemplateUtil::copyAsLocal(bean, path));
    const auto first = SqliteFile(template_copies_test::dbFile()).rows("SELECT id FROM \"template\"");
    ASSERT_EQ(first.size(), 1u);

    bean.width = 50;
    bean.editJsonString = QByteArray(R"({"templates":[{"code":"text"}]})");
    // The file is written first and registered after; saveAsLocal gets the same bean, so the
    // record can be built from it.
    ASSERT_TRUE(TemplateFile::write(path, bean));
    const std::optional<TemplateBean> again = TemplateUtil::saveAsLocal(bean, QString(), path);
    ASSERT_TRUE(again);
    // The same id as after the first copy: the row was updated, not deleted and added anew.
    EXPECT_EQ(again->db_id.toStdString(), first[0][0]);
    EXPECT_EQ(again->title, QStringLiteral("Shelf"));
    EXPECT_EQ(again->width, 50);
    EXPECT_EQ(again->editJsonString, bean.editJsonString);
    EXPECT_EQ(again->db_saveNet, 0);
    const auto stored = SqliteFile(template_copies_test::dbFile()).rows("SELECT id, width, saveNet FROM \"template\"");
    ASSERT_EQ(stored.size(), 1u);
    // Read as text from a column holding a real number, hence "50.0" where the bean compares with
    // 50.
    EXPECT_EQ(stored[0][1], "50.0");
    EXPECT_EQ(stored[0][2], "0");
}

TEST_F(TemplateCopies, ACloudCopyTellsSuccessFailureAndTheUsedUpQuotaOnce)
{
    server.signInByToken(QStringLiteral("ann"));
    const QString copyPath = QStringLiteral("/api/v1/template/copy");
    TemplateBean bean = cloudTemplate();
    // The server gets an entry under the id the bean carries, so that there is a template to copy.
    server.setDocument(QStringLiteral("gallery_templates"),
                       Json::array({{{"id", "cloud-7"}, {"title", "Title in the cloud"}, {"visibility", "PUBLIC"}}}));

    EXPECT_EQ(await(TemplateUtil::copyAsNet(bean)), NetResponseAction::success);
    const Json body = Json::parse(server.requests(copyPath).constLast().body.toStdString());
    // The copy's title is the old one, a hyphen and the English word for a replica. Comparing the
    // whole body also rules out extra fields.
    EXPECT_EQ(body, (Json{{"id", "cloud-7"}, {"title", "Title in the cloud-" + template_copies_test::english("generic_replica").toStdString()}}));
    // Lets a queued refresh event arrive before it is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(netRefreshed, 1);
    EXPECT_TRUE(toasts.isEmpty());

    // One copy has been made by now, so a limit of 1 leaves no room for the next. That ends as
    // other, with exactly one toast, and not as failure.
    server.setDocument(QStringLiteral("template_limit"), 1);
    EXPECT_EQ(await(TemplateUtil::copyAsNet(bean)), NetResponseAction::other);
    EXPECT_EQ(toasts, QStringList{template_copies_test::english("dialog_file_num_over")});

    toasts.clear();
    server.script(copyPath, {200, 1, QStringLiteral("SERVER_BUSY"), QStringLiteral("busy"), 0, false});
    EXPECT_EQ(await(TemplateUtil::copyAsNet(bean)), NetResponseAction::failure);

    // The count taken before the call shows that a template without an id fails without a request
    // being sent.
    const qsizetype asked = server.requests(copyPath).size();
    bean.id.clear();
    EXPECT_EQ(await(TemplateUtil::copyAsNet(bean)), NetResponseAction::failure);
    EXPECT_EQ(server.requests(copyPath).size(), asked);
    QCoreApplication::processEvents();
    // Still 1 from the first copy: none of the three unsuccessful ones announced a change in the
    // cloud.
    EXPECT_EQ(netRefreshed, 1);
}

TEST_F(TemplateCopies, OnlyAPublicTemplateWaitsForItsFirstUpload)
{
    auto uploading = std::make_shared<TemplateBean>();
    uploading->db_id = QStringLiteral("5");
    uploading->db_saveNet = 1;
    // Placed straight into the list, with no real upload running; canSave has to find the entry by
    // its db_id.
    TemplateUtil::templates = {uploading};
    // Saving is refused only when the template is public and the entry with its own db_id is
    // uploading. The other rows each change one of these: no db_id, private, or the id "6" while
    // "5" uploads.
    const struct {
        const char *name;
        QString db_id;
        QString visibility;
        bool canSave;
    } cases[] = {
        {"not stored", QString(), QStringLiteral("PUBLIC"), true},
        {"private while uploading", QStringLiteral("5"), QStringLiteral("PRIVATE"), true},
        {"public while uploading", QStringLiteral("5"), QStringLiteral("PUBLIC"), false},
        {"public, another uploading", QStringLiteral("6"), QStringLiteral("PUBLIC"), true},
    };
    for (const auto &c : cases) {
        TemplateBean bean;
        bean.db_id = c.db_id;
        bean.visibility = c.visibility;
        EXPECT_EQ(TemplateUtil::canSave(bean), c.canSave) << c.name;
    }
}
