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
    // The value under a name in a store that keeps JSON values (not the credential store).
    static std::optional<Json> valueIn(SettingStore store, const QString &name);
    [[nodiscard]] static bool storeValueIn(SettingStore store, const QString &name, const Json &value);
    [[nodiscard]] static bool storeTextIn(SettingStore store, const QString &name, const QString &value);
    static void withRecordMap(RecordKey key, const QString &member, const std::function<void(const Json &)> &use);
    // False when a record could not be read.
    static bool eachMap(RecordMapsKey key, const std::function<void(const Json &)> &use);
    [[nodiscard]] static bool writeMaps(RecordMapsKey key, qsizetype size, const std::function<Json(qsizetype)> &mapAt);
};

// A row of the table with the reads and writes of its form, in the store the row names. The forms that
// hold records are read and written by CacheUtil, which knows their beans.
template <SettingForm Form>
class Setting : public SettingKey<Form> {
public:
    consteval Setting(const char *key) : SettingKey<Form>(key) {}
};

template <>
class Setting<SettingForm::text> : public Settings::TextKey {
public:
    consteval Setting(const char *key) : SettingKey(key) {}
    QString get() const { return Settings::text(*this); }
    [[nodiscard]] bool set(const QString &value) const { return Settings::setText(*this, value); }
};

template <>
class Setting<SettingForm::flag> : public Settings::FlagKey {
public:
    consteval Setting(const char *key) : SettingKey(key) {}
    bool get(const QString &member = QString()) const { return Settings::flag(*this, member); }
    [[nodiscard]] bool set(bool value, const QString &member = QString()) const
    {
        return Settings::setFlag(*this, value, member);
    }
    [[nodiscard]] bool remove(const QString &member = QString()) const { return Settings::remove(*this, member); }
};

template <>
class Setting<SettingForm::integer> : public Settings::IntegerKey {
public:
    consteval Setting(const char *key) : SettingKey(key) {}
    qint64 get() const { return Settings::integer(*this); }
    // None when absent, for readers whose default is computed.
    std::optional<qint64> stored() const { return Settings::storedInteger(*this); }
    [[nodiscard]] bool set(qint64 value) const { return Settings::setInteger(*this, value); }
};

template <>
class Setting<SettingForm::textList> : public Settings::TextListKey {
public:
    consteval Setting(const char *key) : SettingKey(key) {}
    QStringList get() const { return Settings::texts(*this); }
    [[nodiscard]] bool set(const QStringList &list) const { return Settings::setTexts(*this, list); }
};

// The accessor of every row of the table, by the setting's name.
namespace AppSettings {
using F = SettingForm;
// Secrets, kept only in the credential store.
inline constexpr Setting<F::text> token{"KEY_TOKEN"};
// One map of document ids to passwords per user, the member being the user's id.
inline constexpr Setting<F::record> sqlPassword{"KEY_SQL_PASSWORD"};

inline constexpr Setting<F::record> userData{"KEY_USER_DATA"};
// Always the empty text: this application never has a guest account of its own.
inline constexpr Setting<F::text> guestId{"KEY_GUEST_ID"};
inline constexpr Setting<F::text> loginTypeName{"KEY_LOGIN_TYPE_NAME"};
inline constexpr Setting<F::text> loginUser{"KEY_LOGIN_USER"};
inline constexpr Setting<F::text> phoneCountryCode{"KEY_PHONE_COUNTRY_CODE"};
// The chosen language code; empty when the user chose none (the system's language applies).
inline constexpr Setting<F::text> language{"KEY_LANGUAGE"};
inline constexpr Setting<F::text> host{"KEY_HOST"};
inline constexpr Setting<F::text> hostCustom{"KEY_HOST_CUSTOM"};
inline constexpr Setting<F::text> netDevice{"KEY_NET_DEVICE"};
// The API origin that issued the stored token; the token goes to no other.
inline constexpr Setting<F::text> tokenOrigin{"KEY_TOKEN_ORIGIN"};
inline constexpr Setting<F::text> sceneFirst{"KEY_SCENE_FIRST"};
inline constexpr Setting<F::text> updateVersionDay{"KEY_UPDATE_VERSION_DAY"};
// The proposed title last handed out; CacheUtil::getTemplateName advances it.
inline constexpr Setting<F::text> templateName{"KEY_TEMPLATE_NAME"};
// The current printer's name from before the printer was kept as a record.
inline constexpr Setting<F::text> printer{"KEY_PRINTER"};

// CacheUtil::setFirst also ends the first start of this run.
inline constexpr Setting<F::flag> first{"KEY_FIRST"};
inline constexpr Setting<F::flag> deleteStorage{"KEY_DELETE_STORAGE"};
inline constexpr Setting<F::flag> newTemplateName{"KEY_NEW_TEMPLATE_NAME"};
inline constexpr Setting<F::flag> cloudSaveNeverTip{"KEY_CLOUD_SAVE_NEVER_TIP"};
// Whether each print is logged, kept under the name of an old setting.
inline constexpr Setting<F::flag> printSaveLog{"KEY_WINDOW_SIZE"};
// Per fill function (CacheUtil::funKey).
inline constexpr Setting<F::flag> firstUsed{"KEY_FIRST_USED"};

inline constexpr Setting<F::integer> unit{"KEY_UNIT"};
inline constexpr Setting<F::integer> macFrequency{"KEY_MAC_FREQUENCY"};
inline constexpr Setting<F::textList> devicePrefix{"KEY_DEVICE_PREFIX"};

inline constexpr Setting<F::record> labelTemplate{"KEY_TEMPLATE"};
inline constexpr Setting<F::record> curDevice{"KEY_CUR_DEVICE"};
inline constexpr Setting<F::record> templateFill{"KEY_TEMPLATE_FILL"};
inline constexpr Setting<F::record> variableTemplate{"KEY_VARIABLE_TEMPLATE"};
inline constexpr Setting<F::recordTexts> homeAd{"KEY_HOME_AD"};
inline constexpr Setting<F::recordTexts> sceneFirstTemplates{"KEY_SCENE_FIRST_TEMPLATES"};
inline constexpr Setting<F::recordTexts> usedSymbols{"KEY_SYMBOLS_ICONS_MY"};
inline constexpr Setting<F::recordTexts> usedMaterialIcons{"KEY_TEMPLATE_ICONS_MY"};

inline constexpr Setting<F::recordMaps> classifications{"KEY_CLASSIFICATION_STRUCTURES"};
inline constexpr Setting<F::recordMaps> symbolsIcons{"KEY_SYMBOLS_ICONS"};
inline constexpr Setting<F::recordMaps> templateIcons{"KEY_TEMPLATE_ICONS"};
inline constexpr Setting<F::recordMaps> symbolsShapes{"KEY_SYMBOLS_SHAPES"};
inline constexpr Setting<F::recordMaps> fontGroups{"KEY_FONT_GROUPS"};
inline constexpr Setting<F::recordMaps> deviceConfig{"KEY_DEVICE_CONFIG"};
inline constexpr Setting<F::recordMaps> templateCustom{"KEY_TEMPLATE_CUSTOM"};
inline constexpr Setting<F::recordMap> courseMine{"KEY_COURSE_MINE"};
inline constexpr Setting<F::recordMap> pdfSetting{"KEY_PDF_SETTING"};
inline constexpr Setting<F::recordMapsText> importDataSourceRecord{"KEY_IMPORT_DATA_SOURCE_RECORD"};
inline constexpr Setting<F::textListText> deviceList{"KEY_DEVICE_LIST"};
// Per stored printer, the member being the printer's key.
inline constexpr Setting<F::record> deviceMap{"KEY_DEVICE_MAP"};
} // namespace AppSettings
