// A key-value store of JSON values kept in one file: loaded into memory when opened, every change
// written through to the file (atomically) before the call returns.
#pragma once

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <optional>

class JsonFileStore {
public:
    using Json = nlohmann::ordered_json;

    JsonFileStore();
    ~JsonFileStore();
    JsonFileStore(JsonFileStore &&) noexcept;
    JsonFileStore &operator=(JsonFileStore &&) noexcept;

    // Loads the file; a missing file is an empty store. A file that cannot be read as a JSON object is
    // renamed aside (its name followed by ".unreadable-" and the time) and the store starts empty, so a
    // damaged store is kept for inspection and never overwritten.
    void open(const QString &path);
    // Whether `open` found the file unreadable and moved it aside.
    bool keptAside() const;
    bool isOpen() const;
    QString path() const;

    std::optional<Json> value(const QString &key) const;
    bool contains(const QString &key) const;
    // Each change returns whether the file now holds it; one the file did not take is undone in memory too.
    bool setValue(const QString &key, const Json &value);
    bool remove(const QString &key);
    bool clear();

private:
    bool changed(const std::function<void(Json &)> &change);
    bool save() const;

    struct Data;
    std::unique_ptr<Data> d_;
};
