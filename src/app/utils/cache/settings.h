// Typed reads and writes of the settings table's keys: each finds its store, its form and its default in
// the key's row. `member` names the member of a key family (a function's name, a printer's key, a user's id).
#pragma once

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/settings_table.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

class Settings {
public:
    using Json = nlohmann::ordered_json;
    using TextKey = SettingKey<SettingForm::text>;
    using FlagKey = SettingKey<SettingForm::flag>;
    using IntegerKey = SettingKey<SettingForm::integer>;
    using TextListKey = SettingKey<SettingForm::textList>;
    using RecordKey = SettingKey<SettingForm::record>;
    using RecordTextsKey = SettingKey<SettingForm::recordTexts>;
    using RecordMapKey = SettingKey<SettingForm::recordMap>;
    using RecordMapsKey = SettingKey<SettingForm::recordMaps>;
    using RecordMapsTextKey = SettingKey<SettingForm::recordMapsText>;
    using TextListTextKey = SettingKey<SettingForm::textListText>;
    using AnyKey = SettingKey<>;

    static QString text(TextKey key);
    [[nodiscard]] static bool setText(TextKey key, const QString &value);
    static bool flag(FlagKey key, const QString &member = QString());
    [[nodiscard]] static bool setFlag(FlagKey key, bool value, const QString &member = QString());
    // None when absent, for readers whose default is computed.
    static std::optional<qint64> storedInteger(IntegerKey key);
    static qint64 integer(IntegerKey key);
    [[nodiscard]] static bool setInteger(IntegerKey key, qint64 value);
    static QStringList texts(TextListKey key);
    [[nodiscard]] static bool setTexts(TextListKey key, const QStringList &list);

    // A text kept as a JSON string, in whichever store keeps the key (a form that holds JSON text).
    template <SettingForm... Forms>
    static std::optional<QString> storedText(SettingKey<Forms...> key, const QString &member = QString())
    {
        return textIn(key.entry().store, key.name(member));
    }
    template <SettingForm... Forms>
    [[nodiscard]] static bool setStoredText(SettingKey<Forms...> key, const QString &value,
                                            const QString &member = QString())
    {
        return storeTextIn(key.entry().store, key.name(member), value);
    }

    // One record's map, kept as its JSON text; none when absent or empty, and (logged) when not a JSON object.
    static std::optional<Json> recordMap(RecordKey key, const QString &member = QString());
    template <typename Bean>
    static std::optional<Bean> record(RecordKey key, const QString &member = QString())
    {
        std::optional<Bean> result;
        withRecordMap(key, member, [&](const Json &json) { result = Bean::fromJson(json); });
        return result;
    }
    [[nodiscard]] static bool setRecord(RecordKey key, const Json &map, const QString &member = QString());

    template <typename Bean>
    static QList<Bean> records(RecordTextsKey key)
    {
        const auto list = CacheHelper::getObjectList(key.name(), [](const Json &json) { return Bean::fromJson(json); });
        return list.value_or(QList<Bean>());
    }
    template <typename Bean>
    [[nodiscard]] static bool setRecords(RecordTextsKey key, const QList<Bean> &list)
    {
        return CacheHelper::putObjectList(key.name(), list);
    }

    // One record's map in the document store; none when absent or not a map.
    static std::optional<Json> map(RecordMapKey key);
    [[nodiscard]] static bool setMap(RecordMapKey key, const Json &value);

    // A list of record maps; empty when absent or not a list, and (logged) when a record cannot be read.
    template <typename Bean>
    static QList<Bean> maps(RecordMapsKey key)
    {
        QList<Bean> list;
        if (!eachMap(key, [&](const Json &json) { list.append(Bean::fromJson(json)); }))
            list.clear();
        return list;
    }
    template <typename Bean>
    [[nodiscard]] static bool setMaps(RecordMapsKey key, const QList<Bean> &list)
    {
        return writeMaps(key, list.size(), [&](qsizetype i) { return list[i].toJson(); });
    }

    // Removes the key from whichever store keeps it.
    [[nodiscard]] static bool remove(AnyKey key, const QString &member = QString());

private:
    static std::optional<QString> textIn(SettingStore store, const QString &name);
    [[nodiscard]] static bool storeTextIn(SettingStore store, const QString &name, const QString &value);
    static void withRecordMap(RecordKey key, const QString &member, const std::function<void(const Json &)> &use);
    // False when a record could not be read.
    static bool eachMap(RecordMapsKey key, const std::function<void(const Json &)> &use);
    [[nodiscard]] static bool writeMaps(RecordMapsKey key, qsizetype size, const std::function<Json(qsizetype)> &mapAt);
};
