/*
 * Reads and writes settings by the row their key names: the row gives the store, and the key with
 * its member gives the stored name. Four private helpers switch on the store, two for texts and
 * two for JSON values, and the typed methods build on them. Readers check the JSON type before
 * converting, so a value of another form reads as absent. Nothing is cached here, so a read after
 * a write asks the store again.
 */
#include "app/utils/cache/settings.h"

#include "app/utils/cache/credential_store.h"
#include "json_input/json_input.h"

#include <QLoggingCategory>

#include <nlohmann/json.hpp>

Q_LOGGING_CATEGORY(lcSettingsStore, "tagwell.settings")

namespace {

QString fallbackText(const SettingDefault &fallback)
{
    // Defaults of kind none or computed give a null text, so a caller of text() cannot tell them
    // from an empty value; storedText can.
    if (fallback.kind != SettingDefault::Kind::value)
        return QString();
    return QString::fromUtf8(fallback.text.data(), qsizetype(fallback.text.size()));
}

} // namespace

std::optional<QString> Settings::textIn(SettingStore store, const QString &name)
{
    switch (store) {
    case SettingStore::preferences:
        return CacheHelper::getString(name);
    case SettingStore::credentials:
        return Credentials::value(name);
    case SettingStore::documents:
        break;
    }
    // A document may hold any JSON value, and converting a non-string would throw, so it counts as
    // absent.
    const auto stored = CacheHelper::read(name);
    if (!stored || !stored->is_string())
        return std::nullopt;
    return QString::fromStdString(stored->get<std::string>());
}

bool Settings::storeTextIn(SettingStore store, const QString &name, const QString &value)
{
    switch (store) {
    case SettingStore::preferences:
        return CacheHelper::setString(name, value);
    case SettingStore::credentials:
        Credentials::setValue(name, value);
        return true;
    case SettingStore::documents:
        break;
    }
    return CacheHelper::write(name, value.toStdString());
}

QString Settings::text(TextKey key)
{
    // The default applies only when no text is found: with KEY_PHONE_COUNTRY_CODE absent the
    // answer is "+86", but a stored empty text stays empty.
    return storedText(key).value_or(fallbackText(key.fallback()));
}

bool Settings::setText(TextKey key, const QString &value)
{
    return setStoredText(key, value);
}

std::optional<Settings::Json> Settings::valueIn(SettingStore store, const QString &name)
{
    switch (store) {
    case SettingStore::preferences:
        return CacheHelper::readPreference(name);
    case SettingStore::documents:
        return CacheHelper::read(name);
    case SettingStore::credentials:
        break; // the table keeps no value but a text there
    }
    return std::nullopt;
}

bool Settings::storeValueIn(SettingStore store, const QString &name, const Json &value)
{
    switch (store) {
    case SettingStore::preferences:
        return CacheHelper::writePreference(name, value);
    case SettingStore::documents:
        return CacheHelper::write(name, value);
    // A JSON value is refused here and nothing is written; credentials go through storeTextIn,
    // records as their JSON text.
    case SettingStore::credentials:
        break;
    }
    return false;
}

bool Settings::flag(FlagKey key, const QString &member)
{
    const auto stored = valueIn(key.entry().store, key.name(member));
    // Only a real boolean counts. A stored 1 or "true" gives the row's default, which is true for
    // KEY_FIRST.
    return stored && stored->is_boolean() ? stored->get<bool>() : key.fallback().flag;
}

bool Settings::setFlag(FlagKey key, bool value, const QString &member)
{
    return storeValueIn(key.entry().store, key.name(member), value);
}

std::optional<qint64> Settings::storedInteger(IntegerKey key)
{
    const auto stored = valueIn(key.entry().store, key.name());
    // A number stored with a fraction part, such as 20.0, is a float in JSON terms and reads as
    // absent.
    if (!stored || !stored->is_number_integer())
        return std::nullopt;
    return stored->get<qint64>();
}

qint64 Settings::integer(IntegerKey key)
{
    // An absent KEY_MAC_FREQUENCY gives 20. KEY_UNIT has a computed default whose number is 0, so
    // its readers need storedInteger to notice the absence.
    return storedInteger(key).value_or(key.fallback().number);
}

bool Settings::setInteger(IntegerKey key, qint64 value)
{
    return storeValueIn(key.entry().store, key.name(), value);
}

QStringList Settings::texts(TextListKey key)
{
    const auto stored = valueIn(key.entry().store, key.name());
    if (!stored || !stored->is_array())
        return {};
    QStringList list;
    for (const Json &element : *stored) {
        // One element that is not a string discards the whole list: ["a", 1] reads as empty, not
        // as "a".
        if (!element.is_string())
            return {};
        list.append(QString::fromStdString(element.get<std::string>()));
    }
    return list;
}

bool Settings::setTexts(TextListKey key, const QStringList &list)
{
    Json array = Json::array();
    for (const QString &text : list)
        array.push_back(text.toStdString());
    return storeValueIn(key.entry().store, key.name(), array);
}

std::optional<Settings::Json> Settings::recordMap(RecordKey key, const QString &member)
{
    const auto stored = storedText(key, member);
    if (!stored || stored->isEmpty())
        return std::nullopt;
    Json json = JsonInput::parse(*stored);
    if (json.is_discarded() || !json.is_object()) {
        // The warning names the key but not its text, which for KEY_SQL_PASSWORD would hold
        // passwords.
        qCWarning(lcSettingsStore) << key.name(member) << "is not a JSON object and reads as absent";
        return std::nullopt;
    }
    return json;
}

void Settings::withRecordMap(RecordKey key, const QString &member, const std::function<void(const Json &)> &use)
{
    // When there is no map the callback never runs, which leaves record() with no bean. An
    // exception from the callback passes through to the caller, unlike in eachMap.
    if (const auto json = recordMap(key, member))
        use(*json);
}

bool Settings::setRecord(RecordKey key, const Json &map, const QString &member)
{
    return setStoredText(key, CacheHelper::jsonText(map), member);
}

std::optional<Settings::Json> Settings::map(RecordMapKey key)
{
    auto stored = valueIn(key.entry().store, key.name());
    if (!stored || !stored->is_object())
        return std::nullopt;
    return stored;
}

bool Settings::setMap(RecordMapKey key, const Json &value)
{
    return storeValueIn(key.entry().store, key.name(), value);
}

bool Settings::eachMap(RecordMapsKey key, const std::function<void(const Json &)> &use)
{
    const auto stored = valueIn(key.entry().store, key.name());
    // An absent list is not a failure: the callback is not called and the answer is true.
    if (!stored || !stored->is_array())
        return true;
    try {
        // Records before a failing one have already reached the callback. If the second of three
        // throws, the first was delivered and the third never is, so maps() clears its list on
        // false.
        for (const Json &element : *stored)
            use(element);
    } catch (const std::exception &error) {
        qCWarning(lcSettingsStore).noquote() << key.name() << "holds a record that cannot be read:" << error.what();
        return false;
    }
    return true;
}

bool Settings::writeMaps(RecordMapsKey key, qsizetype size, const std::function<Json(qsizetype)> &mapAt)
{
    Json list = Json::array();
    // Indexes run in order from 0 to size - 1, so the stored order is the list's; a size of 0
    // writes an empty array.
    for (qsizetype i = 0; i < size; ++i)
        list.push_back(mapAt(i));
    return storeValueIn(key.entry().store, key.name(), list);
}

bool Settings::remove(AnyKey key, const QString &member)
{
    // For a family only the named member goes: KEY_DEVICE_MAP with member "X" removes
    // "KEY_DEVICE_MAP:X" and leaves other printers alone.
    const QString name = key.name(member);
    switch (key.entry().store) {
    case SettingStore::preferences:
        return CacheHelper::remove(name);
    case SettingStore::documents:
        return CacheHelper::removeDocument(name);
    case SettingStore::credentials:
        break;
    }
    // A credential is removed by setting a null text; recordMap counts an empty text as no record.
    Credentials::setValue(name, QString());
    return true;
}
