// The local template database as the screens use it: pages and totals, the search by title, size and day,
// rows turned into records from their files, lookups, updates, renames, the upload list and delete-all.
#include "app/utils/cache/local_templates.h"
#include "app_test_env.h"
#include "sqlite_reader.h"

#include "app/bean/template_file.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/time_util.h"

#include <gtest/gtest.h>

#include <sys/file.h>

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace {

// 2024-03-05 00:00 UTC, the start of a day.
constexpr qint64 kDay = 1709596800000;
constexpr qint64 kHour = 3600000;

QString dbFile()
{
    return CacheDBUtil::dbPath() + QStringLiteral("/UserDB.db");
}

void putFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QSet<QString> titles(const QList<TemplateBean> &beans)
{
    QSet<QString> set;
    for (const TemplateBean &bean : beans)
        set.insert(bean.title);
    return set;
}

} // namespace

class TemplateDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        CacheDBUtil::init();
        ASSERT_TRUE(CacheDBUtil::appDatabase().open());
        SqliteFile(dbFile()).exec("DELETE FROM \"template\"; DELETE FROM \"record\"");
        for (bool record : {false, true})
            QDir(CacheDBUtil::templatePath(record)).removeRecursively();
        QFile::remove(CacheDBUtil::dbPath() + QLatin1Char('/') + QLatin1String(CacheDBUtil::outsideListName));
        CacheDBUtil::rebuildTold();
        CacheDBUtil::init();
    }

    // A template saved by the application: its file in the template folder and its row.
    qint64 save(const QString &title, double width, double height, qint64 time, const QString &netId = {},
                std::optional<QString> path = std::nullopt, qint64 saveNet = 0, bool record = false)
    {
        TemplateBean bean;
        bean.title = title;
        bean.width = width;
        bean.height = height;
        bean.description = QStringLiteral("from file");
        const QString file = path ? *path : CacheDBUtil::templateFilePath(title, record);
        QDir().mkpath(QFileInfo(file).absolutePath());  // writing never makes folders
        EXPECT_TRUE(TemplateFile::write(file, bean));
        return LocalTemplates::insert(file, title, width, height,
                                           {.netId = netId, .record = record, .saveNet = saveNet, .timestamp = time});
    }

    TimeUtil::ClockOverride clock_{TimeUtil::fixedClock(kDay + 10 * kHour, QTimeZone::utc())};
};

TEST_F(TemplateDatabase, PagesHoldTwentyNewestFirstAndTotalsCountPages)
{
    EXPECT_EQ(LocalTemplates::totalPages(), 1);
    for (int n = 1; n <= 21; ++n) {
        save(QStringLiteral("T%1").arg(n), 50, 30, kDay + n);
        if (n == 20) {
            EXPECT_EQ(LocalTemplates::totalPages(), 1);
        }
    }
    EXPECT_EQ(LocalTemplates::totalPages(), 2);
    const QList<TemplateBean> first = LocalTemplates::query(1);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.first().title, "T21");
    EXPECT_EQ(first.last().title, "T2");
    const QList<TemplateBean> second = LocalTemplates::query(2);
    ASSERT_EQ(second.size(), 1);
    EXPECT_EQ(second.first().title, "T1");
    // Print records are a table of their own.
    EXPECT_TRUE(LocalTemplates::query(1, {.record = true}).isEmpty());
    EXPECT_EQ(LocalTemplates::totalPages({.customized = 1}), 1);
}

// The statements the lists send, as SQLite plans them: every page walks an index in its order, and every total
// counts over one, rather than sorting or reading the whole table.
TEST_F(TemplateDatabase, ListPagesAndTotalsWalkAnIndex)
{
    const struct {
        std::string statement;
        std::string index;
    } cases[] = {
        {"SELECT * FROM \"template\" ORDER BY \"timestamp\" DESC LIMIT ? OFFSET ?", "template_timestamp"},
        {"SELECT * FROM \"template\" WHERE \"title\" LIKE ? ESCAPE '\\' ORDER BY \"timestamp\" DESC LIMIT ? OFFSET ?",
         "template_timestamp"},
        {"SELECT * FROM \"template\" WHERE \"customized\" = ? ORDER BY \"timestamp\" DESC LIMIT ? OFFSET ?",
         "template_customized_timestamp"},
        {"SELECT COUNT(*) FROM \"template\"", "template_timestamp"},
        {"SELECT COUNT(*) FROM \"template\" WHERE \"customized\" = ?", "template_customized_timestamp"},
        {"SELECT * FROM \"record\" WHERE \"timestamp\" >= ? AND \"timestamp\" <= ? ORDER BY \"timestamp\" DESC "
         "LIMIT ? OFFSET ?",
         "record_timestamp"},
    };
    for (int n = 0; n < 50; ++n)
        save(QStringLiteral("T%1").arg(n), 50, 30, kDay + n);
    SqliteFile file(dbFile());
    for (const auto &c : cases) {
        std::string plan;
        for (const auto &row : file.rows("EXPLAIN QUERY PLAN " + c.statement))
            plan += row.back().value_or("") + "; ";
        EXPECT_NE(plan.find("INDEX " + c.index), std::string::npos) << c.statement << "\n" << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << c.statement << "\n" << plan;
    }
}

TEST_F(TemplateDatabase, SearchFindsTitlesSizesAndWholeDays)
{
    save(QStringLiteral("Shelf 40"), 50, 30, kDay);
    save(QStringLiteral("Box"), 40, 20, kDay + 86'399'999); // the day's last millisecond
    save(QStringLiteral("Tag"), 10, 40, kDay - 1);           // the day before
    save(QStringLiteral("50% off"), 60, 60, kDay + 86'400'000); // the next day
    save(QStringLiteral("1500 labels"), 60, 60, kDay);
    save(QStringLiteral("a_b"), 60, 60, kDay);
    save(QStringLiteral("axb"), 60, 60, kDay);
    save(QStringLiteral("path\\abc"), 60, 60, kDay);
    const struct {
        QString title;
        std::optional<qint64> start;
        std::optional<qint64> end;
        QSet<QString> found;
    } cases[] = {
        {"40", {}, {}, {"Shelf 40", "Box", "Tag"}},
        {"abc", {}, {}, {"path\\abc"}},
        {"50%", {}, {}, {"50% off"}},
        {"a_b", {}, {}, {"a_b"}},
        {"\\", {}, {}, {"path\\abc"}},
        {"", kDay, kDay, {"Shelf 40", "Box", "1500 labels", "a_b", "axb", "path\\abc"}},
        {"40", kDay, {}, {"Shelf 40", "Box"}},
        {"40", {}, kDay - 86'400'000, {"Tag"}},
    };
    for (const auto &c : cases) {
        const TemplateQuery query{.timestamp_end = c.end, .timestamp_start = c.start, .title = c.title};
        EXPECT_EQ(titles(LocalTemplates::query(1, query)), c.found) << c.title.toStdString();
        EXPECT_EQ(LocalTemplates::totalPages(query), 1);
    }
}

TEST_F(TemplateDatabase, RowsBecomeRecordsFromTheirFilesAndBrokenFilesAreMarked)
{
    const qint64 good = save(QStringLiteral("Good"), 50, 30, kDay + 5, QStringLiteral("cloud-1"));
    const qint64 gone = save(QStringLiteral("Gone"), 70, 20, kDay + 4, QStringLiteral("cloud-2"));
    QFile::remove(CacheDBUtil::templateFilePath(QStringLiteral("Gone")));
    const QString outside = QDir(app_test::dataRoot()).filePath(QStringLiteral("elsewhere/Out.tqz"));
    QDir().mkpath(QFileInfo(outside).path());
    save(QStringLiteral("Out"), 10, 10, kDay + 3, QStringLiteral("cloud-3"), outside);
    for (const char *broken : {"[1,2]", "{\"title\":", "\"text\""}) {
        const QString name = QStringLiteral("Broken%1").arg(qHash(QByteArray(broken)));
        save(name, 80, 90, kDay + 2);
        putFile(CacheDBUtil::templateFilePath(name), broken);
    }

    const QList<TemplateBean> page = LocalTemplates::query(1);
    ASSERT_EQ(page.size(), 6);
    const TemplateBean &read = page[0];
    EXPECT_EQ(read.description, "from file");
    EXPECT_FALSE(read.localFileError);
    EXPECT_EQ(read.db_id, QString::number(good));
    EXPECT_EQ(read.db_local, 1);
    EXPECT_EQ(read.db_ctimestamp, kDay + 5);
    EXPECT_EQ(read.displayTime, "2024-03-05 00:00:00");
    EXPECT_EQ(read.id, "cloud-1");
    EXPECT_EQ(read.db_filePath, CacheDBUtil::templateFilePath(QStringLiteral("Good")));
    EXPECT_TRUE(page[1].localFileError);
    EXPECT_EQ(page[1].db_id, QString::number(gone));
    EXPECT_EQ(page[1].width, 70);
    EXPECT_EQ(page[1].height, 20);
    EXPECT_EQ(page[1].title, "Gone");
    EXPECT_FALSE(page[2].localFileError);
    EXPECT_TRUE(page[2].id.isEmpty()); // outside the application's folders: never linked to the cloud
    for (int at = 3; at < 6; ++at) {
        EXPECT_TRUE(page[at].localFileError) << at;
        EXPECT_EQ(page[at].width, 80);
    }
}

TEST_F(TemplateDatabase, ADamagedDatabaseIsRebuiltFromTheFilesWithTheirCloudLinks)
{
    TemplateBean linked;
    linked.title = QStringLiteral("Linked");
    linked.width = 50;
    linked.height = 30;
    linked.id = QStringLiteral("cloud-7");
    linked.db_saveNet = 2;
    linked.db_ctimestamp = kDay + 7;
    EXPECT_TRUE(TemplateFile::write(CacheDBUtil::templateFilePath(linked.title), linked));
    putFile(dbFile(), "not a database, just what a torn copy left");

    CacheDBUtil::init();
    const auto rows = SqliteFile(dbFile()).rows(R"(SELECT "title", "netId", "saveNet", "timestamp" FROM "template")");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "Linked");
    EXPECT_EQ(rows[0][1], "cloud-7");
    EXPECT_EQ(rows[0][2], "2");
    EXPECT_EQ(rows[0][3], std::to_string(kDay + 7));
}

TEST_F(TemplateDatabase, LookupsInsertsDeletesAndUpdates)
{
    EXPECT_FALSE(LocalTemplates::queryOne(QString(), QString()));
    const qint64 older = save(QStringLiteral("Older"), 50, 30, kDay, QStringLiteral("same"));
    const qint64 newer = save(QStringLiteral("Newer"), 50, 30, kDay + 1, QStringLiteral("same"));
    EXPECT_EQ(LocalTemplates::queryOne(QString(), QString::number(older))->title, "Older");
    EXPECT_EQ(LocalTemplates::queryOne(QStringLiteral("same"))->title, "Newer");
    EXPECT_FALSE(LocalTemplates::queryOne(QString(), QStringLiteral("x7")));

    // Without a time the row takes now; it starts with no failed uploads.
    const qint64 fresh = LocalTemplates::insert(CacheDBUtil::templateFilePath(QStringLiteral("Fresh")),
                                                     QStringLiteral("Fresh"), 25.5, 12, {.customized = 1});
    SqliteFile file(dbFile());
    const auto row = file.rows("SELECT timestamp, saveNetErrorTimes, fileInternal, customized, fileDir, fileName "
                               "FROM template WHERE id = " + std::to_string(fresh));
    ASSERT_EQ(row.size(), 1u);
    const std::vector<std::optional<std::string>> expected = {
        std::to_string(kDay + 10 * kHour), "0", "1", "1", CacheDBUtil::templatePath().toStdString(), "Fresh.tqz"};
    EXPECT_EQ(row[0], expected);

    // An update writes the time and the variable flag always, the file's place when given, never fileInternal.
    const QString outside = QDir(app_test::dataRoot()).filePath(QStringLiteral("elsewhere/Moved.tqz"));
    EXPECT_EQ(LocalTemplates::update(fresh, 0, {.filePath = outside, .saveNet = 2, .title = QStringLiteral("Moved")}), 1);
    EXPECT_EQ(file.rows("SELECT title, fileName, fileInternal, customized, saveNet, width, timestamp FROM template WHERE id = " +
                        std::to_string(fresh))[0],
              (std::vector<std::optional<std::string>>{"Moved", "Moved.tqz", "1", "0", "2", "25.5",
                                                       std::to_string(kDay + 10 * kHour)}));
    EXPECT_EQ(LocalTemplates::updateSaveNet(QString(), 2), -1);
    EXPECT_EQ(LocalTemplates::updateSaveNet(QString::number(older), 1), 1);
    EXPECT_EQ(file.value("SELECT saveNet FROM template WHERE id = " + std::to_string(older)), "1");

    // A rename moves the file and the row; a vanished file leaves the row alone.
    const QString newerPath = CacheDBUtil::templateFilePath(QStringLiteral("Newer"));
    EXPECT_EQ(LocalTemplates::rename(QString::number(newer), newerPath, 0, QStringLiteral("Renamed")), 1);
    EXPECT_FALSE(QFile::exists(newerPath));
    EXPECT_TRUE(QFile::exists(CacheDBUtil::templateFilePath(QStringLiteral("Renamed"))));
    EXPECT_EQ(file.value("SELECT title || '|' || fileName FROM template WHERE id = " + std::to_string(newer)),
              "Renamed|Renamed.tqz");
    EXPECT_EQ(LocalTemplates::rename(QString::number(newer), newerPath, 0, QStringLiteral("Again")), -1);
    EXPECT_EQ(file.value("SELECT title FROM template WHERE id = " + std::to_string(newer)), "Renamed");

    // Deleting: an empty id touches nothing, a second delete finds nothing, a text id addresses no row.
    const QString olderPath = CacheDBUtil::templateFilePath(QStringLiteral("Older"));
    EXPECT_FALSE(LocalTemplates::remove(QString(), olderPath));
    EXPECT_TRUE(QFile::exists(olderPath));
    EXPECT_FALSE(LocalTemplates::remove(QStringLiteral("abc"), QString()));
    EXPECT_TRUE(LocalTemplates::remove(QString::number(older), olderPath));
    EXPECT_FALSE(QFile::exists(olderPath));
    EXPECT_FALSE(LocalTemplates::remove(QString::number(older), olderPath));
    EXPECT_EQ(file.value("SELECT COUNT(*) FROM template"), "2");
}

TEST_F(TemplateDatabase, UploadListAndFileLookupTakeOnlyTheApplicationsReadableFiles)
{
    save(QStringLiteral("Waiting"), 50, 30, kDay, {}, std::nullopt, 0);
    save(QStringLiteral("Uploading"), 50, 30, kDay, {}, std::nullopt, 1);
    save(QStringLiteral("Uploaded"), 50, 30, kDay, QStringLiteral("n"), std::nullopt, 2);
    save(QStringLiteral("Vanished"), 50, 30, kDay);
    QFile::remove(CacheDBUtil::templateFilePath(QStringLiteral("Vanished")));
    save(QStringLiteral("Corrupt"), 50, 30, kDay);
    putFile(CacheDBUtil::templateFilePath(QStringLiteral("Corrupt")), "[]");
    const QString outside = QDir(app_test::dataRoot()).filePath(QStringLiteral("elsewhere/Mine.tqz"));
    save(QStringLiteral("Mine"), 50, 30, kDay, {}, outside);

    QStringList upload;
    for (const TemplateBean &bean : CacheDBUtil::querySaveNetTemplates())
        upload << bean.title;
    EXPECT_EQ(upload, QStringList({"Waiting", "Uploading"}));

    const QString dir = CacheDBUtil::templatePath();
    EXPECT_EQ(CacheDBUtil::queryOneTemplateFile(dir, true, QStringLiteral("Waiting.tqz"))->title, "Waiting");
    EXPECT_FALSE(CacheDBUtil::queryOneTemplateFile(dir, false, QStringLiteral("Waiting.tqz")));
    // A second row of the same file, as an older database may hold: a save now replaces a file's row instead.
    SqliteFile(dbFile()).exec("CREATE TEMP TABLE twin AS SELECT * FROM \"template\" WHERE fileName = 'Waiting.tqz';"
                              "UPDATE twin SET id = NULL; INSERT INTO \"template\" SELECT * FROM twin");
    EXPECT_FALSE(CacheDBUtil::queryOneTemplateFile(dir, true, QStringLiteral("Waiting.tqz")));
    EXPECT_EQ(CacheDBUtil::stringToList(QString()), QStringList());
    EXPECT_EQ(CacheDBUtil::stringToList(QStringLiteral("a,,b")), QStringList({"a", "", "b"}));
}

TEST_F(TemplateDatabase, DeleteAllGoesOnPastWhatItCannotDeleteAndKeepsOutsideRows)
{
    save(QStringLiteral("One"), 50, 30, kDay);
    save(QStringLiteral("Two"), 50, 30, kDay);
    const QString outside = QDir(app_test::dataRoot()).filePath(QStringLiteral("elsewhere/Kept.tqz"));
    save(QStringLiteral("Kept"), 50, 30, kDay, {}, outside);
    // An internal row whose "file" is a folder with content cannot have it deleted.
    const QString stuck = CacheHelper::filePath() + QStringLiteral("/stuck/Stuck.tqz");
    QDir().mkpath(stuck);
    putFile(stuck + QStringLiteral("/inner"), "x");
    ASSERT_GT(LocalTemplates::insert(stuck, QStringLiteral("Stuck"), 50, 30), 0);
    save(QStringLiteral("Printed"), 50, 30, kDay, {}, std::nullopt, 0, true);

    const DeleteAllResult result = LocalTemplates::removeAll();
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.error.isEmpty()) << "the database did its part";
    EXPECT_EQ(result.deletedRows, 2);
    EXPECT_EQ(result.keptRows, 1);
    EXPECT_EQ(result.failedEntries, 0);
    EXPECT_TRUE(QDir(CacheDBUtil::templatePath()).isEmpty());
    EXPECT_TRUE(QFile::exists(outside));
    SqliteFile file(dbFile());
    const auto kept = file.rows("SELECT title FROM template ORDER BY id");
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0][0], "Kept");
    EXPECT_EQ(kept[1][0], "Stuck");
    EXPECT_EQ(file.value("SELECT COUNT(*) FROM record"), "1");
    QDir(CacheHelper::filePath() + QStringLiteral("/stuck")).removeRecursively();
}

// A database that refuses part or all of a clearing keeps every row and every file, and says why.
TEST_F(TemplateDatabase, DeleteAllThatTheDatabaseRefusesKeepsEveryRowAndFile)
{
    struct Case {
        const char *name;
        const char *refuses; // the trigger's condition on the row being deleted
    };
    for (const Case &c : {Case{"every row", "1"}, Case{"the second row only, after the first went", "old.title = 'Two'"}}) {
        SCOPED_TRACE(c.name);
        SqliteFile(dbFile()).exec("DELETE FROM \"template\"");
        save(QStringLiteral("One"), 50, 30, kDay);
        save(QStringLiteral("Two"), 50, 30, kDay);
        SqliteFile(dbFile()).exec(std::string("CREATE TRIGGER refuse BEFORE DELETE ON \"template\" WHEN ") + c.refuses
                                  + " BEGIN SELECT RAISE(ABORT, 'the disk refuses'); END");

        const DeleteAllResult result = LocalTemplates::removeAll();
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(QStringLiteral("the disk refuses"))) << result.error.toStdString();
        EXPECT_EQ(result.deletedRows, 0);
        for (const char *title : {"One", "Two"})
            EXPECT_TRUE(QFile::exists(CacheDBUtil::templateFilePath(QString::fromLatin1(title)))) << title;
        EXPECT_EQ(SqliteFile(dbFile()).value("SELECT COUNT(*) FROM \"template\""), "2");

        SqliteFile(dbFile()).exec("DROP TRIGGER refuse");
    }
    // Once it lets them go, the same call clears both.
    EXPECT_TRUE(LocalTemplates::removeAll().ok());
    EXPECT_EQ(SqliteFile(dbFile()).value("SELECT COUNT(*) FROM \"template\""), "0");
}

TEST(TemplateRow, TextAndJsonFormsListEveryColumn)
{
    Template row;
    row.id = 3;
    row.title = QStringLiteral("Shelf");
    row.fileInternal = true;
    row.width = 50.5;
    EXPECT_EQ(row.toString(), "Template(id: 3, title: Shelf, fileDir: , fileName: , fileBookmark: , fileInternal: true, "
                              "timestamp: 0, width: 50.5, height: 0, saveNet: 0, saveNetErrorTimes: 0, netId: , "
                              "customized: 0, )");
    EXPECT_EQ(row.toJson().dump(), R"({"id":3,"title":"Shelf","fileDir":"","fileName":"","fileBookmark":"",)"
                                   R"("fileInternal":true,"timestamp":0,"width":50.5,"height":0.0,"saveNet":0,)"
                                   R"("saveNetErrorTimes":0,"netId":"","customized":0})");
    Template other = row;
    EXPECT_EQ(qHash(other), qHash(row));
    other.customized = 1;
    EXPECT_NE(other, row);
    const TemplatesCompanion insert = TemplatesCompanion::insert(QStringLiteral("T"), QStringLiteral("/d"),
                                                                 QStringLiteral("T.tqz"), {}, false, 5, 1, 2, 0, {}, 1);
    EXPECT_TRUE(insert.toString().startsWith("TemplatesCompanion(id: absent, title: T, "));
    EXPECT_TRUE(insert.toString().contains("saveNetErrorTimes: 0, "));
}

// A database SQLite cannot use is rebuilt from what it still holds: its readable rows whose files are there
// (the one outside the template folder too, with its id and cloud id), then the files no row names. The
// start tells how many templates came back and where the damaged copy lies, once.
TEST_F(TemplateDatabase, ARebuildKeepsTheReadableRowsWhoseFilesAreThereAndAddsTheFilesNoRowNames)
{
    QTemporaryDir outside;
    const qint64 kept = save(QStringLiteral("Kept"), 40, 30, kDay, QStringLiteral("net-1"));
    save(QStringLiteral("Outside"), 50, 30, kDay + kHour, {}, outside.filePath(QStringLiteral("Outside.tqz")));
    save(QStringLiteral("Gone"), 40, 30, kDay);
    ASSERT_TRUE(QFile::remove(CacheDBUtil::templateFilePath(QStringLiteral("Gone"))));
    TemplateBean loose;
    loose.title = QStringLiteral("Loose");
    loose.width = 30;
    loose.height = 20;
    ASSERT_TRUE(TemplateFile::write(CacheDBUtil::templateFilePath(QStringLiteral("Loose")), loose));
    (void)CacheDBUtil::takeRebuild();

    // The print-record table's page (the third) overwritten: the check fails, the template rows still read.
    QFile file(dbFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_GE(file.size(), 4 * 4096);
    file.seek(2 * 4096);
    file.write(QByteArray(4096, char(0xA5)));
    file.close();
    CacheDBUtil::init();

    const std::optional<CacheDBUtil::Rebuild> rebuild = CacheDBUtil::takeRebuild();
    ASSERT_TRUE(rebuild);
    EXPECT_EQ(rebuild->templates, 3);
    EXPECT_EQ(rebuild->missing, QStringList{QStringLiteral("Gone")});
    EXPECT_TRUE(QFileInfo(rebuild->keptAs).isFile());
    EXPECT_FALSE(CacheDBUtil::takeRebuild());
    EXPECT_EQ(titles(CacheDBUtil::queryTemplates({}, 0)),
              (QSet<QString>{QStringLiteral("Kept"), QStringLiteral("Outside"), QStringLiteral("Loose")}));
    const std::optional<TemplateBean> row = CacheDBUtil::queryOneTemplate(QString::number(kept), QString());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, QStringLiteral("Kept"));
    EXPECT_EQ(row->id, QStringLiteral("net-1"));
    EXPECT_TRUE(SqliteFile(dbFile()).value("PRAGMA quick_check") == "ok");
}

// A database of nothing but garbage: the rebuild finds the labels kept outside the template folder in their
// list beside the database, and names the one whose file is gone.
TEST_F(TemplateDatabase, ARebuildFindsOutsideLabelsInTheirListAndNamesTheOnesThatAreGone)
{
    QTemporaryDir outside;
    save(QStringLiteral("Here"), 40, 30, kDay);
    save(QStringLiteral("Outside here"), 50, 30, kDay, {}, outside.filePath(QStringLiteral("Outside here.tqz")));
    save(QStringLiteral("Outside gone"), 50, 30, kDay, {}, outside.filePath(QStringLiteral("Outside gone.tqz")));
    ASSERT_TRUE(QFile::remove(outside.filePath(QStringLiteral("Outside gone.tqz"))));
    (void)CacheDBUtil::takeRebuild();
    putFile(dbFile(), QByteArray(64 * 1024, char(0xA5)));

    CacheDBUtil::init();
    const std::optional<CacheDBUtil::Rebuild> rebuild = CacheDBUtil::takeRebuild();
    ASSERT_TRUE(rebuild);
    EXPECT_EQ(rebuild->templates, 2);
    EXPECT_EQ(rebuild->missing, QStringList{QStringLiteral("Outside gone")});
    EXPECT_EQ(titles(CacheDBUtil::queryTemplates({}, 0)),
              (QSet<QString>{QStringLiteral("Here"), QStringLiteral("Outside here")}));
}

// A start that rebuilt the database and ended before its notice showed (killed, or closed at once) leaves the
// rebuild to be told by the next start, and by every one until the notice has been shown.
TEST_F(TemplateDatabase, ARebuildKilledBeforeItsNoticeShowedIsToldAtTheNextStart)
{
    save(QStringLiteral("Kept"), 40, 30, kDay);
    (void)CacheDBUtil::takeRebuild();
    putFile(dbFile(), QByteArray(64 * 1024, char(0xA5)));
    CacheDBUtil::init();
    const std::optional<CacheDBUtil::Rebuild> rebuild = CacheDBUtil::takeRebuild();
    ASSERT_TRUE(rebuild);
    EXPECT_EQ(rebuild->templates, 1);

    for (int start = 0; start < 2; ++start) {
        CacheDBUtil::init();
        const std::optional<CacheDBUtil::Rebuild> told = CacheDBUtil::takeRebuild();
        ASSERT_TRUE(told) << "start " << start;
        EXPECT_EQ(told->keptAs, rebuild->keptAs);
        EXPECT_EQ(told->templates, 1);
    }
    CacheDBUtil::rebuildTold();
    CacheDBUtil::init();
    EXPECT_FALSE(CacheDBUtil::takeRebuild());
    EXPECT_EQ(titles(CacheDBUtil::queryTemplates({}, 0)), QSet<QString>{QStringLiteral("Kept")});
}

// A label kept outside the template folder ("Save as local") and then renamed keeps its file's old title
// inside it: a rebuild lists it under the title its list beside the database holds.
TEST_F(TemplateDatabase, ARebuildListsARenamedOutsideLabelUnderItsListedTitle)
{
    QTemporaryDir outside;
    const QString alpha = outside.filePath(QStringLiteral("Alpha.tqz"));
    const qint64 id = save(QStringLiteral("Alpha"), 50, 30, kDay, {}, alpha);
    ASSERT_GT(LocalTemplates::rename(QString::number(id), alpha, 0, QStringLiteral("Zeta")), 0);
    (void)CacheDBUtil::takeRebuild();
    putFile(dbFile(), QByteArray(64 * 1024, char(0xA5)));

    CacheDBUtil::init();
    ASSERT_TRUE(CacheDBUtil::takeRebuild());
    const QList<TemplateBean> listed = CacheDBUtil::queryTemplates({}, 0);
    EXPECT_EQ(titles(listed), QSet<QString>{QStringLiteral("Zeta")});
}

// A first start ended while it made the database leaves an empty file (its journal rolled back): with no label
// anywhere it is a first start again, made anew without a notice and with nothing set aside.
TEST_F(TemplateDatabase, AnEmptyDatabaseWithNoLabelBesideItIsAFirstStartAgainNotARebuild)
{
    (void)CacheDBUtil::takeRebuild();
    (void)CacheHelper::takeKeptAside();
    const auto keptCopies = [] { return QDir(CacheDBUtil::dbPath()).entryList({QStringLiteral("UserDB.db.unreadable-*")}); };
    const QStringList keptBefore = keptCopies();
    putFile(dbFile(), QByteArray());

    CacheDBUtil::init();
    EXPECT_FALSE(CacheDBUtil::takeRebuild());
    EXPECT_EQ(CacheHelper::takeKeptAside(), QStringList());
    EXPECT_EQ(keptCopies(), keptBefore);
    EXPECT_GT(save(QStringLiteral("First"), 40, 30, kDay), 0);
}

// A save cut short after a new label's file and before its row: a normal start makes the row from the file
// (label and print record alike) with the file's title, size and upload state, once, and without a rebuild.
TEST_F(TemplateDatabase, ALabelFileWithoutItsRowIsListedAtTheNextStartWithoutARebuild)
{
    save(QStringLiteral("Listed"), 40, 30, kDay);
    TemplateBean loose;
    loose.title = QStringLiteral("Cut short");
    loose.width = 30;
    loose.height = 20;
    loose.db_saveNet = 0;
    ASSERT_TRUE(TemplateFile::write(CacheDBUtil::templateFilePath(QStringLiteral("Cut short")), loose));
    loose.title = QStringLiteral("Printed");
    QDir().mkpath(CacheDBUtil::templatePath(true));
    ASSERT_TRUE(TemplateFile::write(CacheDBUtil::templateFilePath(QStringLiteral("Printed"), true), loose));
    (void)CacheDBUtil::takeRebuild();

    for (int start = 0; start < 2; ++start) {
        CacheDBUtil::init();
        EXPECT_FALSE(CacheDBUtil::takeRebuild());
        const QList<TemplateBean> listed = CacheDBUtil::queryTemplates({}, 0);
        ASSERT_EQ(listed.size(), 2) << "start " << start;
        EXPECT_EQ(titles(listed), (QSet<QString>{QStringLiteral("Listed"), QStringLiteral("Cut short")}));
        const auto cut = std::find_if(listed.cbegin(), listed.cend(),
                                      [](const TemplateBean &bean) { return bean.title == QLatin1String("Cut short"); });
        EXPECT_EQ(cut->width, 30);
        EXPECT_EQ(cut->db_saveNet, 0);
        EXPECT_EQ(titles(LocalTemplates::query(1, {.record = true})), QSet<QString>{QStringLiteral("Printed")});
    }
}

// A killed write leaves its temporary copy beside the label on a file system without unnamed files: the next
// start removes it, and leaves alone one that a live writer still holds.
TEST_F(TemplateDatabase, TemporaryCopiesLeftByKilledWritesGoAtTheNextStart)
{
    save(QStringLiteral("Shelf"), 40, 30, kDay);
    const QString left = CacheDBUtil::templateFilePath(QStringLiteral("Shelf")) + QStringLiteral(".Ab12Cd");
    putFile(left, "half a label");
    const QString held = CacheDBUtil::templateFilePath(QStringLiteral("Shelf")) + QStringLiteral(".Zz98Yx");
    putFile(held, "a label being written");
    QFile writer(held);
    ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    ASSERT_EQ(::flock(writer.handle(), LOCK_EX | LOCK_NB), 0);
    const QString other = CacheDBUtil::templatePath() + QStringLiteral("/notes.txt.Ab12Cd");
    putFile(other, "not ours");

    CacheDBUtil::init();
    EXPECT_FALSE(QFile::exists(left));
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(CacheDBUtil::templateFilePath(QStringLiteral("Shelf"))));
}
