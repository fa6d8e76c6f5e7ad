// The stores as a killed process leaves them: `tagwell-dev save-label` and a store writer ended with SIGKILL
// at chosen writes, renames and deletes (a preloaded library picks the call), then started again.
#include "kill_points.h"
#include "tagwell_dev_run.h"

#include "app/sqlite_reader.h"
#include "support/wait_until.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>
#include <signal.h>

// Named, since the test program is built in unity batches with the other command tests.
namespace store_kill {
namespace {

using namespace kill_points;

struct Child {
    bool killed = false;
    int exitCode = -1;
    QString out;
    QString err;
};

Child run(const QString &program, const QStringList &args, const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(120000)) << args.join(' ').toStdString();
    Child child;
    child.killed = process.exitStatus() == QProcess::CrashExit;
    child.exitCode = child.killed ? -1 : process.exitCode();
    child.out = QString::fromUtf8(process.readAllStandardOutput());
    child.err = QString::fromUtf8(process.readAllStandardError());
    return child;
}

QString labelFixture()
{
    return qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json");
}

Child saveLabel(const QString &data, const QString &title, const std::optional<KillPoint> &point = std::nullopt,
                const QString &tally = QString())
{
    return run(QStringLiteral(TAGWELL_DEV_PROGRAM),
               {QStringLiteral("save-label"), labelFixture(), QStringLiteral("--data"), data, QStringLiteral("--title"), title},
               killEnvironment(data, point, tally));
}

QString databaseOf(const QString &data)
{
    return QDir(data).filePath(QStringLiteral("db/UserDB.db"));
}

std::multiset<std::string> titles(const QString &data)
{
    std::multiset<std::string> found;
    for (const auto &row : SqliteFile(databaseOf(data)).rows("SELECT title FROM \"template\""))
        found.insert(row[0].value_or(""));
    return found;
}

// The database copies kept aside, without the files kept with them.
QStringList keptAside(const QString &data)
{
    return QDir(QDir(data).filePath(QStringLiteral("db")))
        .entryList({QStringLiteral("UserDB.db.unreadable-*")})
        .filter(QRegularExpression(QStringLiteral("^UserDB\\.db\\.unreadable-\\d+$")));
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Overwrites pages in the middle of the database, leaving its first pages (the header and the roots of
// its tables) and its last whole.
void damageMiddlePages(const QString &database)
{
    constexpr qsizetype page = 4096;
    QByteArray bytes = bytesOf(database);
    const qsizetype pages = bytes.size() / page;
    ASSERT_GE(pages, 12) << "too small a database to damage in the middle";
    for (qsizetype at = (pages / 2 - 2) * page; at < (pages / 2 + 2) * page; ++at)
        bytes[at] = char(0xA5);
    writeBytes(database, bytes);
}

// `count` more templates, each a file of the template folder with its row, added in one go to a folder
// that holds one saved template to copy.
std::set<std::string> addTemplates(const QString &data, const QString &model, int count)
{
    const QString folder = QDir(data).filePath(QStringLiteral("db/template"));
    const QByteArray document = bytesOf(QDir(folder).filePath(model + QStringLiteral(".tqz")));
    EXPECT_FALSE(document.isEmpty());
    std::set<std::string> added;
    SqliteFile db(databaseOf(data));
    db.exec("BEGIN");
    for (int number = 1; number <= count; ++number) {
        const QString title = QStringLiteral("Bin %1").arg(number, 3, 10, QLatin1Char('0'));
        QByteArray text = document;
        text.replace("\"title\":\"" + model.toUtf8() + "\"", "\"title\":\"" + title.toUtf8() + "\"");
        writeBytes(QDir(folder).filePath(title + QStringLiteral(".tqz")), text);
        db.exec(QStringLiteral("INSERT INTO \"template\" (title, fileDir, fileName, fileBookmark, fileInternal, "
                               "timestamp, width, height, saveNet, saveNetErrorTimes, netId, customized) VALUES "
                               "('%1', '%2', '%1.tqz', '', 1, %3, 60.0, 40.0, 0, 0, '', 0)")
                    .arg(title, folder)
                    .arg(1700000000000LL + number)
                    .toStdString());
        added.insert(title.toStdString());
    }
    db.exec("COMMIT");
    return added;
}

// The wanted titles not listed exactly once, for the failure message; empty when all are.
std::string notListedOnce(const std::multiset<std::string> &listed, const std::set<std::string> &wanted)
{
    std::string missing;
    for (const std::string &title : wanted)
        if (listed.count(title) != 1)
            missing += title + " (" + std::to_string(listed.count(title)) + ") ";
    return missing;
}

} // namespace

// A save ended at writes of the database and of the label's file, at the deletion of the journal and at
// the rename of the file into place: the next start lists every earlier template, sets nothing aside and
// says nothing is unreadable.
TEST(KilledSave, EveryEarlierTemplateIsStillListedAndNothingIsSetAside)
{
    QTemporaryDir base;
    const QString seed = base.filePath(QStringLiteral("seed"));
    for (const char *title : {"Shelf A", "Shelf B", "Shelf C"})
        ASSERT_EQ(saveLabel(seed, QLatin1String(title)).exitCode, 0);

    // How many writes of the database a save makes, counted in a copy.
    const QString counted = base.filePath(QStringLiteral("counted"));
    copyTree(seed, counted);
    const QString tally = base.filePath(QStringLiteral("tally"));
    ASSERT_EQ(saveLabel(counted, QStringLiteral("Shelf D"), KillPoint{QStringLiteral("db/UserDB.db"), {}, 0}, tally).exitCode, 0);
    const long writes = tallied(tally);
    ASSERT_GE(writes, 2);

    // The journal's first write; the middle; the database's last pages, written once the journal is whole.
    std::vector<KillPoint> points;
    for (const long at : std::set<long>{1, writes / 2, writes - 1, writes})
        points.push_back({QStringLiteral("db/UserDB.db"), QStringLiteral("write"), at});
    points.push_back({QStringLiteral("db/UserDB.db-journal"), QStringLiteral("unlink")});
    points.push_back({QStringLiteral("db/template/Shelf D.tqz"), QStringLiteral("write"), 1, true});
    points.push_back({QStringLiteral("db/template/Shelf D.tqz"), QStringLiteral("rename")});
    int index = 0;
    for (const KillPoint &point : points) {
        SCOPED_TRACE(QStringLiteral("%1 %2 #%3").arg(point.op, point.file).arg(point.at).toStdString());
        const QString data = base.filePath(QStringLiteral("run%1").arg(index++));
        copyTree(seed, data);
        const Child killed = saveLabel(data, QStringLiteral("Shelf D"), point);
        ASSERT_TRUE(killed.killed) << killed.err.toStdString();

        const Child next = saveLabel(data, QStringLiteral("Shelf E"));
        ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_FALSE(next.err.contains(QLatin1String("unreadable"))) << next.err.toStdString();
        EXPECT_TRUE(keptAside(data).isEmpty());
        EXPECT_EQ(notListedOnce(titles(data), {"Shelf A", "Shelf B", "Shelf C", "Shelf E"}), "");
    }
}

// A new label's save ended once its file is in place and before its row is written: the next start makes
// the row from the file, so the label is listed (once, however many starts follow) and waits for upload,
// with no rebuild and nothing set aside.
TEST(KilledSave, ANewLabelWhoseRowWasNeverWrittenIsListedAtTheNextStart)
{
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    ASSERT_EQ(saveLabel(data, QStringLiteral("Shelf A")).exitCode, 0);
    const Child killed =
        saveLabel(data, QStringLiteral("Shelf D"), KillPoint{QStringLiteral("db/template/Shelf D.tqz"), QStringLiteral("rename"), 1, true});
    ASSERT_TRUE(killed.killed) << killed.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(QDir(data).filePath(QStringLiteral("db/template/Shelf D.tqz"))));
    ASSERT_EQ(notListedOnce(titles(data), {"Shelf A"}), "");
    ASSERT_EQ(titles(data).count("Shelf D"), 0u);

    for (const char *next : {"Shelf E", "Shelf F"}) {
        const Child started = saveLabel(data, QLatin1String(next));
        ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
        EXPECT_FALSE(started.err.contains(QLatin1String("unreadable"))) << started.err.toStdString();
    }
    EXPECT_EQ(notListedOnce(titles(data), {"Shelf A", "Shelf D", "Shelf E", "Shelf F"}), "");
    EXPECT_TRUE(keptAside(data).isEmpty());
    const auto waiting = SqliteFile(databaseOf(data)).rows("SELECT saveNet FROM \"template\" WHERE title = 'Shelf D'");
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0][0].value_or(""), "0");
}

// Pages overwritten in the middle of a database of many templates: the next start sets it aside with
// nothing beside it under the live name, and lists every template again, the one saved outside the template
// folder too (only the old rows know of it).
TEST(DamagedDatabase, EveryTemplateIsFoundAgainIncludingOneOutsideTheTemplateFolder)
{
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    const QString outside = base.filePath(QStringLiteral("elsewhere/Outside.tqz"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(outside).path()));
    ASSERT_EQ(saveLabel(data, QStringLiteral("Shelf A")).exitCode, 0);
    std::set<std::string> wanted = addTemplates(data, QStringLiteral("Shelf A"), 400);
    // A label of the application's own, as a file elsewhere that the database registers where it lies: its
    // row is the last, on a page the damage leaves whole.
    QByteArray label = bytesOf(QDir(data).filePath(QStringLiteral("db/template/Shelf A.tqz")));
    ASSERT_TRUE(label.contains("\"title\":\"Shelf A\""));
    writeBytes(outside, label.replace("\"title\":\"Shelf A\"", "\"title\":\"Outside\""));
    const DevRun registered = tagwellDev({"save-label", outside, "--data", data});
    ASSERT_EQ(registered.exitCode, 0) << registered.err.toStdString();
    const auto outsideRows = SqliteFile(databaseOf(data)).rows("SELECT title FROM \"template\" WHERE fileDir = '" +
                                                                 QFileInfo(outside).path().toStdString() + "'");
    ASSERT_EQ(outsideRows.size(), 1u);
    const std::string outsideTitle = outsideRows[0][0].value_or("");
    wanted.insert({outsideTitle, "Shelf A", "Shelf B"});
    damageMiddlePages(databaseOf(data));
    // A file SQLite left beside it belongs to it alone, never to the new database (a rollback database's
    // check leaves a stray -shm alone, where it would take up a -wal or -journal).
    writeBytes(databaseOf(data) + QStringLiteral("-shm"), QByteArray(512, 'w'));

    const Child next = saveLabel(data, QStringLiteral("Shelf B"));
    ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
    ASSERT_EQ(keptAside(data).size(), 1);
    EXPECT_FALSE(QFile::exists(databaseOf(data) + QStringLiteral("-shm")));
    EXPECT_EQ(bytesOf(QDir(data).filePath(QStringLiteral("db/") + keptAside(data).first() + QStringLiteral("-shm"))),
              QByteArray(512, 'w'));
    const std::multiset<std::string> listed = titles(data);
    EXPECT_EQ(notListedOnce(listed, wanted), "");
    EXPECT_EQ(listed.size(), wanted.size());
}

// A rebuild of a damaged database of 401 templates ended at points through its writes and its renames: the
// next start rebuilds again, or moves the whole new database in, and lists every template once.
TEST(DamagedDatabase, ARebuildEndedAnywhereIsDoneAgainAtTheNextStart)
{
    // Every run starts from the same damaged folder at the same place, since the rows name their files by
    // full path.
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    const QString pristine = base.filePath(QStringLiteral("pristine"));
    ASSERT_EQ(saveLabel(data, QStringLiteral("Shelf A")).exitCode, 0);
    std::set<std::string> wanted = addTemplates(data, QStringLiteral("Shelf A"), 400);
    wanted.insert("Shelf A");
    damageMiddlePages(databaseOf(data));
    copyTree(data, pristine);
    const auto restore = [&] {
        ASSERT_TRUE(QDir(data).removeRecursively());
        copyTree(pristine, data);
    };

    const QString tally = base.filePath(QStringLiteral("tally"));
    ASSERT_EQ(saveLabel(data, QStringLiteral("Shelf Z"), KillPoint{QStringLiteral("db/UserDB.db"), {}, 0}, tally).exitCode, 0);
    const long writes = tallied(tally);
    ASSERT_GE(writes, 8);
    ASSERT_EQ(notListedOnce(titles(data), wanted), "");

    std::vector<KillPoint> points;
    for (const long at : {1L, writes / 4, writes / 2, writes * 3 / 4})
        points.push_back({QStringLiteral("db/UserDB.db"), QStringLiteral("write"), at});
    // Just before the damaged file goes aside, and just before the new one takes its name.
    for (const long at : {1L, 2L})
        points.push_back({QStringLiteral("db/UserDB.db"), QStringLiteral("rename"), at});
    for (const KillPoint &point : points) {
        SCOPED_TRACE(QStringLiteral("%1 #%2").arg(point.op).arg(point.at).toStdString());
        restore();
        ASSERT_TRUE(saveLabel(data, QStringLiteral("Shelf Z"), point).killed);
        const Child next = saveLabel(data, QStringLiteral("Shelf Y"));
        ASSERT_EQ(next.exitCode, 0) << next.err.toStdString();
        EXPECT_EQ(notListedOnce(titles(data), wanted), "");
    }
}

// Two saves of one title into one support folder, the first held just as it writes the file until the
// second has ended: they end as two labels or one clear refusal, never two saves of one file.
TEST(ConcurrentSaves, TwoSavesOfOneTitleEndAsTwoLabelsOrOneRefusal)
{
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    ASSERT_EQ(saveLabel(data, QStringLiteral("Shelf A")).exitCode, 0);

    QProcess first;
    QProcessEnvironment env = killEnvironment(data, KillPoint{QStringLiteral("db/template/Shelf X.tqz")});
    env.insert(QStringLiteral("TAGWELL_KILL_SIGNAL"), QStringLiteral("STOP"));
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(TAGWELL_DEV_PROGRAM), {QStringLiteral("save-label"), labelFixture(), QStringLiteral("--data"),
                                                      data, QStringLiteral("--title"), QStringLiteral("Shelf X")});
    ASSERT_TRUE(first.waitForStarted());
    const auto stopped = [&] {
        const QByteArray stat = bytesOf(QStringLiteral("/proc/%1/stat").arg(first.processId()));
        const qsizetype close = stat.lastIndexOf(')');
        return close > 0 && stat.mid(close + 2, 1) == "T";
    };
    ASSERT_TRUE(waitUntil(stopped));

    const Child second = saveLabel(data, QStringLiteral("Shelf X"));
    ::kill(pid_t(first.processId()), SIGCONT);
    ASSERT_TRUE(first.waitForFinished(120000));
    const bool firstSaved = first.exitStatus() == QProcess::NormalExit && first.exitCode() == 0;
    const bool secondSaved = second.exitCode == 0;
    EXPECT_TRUE(firstSaved || secondSaved);
    const auto rows = SqliteFile(databaseOf(data)).rows("SELECT fileName FROM \"template\" WHERE title LIKE 'Shelf X%'");
    std::set<std::string> files;
    for (const auto &row : rows)
        files.insert(row[0].value_or(""));
    // One row a label, each its own file.
    EXPECT_EQ(rows.size(), size_t(firstSaved) + size_t(secondSaved));
    EXPECT_EQ(files.size(), rows.size());
    if (!(firstSaved && secondSaved)) {
        const QString refusal = firstSaved ? second.err : QString::fromUtf8(first.readAllStandardError());
        EXPECT_TRUE(refusal.contains(QLatin1String("save stopped"))) << refusal.toStdString();
    }
}

// A file of the title's name that no row lists, put there by someone else, is never written over.
TEST(ConcurrentSaves, ASaveNeverWritesOverAFileItDidNotOpen)
{
    QTemporaryDir base;
    const QString data = base.filePath(QStringLiteral("data"));
    ASSERT_EQ(saveLabel(data, QStringLiteral("Shelf A")).exitCode, 0);
    const QString foreign = QDir(data).filePath(QStringLiteral("db/template/Shelf F.tqz"));
    const QByteArray bytes = R"({"title":"someone else's label","width":30.0,"height":20.0})";
    writeBytes(foreign, bytes);
    const Child save = saveLabel(data, QStringLiteral("Shelf F"));
    EXPECT_EQ(save.exitCode, 1);
    EXPECT_TRUE(save.err.contains(QLatin1String("save stopped"))) << save.err.toStdString();
    EXPECT_EQ(bytesOf(foreign), bytes);
}

// Each store written by a process ended in the middle of the write (half its bytes out), just before or
// just after the new file takes the old one's place, or as its folder is synced (which must come once the new
// file is in): the next start reads the old or the new value and sets nothing aside. The secrets file, and
// any part of it the writer left, is never readable by anyone but the user.
TEST(KilledStoreWrite, TheNextStartReadsTheOldOrTheNewValue)
{
    struct Case {
        const char *store;
        const char *file;
    };
    struct Moment {
        const char *op;
        bool after;
        bool newValue;
    };
    for (const Case &store : {Case{"preferences", "preferences.json"}, Case{"storage", "storage.json"},
                              Case{"credentials", "credentials.json"}}) {
        for (const Moment &moment : {Moment{"write", true, false}, Moment{"rename", false, false}, Moment{"rename", true, true},
                                     Moment{"syncfolder", false, true}}) {
            SCOPED_TRACE(std::string(store.store) + " " + moment.op + (moment.after ? " after" : " before"));
            QTemporaryDir data;
            const auto writer = [&](const QStringList &args, const std::optional<KillPoint> &point) {
                return run(QStringLiteral(TAGWELL_STORE_WRITER), QStringList{data.path()} + args,
                           killEnvironment(data.path(), point));
            };
            const QString store_ = QLatin1String(store.store);
            ASSERT_EQ(writer({"write", store_, "shelf", "old value"}, std::nullopt).exitCode, 0);
            const Child killed = writer({"write", store_, "shelf", QString(20000, QLatin1Char('n'))},
                                        KillPoint{QLatin1String(store.file), QLatin1String(moment.op), 1, moment.after});
            ASSERT_TRUE(killed.killed);
            if (store_ == QLatin1String("credentials")) {
                const QFileInfoList left = QDir(data.path()).entryInfoList({QStringLiteral("credentials.json*")},
                                                                           QDir::Files | QDir::Hidden);
                EXPECT_FALSE(left.isEmpty());
                for (const QFileInfo &file : left)
                    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                    QFileDevice::ReadOther | QFileDevice::WriteOther),
                              QFileDevice::Permissions())
                        << file.fileName().toStdString();
            }
            const Child next = writer({"read", store_, "shelf"}, std::nullopt);
            EXPECT_EQ(next.out, (moment.newValue ? QString(20000, QLatin1Char('n')) : QStringLiteral("old value")) +
                                    QLatin1Char('\n'));
        }
    }
}

// The stores write behind; what is set just before the end is written as the program ends, whether it
// returns at once or ends through its event loop.
TEST(SettingsStoreAtExit, AValueSetJustBeforeTheEndIsInTheFile)
{
    for (const char *store : {"preferences", "storage"}) {
        for (const char *end : {"write", "quit"}) {
            SCOPED_TRACE(std::string(store) + " " + end);
            QTemporaryDir data;
            const auto writer = [&](const QStringList &args) {
                return run(QStringLiteral(TAGWELL_STORE_WRITER), QStringList{data.path()} + args,
                           QProcessEnvironment::systemEnvironment());
            };
            ASSERT_EQ(writer({QLatin1String(end), QLatin1String(store), "shelf", "set at the end"}).exitCode, 0);
            EXPECT_EQ(writer({"read", QLatin1String(store), "shelf"}).out, QStringLiteral("set at the end\n"));
        }
    }
}

} // namespace store_kill
