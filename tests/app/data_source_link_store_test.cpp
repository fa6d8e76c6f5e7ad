// The store of the labels' data-source links: it follows its labels through renames and deletions, is read
// and written whole, and a damaged file is moved aside and said rather than written over.
#include "app/utils/cache/data_source_link_store.h"
#include "app/utils/cache/local_templates.h"
#include "app_test_env.h"
#include "sqlite_reader.h"

#include "app/bean/template_file.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

namespace data_source_link_store_test {
namespace {

// The document's id is the given word itself, so documentOf() can return it and a search of the
// store's raw bytes can find it: "goods" gives the id "goods" and the name "goods.csv". The
// default rows skip 1, so a selection with a gap has to survive storing.
DataSourceLink linkTo(const QString &document, QList<int> rows = {0, 2})
{
    DataSourceLink link;
    link.docBean = DocBean({.id = document, .name = document + QStringLiteral(".csv"),
                            .link = QStringLiteral("https://files.example/") + document,
                            .extension = QStringLiteral("csv"), .docType = FileDocType::csv});
    link.sheetName = QStringLiteral("Sheet1");
    link.allSheets = {QStringLiteral("Sheet1")};
    link.rows = std::move(rows);
    return link;
}

// Which document the store keeps for the label's file, "" for none.
QString documentOf(const QString &labelFile)
{
    const std::optional<DataSourceLink> link = DataSourceLinkStore::recall(labelFile);
    return link ? link->docBean.id : QString();
}

// A file that is missing or can't be opened gives the same empty result as an empty one, so tests
// that care about absence ask QFile::exists() instead.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is created first because the store may not have been written yet. The bytes are on
// disk once the function returns and closes the file. A failed assertion leaves this helper only,
// not the calling test.
void putBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Lists the copies of damaged stores, which lie beside the store under its own name plus a suffix.
// The names come without their folder, so callers have to join it before opening or removing one.
QStringList keptAside()
{
    const QFileInfo store(DataSourceLinkStore::path());
    return store.dir().entryList({store.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

} // namespace

// Database, template folder, link store and dialogs are shared by all tests of the process, so
// SetUp empties them before the test fills them again.
class DataSourceLinkStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        CacheDBUtil::init();
        // Must succeed before the rows are deleted below, as opening a new database is what
        // creates the table. A fatal failure here keeps the test body from running.
        ASSERT_TRUE(CacheDBUtil::appDatabase().open());
        SqliteFile(CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db")).exec("DELETE FROM \"template\"");
        // The label files go together with their rows, so a leftover file can't stand in for a
        // label that a test has not saved.
        QDir(CacheDBUtil::templatePath(false)).removeRecursively();
        QFile::remove(DataSourceLinkStore::path());
        for (const QString &aside : keptAside())
            QFile::remove(QFileInfo(DataSourceLinkStore::path()).dir().filePath(aside));
        AppOverlay::Dialogs dialogs;
        // Keeps the message text and answers at once with a finished future, so code waiting for
        // the dialog goes on without a user.
        dialogs.message = [this](const QString &, const QString &message, const QString &, const QString &) {
            told << message;
            return QtFuture::makeReadyFuture(AppOverlay::ButtonAnswer());
        };
        AppOverlay::setDialogs(dialogs);
    }
    // The handler captures the fixture and must not outlive it.
    void TearDown() override { AppOverlay::setDialogs({}); }

    // A label saved by the application: its file in the template folder and its row; the row's id.
    QString save(const QString &title)
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = 50;
        bean.height = 30;
        const QString file = CacheDBUtil::templateFilePath(title, false);
        // SetUp removed the template folder, so it has to exist again before the label is written.
        QDir().mkpath(QFileInfo(file).absolutePath());
        EXPECT_TRUE(TemplateFile::write(file, bean));
        // The id is returned as text because rename() and remove() take it in that form.
        return QString::number(LocalTemplates::insert(file, title, 50, 30));
    }

    // Messages shown to the user, in order; an empty list means that nothing was reported.
    QStringList told;
};

TEST_F(DataSourceLinkStoreTest, DataSourceLinkBindingFollowsItsLabelsRenameAndGoesWithItsDeletion)
{
    const QString shelf = save(QStringLiteral("Shelf"));
    const QString crate = save(QStringLiteral("Crate"));
    const QString shelfFile = CacheDBUtil::templateFilePath(QStringLiteral("Shelf"), false);
    const QString crateFile = CacheDBUtil::templateFilePath(QStringLiteral("Crate"), false);
    // remember() returns the reason when it fails, so an empty result means that the link was
    // stored.
    ASSERT_FALSE(DataSourceLinkStore::remember(shelfFile, linkTo(QStringLiteral("goods"))));
    ASSERT_FALSE(DataSourceLinkStore::remember(crateFile, linkTo(QStringLiteral("stock"))));
    // A link left under the new name by a file gone long ago must not become the renamed label's.
    const QString renamedFile = CacheDBUtil::templateFilePath(QStringLiteral("Shelf 2"), false);
    ASSERT_FALSE(DataSourceLinkStore::remember(renamedFile, linkTo(QStringLiteral("stale"))));

    // Before the rename "Shelf" holds goods and "Shelf 2" holds stale; afterwards "Shelf 2" holds
    // goods and "Shelf" holds nothing. The moved link replaces the one it finds under the new
    // name.
    ASSERT_EQ(LocalTemplates::rename(shelf, shelfFile, 0, QStringLiteral("Shelf 2")), 1);
    EXPECT_EQ(documentOf(renamedFile), QStringLiteral("goods"));
    EXPECT_EQ(DataSourceLinkStore::recall(renamedFile)->rows, QList<int>({0, 2}));
    EXPECT_EQ(documentOf(shelfFile), QString());
    EXPECT_EQ(documentOf(crateFile), QStringLiteral("stock")) << "another label's link stays";

    // The link is looked up by the label's file, so the removal is given the path after the
    // rename.
    ASSERT_TRUE(LocalTemplates::remove(shelf, renamedFile));
    EXPECT_EQ(documentOf(renamedFile), QString());
    // The crate's link is still stored, so the file exists here and the search reads real content.
    EXPECT_FALSE(bytesOf(DataSourceLinkStore::path()).contains("goods")) << "no entry names its document";
    ASSERT_TRUE(LocalTemplates::remove(crate, crateFile));
    // Removing the last link removes the file too, so no empty store is left behind.
    EXPECT_FALSE(QFile::exists(DataSourceLinkStore::path())) << "a store without links is no file";
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(DataSourceLinkStoreTest, DataSourceLinkBindingsOfClearedLabelsGoAndAnOutsideLabelKeepsItsOwn)
{
    save(QStringLiteral("Shelf"));
    const QString shelfFile = CacheDBUtil::templateFilePath(QStringLiteral("Shelf"), false);
    // Lies outside the template folder and is deleted when the test ends, so the outside label's
    // file exists through all the checks.
    QTemporaryDir elsewhere;
    const QString outsideFile = elsewhere.filePath(QStringLiteral("Outside.tqz"));
    TemplateBean outside;
    outside.title = QStringLiteral("Outside");
    ASSERT_TRUE(TemplateFile::write(outsideFile, outside));
    ASSERT_GT(LocalTemplates::insert(outsideFile, QStringLiteral("Outside"), 50, 30), 0);
    ASSERT_FALSE(DataSourceLinkStore::remember(shelfFile, linkTo(QStringLiteral("goods"))));
    ASSERT_FALSE(DataSourceLinkStore::remember(outsideFile, linkTo(QStringLiteral("stock"))));

    // Clearing the labels drops the link of the one in the template folder and keeps the link of
    // the one elsewhere. The store is rewritten with the remaining entry and not deleted as a
    // whole.
    ASSERT_TRUE(LocalTemplates::removeAll().ok());
    EXPECT_EQ(documentOf(shelfFile), QString());
    EXPECT_FALSE(bytesOf(DataSourceLinkStore::path()).contains("goods"));
    EXPECT_EQ(documentOf(outsideFile), QStringLiteral("stock")) << "its file is still there, and so is its row";

    // Signing out takes the rest, whoever's label it was.
    EXPECT_FALSE(DataSourceLinkStore::forgetAll());
    EXPECT_EQ(documentOf(outsideFile), QString());
    EXPECT_FALSE(QFile::exists(DataSourceLinkStore::path()));
}

TEST_F(DataSourceLinkStoreTest, DataSourceLinkOfALabelSavedUnboundIsForgotten)
{
    // No label is saved at either path: the store goes by the path alone and does not ask for a
    // file or a row.
    const QString file = CacheDBUtil::templateFilePath(QStringLiteral("Shelf"), false);
    ASSERT_FALSE(DataSourceLinkStore::remember(file, linkTo(QStringLiteral("goods"))));
    ASSERT_FALSE(DataSourceLinkStore::remember(QStringLiteral("/elsewhere/Crate.tqz"), linkTo(QStringLiteral("stock"))));
    // An empty link means that the label was saved unbound. It takes out this label's entry and
    // leaves the other one as it was.
    EXPECT_FALSE(DataSourceLinkStore::remember(file, std::nullopt));
    EXPECT_EQ(documentOf(file), QString());
    EXPECT_EQ(documentOf(QStringLiteral("/elsewhere/Crate.tqz")), QStringLiteral("stock"));
}

TEST_F(DataSourceLinkStoreTest, LinksStoreUnreadableIsMovedAsideSaidOnceAndNeverWrittenOver)
{
    struct Damage {
        const char *name;
        QByteArray bytes;
    };
    // The first sample has the byte 0x01 where the last closing brace belongs, the second ends
    // inside a string. The third is valid JSON with an array at the top where an object is
    // expected, and the last begins with bytes that can't occur in UTF-8.
    const std::vector<Damage> damages = {
        {"one byte damaged", QByteArray(R"({"/l/Shelf.tqz":{"doc":{"id":"goods"},"sheet":"S","sheets":[],"rows":[0]})") + '\x01'},
        {"cut short", QByteArray(R"({"/l/Shelf.tqz":{"doc":{"id":"go)")},
        {"not an object", QByteArray(R"([{"doc":{}}])")},
        {"not text", QByteArray("\xff\xfe{}", 4)},
    };
    const QString file = QStringLiteral("/labels/Crate.tqz");
    for (const Damage &d : damages) {
        SCOPED_TRACE(d.name);
        // Messages and copies of the previous sample are cleared, so the counts of one below
        // belong to this sample. The store it left is overwritten by the damaged bytes.
        told.clear();
        for (const QString &aside : keptAside())
            QFile::remove(QFileInfo(DataSourceLinkStore::path()).dir().filePath(aside));
        putBytes(DataSourceLinkStore::path(), d.bytes);

        // Another label's save: the damaged file keeps every byte it had, beside the new store.
        EXPECT_FALSE(DataSourceLinkStore::remember(file, linkTo(QStringLiteral("stock"))));
        const QStringList aside = keptAside();
        // Stops the test before first() is called on an empty list.
        ASSERT_EQ(aside.size(), 1);
        const QString asidePath = QFileInfo(DataSourceLinkStore::path()).dir().filePath(aside.first());
        EXPECT_EQ(bytesOf(asidePath), d.bytes);
        ASSERT_EQ(told.size(), 1);
        // The message must name the very file that was kept, written with the platform's
        // separators as the user sees paths.
        EXPECT_TRUE(told.first().contains(QDir::toNativeSeparators(asidePath))) << told.first().toStdString();
        // This reads the store once more. The damaged file has been moved and the new one is
        // sound, so neither a second message nor a second copy follows.
        EXPECT_EQ(documentOf(file), QStringLiteral("stock"));
        EXPECT_EQ(told.size(), 1) << "said once";
        EXPECT_EQ(keptAside().size(), 1);
    }

    // Reading a damaged store at a label's opening sets it aside the same way; nothing is written.
    told.clear();
    for (const QString &aside : keptAside())
        QFile::remove(QFileInfo(DataSourceLinkStore::path()).dir().filePath(aside));
    // A single opening brace is an unfinished object. recall() moves it aside and finds no link,
    // and as it writes nothing, no store exists afterwards.
    putBytes(DataSourceLinkStore::path(), "{");
    EXPECT_EQ(documentOf(file), QString());
    EXPECT_EQ(keptAside().size(), 1);
    EXPECT_FALSE(QFile::exists(DataSourceLinkStore::path()));
    EXPECT_EQ(told.size(), 1);
}

TEST_F(DataSourceLinkStoreTest, LinksStoreUnreadableNeverComesOfAWriteCutShort)
{
    const QString file = QStringLiteral("/labels/Shelf.tqz");
    ASSERT_FALSE(DataSourceLinkStore::remember(file, linkTo(QStringLiteral("goods"))));
    const QByteArray before = bytesOf(DataSourceLinkStore::path());
    // The old store has to fit below the limit, so that the new content is what goes over it.
    ASSERT_LT(before.size(), 4096);
    // A store of some kilobytes, written under a file-size limit of 4 KiB (as a full disk would cut it): small
    // enough to sit in a write buffer until the last flush, which then falls short.
    QList<int> rows;
    // The numbers 0 to 1499 take 4890 digits and 1499 commas, 6389 characters as a JSON list, so
    // this link alone passes 4096 bytes.
    for (int row = 0; row < 1500; ++row)
        rows << row;
    rlimit previous{};
    getrlimit(RLIMIT_FSIZE, &previous);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that the store can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    // Lowers the soft limit only; the hard one is kept, so the process may raise the soft limit
    // again afterwards.
    limited.rlim_cur = 4096;
    setrlimit(RLIMIT_FSIZE, &limited);
    const std::optional<QString> why = DataSourceLinkStore::remember(QStringLiteral("/labels/Crate.tqz"),
                                                                      linkTo(QStringLiteral("stock"), rows));
    // Both settings hold for the whole process, so they are put back before any expectation can
    // fail and print. The limit goes first, so no write meets it with the default signal action
    // restored.
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_TRUE(why);
    EXPECT_EQ(bytesOf(DataSourceLinkStore::path()), before) << "the old store stays whole";
    EXPECT_EQ(documentOf(file), QStringLiteral("goods"));
    // A failed write is returned as a reason to the caller and is not taken for a damaged store:
    // nothing is moved aside and no dialog appears.
    EXPECT_TRUE(keptAside().isEmpty());
    EXPECT_TRUE(told.isEmpty());
}

} // namespace data_source_link_store_test
