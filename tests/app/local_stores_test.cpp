// The preference and document stores, the folders made at start, and the file helpers.
#include "app_test_env.h"

#include "app/utils/cache/cache_helper.h"
#include "ostrel/svg_cache_manager.h"
#include "app/utils/cache/json_file_store.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/wait_until.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <memory>
#include <string_view>
#include <sys/resource.h>

namespace {

using Json = nlohmann::ordered_json;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void putBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// While set, a file put in place under this name is refused, as a failing disk may refuse the rename that
// commits a written file.
std::atomic<const char *> refusedRenameOnto{nullptr};

struct Record {
    QString name;
    Json toJson() const { return Json{{"name", name.toStdString()}}; }
    static Record fromJson(const Json &json) { return {QString::fromStdString(json.value("name", ""))}; }
};

} // namespace

// Qt commits a written file by renaming it over the old one; this program's rename stands in front of the C
// library's so that a test can have the file system refuse it.
extern "C" int rename(const char *from, const char *to) noexcept
{
    using Rename = int (*)(const char *, const char *);
    static const auto real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    const char *refused = refusedRenameOnto.load();
    if (refused && std::string_view(to).ends_with(refused)) {
        errno = EIO;
        return -1;
    }
    return real(from, to);
}

TEST(LocalStores, InitMakesTheFoldersAndStoresKeepTypedValuesAcrossReopening)
{
    const QString root = app_test::dataRoot();
    const QString support = root + QStringLiteral("/com.brennet.tagwell");
    EXPECT_EQ(CacheHelper::filePath(), support);
    EXPECT_EQ(CacheHelper::internalPath(), support);
    EXPECT_EQ(CacheHelper::cachePath(), support + QStringLiteral("/tmp"));
    // The downloaded pictures' cache too: nothing the application writes lies outside the support folder.
    EXPECT_TRUE(SvgCacheManager::instance().folder().startsWith(support + QLatin1Char('/')))
        << SvgCacheManager::instance().folder().toStdString();
    for (const char *folder : {"pdfs", "logs", "beans", "jsons"})
        EXPECT_TRUE(QDir(support).exists(QLatin1String(folder))) << folder;
    for (const char *folder : {"images", "docs"})
        EXPECT_TRUE(QDir(CacheHelper::cachePath()).exists(QLatin1String(folder))) << folder;
    EXPECT_FALSE(QDir(support).exists(QStringLiteral("fonts")));
    EXPECT_EQ(CacheHelper::getErrorLogFilePath(), support + QStringLiteral("/logs/error.json"));
    EXPECT_EQ(CacheHelper::getJsonFilePath(), support + QStringLiteral("/jsons/err_locales.json"));
    EXPECT_EQ(CacheHelper::getDocCachePath(QStringLiteral("https://files.example/a/b/doc.pdf?x=1")),
              CacheHelper::cachePath() + QStringLiteral("/docs/doc.pdf"));

    EXPECT_TRUE(CacheHelper::setBool(QStringLiteral("flag"), true));
    EXPECT_TRUE(CacheHelper::setInt(QStringLiteral("count"), 1734567890123));
    EXPECT_TRUE(CacheHelper::setString(QStringLiteral("text"), QStringLiteral("Grüße")));
    EXPECT_TRUE(CacheHelper::setStringList(QStringLiteral("list"), {QStringLiteral("a"), QString()}));
    EXPECT_TRUE(CacheHelper::putObject(QStringLiteral("record"), Record{QStringLiteral("one")}.toJson()));
    EXPECT_TRUE(CacheHelper::putObjectList(QStringLiteral("records"), QList<Record>{{QStringLiteral("x")}, {QStringLiteral("y")}}));
    EXPECT_TRUE(CacheHelper::write(QStringLiteral("doc"), Json::parse(R"({"b":[1,2.0],"a":null})")));
    EXPECT_TRUE(CacheHelper::setString(QStringLiteral("gone"), QStringLiteral("x")));
    EXPECT_TRUE(CacheHelper::remove(QStringLiteral("gone")));

    // Opening again reads everything back from the files.
    CacheHelper::init();
    EXPECT_EQ(CacheHelper::getBool(QStringLiteral("flag")), true);
    EXPECT_EQ(CacheHelper::getInt(QStringLiteral("count")), 1734567890123);
    EXPECT_EQ(CacheHelper::getString(QStringLiteral("text")), QStringLiteral("Grüße"));
    EXPECT_EQ(CacheHelper::getStringList(QStringLiteral("list")), QStringList({QStringLiteral("a"), QString()}));
    EXPECT_EQ(CacheHelper::getObject(QStringLiteral("record"), Record::fromJson)->name, QStringLiteral("one"));
    const auto records = CacheHelper::getObjectList(QStringLiteral("records"), Record::fromJson);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2);
    EXPECT_EQ(records->at(1).name, QStringLiteral("y"));
    EXPECT_EQ(CacheHelper::read(QStringLiteral("doc"))->dump(), R"({"b":[1,2.0],"a":null})");
    EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("gone")));
    // A value of another type than asked for, or no value, is none.
    EXPECT_FALSE(CacheHelper::getInt(QStringLiteral("flag")));
    EXPECT_FALSE(CacheHelper::getString(QStringLiteral("list")));
    EXPECT_FALSE(CacheHelper::getObject(QStringLiteral("missing"), Record::fromJson));
    EXPECT_FALSE(CacheHelper::getObjectList(QStringLiteral("missing"), Record::fromJson));
    EXPECT_TRUE(CacheHelper::eraseDocuments());
    EXPECT_FALSE(CacheHelper::read(QStringLiteral("doc")));
}

TEST(LocalStores, UnreadableStoreFileIsMovedAsideNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    putBytes(path, "{\"a\":1,");
    JsonFileStore store;
    store.open(path);
    EXPECT_FALSE(store.value(QStringLiteral("a")));
    EXPECT_TRUE(store.setValue(QStringLiteral("b"), 2));
    ASSERT_TRUE(waitUntil([&] { return !store.writing(); }));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("preferences.json.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(fileBytes(dir.filePath(aside.first())), QByteArray("{\"a\":1,"));
    EXPECT_EQ(fileBytes(path), QByteArray(R"({"b":2})"));

    putBytes(path, "[1,2]"); // JSON, but not a store
    store.open(path);
    EXPECT_FALSE(store.contains(QStringLiteral("b")));
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("preferences.json.unreadable-*")}).size(), 2);
}

// Our small JSON files answer what they hold, or empty; a damaged one, or one of the other kind, is moved aside
// with its bytes whole rather than read as empty and written over.
TEST(LocalStores, SmallFilesReadWholeOrAreKeptAside)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("holds.json"));
    const auto asides = [&] { return QDir(dir.path()).entryList({QStringLiteral("holds.json.unreadable-*")}); };
    EXPECT_EQ(CacheHelper::readOwnJson(path, nlohmann::json::object(), QStringLiteral("holds")), nlohmann::json::object());
    EXPECT_TRUE(asides().isEmpty()) << "no file is nothing to keep";

    putBytes(path, R"({"a":[1]})");
    EXPECT_EQ(CacheHelper::readOwnJson(path, nlohmann::json::object(), QStringLiteral("holds")),
              nlohmann::json::parse(R"({"a":[1]})"));
    EXPECT_EQ(CacheHelper::readOwnJson(path, nlohmann::json::array(), QStringLiteral("holds")), nlohmann::json::array());
    ASSERT_EQ(asides().size(), 1) << "an object where a list belongs";
    EXPECT_EQ(fileBytes(dir.filePath(asides().first())), QByteArray(R"({"a":[1]})"));
    EXPECT_FALSE(QFile::exists(path));

    const QString broken = dir.filePath(QStringLiteral("list.json"));
    putBytes(broken, "[1,");
    EXPECT_EQ(CacheHelper::readOwnJson(broken, nlohmann::json::array(), QStringLiteral("list")), nlohmann::json::array());
    const QStringList kept = QDir(dir.path()).entryList({QStringLiteral("list.json.unreadable-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(fileBytes(dir.filePath(kept.first())), QByteArray("[1,"));
}

// A change the file did not take is undone in memory and said, on the thread that made it: the run goes on
// with what is stored, and a later write of another key does not store it behind the caller's back.
TEST(LocalStores, AChangeTheFileDidNotTakeIsUndoneInMemoryAndSaid)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("support"));
    ASSERT_TRUE(QDir().mkpath(folder));
    JsonFileStore store;
    store.open(folder + QStringLiteral("/preferences.json"));
    QStringList told;
    store.onWriteFailed([&](const QStringList &keys) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        told += keys;
    });
    ASSERT_TRUE(store.setValue(QStringLiteral("kept"), 1));
    ASSERT_TRUE(waitUntil([&] { return !store.writing(); }));

    // The folder gone (the file helpers never make one), every kind of change fails.
    const QString away = dir.filePath(QStringLiteral("away"));
    ASSERT_TRUE(QDir().rename(folder, away));
    const struct {
        const char *change;
        std::function<bool()> make;
        QStringList undone;
    } changes[] = {
        {"two sets", [&] { return store.setValue(QStringLiteral("lost"), 2) && store.setValue(QStringLiteral("kept"), 3); },
         {QStringLiteral("kept"), QStringLiteral("lost")}},
        {"remove", [&] { return store.remove(QStringLiteral("kept")); }, {QStringLiteral("kept")}},
        {"clear", [&] { return store.clear(); }, {QStringLiteral("kept")}},
    };
    for (const auto &c : changes) {
        told.clear();
        EXPECT_TRUE(c.make()) << c.change;
        ASSERT_TRUE(waitUntil([&] { return !store.writing(); })) << c.change;
        told.sort();
        EXPECT_EQ(told, c.undone) << c.change;
        EXPECT_FALSE(store.contains(QStringLiteral("lost"))) << c.change;
        EXPECT_EQ(store.value(QStringLiteral("kept")), Json(1)) << c.change;
    }

    told.clear();
    ASSERT_TRUE(QDir().rename(away, folder));
    EXPECT_TRUE(store.setValue(QStringLiteral("next"), 4));
    ASSERT_TRUE(waitUntil([&] { return !store.writing(); }));
    EXPECT_EQ(fileBytes(folder + QStringLiteral("/preferences.json")), QByteArray(R"({"kept":1,"next":4})"));
    EXPECT_TRUE(told.isEmpty());
}

// Changes are written on a pool thread, never on the caller's: with every pool thread busy the file waits,
// however often the caller's event loop turns; the changes made meanwhile reach the file as one whole version.
TEST(LocalStores, ChangesAreWrittenOffTheCallersThreadAndTogether)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("preferences.json"));
    JsonFileStore store;
    store.open(path);
    QThreadPool *pool = QThreadPool::globalInstance();
    // The tasks hold the gates themselves: one woken by the last release may still be inside its acquire
    // when the test has ended, and a gate gone by then would keep its thread, and the program's exit, for ever.
    struct Gates {
        QSemaphore busy;
        QSemaphore release;
    };
    const auto gates = std::make_shared<Gates>();
    QSemaphore &busy = gates->busy;
    QSemaphore &release = gates->release;
    const int threads = pool->maxThreadCount();
    // Whatever else fails, the pool is let go, or the store's last write would wait for it for ever.
    auto letGo = qScopeGuard([&] { release.release(threads); });
    for (int at = 0; at < threads; ++at)
        pool->start([gates] {
            gates->busy.release();
            gates->release.acquire();
        });
    // Work already on the pool may need this thread's event loop before it gives its thread up.
    ASSERT_TRUE(waitUntil([&] { return busy.available() == threads; }));

    ASSERT_TRUE(store.setValue(QStringLiteral("a"), 1));
    ASSERT_TRUE(store.setValue(QStringLiteral("b"), 2));
    ASSERT_TRUE(store.remove(QStringLiteral("a")));
    for (int turn = 0; turn < 20; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(fileBytes(path), QByteArray("<missing>")) << "written on the caller's thread";
    EXPECT_TRUE(store.writing());
    EXPECT_EQ(store.value(QStringLiteral("b")), Json(2)) << "in force before the file holds it";

    letGo.dismiss();
    release.release(threads);
    ASSERT_TRUE(waitUntil([&] { return !store.writing(); }));
    EXPECT_EQ(fileBytes(path), QByteArray(R"({"b":2})"));
}

TEST(LocalStores, FileHelpersReadByNameWriteAtomicallyAndNeverMakeFolders)
{
    QTemporaryDir dir;
    const QByteArray utf8 = QStringLiteral("{\"t\":\"Ä\"}").toUtf8();
    struct Read {
        const char *name;
        QByteArray bytes;
        std::optional<CacheHelper::FileContent> expected;
    };
    const std::vector<Read> reads = {
        {"notes.json.png", utf8, QStringLiteral("{\"t\":\"Ä\"}")},
        {"label.PNG", "\x89PNG", QByteArray("\x89PNG")},
        {"label.TQZ", "{}", QStringLiteral("{}")},
        {"a.txt.bin", "x", QStringLiteral("x")},
        {"data.JSON", "{}", QByteArray("{}")},
        {"broken.json", "\xff\xfe", std::nullopt},
    };
    for (const Read &r : reads) {
        putBytes(dir.filePath(QLatin1String(r.name)), r.bytes);
        EXPECT_EQ(CacheHelper::readFile(dir.filePath(QLatin1String(r.name))), r.expected) << r.name;
    }
    EXPECT_FALSE(CacheHelper::readFile(dir.filePath(QStringLiteral("missing.json"))));

    const QString inMissing = dir.filePath(QStringLiteral("no/such/folder/a.tqz"));
    EXPECT_FALSE(CacheHelper::writeFile(inMissing, QStringLiteral("{}")));
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("no")));

    const QString path = dir.filePath(QStringLiteral("label.tqz"));
    EXPECT_EQ(CacheHelper::writeFile(path, QStringLiteral("Grüße")), path);
    EXPECT_EQ(fileBytes(path), QStringLiteral("Grüße").toUtf8());
    EXPECT_EQ(CacheHelper::writeFile(path, QByteArray("old")), path);

    // A write cut short by the file-size limit (as a full disk would) leaves the old content whole: one too
    // large for the file's buffer fails as it is written, a smaller one only when it is flushed at the end.
    for (const int size : {1 << 20, 8 << 10}) {
        const QByteArray big(size, 'x');
        rlimit previous{};
        getrlimit(RLIMIT_FSIZE, &previous);
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = previous;
        limited.rlim_cur = 4096;
        setrlimit(RLIMIT_FSIZE, &limited);
        const auto result = CacheHelper::writeFile(path, big);
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
        EXPECT_FALSE(result) << size;
        EXPECT_EQ(fileBytes(path), QByteArray("old")) << size;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("label.tqz")).size(), 1) << size;
    }

    // The written file refused its place at the commit: nothing was written, and the old content stays.
    refusedRenameOnto = "/label.tqz";
    const auto refused = CacheHelper::writeFile(path, QByteArray("new"));
    refusedRenameOnto = nullptr;
    EXPECT_FALSE(refused);
    EXPECT_EQ(fileBytes(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("label.tqz")).size(), 1);

    const QString created = dir.filePath(QStringLiteral("new.txt"));
    EXPECT_EQ(CacheHelper::createFile(created), created);
    EXPECT_EQ(fileBytes(created), QByteArray());
    CacheHelper::createFile(dir.filePath(QStringLiteral("nope/x.txt")));
    EXPECT_FALSE(QDir(dir.path()).exists(QStringLiteral("nope")));
    CacheHelper::deleteFile(created);
    CacheHelper::deleteFile(created);
    EXPECT_FALSE(QFile::exists(created));
    EXPECT_EQ(CacheHelper::fileBaseName(QStringLiteral("/a/b/c.tqz")), QStringLiteral("c.tqz"));
    EXPECT_EQ(CacheHelper::fileDirname(QStringLiteral("/a/b/c.tqz")), QStringLiteral("/a/b"));
    EXPECT_EQ(CacheHelper::fileDirname(QString()), QString());
}

TEST(LocalStores, InternalPathsAreThoseInsideTheSupportFolder)
{
    const QString support = app_test::dataRoot() + QStringLiteral("/com.brennet.tagwell");
    const std::vector<std::pair<QString, bool>> paths = {
        {support + QStringLiteral("/templates/label.tqz"), true},
        {support, true},
        {support + QStringLiteral("-other/label.tqz"), false},
        {support + QStringLiteral("/../elsewhere/label.tqz"), false},
        {QDir::homePath() + QStringLiteral("/Desktop/label.tqz"), false},
        {QString(), false},
    };
    for (const auto &[path, internal] : paths)
        EXPECT_EQ(CacheHelper::internalFilePath(path), internal) << qPrintable(path);
}
