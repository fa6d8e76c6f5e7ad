// A key-value store of JSON values kept in one file: loaded into memory when opened; changes are written
// behind, off the calling thread, each write replacing the whole file at once.
#pragma once

#include <QFuture>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>

class JsonFileStore {
public:
    using Json = nlohmann::ordered_json;
    // Called on the store's thread with the keys whose changes were undone because the file did not take them.
    using WriteFailed = std::function<void(const QStringList &keys)>;

    JsonFileStore();
    // Writes what is still pending before the store goes.
    ~JsonFileStore();
    JsonFileStore(JsonFileStore &&) noexcept;
    JsonFileStore &operator=(JsonFileStore &&) noexcept;

    // Loads the file; a missing file is an empty store. A file that cannot be read as a JSON object is
    // renamed aside (its name followed by ".unreadable-" and the time) and the store starts empty, so a
    // damaged store is kept for inspection and never overwritten. Changes pending in a store opened before
    // are written first.
    void open(const QString &path);
    // Whether `open` found the file unreadable and moved it aside.
    bool keptAside() const;
    bool isOpen() const;
    QString path() const;

    std::optional<Json> value(const QString &key) const;
    bool contains(const QString &key) const;
    // Each change is in force at once and false only when no store is open. The file takes it a moment
    // later: changes made meanwhile go into one write on a pool thread. One the file did not take is undone
    // in memory, unless changed again since, and handed to `onWriteFailed`.
    bool setValue(const QString &key, const Json &value);
    bool remove(const QString &key);
    bool clear();

    void onWriteFailed(WriteFailed failed);
    // Whether a change is not yet in the file (pending or being written).
    bool writing() const;
    // Ends on this thread once the file has answered for every change made so far: whether it holds them all.
    QFuture<bool> written();
    // Writes what is pending now on the calling thread, after any write under way: for the end of the run,
    // when no event loop will take a write's answer any more. Returns whether the file holds every change.
    bool flush();

    // Shared with the writes under way, which outlive neither it nor a reopening.
    struct Data;

private:
    bool changed(const std::function<void(Json &)> &change);

    std::shared_ptr<Data> d_;
};
