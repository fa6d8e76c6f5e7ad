/*
 * Keeps the application's settings and documents in two JSON files and gives the rest of the
 * program its folders and small file operations. init fixes the folder paths once, creates the
 * folders, opens both stores and hooks the final flush; getters and setters then go through the
 * preference store, while read, write and the document calls go through the other one. Paths,
 * stores and the failure handler live in function-local statics, so they are built on first use
 * and shared by the whole process. A folder getter called before init or initAt ends the program.
 */
#include "app/utils/cache/cache_helper.h"

#include "ostrel/svg_cache_manager.h"

#include "app/utils/cache/folder_sync.h"
#include "app/utils/cache/json_file_store.h"
#include "app/utils/setting_write.h"
#include "app/utils/time_util.h"
#include "json_input/json_input.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <utility>

Q_LOGGING_CATEGORY(lcCache, "tagwell.cache")

namespace {

using Json = CacheHelper::Json;

// Absolute, cleaned paths without a trailing slash, set together and not changed afterwards in the
// run. The folder helpers append a slash and a name to them.
struct Folders {
    QString cachePath;
    QString filePath;
    QString internalPath;
};

// An empty optional means that no init has run yet; isInitialized and requireFolders both read
// this state.
std::optional<Folders> &folders()
{
    static std::optional<Folders> paths;
    return paths;
}

JsonFileStore &preferences()
{
    static JsonFileStore store;
    return store;
}

JsonFileStore &storage()
{
    static JsonFileStore store;
    return store;
}

// Set for the whole run once the preference file was found unreadable, though later opens find no file.
bool &preferencesUnreadable()
{
    static bool unreadable = false;
    return unreadable;
}

// Starts out as SettingWrite::undone, so failed writes are reported even if onWriteFailed is never
// called.
std::function<void(const QStringList &)> &writeFailed()
{
    static std::function<void(const QStringList &)> failed = SettingWrite::undone;
    return failed;
}

// The stores are given this function rather than the handler itself, so a handler set after init
// still takes effect. An empty handler turns the report off.
void tellWriteFailed(const QStringList &keys)
{
    if (writeFailed())
        writeFailed()(keys);
}

// The end of the run writes what is pending: at the end of the event loop, and where none ran, as the
// application object goes.
void flushAtTheEnd()
{
    // init may run more than once, and this flag keeps the hooks from being added twice. Without
    // an application object it stays false, so a later init can still add them.
    static bool hooked = false;
    if (hooked || !QCoreApplication::instance())
        return;
    hooked = true;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { CacheHelper::flush(); });
    // The post routine runs in the application object's destructor, which covers tools that never
    // enter an event loop and so never emit aboutToQuit.
    qAddPostRoutine([] { CacheHelper::flush(); });
}

const Folders &requireFolders()
{
    // qFatal aborts, so the dereference below is reached only with the paths set.
    if (!folders())
        qFatal("CacheHelper::init must run before the stores and folders are used");
    return *folders();
}

// The support path cut just after the first whole component equal to the application id.
QString internalPathOf(const QString &supportPath)
{
    // With ID as the application id, /a/ID/b splits into an empty part, a, ID and b; the index is
    // 2, and the first three parts join to /a/ID. Without such a component the whole support path
    // counts as internal.
    const QStringList parts = supportPath.split(QLatin1Char('/'));
    const qsizetype at = parts.indexOf(QLatin1String(CacheHelper::appId));
    return at < 0 ? supportPath : parts.mid(0, at + 1).join(QLatin1Char('/'));
}

QString subFolder(const QString &base, const char *name)
{
    return base + QLatin1Char('/') + QLatin1String(name);
}

// Reads a preference only if its JSON type passes the given test, so get cannot throw for a wrong
// type. A stored 3.0 is no integer for getInt, and the text "true" is no boolean for getBool: both
// give none.
template <typename T>
std::optional<T> typed(const QString &key, bool (Json::*is)() const noexcept)
{
    const auto value = preferences().value(key);
    if (!value || !((*value).*is)())
        return std::nullopt;
    return value->get<T>();
}

} // namespace

void CacheHelper::init(const QString &dataHome, const QString &tempRoot)
{
    // Only the first call chooses paths, because other code may already hold paths built from
    // them. Later calls still create missing folders and open the stores again.
    if (!folders()) {
        const QString home = dataHome.isEmpty()
                                 ? QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                                 : dataHome;
        Folders paths;
        // A relative root is resolved against the working directory here, so a later change of
        // that directory does not move the folders.
        paths.filePath = QDir::cleanPath(QDir(home).absoluteFilePath(QLatin1String(appId)));
        // Caches lie in the support folder, so that everything the application writes stays under it.
        paths.cachePath = tempRoot.isEmpty() ? subFolder(paths.filePath, "tmp")
                                             : QDir::cleanPath(QDir(tempRoot).absoluteFilePath(QLatin1String(appId)));
        paths.internalPath = internalPathOf(paths.filePath);
        folders() = paths;
    } else if (!dataHome.isEmpty() || !tempRoot.isEmpty()) {
        qCWarning(lcCache) << "the application folders are set already; keeping" << folders()->filePath;
    }
    const Folders &paths = *folders();
    SvgCacheManager::setRootFolder(paths.cachePath);
    // The support folder must exist before the stores open, since both of their files lie directly
    // in it.
    createDirectory(paths.filePath);
    for (const char *name : {"pdfs", "logs", "beans", "jsons"})
        createDirectory(subFolder(paths.filePath, name));
    for (const char *name : {"images", "docs"})
        createDirectory(subFolder(paths.cachePath, name));
    preferences().open(subFolder(paths.filePath, "preferences.json"));
    // Asked after open, which is what finds the file unreadable. The old value is kept by the
    // "or", since a second init opens a fresh file and would otherwise clear the flag.
    preferencesUnreadable() = preferencesUnreadable() || preferences().keptAside();
    storage().open(subFolder(paths.filePath, "storage.json"));
    for (JsonFileStore *store : {&preferences(), &storage()})
        store->onWriteFailed(tellWriteFailed);
    flushAtTheEnd();
}

bool CacheHelper::writing()
{
    return preferences().writing() || storage().writing();
}

QFuture<bool> CacheHelper::preferencesWritten()
{
    return preferences().written();
}

bool CacheHelper::flush()
{
    // Both stores are flushed before the results are combined, so a failure in the preferences
    // does not leave the documents unwritten.
    const bool preferencesWritten = preferences().flush();
    return storage().flush() && preferencesWritten;
}

void CacheHelper::onWriteFailed(std::function<void(const QStringList &keys)> failed)
{
    writeFailed() = std::move(failed);
}

bool CacheHelper::preferencesKeptAside()
{
    return preferencesUnreadable();
}

void CacheHelper::initUnder(const QString &dir)
{
    init(dir);
}

void CacheHelper::initAt(const QString &supportDir)
{
    // The paths are set first so that init finds them and does not append the application id. If
    // they are set already, supportDir is ignored without a warning.
    if (!folders()) {
        Folders paths;
        paths.filePath = QDir::cleanPath(QDir::current().absoluteFilePath(supportDir));
        paths.cachePath = subFolder(paths.filePath, "tmp");
        paths.internalPath = internalPathOf(paths.filePath);
        folders() = paths;
    }
    init();
}

bool CacheHelper::isInitialized()
{
    return folders().has_value();
}

QString CacheHelper::cachePath()
{
    return requireFolders().cachePath;
}

QString CacheHelper::filePath()
{
    return requireFolders().filePath;
}

QString CacheHelper::internalPath()
{
    return requireFolders().internalPath;
}

std::optional<bool> CacheHelper::getBool(const QString &key)
{
    return typed<bool>(key, &Json::is_boolean);
}

std::optional<qint64> CacheHelper::getInt(const QString &key)
{
    // The test accepts signed and unsigned JSON integers but no floating-point number.
    return typed<qint64>(key, &Json::is_number_integer);
}

std::optional<QString> CacheHelper::getString(const QString &key)
{
    const auto text = typed<std::string>(key, &Json::is_string);
    return text ? std::optional<QString>(QString::fromStdString(*text)) : std::nullopt;
}

std::optional<QStringList> CacheHelper::getStringList(const QString &key)
{
    const auto value = preferences().value(key);
    if (!value || !value->is_array())
        return std::nullopt;
    QStringList list;
    for (const Json &element : *value) {
        // One element that is not text makes the whole list none, so a caller never works with a
        // silently shortened list.
        if (!element.is_string())
            return std::nullopt;
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

bool CacheHelper::setBool(const QString &key, bool value)
{
    return preferences().setValue(key, value);
}

bool CacheHelper::setInt(const QString &key, qint64 value)
{
    return preferences().setValue(key, value);
}

bool CacheHelper::setString(const QString &key, const QString &value)
{
    return preferences().setValue(key, value.toStdString());
}

bool CacheHelper::setStringList(const QString &key, const QStringList &value)
{
    // Begun as an explicit array so that an empty list is stored as [] and reads back as an empty
    // list, not as none.
    Json list = Json::array();
    for (const QString &text : value)
        list.push_back(text.toStdString());
    return preferences().setValue(key, list);
}

bool CacheHelper::containsKey(const QString &key)
{
    return preferences().contains(key);
}

bool CacheHelper::remove(const QString &key)
{
    return preferences().remove(key);
}

// The value is stored as one string holding JSON, not as a nested object, so readPreference on
// this key gives text. withStoredObject is the way back.
bool CacheHelper::putObject(const QString &key, const Json &map)
{
    return setString(key, jsonText(map));
}

// The callback is not run for an absent key, a value of another type, an empty text or a text that
// is no JSON object; getObject then answers none.
void CacheHelper::withStoredObject(const QString &key, const std::function<void(const Json &)> &use)
{
    const auto text = getString(key);
    if (text && !text->isEmpty())
        withObjectText(*text, use);
}

void CacheHelper::withObjectText(const QString &text, const std::function<void(const Json &)> &use)
{
    QString error;
    const Json json = JsonInput::parse(text, &error);
    // Skipping concerns this one record: getObjectList keeps the readable records around it in
    // their order. The log gets the parser's message, not the stored text.
    if (json.is_discarded() || !json.is_object()) {
        qCWarning(lcCache).noquote() << "a stored record is not a JSON object and is skipped" << error;
        return;
    }
    use(json);
}

std::optional<Json> CacheHelper::readPreference(const QString &key)
{
    return preferences().value(key);
}

bool CacheHelper::writePreference(const QString &key, const Json &value)
{
    return preferences().setValue(key, value);
}

std::optional<Json> CacheHelper::read(const QString &key)
{
    return storage().value(key);
}

bool CacheHelper::write(const QString &key, const Json &value)
{
    return storage().setValue(key, value);
}

bool CacheHelper::removeDocument(const QString &key)
{
    return storage().remove(key);
}

// Empties the document store only; the preferences stay.
bool CacheHelper::eraseDocuments()
{
    return storage().clear();
}

QString CacheHelper::jsonText(const Json &json)
{
    // dump without an indent gives one line, and ordered_json keeps its members in insertion
    // order.
    return QString::fromStdString(json.dump());
}

std::optional<CacheHelper::FileContent> CacheHelper::readFile(const QString &path)
{
    QFile file(path);
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll returns what it got before an error, so the error is checked to keep a partial file
    // from passing as whole.
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    if (!textFileName(path))
        return bytes;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString decoded = decoder.decode(bytes);
    // Invalid UTF-8 gives none instead of text with replacement characters, which would damage the
    // file if it were written back.
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

bool CacheHelper::textFileName(const QString &path)
{
    // Only the last path component counts, and the mark may stand anywhere in it: a.json.bak is
    // text, while x.json/a.png is bytes. Case is ignored for .tqz alone, so A.TQZ is text and
    // A.JSON is not.
    const QString name = fileBaseName(path);
    return name.contains(QLatin1String(".json")) || name.contains(QLatin1String(".txt")) ||
           name.contains(QLatin1String(".tqz"), Qt::CaseInsensitive);
}

QString CacheHelper::createFile(const QString &path)
{
    QFile file(path);
    // Opening for writing truncates, so the existence test must come first to keep the content of
    // a file already there. The path is returned even if creation failed.
    if (!file.exists() && !file.open(QIODevice::WriteOnly))
        qCWarning(lcCache) << "could not create" << path;
    return path;
}

std::optional<QString> CacheHelper::writeFile(const QString &path, const FileContent &content)
{
    const QByteArray bytes = std::holds_alternative<QString>(content) ? std::get<QString>(content).toUtf8()
                                                                      : std::get<QByteArray>(content);
    if (!writeWhole(path, bytes))
        return std::nullopt;
    return path;
}

void CacheHelper::deleteFile(const QString &path)
{
    if (QFile::exists(path) && !QFile::remove(path))
        qCWarning(lcCache) << "could not delete" << path;
}

std::optional<QString> CacheHelper::renameFile(const QString &newPath, const QString &oldPath)
{
    // Checked before the equal-path case, so renaming a missing file to itself gives none.
    if (!QFileInfo(oldPath).isFile())
        return std::nullopt;
    if (oldPath == newPath)
        return newPath;
    // QFile::rename does not overwrite: if newPath exists, the call fails and both files stay as
    // they were.
    if (!QFile::rename(oldPath, newPath)) {
        qCWarning(lcCache) << "could not rename" << oldPath << "to" << newPath;
        return std::nullopt;
    }
    return newPath;
}

static QStringList &keptAsideFiles()
{
    static QStringList files;
    return files;
}

std::optional<QString> CacheHelper::keepAside(const QString &path, const QString &what)
{
    const QString aside = path + QStringLiteral(".unreadable-") + QString::number(TimeUtil::now_timestamp());
    // Since rename refuses an existing target, an earlier copy under the same name is not
    // replaced. Only a successful move is added to the list that takeKeptAside hands out.
    if (!QFile::rename(path, aside)) {
        qCWarning(lcCache).noquote() << what << path << "is unreadable and could not be moved aside";
        return std::nullopt;
    }
    qCWarning(lcCache).noquote() << what << path << "was unreadable and is kept as" << aside;
    keptAsideFiles().append(aside);
    return aside;
}

nlohmann::json CacheHelper::readOwnJson(const QString &path, const nlohmann::json &empty, const QString &what)
{
    if (!QFileInfo::exists(path))
        return empty;
    QFile file(path);
    // This reason stands if the open fails; a failed parse replaces it with the parser's message.
    QString why = QStringLiteral("cannot be opened");
    if (file.open(QIODevice::ReadOnly)) {
        nlohmann::json read = JsonInput::parse(file.readAll(), &why);
        // The type of the empty value is the expected type. With an empty object expected, a file
        // holding [] is valid JSON but is refused as "not a JSON object".
        if (read.type() == empty.type())
            return read;
        if (!read.is_discarded())
            why = QStringLiteral("not a JSON ") + QLatin1String(empty.type_name());
    }
    qCWarning(lcCache).noquote() << what << path << "cannot be read:" << why;
    // The handle is released before the rename, because some platforms refuse to move an open
    // file.
    file.close();
    keepAside(path, what);
    return empty;
}

QStringList CacheHelper::takeKeptAside()
{
    // The exchange hands over the list and leaves an empty one behind, so each path is reported
    // once.
    return std::exchange(keptAsideFiles(), {});
}

QString CacheHelper::createDirectory(const QString &path)
{
    if (!QDir().mkpath(path))
        qCWarning(lcCache) << "could not create the folder" << path;
    return path;
}

bool CacheHelper::findFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

int CacheHelper::deleteDataDirectory(const QString &path)
{
    int failed = 0;
    const QDir dir(path);
    // Hidden and System are needed to list dot files and broken links, which would otherwise stay
    // behind uncounted. A missing folder lists nothing and gives 0.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        // A link to a folder also answers isDir, so it is removed as a file; this deletes the link
        // and leaves its target's content alone. A sub-folder that cannot be fully removed counts
        // as one failure.
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                              : QFile::remove(entry.filePath());
        if (!gone) {
            qCWarning(lcCache) << "could not delete" << entry.filePath();
            ++failed;
        }
    }
    return failed;
}

QString CacheHelper::fileBaseNameWithoutExtension(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot at position 0 starts a hidden name and is no extension: .profile stays whole, a.tar.gz
    // becomes a.tar, and a name without a dot is unchanged.
    return dot <= 0 ? name : name.left(dot);
}

QString CacheHelper::fileBaseName(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).fileName();
}

QString CacheHelper::fileDirname(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).path();
}

bool CacheHelper::internalFilePath(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString internal = internalPath();
    // Cleaning resolves ".." by text before the comparison, so a path that climbs out of the
    // folder is not internal. Links are not followed.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The added slash stops a sibling whose name merely begins the same: with /a/ID internal,
    // /a/ID2/x is not.
    return clean == internal || clean.startsWith(internal + QLatin1Char('/'));
}

QString CacheHelper::pdfsPath()
{
    return subFolder(filePath(), "pdfs");
}

QString CacheHelper::beansPath()
{
    return subFolder(filePath(), "beans");
}

QString CacheHelper::imagesCachePath()
{
    return subFolder(cachePath(), "images");
}

QString CacheHelper::getCacheFilePath(const QString &name)
{
    // Folders in the name are dropped, so x/a.png and y/a.png share one cache path.
    return cachePath() + QLatin1Char('/') + fileBaseName(name);
}

QString CacheHelper::getFontFilePath(const QString &address)
{
    // Taking the URL's path drops a query or fragment: an address ending in /f/a.ttf?v=2 gives
    // a.ttf.
    return fontsPath() + QLatin1Char('/') + fileBaseName(QUrl(address).path());
}

QString CacheHelper::fontsPath()
{
    return subFolder(filePath(), "fonts");
}

QString CacheHelper::jsonsPath()
{
    return subFolder(filePath(), "jsons");
}

QString CacheHelper::logsPath()
{
    return subFolder(filePath(), "logs");
}

QString CacheHelper::docsCachePath()
{
    return subFolder(cachePath(), "docs");
}

QString CacheHelper::getJsonFilePath()
{
    return subFolder(jsonsPath(), "err_locales.json");
}

bool CacheHelper::findJsonFilePath()
{
    return QFile::exists(getJsonFilePath());
}

QString CacheHelper::getErrorLogFilePath()
{
    return subFolder(logsPath(), "error.json");
}

QString CacheHelper::getDocCachePath(const QString &address)
{
    const QUrl url(address);
    // A drive letter as in C:/x/a.pdf parses as a one-letter scheme, so only longer schemes count
    // as addresses. Plain paths skip the URL path, which would cut a name like a#1.pdf at the
    // hash.
    const QString name = url.scheme().size() > 1 ? fileBaseName(url.path()) : fileBaseName(address);
    return docsCachePath() + QLatin1Char('/') + name;
}
