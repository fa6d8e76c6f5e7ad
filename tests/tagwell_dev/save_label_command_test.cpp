// `tagwell-dev save-label` run as a shell runs it: the files and rows it writes, read back by other
// readers, and its exported pictures.
#include "tagwell_dev_run.h"

#include "app/sqlite_reader.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

// The folder comes from TAGWELL_FIXTURES, which must be set before the tests run.
QString labelFixture()
{
    return qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json");
}

// A file that cannot be opened gives the same empty result as an empty one, so callers compare or
// parse the bytes to notice a missing file.
QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the table straight from the database file, so a test sees what the finished run left on
// disk. Titles come in id order and a NULL title becomes an empty string. A label saved into a
// second row would show up as its title listed twice.
std::vector<std::string> titles(const QString &database)
{
    std::vector<std::string> found;
    for (const auto &row : SqliteFile(database).rows("SELECT title FROM \"template\" ORDER BY id"))
        found.push_back(row[0].value_or(""));
    return found;
}

} // namespace

// Two runs share one data folder. The first imports the fixture under a title; the second is
// handed the .tqz the first one wrote, with no title, and must find the row that file belongs to
// instead of adding another.
TEST(NewTemplateSaveLabelTool, SavesANewLabelOnceAndItsFileAgainInTheSameRow)
{
    QTemporaryDir data;
    const QString saved = data.filePath(QStringLiteral("db/template/Shelf A.tqz"));
    const QString database = data.filePath(QStringLiteral("db/UserDB.db"));
    const DevRun first =
        tagwellDev({"save-label", labelFixture(), "--data", data.path(), "--title", "Shelf A"});
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains(saved)) << first.out.toStdString();

    // The saved file is JSON whose editJsonString is itself JSON kept as text, so the label's
    // document takes a second parse.
    const auto record = nlohmann::ordered_json::parse(bytesOf(saved).toStdString());
    EXPECT_EQ(record["title"], "Shelf A");
    const auto document = nlohmann::ordered_json::parse(record["editJsonString"].get<std::string>());
    EXPECT_TRUE(document.contains("schema") && document.contains("templates"));
    EXPECT_EQ(titles(database), std::vector<std::string>{"Shelf A"});

    const DevRun again = tagwellDev({"save-label", saved, "--data", data.path()});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(titles(database), std::vector<std::string>{"Shelf A"});
}

// Each export is read by a decoder suited to its kind. The PNG sets the size the PDF page is held
// to, one point per pixel, so 480 x 360 pixels must give a page of 480 x 360 points.
TEST(NewTemplateSaveLabelTool, ExportsJpegAndAPdfPageAsLargeAsThePngInPixels)
{
    QTemporaryDir data;
    QSize pngPixels;
    // The png pass must come before pdf: it fills pngPixels, which the pdf pass compares with.
    for (const char *kind : {"png", "jpg", "pdf"}) {
        SCOPED_TRACE(kind);
        const QString out = data.filePath(QStringLiteral("label.") + QLatin1String(kind));
        // A folder each: the same title saved again would be a clash.
        const QString folder = data.filePath(QLatin1String(kind));
        const DevRun run = tagwellDev({"save-label", labelFixture(), "--data", folder, "--export", kind, out});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(out));
        const QByteArray bytes = bytesOf(out);
        if (QLatin1String(kind) == QLatin1String("png")) {
            pngPixels = QImage::fromData(bytes, "PNG").size();
        } else if (QLatin1String(kind) == QLatin1String("jpg")) {
            // Every JPEG stream starts with these three bytes, so a PNG written under a .jpg name
            // would fail here.
            EXPECT_TRUE(bytes.startsWith("\xFF\xD8\xFF"));
        } else {
            QPdfDocument pdf;
            pdf.load(out);
            ASSERT_EQ(pdf.pageCount(), 1);
            // Page sizes are fractional points; toSize rounds them to whole numbers before the
            // comparison.
            EXPECT_EQ(pdf.pagePointSize(0).toSize(), pngPixels);
        }
    }
    EXPECT_EQ(pngPixels, QSize(480, 360));
}

// Covers a failure while storing the label and one while reading the input. Both must exit with 1,
// and the failed save must leave no row behind, since that row would list a label that has no
// file.
TEST(NewTemplateSaveLabelTool, AFailedStepExitsWithItsMessageAndListsNothing)
{
    QTemporaryDir data;
    // A file where the template folder belongs.
    ASSERT_TRUE(QDir().mkpath(data.filePath(QStringLiteral("db"))));
    // An ordinary file under this name keeps a folder of the same name from being created, so the
    // label's file has nowhere to go.
    QFile blocker(data.filePath(QStringLiteral("db/template")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const DevRun run = tagwellDev({"save-label", labelFixture(), "--data", data.path(), "--title", "Blocked"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Save failed"))) << run.err.toStdString();
    EXPECT_TRUE(titles(data.filePath(QStringLiteral("db/UserDB.db"))).empty());

    const DevRun missing = tagwellDev({"save-label", data.filePath("none.json"), "--data", data.path()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.out.isEmpty());
}

// A torn preference file and an emptied template database, found by the next start: the documents stay as
// they were, both files are kept aside, and every template is listed again from its file.
TEST(NewTemplateSaveLabelTool, DamagedStoresAreKeptAsideAndTheTemplateRowsRebuilt)
{
    // One data folder goes through three kinds of database damage in turn: emptied, replaced by
    // text, and overwritten behind its header. After each, a single save must both bring back the
    // earlier rows and add its own, so the list grows from A and B up to E.
    QTemporaryDir data;
    const QDir dir(data.path());
    for (const char *title : {"Shelf A", "Shelf B"})
        ASSERT_EQ(tagwellDev({"save-label", labelFixture(), "--data", data.path(), "--title", title}).exitCode, 0);
    const QString preferences = dir.filePath(QStringLiteral("preferences.json"));
    const QString storage = dir.filePath(QStringLiteral("storage.json"));
    const QString database = dir.filePath(QStringLiteral("db/UserDB.db"));
    ASSERT_TRUE(QFile::exists(preferences));
    // Compared byte for byte after the next run, so even rewriting the same values with other
    // spacing would fail the test.
    const QByteArray documents = R"({"custom_sizes":[{"width":40.0,"height":30.0}],"pdf_setting":{"dpi":300}})";
    // Truncate drops the old content first; writing no bytes therefore leaves a file of length
    // zero.
    const auto write = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    };
    write(storage, documents);
    const QByteArray prefs = bytesOf(preferences);
    write(preferences, prefs.left(prefs.size() / 2)); // a torn write
    // SQLite opens a zero-length file as a new, empty database without any error, so this damage
    // shows only as missing rows.
    write(database, {});

    const DevRun next = tagwellDev({"save-label", labelFixture(), "--data", data.path(), "--title", "Shelf C"});
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    EXPECT_EQ(bytesOf(storage), documents);
    EXPECT_EQ(dir.entryList({QStringLiteral("preferences.json.unreadable-*")}).size(), 1);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("db"))).entryList({QStringLiteral("UserDB.db.unreadable-*")}).size(), 1);
    EXPECT_TRUE(next.err.contains(QStringLiteral("kept as"))) << next.err.toStdString();
    // Sorted because the rebuilt rows may take their ids in another order than the labels were
    // first saved in.
    std::vector<std::string> listed = titles(database);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Shelf A", "Shelf B", "Shelf C"}));

    // A database that is not one at all is kept aside the same way.
    write(database, "not a database, just text that a torn copy left behind");
    ASSERT_EQ(tagwellDev({"save-label", labelFixture(), "--data", data.path(), "--title", "Shelf D"}).exitCode, 0);
    listed = titles(database);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Shelf A", "Shelf B", "Shelf C", "Shelf D"}));

    // So is one whose header is whole but whose pages are not.
    QByteArray torn = bytesOf(database);
    // An SQLite file starts with a 100-byte header. Bytes 0 to 99 stay as they were and everything
    // from 100 on is overwritten, so the file still looks like a database until its pages are
    // read. The size check makes sure there is content behind the header to damage.
    ASSERT_GT(torn.size(), 200);
    for (qsizetype at = 100; at < torn.size(); ++at)
        torn[at] = char(0xA5);
    write(database, torn);
    ASSERT_EQ(tagwellDev({"save-label", labelFixture(), "--data", data.path(), "--title", "Shelf E"}).exitCode, 0);
    listed = titles(database);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"Shelf A", "Shelf B", "Shelf C", "Shelf D", "Shelf E"}));
    // One file for each damaged database. The count was 1 after the first round, so each later
    // copy needs a name of its own and must not replace an earlier one.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("db"))).entryList({QStringLiteral("UserDB.db.unreadable-*")}).size(), 3);
}
