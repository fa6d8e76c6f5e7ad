// Opening a template database file: a new file gets both tables at the current version, hand-made files of
// versions 1 and 2 gain the missing columns with empty values and keep their rows, read back by SQLite itself.
#include "sqlite_reader.h"

#include "app/utils/cache/db/app_database.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// The columns both tables had before the bookmark and the variable flag.
constexpr const char *kVersion1Columns =
    "\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, \"title\" TEXT NOT NULL, \"fileDir\" TEXT NOT NULL, "
    "\"fileName\" TEXT NOT NULL, \"fileInternal\" INTEGER NOT NULL, \"timestamp\" INTEGER NOT NULL, "
    "\"width\" REAL NOT NULL, \"height\" REAL NOT NULL, \"saveNet\" INTEGER NOT NULL, "
    "\"saveNetErrorTimes\" INTEGER NOT NULL, \"netId\" TEXT NOT NULL";

// Writes the same two rows into both tables of a file in the layout of version 1 or 2. Version 2
// differs by the bookmark, which is added behind the other eleven columns and holds 'bm' in both
// rows.
void makeOldFile(const QString &path, int version)
{
    SqliteFile file(path);
    const std::string extra = version >= 2 ? ", \"fileBookmark\" TEXT NOT NULL DEFAULT ''" : "";
    for (const char *table : {"template", "record"}) {
        file.exec(std::string("CREATE TABLE \"") + table + "\" (" + kVersion1Columns + extra + ")");
        const std::string bookmark = version >= 2 ? ", \"fileBookmark\"" : "";
        const std::string bookmarkValue = version >= 2 ? ", 'bm'" : "";
        file.exec(std::string("INSERT INTO \"") + table +
                  "\" (title, fileDir, fileName, fileInternal, timestamp, width, height, saveNet, saveNetErrorTimes, "
                  "netId" + bookmark + ") VALUES ('Shelf', '/d', 'Shelf.tqz', 1, 1700000000000, 50.0, 30.0, 2, 1, 'n1'" +
                  bookmarkValue + "), ('Box', '/e', 'Box.tqz', 0, 1700000000001, 40.0, 20.0, 0, 0, ''" + bookmarkValue + ")");
    }
    // SQLite starts a new file at version 0, so the number has to be written for the file to pass
    // as an old one.
    file.exec("PRAGMA user_version = " + std::to_string(version));
}

// An entry reads name, type, NOT NULL flag and primary key flag: the id is "1 1", while customized
// may be null and is "0 0". The order counts as well, and a new file has fileBookmark in fifth
// place.
const std::vector<std::string> kColumnsOfANewFile = {
    "id INTEGER 1 1",          "title TEXT 1 0",         "fileDir TEXT 1 0",   "fileName TEXT 1 0",
    "fileBookmark TEXT 1 0",   "fileInternal INTEGER 1 0", "timestamp INTEGER 1 0", "width REAL 1 0",
    "height REAL 1 0",         "saveNet INTEGER 1 0",    "saveNetErrorTimes INTEGER 1 0", "netId TEXT 1 0",
    "customized INTEGER 0 0"};

// The lists' order and filter, on both tables; they leave the schema version as it is.
const std::vector<std::vector<std::optional<std::string>>> kIndexesOfTheLists = {
    {"record_customized_timestamp"}, {"record_timestamp"}, {"template_customized_timestamp"}, {"template_timestamp"}};

} // namespace

TEST(DatabaseMigration, NewFileGetsBothTablesAtTheCurrentVersion)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserDB.db"));
    {
        // The inner scope closes the database before SqliteFile reads the result through a
        // connection of its own.
        AppDatabase db(path);
        EXPECT_FALSE(QFile::exists(path)); // nothing happens before the first statement
        ASSERT_TRUE(db.open());
        EXPECT_EQ(db.userVersion(), 3);
    }
    SqliteFile file(path);
    EXPECT_EQ(file.value("PRAGMA user_version"), "3");
    for (const char *table : {"template", "record"})
        EXPECT_EQ(file.columns(table), kColumnsOfANewFile) << table;
    // Indexes that SQLite creates by itself have no SQL text, so the condition leaves those out.
    // Sorting by name matches the order of the expected list.
    EXPECT_EQ(file.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
              kIndexesOfTheLists);
}

TEST(DatabaseMigration, OldFilesGainTheMissingColumnsAndKeepTheirRows)
{
    // A file of version 1 had no bookmark, so its rows get an empty text; one of version 2 keeps
    // the "bm" it was written with.
    const struct {
        int version;
        const char *bookmark; // what the rows hold afterwards
    } cases[] = {{1, ""}, {2, "bm"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.version);
        // A fresh folder for each version, so the second file does not meet the tables of the
        // first.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("UserDB.db"));
        makeOldFile(path, c.version);
        {
            AppDatabase db(path);
            ASSERT_TRUE(db.open());
            EXPECT_EQ(db.rowCount(false), 2);
            EXPECT_EQ(db.rowCount(true), 2);
        }
        SqliteFile file(path);
        EXPECT_EQ(file.value("PRAGMA user_version"), "3");
        EXPECT_EQ(file.rows("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL ORDER BY name"),
                  kIndexesOfTheLists);
        for (const char *table : {"template", "record"}) {
            SCOPED_TRACE(table);
            const auto columns = file.columns(table);
            // Eleven old columns plus fileBookmark and customized. The check comes before the
            // indexing below, which would otherwise run past the end.
            ASSERT_EQ(columns.size(), 13u);
            // Added columns stand at the end of an old table, so the bookmark is at index 11 here
            // and not fifth as in a new file. Code that reads columns by position would mix up the
            // two layouts.
            EXPECT_EQ(columns[11], "fileBookmark TEXT 1 0");
            EXPECT_EQ(columns[12], "customized INTEGER 0 0");
            const auto rows = file.rows(std::string("SELECT title, fileDir, fileName, fileInternal, timestamp, width, "
                                                    "height, saveNet, saveNetErrorTimes, netId, fileBookmark, "
                                                    "customized FROM \"") + table + "\" ORDER BY id");
            ASSERT_EQ(rows.size(), 2u);
            // NULL would be an empty optional and not equal an empty text, so this also shows that
            // the added columns are filled in the old rows. The timestamp is larger than 32 bits
            // can hold and must come back whole.
            const std::vector<std::optional<std::string>> first = {
                "Shelf", "/d", "Shelf.tqz", "1", "1700000000000", "50.0", "30.0", "2", "1", "n1", c.bookmark, "0"};
            EXPECT_EQ(rows[0], first);
            // Indexes 10 and 11 follow the order of the SELECT, not that of the table.
            EXPECT_EQ(rows[1][10], c.bookmark);
            EXPECT_EQ(rows[1][11], "0");
        }
    }
}

TEST(DatabaseMigration, FileOfANewerVersionIsLeftAsItIs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("UserDB.db"));
    {
        SqliteFile file(path);
        file.exec("CREATE TABLE other (x)");
        // One above the current version 3, as a later release of the application would leave it.
        file.exec("PRAGMA user_version = 4");
    }
    AppDatabase db(path);
    EXPECT_FALSE(db.open());
    // After the refused opening a query fails too, and does not create the tables on its own.
    EXPECT_FALSE(db.queryTemplates({}, 0));
    SqliteFile file(path);
    EXPECT_EQ(file.value("PRAGMA user_version"), "4");
    // The version and the list of tables are read from the file itself, to show that the refusal
    // came before any change.
    EXPECT_EQ(file.value("SELECT COUNT(*) FROM sqlite_master WHERE name = 'template'"), "0");
}
