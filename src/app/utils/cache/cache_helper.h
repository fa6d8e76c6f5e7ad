// The storage layer: the preference store, the JSON document store, the application's folders and the
// small file helpers. Opened once at start by init; everything else assumes it is open.
#pragma once

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

class CacheHelper {
public:
    using Json = nlohmann::ordered_json;
    // A file's content: text (UTF-8 on disk) or bytes.
    using FileContent = std::variant<QString, QByteArray>;

    static constexpr const char *appId = "com.brennet.tagwell";

    // Sets the folders (the first call only) and opens both stores. The support folder is
    // `dataHome`/appId and the temporary folder `tempRoot`/appId; empty roots mean the XDG data home
    // and the system's temporary folder. Creates the folders the application expects.
    static void init(const QString &dataHome = QString(), const QString &tempRoot = QString());
    // init with both folders under one data folder (`dir` and `dir`/tmp), as "--data DIR" asks.
    static void initUnder(const QString &dir);
    // init with `supportDir` itself as the support folder and `supportDir`/tmp as the temporary one, for
    // tools that write where the user points them.
    static void initAt(const QString &supportDir);
    static bool isInitialized();
    // Whether a store has a change its file does not hold yet (the stores write behind).
    static bool writing();
    // Ends once the preference file has answered for every change made so far: whether it holds them all.
    static QFuture<bool> preferencesWritten();
    // Writes what the stores hold pending now, on this thread: the end of the run does, so that a change made
    // just before it is kept. Returns whether both files hold every change.
    static bool flush();
    // Where a change a store's file did not take goes once it is undone; SettingWrite::undone unless set.
    static void onWriteFailed(std::function<void(const QStringList &keys)> failed);

    // The temporary folder, the application-support folder, and the folder whose files are internal.
    static QString cachePath();
    static QString filePath();
    static QString internalPath();

    // Preference store: typed values, none when absent or of another type. Setters return whether the
    // store took the value; it is written behind, and undone and said when its file does not take it.
    static std::optional<bool> getBool(const QString &key);
    static std::optional<qint64> getInt(const QString &key);
    static std::optional<QString> getString(const QString &key);
    static std::optional<QStringList> getStringList(const QString &key);
    [[nodiscard]] static bool setBool(const QString &key, bool value);
    [[nodiscard]] static bool setInt(const QString &key, qint64 value);
    [[nodiscard]] static bool setString(const QString &key, const QString &value);
    [[nodiscard]] static bool setStringList(const QString &key, const QStringList &value);
    static bool containsKey(const QString &key);
    // Any JSON value under a key of the preference store.
    static std::optional<Json> readPreference(const QString &key);
    [[nodiscard]] static bool writePreference(const QString &key, const Json &value);
    [[nodiscard]] static bool remove(const QString &key);

    // A map kept as its JSON text in the preference store.
    [[nodiscard]] static bool putObject(const QString &key, const Json &map);
    template <typename Converter>
    static auto getObject(const QString &key, Converter converter)
        -> std::optional<std::invoke_result_t<Converter, const Json &>>
    {
        std::optional<std::invoke_result_t<Converter, const Json &>> result;
        withStoredObject(key, [&](const Json &json) { result = converter(json); });
        return result;
    }
    // Records kept as a list of their JSON texts, in order.
    template <typename Record>
    [[nodiscard]] static bool putObjectList(const QString &key, const QList<Record> &records)
    {
        QStringList texts;
        texts.reserve(records.size());
        // Copies, since a record's toJson may settle derived fields first.
        for (Record record : records)
            texts.append(jsonText(record.toJson()));
        return setStringList(key, texts);
    }
    template <typename Converter>
    static auto getObjectList(const QString &key, Converter converter)
        -> std::optional<QList<std::invoke_result_t<Converter, const Json &>>>
    {
        const auto texts = getStringList(key);
        if (!texts)
            return std::nullopt;
        QList<std::invoke_result_t<Converter, const Json &>> records;
        for (const QString &text : *texts)
            withObjectText(text, [&](const Json &json) { records.append(converter(json)); });
        return records;
    }

    // JSON document store: any JSON value under a key.
    static std::optional<Json> read(const QString &key);
    [[nodiscard]] static bool write(const QString &key, const Json &value);
    [[nodiscard]] static bool removeDocument(const QString &key);
    [[nodiscard]] static bool eraseDocuments();

    // File helpers; they never throw. readFile gives text when the base name contains ".json", ".txt"
    // or ".tqz" (any case), else bytes; none when the file is missing or unreadable.
    static std::optional<FileContent> readFile(const QString &path);
    // Whether readFile gives a file's content as text.
    static bool textFileName(const QString &path);
    // Creates an empty file when none exists (never its folder); returns the path.
    static QString createFile(const QString &path);
    // Replaces the file's content in one step (a temporary file beside it, then a rename), so a failed
    // write keeps the old content. Never creates a folder. Returns the path, or none on failure.
    static std::optional<QString> writeFile(const QString &path, const FileContent &content);
    static void deleteFile(const QString &path);
    // Renames the file at `oldPath` to `newPath`; none when there is no file there or the rename fails.
    static std::optional<QString> renameFile(const QString &newPath, const QString &oldPath);
    // A file that cannot be read as what it should hold is renamed aside (its name followed by
    // ".unreadable-" and the time) so that it is kept for inspection and never overwritten. Returns where it
    // went; none when it could not be moved.
    static std::optional<QString> keepAside(const QString &path, const QString &what);
    // One of our small JSON files, read as any outside text is: `empty` (an empty object or list) when there
    // is none. One that does not hold what `empty` is, or cannot be read, is kept aside and answers `empty`,
    // never taken as empty and written over.
    static nlohmann::json readOwnJson(const QString &path, const nlohmann::json &empty, const QString &what);
    // Whether this start found the preference file unreadable and moved it aside: the preferences are then
    // defaults, though this is not the first start.
    static bool preferencesKeptAside();
    // The files moved aside since the last call, so the user is told once.
    static QStringList takeKeptAside();
    // Creates the folder with its parents when missing; failures are logged only. Returns the path.
    static QString createDirectory(const QString &path);
    static bool findFile(const QString &path);
    // Deletes every entry directly in the folder (sub-folders with their content), going on past an
    // entry it cannot delete; the folder itself stays. Returns how many entries could not be deleted.
    static int deleteDataDirectory(const QString &path);
    static QString fileBaseName(const QString &path);
    static QString fileDirname(const QString &path);
    // The file name without its last extension; empty for an empty path.
    static QString fileBaseNameWithoutExtension(const QString &path);
    // True when the path lies inside internalPath (compared by whole path components).
    static bool internalFilePath(const QString &path);

    static QString pdfsPath();
    static QString beansPath();
    static QString imagesCachePath();
    static QString fontsPath();
    static QString jsonsPath();
    static QString logsPath();
    static QString docsCachePath();
    static QString getJsonFilePath();
    static bool findJsonFilePath();
    static QString getErrorLogFilePath();
    // The docs folder joined with the base name of a document's address or path.
    static QString getDocCachePath(const QString &address);
    // The temporary folder joined with the base name of `name`.
    static QString getCacheFilePath(const QString &name);
    // The fonts folder joined with the base name of a font's address.
    static QString getFontFilePath(const QString &address);

    // The compact JSON text of a value.
    static QString jsonText(const Json &json);

private:
    static void withStoredObject(const QString &key, const std::function<void(const Json &)> &use);
    static void withObjectText(const QString &text, const std::function<void(const Json &)> &use);
};
