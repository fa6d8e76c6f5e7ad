// Every named setting in one table: the key as it is stored, the store that keeps it, the form of its
// value there and what a reader gets when it is absent. Accessors name their key through SettingKey, which
// finds the row when the program is compiled, so an accessor cannot use a key or a form the table does not
// list; settings.h gives each row its typed accessor.
#pragma once

#include <QString>

#include <cstddef>
#include <string_view>

enum class SettingStore : quint8 {
    preferences,
    documents,
    credentials,
};

// How the value is kept in its store.
enum class SettingForm : quint8 {
    text,            // a JSON string
    flag,            // a JSON boolean
    integer,         // a JSON integer
    textList,        // an array of strings
    record,          // a string holding the JSON text of one record's map
    recordTexts,     // an array of strings, each the JSON text of one record's map
    recordMap,       // one record's map
    recordMaps,      // an array of record maps
    recordMapsText,  // a string holding the JSON text of an array of record maps
    textListText,    // a string holding the JSON text of an array of strings
};

// Keys that name one value, or a stem that names a family of values by what follows it.
enum class SettingFamily : quint8 {
    single,
    perFunction, // the stem, "_" and the upper-case name of a fill function
    perPrinter,  // the stem, ":" and a stored printer's key
    perUser,     // the stem directly followed by the signed-in user's id
};

struct SettingDefault {
    enum class Kind : quint8 {
        value,    // the flag, number or text below; an empty list for the list forms
        none,     // no value: the reader answers with nothing
        computed, // built by the accessor from other settings or the locale
    };
    Kind kind = Kind::value;
    bool flag = false;
    qint64 number = 0;
    std::string_view text;

    // Named apart: a string literal would pick a bool overload.
    static constexpr SettingDefault flagOf(bool value) { return {Kind::value, value, 0, {}}; }
    static constexpr SettingDefault numberOf(qint64 value) { return {Kind::value, false, value, {}}; }
    static constexpr SettingDefault textOf(std::string_view value) { return {Kind::value, false, 0, value}; }
    static constexpr SettingDefault empty() { return {}; }
    static constexpr SettingDefault none() { return {Kind::none, false, 0, {}}; }
    static constexpr SettingDefault computed() { return {Kind::computed, false, 0, {}}; }
};

struct SettingEntry {
    std::string_view key;
    SettingFamily family;
    SettingStore store;
    SettingForm form;
    SettingDefault fallback;
};

namespace settings_table_detail {

using F = SettingForm;
using D = SettingDefault;
constexpr SettingFamily one = SettingFamily::single;
constexpr SettingStore pref = SettingStore::preferences;
constexpr SettingStore doc = SettingStore::documents;
constexpr SettingStore cred = SettingStore::credentials;

// clang-format off
inline constexpr SettingEntry table[] = {
    {"KEY_TOKEN",                      one,                        cred, F::text,         D::textOf("")},
    {"KEY_SQL_PASSWORD",               SettingFamily::perUser,     cred, F::record,       D::none()},
    {"KEY_USER_DATA",                  one,                        pref, F::record,       D::none()},
    {"KEY_GUEST_ID",                   one,                        pref, F::text,         D::textOf("")},
    {"KEY_LOGIN_TYPE_NAME",            one,                        pref, F::text,         D::none()},
    {"KEY_LOGIN_USER",                 one,                        pref, F::text,         D::none()},
    {"KEY_PHONE_COUNTRY_CODE",         one,                        pref, F::text,         D::textOf("+86")},
    {"KEY_LANGUAGE",                   one,                        pref, F::text,         D::textOf("")},
    {"KEY_HOST",                       one,                        pref, F::text,         D::textOf("")},
    {"KEY_HOST_CUSTOM",                one,                        pref, F::text,         D::textOf("")},
    {"KEY_NET_DEVICE",                 one,                        pref, F::text,         D::textOf("")},
    // The API origin that issued the stored token; the token goes to no other.
    {"KEY_TOKEN_ORIGIN",               one,                        pref, F::text,         D::textOf("")},
    {"KEY_SCENE_FIRST",                one,                        pref, F::text,         D::textOf("")},
    {"KEY_UPDATE_VERSION_DAY",         one,                        pref, F::text,         D::textOf("")},
    {"KEY_TEMPLATE_NAME",              one,                        pref, F::text,         D::none()},
    {"KEY_PRINTER",                    one,                        pref, F::text,         D::textOf("")},
    {"KEY_FIRST",                      one,                        pref, F::flag,         D::flagOf(true)},
    {"KEY_DELETE_STORAGE",             one,                        pref, F::flag,         D::flagOf(false)},
    {"KEY_NEW_TEMPLATE_NAME",          one,                        pref, F::flag,         D::flagOf(true)},
    {"KEY_CLOUD_SAVE_NEVER_TIP",       one,                        pref, F::flag,         D::flagOf(false)},
    // The print-log switch, whatever its name says.
    {"KEY_WINDOW_SIZE",                one,                        pref, F::flag,         D::flagOf(false)},
    {"KEY_FIRST_USED",                 SettingFamily::perFunction, pref, F::flag,         D::flagOf(false)},
    {"KEY_UNIT",                       one,                        pref, F::integer,      D::computed()},
    {"KEY_MAC_FREQUENCY",              one,                        pref, F::integer,      D::numberOf(20)},
    {"KEY_DEVICE_PREFIX",              one,                        pref, F::textList,     D::empty()},
    {"KEY_TEMPLATE",                   one,                        pref, F::record,       D::computed()},
    {"KEY_CUR_DEVICE",                 one,                        pref, F::record,       D::computed()},
    {"KEY_TEMPLATE_FILL",              SettingFamily::perFunction, pref, F::record,       D::none()},
    {"KEY_VARIABLE_TEMPLATE",          SettingFamily::perFunction, pref, F::record,       D::none()},
    {"KEY_HOME_AD",                    one,                        pref, F::recordTexts,  D::empty()},
    {"KEY_SCENE_FIRST_TEMPLATES",      one,                        pref, F::recordTexts,  D::empty()},
    {"KEY_SYMBOLS_ICONS_MY",           one,                        pref, F::recordTexts,  D::empty()},
    {"KEY_TEMPLATE_ICONS_MY",          one,                        pref, F::recordTexts,  D::empty()},
    {"KEY_CLASSIFICATION_STRUCTURES",  one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_SYMBOLS_ICONS",              one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_TEMPLATE_ICONS",             one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_SYMBOLS_SHAPES",             one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_FONT_GROUPS",                one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_DEVICE_CONFIG",              one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_TEMPLATE_CUSTOM",            one,                        doc,  F::recordMaps,   D::empty()},
    {"KEY_COURSE_MINE",                one,                        doc,  F::recordMap,    D::none()},
    {"KEY_PDF_SETTING",                one,                        doc,  F::recordMap,    D::computed()},
    {"KEY_IMPORT_DATA_SOURCE_RECORD",  one,                        doc,  F::recordMapsText, D::empty()},
    {"KEY_DEVICE_LIST",                one,                        doc,  F::textListText, D::empty()},
    {"KEY_DEVICE_MAP",                 SettingFamily::perPrinter,  doc,  F::record,       D::none()},
};
// clang-format on

// Each store keeps what its readers can read: the credential store only texts (a record as its JSON text),
// and lists of record texts are read from the preference store only.
consteval bool storesKeepTheirForms()
{
    for (const SettingEntry &row : table) {
        if (row.store == SettingStore::credentials && row.form != SettingForm::text && row.form != SettingForm::record)
            return false;
        if (row.form == SettingForm::recordTexts && row.store != SettingStore::preferences)
            return false;
    }
    return true;
}
static_assert(storesKeepTheirForms(), "a row of the settings table names a store that cannot keep its form");

template <SettingForm... Forms>
consteval std::size_t indexOf(std::string_view key)
{
    for (std::size_t i = 0; i < std::size(table); ++i) {
        if (table[i].key == key) {
            if (sizeof...(Forms) > 0 && ((table[i].form != Forms) && ...))
                throw "the settings table lists this key with another form";
            return i;
        }
    }
    throw "the settings table does not list this key";
}

} // namespace settings_table_detail

inline constexpr auto &settingsTable = settings_table_detail::table;

// A key of the table, read or written in one of `Forms` (any form when none is named); made only from a
// key text known when compiling.
template <SettingForm... Forms>
class SettingKey {
public:
    consteval SettingKey(const char *key) : index_(settings_table_detail::indexOf<Forms...>(key)) {}
    // A key of any form is a key that names no form.
    template <SettingForm... Other>
        requires(sizeof...(Forms) == 0 && sizeof...(Other) > 0)
    constexpr SettingKey(const SettingKey<Other...> &key) : index_(key.index())
    {
    }

    constexpr std::size_t index() const { return index_; }

    const SettingEntry &entry() const { return settingsTable[index_]; }
    // The stored key: the table's key for a single setting, the stem and its `member` for a family.
    QString name(const QString &member = QString()) const
    {
        const SettingEntry &row = entry();
        const QString stem = QString::fromLatin1(row.key.data(), qsizetype(row.key.size()));
        switch (row.family) {
        case SettingFamily::single:
            return stem;
        case SettingFamily::perFunction:
            return stem + QLatin1Char('_') + member;
        case SettingFamily::perPrinter:
            return stem + QLatin1Char(':') + member;
        case SettingFamily::perUser:
            return stem + member;
        }
        return stem;
    }
    const SettingDefault &fallback() const { return entry().fallback; }

private:
    std::size_t index_;
};
