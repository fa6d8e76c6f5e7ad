#include "app/utils/cache/json_file_store.h"

#include "app/utils/cache/cache_helper.h"
#include "async/handed_back.h"
#include "json_input/json_input.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>
#include <QObject>
#include <QThread>

#include <nlohmann/json.hpp>

#include <QPromise>

#include <mutex>
#include <vector>

Q_LOGGING_CATEGORY(lcStore, "tagwell.store")

// Named, since a member of the store's data holds it.
namespace json_file_store {

// The file as the writes on the pool share it: one writer at a time, and never an older version over a newer
// one (the end of the run writes on its own thread while a write may still be under way).
struct Disk {
    explicit Disk(QString path) : path(std::move(path)) {}

    bool write(const QByteArray &bytes, quint64 version)
    {
        const std::lock_guard held(lock);
        if (version <= onDisk)
            return true;
        if (!CacheHelper::writeFile(path, bytes))
            return false;
        onDisk = version;
        return true;
    }

    const QString path;
    std::mutex lock;
    quint64 onDisk = 0;
};

} // namespace json_file_store

using json_file_store::Disk;

struct JsonFileStore::Data {
    QString path;
    Json values = Json::object();
    // What the file holds, and which version of the values that is; each change makes a new version.
    Json stored = Json::object();
    quint64 version = 0;
    quint64 storedVersion = 0;
    bool keptAside = false;
    // A write is queued or under way; its answer starts the next one.
    bool writing = false;
    std::shared_ptr<Disk> disk;
    WriteFailed failed;
    // Who waits for the file to answer for a version, oldest first.
    std::vector<std::pair<quint64, std::shared_ptr<QPromise<bool>>>> waiting;
    // Queued starts and answers die with the store.
    QObject context;
};

namespace {

using Json = JsonFileStore::Json;
using Data = std::shared_ptr<JsonFileStore::Data>;

QByteArray bytesOf(const Json &values)
{
    return QByteArray::fromStdString(values.dump());
}

// Takes back what `written` changed against the file, for keys not changed again since; returns those keys.
QStringList undo(JsonFileStore::Data &d, const Json &written, quint64 version)
{
    QStringList keys;
    for (const auto &[key, value] : written.items()) {
        const auto before = d.stored.find(key);
        if (before == d.stored.end() || *before != value)
            keys.append(QString::fromStdString(key));
    }
    for (const auto &[key, value] : d.stored.items()) {
        if (!written.contains(key))
            keys.append(QString::fromStdString(key));
    }
    if (d.version == version) {
        d.values = d.stored;
        d.storedVersion = d.version;
        return keys;
    }
    QStringList undone;
    for (const QString &name : std::as_const(keys)) {
        const std::string key = name.toStdString();
        const auto now = d.values.find(key);
        const auto wrote = written.find(key);
        const bool unchanged = (now == d.values.end()) == (wrote == written.end())
                               && (now == d.values.end() || *now == *wrote);
        if (!unchanged)
            continue;
        if (const auto before = d.stored.find(key); before != d.stored.end())
            d.values[key] = *before;
        else
            d.values.erase(key);
        undone.append(name);
    }
    return undone;
}

void tellUndone(const JsonFileStore::Data &d, const QStringList &keys)
{
    qCWarning(lcStore) << "store" << d.path << "could not be written; undone:" << keys;
    if (d.failed && !keys.isEmpty())
        d.failed(keys);
}

void scheduleWrite(const Data &d);

// Answers those who wait for a version up to `version`.
void answerWaiting(JsonFileStore::Data &d, quint64 version, bool ok)
{
    while (!d.waiting.empty() && d.waiting.front().first <= version) {
        const auto promise = d.waiting.front().second;
        d.waiting.erase(d.waiting.begin());
        promise->addResult(ok);
        promise->finish();
    }
}

void answered(const Data &d, quint64 version, const Json &written, bool ok)
{
    d->writing = false;
    answerWaiting(*d, version, ok || version <= d->storedVersion);
    if (version > d->storedVersion) {
        if (ok) {
            d->stored = written;
            d->storedVersion = version;
        } else {
            tellUndone(*d, undo(*d, written, version));
        }
    }
    if (d->version > d->storedVersion)
        scheduleWrite(d);
}

void startWrite(const Data &d)
{
    if (d->version == d->storedVersion) {
        d->writing = false;
        answerWaiting(*d, d->version, true);
        return;
    }
    const quint64 version = d->version;
    Json written = d->values;
    runHandedBack([disk = d->disk, bytes = bytesOf(written), version] { return disk->write(bytes, version); })
        .then(&d->context, [weak = std::weak_ptr(d), version, written = std::move(written)](bool ok) {
            if (const Data d = weak.lock())
                answered(d, version, written, ok);
        });
}

void scheduleWrite(const Data &d)
{
    if (d->writing)
        return;
    if (!QCoreApplication::instance() || !QThread::currentThread()->eventDispatcher()) {
        // No event loop here to take a write's answer: written at once.
        const quint64 version = d->version;
        const Json written = d->values;
        const bool ok = d->disk->write(bytesOf(written), version);
        if (ok) {
            d->stored = written;
            d->storedVersion = version;
        } else {
            tellUndone(*d, undo(*d, written, version));
        }
        answerWaiting(*d, version, ok);
        return;
    }
    d->writing = true;
    // Queued, so that the changes of one turn of the event loop go into one write.
    QMetaObject::invokeMethod(
        &d->context,
        [weak = std::weak_ptr(d)] {
            if (const Data d = weak.lock())
                startWrite(d);
        },
        Qt::QueuedConnection);
}

} // namespace

JsonFileStore::JsonFileStore() = default;

JsonFileStore::~JsonFileStore()
{
    if (d_)
        flush();
}

JsonFileStore::JsonFileStore(JsonFileStore &&) noexcept = default;

JsonFileStore &JsonFileStore::operator=(JsonFileStore &&other) noexcept
{
    if (this != &other) {
        if (d_)
            flush();
        d_ = std::move(other.d_);
    }
    return *this;
}

void JsonFileStore::open(const QString &path)
{
    WriteFailed failed;
    if (d_) {
        flush();
        failed = d_->failed;
    }
    d_ = std::make_shared<Data>();
    d_->path = path;
    d_->disk = std::make_shared<Disk>(path);
    d_->failed = std::move(failed);
    QFile file(path);
    if (!file.exists())
        return;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        Json parsed = JsonInput::parse(bytes);
        if (!parsed.is_discarded() && parsed.is_object()) {
            d_->values = std::move(parsed);
            d_->stored = d_->values;
            return;
        }
    }
    d_->keptAside = CacheHelper::keepAside(path, QStringLiteral("store")).has_value();
}

bool JsonFileStore::keptAside() const
{
    return d_ && d_->keptAside;
}

bool JsonFileStore::isOpen() const
{
    return d_ != nullptr;
}

QString JsonFileStore::path() const
{
    return d_ ? d_->path : QString();
}

std::optional<JsonFileStore::Json> JsonFileStore::value(const QString &key) const
{
    if (!d_)
        return std::nullopt;
    const auto it = d_->values.find(key.toStdString());
    if (it == d_->values.end())
        return std::nullopt;
    return *it;
}

bool JsonFileStore::contains(const QString &key) const
{
    return d_ && d_->values.contains(key.toStdString());
}

bool JsonFileStore::setValue(const QString &key, const Json &value)
{
    return changed([&](Json &values) { values[key.toStdString()] = value; });
}

bool JsonFileStore::remove(const QString &key)
{
    return changed([&](Json &values) { values.erase(key.toStdString()); });
}

bool JsonFileStore::clear()
{
    return changed([](Json &values) { values = Json::object(); });
}

void JsonFileStore::onWriteFailed(WriteFailed failed)
{
    if (d_)
        d_->failed = std::move(failed);
}

bool JsonFileStore::writing() const
{
    return d_ && (d_->writing || d_->version != d_->storedVersion);
}

QFuture<bool> JsonFileStore::written()
{
    if (!writing())
        return QtFuture::makeReadyFuture(d_ != nullptr);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    d_->waiting.emplace_back(d_->version, promise);
    return promise->future();
}

bool JsonFileStore::flush()
{
    if (!d_ || d_->version == d_->storedVersion)
        return true;
    const bool ok = d_->disk->write(bytesOf(d_->values), d_->version);
    if (ok) {
        d_->stored = d_->values;
        d_->storedVersion = d_->version;
    } else {
        qCWarning(lcStore) << "store" << d_->path << "could not be written at the end";
    }
    answerWaiting(*d_, d_->version, ok);
    return ok;
}

bool JsonFileStore::changed(const std::function<void(Json &)> &change)
{
    if (!d_)
        return false;
    change(d_->values);
    ++d_->version;
    scheduleWrite(d_);
    return true;
}
