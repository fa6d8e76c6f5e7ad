#include "app/utils/cache/json_file_store.h"

#include "app/utils/cache/cache_helper.h"
#include "json_input/json_input.h"

#include <QFile>
#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcStore, "tagwell.store")

struct JsonFileStore::Data {
    QString path;
    Json values = Json::object();
    bool keptAside = false;
};

JsonFileStore::JsonFileStore() = default;
JsonFileStore::~JsonFileStore() = default;
JsonFileStore::JsonFileStore(JsonFileStore &&) noexcept = default;
JsonFileStore &JsonFileStore::operator=(JsonFileStore &&) noexcept = default;

void JsonFileStore::open(const QString &path)
{
    d_ = std::make_unique<Data>();
    d_->path = path;
    QFile file(path);
    if (!file.exists())
        return;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        file.close();
        Json parsed = JsonInput::parse(bytes);
        if (!parsed.is_discarded() && parsed.is_object()) {
            d_->values = std::move(parsed);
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
    if (!d_)
        return false;
    return changed([&](Json &values) { values[key.toStdString()] = value; });
}

bool JsonFileStore::remove(const QString &key)
{
    if (!d_)
        return false;
    return changed([&](Json &values) { values.erase(key.toStdString()); });
}

bool JsonFileStore::clear()
{
    if (!d_)
        return false;
    return changed([](Json &values) { values = Json::object(); });
}

bool JsonFileStore::changed(const std::function<void(Json &)> &change)
{
    // A change the file did not take is taken back, so that the run goes on with what is stored and the
    // next write of another key does not store it behind the caller's back.
    Json before = d_->values;
    change(d_->values);
    if (save())
        return true;
    d_->values = std::move(before);
    return false;
}

bool JsonFileStore::save() const
{
    const std::string text = d_->values.dump();
    if (CacheHelper::writeFile(d_->path, QByteArray::fromStdString(text)))
        return true;
    qCWarning(lcStore) << "store" << d_->path << "could not be written";
    return false;
}
