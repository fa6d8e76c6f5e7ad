// The settings table against the accessors: every key listed once, each accessor storing its key in the
// listed form and reading back what it stored, each default what an empty store gives; and the files an
// earlier version wrote read back and are written again byte for byte.
#include "app_test_env.h"

#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/settings_table.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_util.h"
#include "app/utils/signed_in_user.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

// Named, since the test program is built from files merged into one: nothing here may meet another
// file's helpers.
namespace settings_table_test {

using Json = nlohmann::ordered_json;

// 2024-03-05 10:00 UTC.
constexpr qint64 kTableNow = 1709632800000;

// Builds a record from JSON text through its own fromJson. Malformed sample text makes the parse
// throw, which fails the test that uses it.
template <typename Bean>
Bean bean(const char *json)
{
    return Bean::fromJson(Json::parse(json));
}

// One value for every setting, written in a fixed order through the accessors, as the fixture files under
// tests/fixtures/app/settings were written by an earlier version.
void writeEverySetting()
{
    // The result is compared with the fixture files byte for byte, so a changed value or an added
    // write here needs matching fixtures.
    EXPECT_TRUE(AppSettings::loginTypeName.set(QStringLiteral("phone")));
    EXPECT_TRUE(AppSettings::loginUser.set(QStringLiteral("13800000000")));
    // An empty text is still a stored value, distinct from an absent key, so the entry has to
    // appear in the file.
    EXPECT_TRUE(AppSettings::guestId.set(QString()));
    EXPECT_TRUE(AppSettings::phoneCountryCode.set(QStringLiteral("+44")));
    EXPECT_TRUE(AppSettings::language.set(QStringLiteral("de_DE")));
    EXPECT_TRUE(AppSettings::host.set(QStringLiteral("https://api.example.test")));
    EXPECT_TRUE(AppSettings::hostCustom.set(QStringLiteral("http://127.0.0.1:8080")));
    EXPECT_TRUE(AppSettings::netDevice.set(QStringLiteral(R"({"name":"desk","platform":"linux"})")));
    EXPECT_TRUE(AppSettings::tokenOrigin.set(QStringLiteral("https://api.example.test")));
    EXPECT_TRUE(AppSettings::sceneFirst.set(QStringLiteral("scene-7")));
    EXPECT_TRUE(AppSettings::updateVersionDay.set(QStringLiteral("2.1.020240305")));
    EXPECT_TRUE(AppSettings::templateName.set(QStringLiteral("20240305-07")));
    EXPECT_TRUE(CacheUtil::setFirst());
    EXPECT_TRUE(AppSettings::deleteStorage.set(true));
    EXPECT_TRUE(AppSettings::newTemplateName.set(false));
    EXPECT_TRUE(AppSettings::cloudSaveNeverTip.set(true));
    EXPECT_TRUE(AppSettings::printSaveLog.set(true));
    EXPECT_TRUE(CacheUtil::setFirstUsed(AppFun::scan_fill));
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    // Written by no accessor; an earlier installation may hold them.
    EXPECT_TRUE(CacheHelper::setInt(QLatin1String("KEY_MAC_FREQUENCY"), 35));
    EXPECT_TRUE(CacheHelper::setString(QLatin1String("KEY_PRINTER"), QStringLiteral("Office")));
    EXPECT_TRUE(CacheUtil::setUserData(bean<UserBean>(R"({"id":"u1","name":"Ana","email":"ana@example.test"})")));
    TemplateBean label = bean<TemplateBean>(R"({"title":"Shelf","width":50.0,"height":30.0,"type":1})");
    // The length is given explicitly and includes the line ending, which must come through
    // unchanged. In Base64 these six bytes are iVBORw0K, the text the reading test expects.
    label.backgroundData = QByteArray("\x89PNG\r\n", 6);
    EXPECT_TRUE(CacheUtil::setTemplate(label));
    // TW-200 does not last: remembering TW-300 further down makes that one the current printer. It
    // also never enters the list of stored printers, where the reading test expects TW-300 alone.
    EXPECT_TRUE(CacheUtil::setCurDevice(DeviceBean(QStringLiteral("TW-200"), QStringLiteral("AA:BB:CC:DD:EE:01"))));
    EXPECT_TRUE(CacheUtil::setSceneFirstTemplates(
        {bean<TemplateBean>(R"({"id":"t1","title":"Jar","width":40.0,"height":40.0})")}));
    EXPECT_TRUE(
        CacheUtil::setHomeAds({bean<BannerBean>(R"({"id":"b1","assets":"https://cdn.example.test/b1.png","seq":2})")}));
    EXPECT_TRUE(AppSettings::devicePrefix.set({QStringLiteral("TW"), QStringLiteral("LB")}));
    EXPECT_TRUE(CacheUtil::setTemplateFill(
        bean<TemplateBean>(R"({"id":"f1","title":"Fill","width":60.0,"height":20.0})"), AppFun::fill));
    // The same label, background included, is stored a second time under a per-function key, so
    // the Base64 form is covered there too.
    EXPECT_TRUE(CacheUtil::setVariableTemplate(label, AppFun::scan_gun));
    EXPECT_TRUE(CacheUtil::setUsedTemplateSymbol(bean<IconBean>(R"({"id":"s1","name":"star","icon":"s1.svg"})")));
    EXPECT_TRUE(CacheUtil::setUsedMaterialIcon(bean<IconBean>(R"({"id":"m1","name":"leaf","icon":"m1.svg"})")));

    EXPECT_TRUE(CacheUtil::writeTemplateSymbols({bean<IconBean>(R"({"id":"s2","name":"moon"})")}));
    EXPECT_TRUE(CacheUtil::writeTemplateIcons({bean<IconBean>(R"({"id":"m2","name":"tree"})")}));
    EXPECT_TRUE(CacheUtil::writeTemplateShapes({bean<ShapeBean>(R"({"code":"round"})")}));
    EXPECT_TRUE(CacheUtil::writeFontGroups({bean<FontGroupBean>(R"({"locale":"de_DE","local_name":"Deutsch"})")}));
    EXPECT_TRUE(CacheUtil::writeCourse(bean<CourseBean>(R"({"link":"https://example.test/course"})")));
    // One call with effects in several places: the printer becomes the current one, its key joins
    // the list of stored printers, and its record is kept under that key.
    EXPECT_TRUE(CurrentPrinter::instance().remember(
        DeviceBean(QStringLiteral("TW-300"), QStringLiteral("AA:BB:CC:DD:EE:02")), true));
    EXPECT_TRUE(CacheUtil::writeClassifications({bean<ClassificationBean>(R"({"id":"c1","name":"Food"})")}));
    EXPECT_TRUE(CacheUtil::writeDeviceConfig({bean<DeviceConfigBean>(R"({"name":"TW-300","dpi":"300"})")}));
    EXPECT_TRUE(CacheUtil::writeCustomTemplate(label));
    HomePdfSettingBean pdf;
    pdf.paperWidth = 80;
    // Above the upper limit on purpose: it is stored and read back as 220.
    pdf.paperHeight = 300;
    pdf.waterData = QByteArray("mark");
    EXPECT_TRUE(CacheUtil::writePdfSetting(pdf));
    // The assertion macros that stop a test return from the enclosing function without a value,
    // which works here because this function returns void.
    ASSERT_TRUE(CacheUtil::writeImportDataSource(DocBean({.id = "d1", .name = "prices.xlsx"})));
}

// Gives a Qt text as a UTF-8 JSON string, so all readers can return one type and be compared with
// plain literals.
Json text(const QString &value)
{
    return value.toStdString();
}

// Nothing stored becomes JSON null, which keeps it apart from a stored empty text.
Json optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : Json();
}

// Reduces a list of records to one telling field of each, in list order, so a whole list can be
// compared with a short literal.
template <typename List, typename Field>
Json fields(const List &list, Field field)
{
    // Starts as an array because a default-constructed value is null: an empty list would then
    // read as null and not as the expected [].
    Json json = Json::array();
    for (const auto &element : list)
        json.push_back(text(field(element)));
    return json;
}

// accept comes first because parse throws on malformed text. Valid JSON that is not an object,
// such as [1], is refused as well.
bool isObjectText(const QString &value)
{
    return Json::accept(value.toStdString()) && Json::parse(value.toStdString()).is_object();
}

// Whether the store keeps the value under `name` in the form the table lists.
bool holdsForm(const SettingEntry &entry, const QString &name)
{
    // A missing list fails, but a list that is present and empty passes, since there is no element
    // to refuse.
    const auto allObjectTexts = [](const std::optional<QStringList> &list) {
        return list && std::all_of(list->begin(), list->end(), isObjectText);
    };
    // For documents that hold JSON inside a string. Anything else, be it absent, not a string or
    // not parseable, comes back as null, which none of the checks below accepts.
    const auto parsedText = [](const std::optional<Json> &value) {
        return value && value->is_string() && Json::accept(value->get<std::string>())
                   ? Json::parse(value->get<std::string>())
                   : Json();
    };
    // The array check is needed before looking at the elements: null has no elements and would
    // pass, and iterating an object visits its values.
    const auto allOf = [](const Json &list, bool (Json::*is)() const noexcept) {
        return list.is_array() && std::all_of(list.begin(), list.end(), [&](const Json &e) { return (e.*is)(); });
    };
    // Credentials are plain texts, so two forms are possible here: any text, or a text holding a
    // JSON object. An entry listed there with another form fails.
    if (entry.store == SettingStore::credentials) {
        const auto value = Credentials::value(name);
        return value && (entry.form == SettingForm::text || (entry.form == SettingForm::record && isObjectText(*value)));
    }
    if (entry.store == SettingStore::documents) {
        const auto value = CacheHelper::read(name);
        // Forms differ in nesting. The map forms are JSON within the document itself, the forms
        // ending in Text are a single string that holds a JSON array, and a record is a string
        // that holds an object.
        switch (entry.form) {
        case SettingForm::recordMap:
            return value && value->is_object();
        case SettingForm::recordMaps:
            return value && allOf(*value, &Json::is_object);
        case SettingForm::recordMapsText:
            return allOf(parsedText(value), &Json::is_object);
        case SettingForm::textListText:
            return allOf(parsedText(value), &Json::is_string);
        case SettingForm::record:
            return parsedText(value).is_object();
        default:
            return false;
        }
    }
    // Entries of neither store above are preferences, each form read through the getter that
    // belongs to it. Forms that exist for documents alone end in the default and fail.
    switch (entry.form) {
    case SettingForm::text:
        return CacheHelper::getString(name).has_value();
    case SettingForm::flag:
        return CacheHelper::getBool(name).has_value();
    case SettingForm::integer:
        return CacheHelper::getInt(name).has_value();
    case SettingForm::textList:
        return CacheHelper::getStringList(name).has_value();
    case SettingForm::record:
        // The first call makes sure there is a value before the second one is dereferenced.
        return CacheHelper::getString(name) && isObjectText(*CacheHelper::getString(name));
    case SettingForm::recordTexts:
        return allObjectTexts(CacheHelper::getStringList(name));
    default:
        return false;
    }
}

// What each case's reader gives when nothing is stored, written out here rather than taken from the table:
// null where nothing is read, a name taken from the clock (the new label's title) or from the locale.
std::map<std::string_view, Json> emptyStoreReads()
{
    // Null stands for a reader that returns nothing, the empty array for a reader that returns a
    // list without entries; the two do not compare equal.
    const Json none;
    const Json empty = Json::array();
    // The values are what the case's reader returns, which is not always the setting as a whole:
    // the PDF setting appears as its paper width, 0.0, the template as its title, and KEY_PRINTER
    // as the address of the current printer. The unit comes from the locale, so it is computed
    // here and not fixed.
    return {
        {"KEY_TOKEN", ""}, {"KEY_SQL_PASSWORD", none}, {"KEY_USER_DATA", none}, {"KEY_GUEST_ID", ""},
        {"KEY_LOGIN_TYPE_NAME", none}, {"KEY_LOGIN_USER", none}, {"KEY_PHONE_COUNTRY_CODE", "+86"},
        {"KEY_LANGUAGE", ""}, {"KEY_HOST", ""}, {"KEY_HOST_CUSTOM", ""}, {"KEY_NET_DEVICE", ""},
        {"KEY_TOKEN_ORIGIN", ""}, {"KEY_SCENE_FIRST", ""}, {"KEY_UPDATE_VERSION_DAY", ""},
        {"KEY_TEMPLATE_NAME", none}, {"KEY_PRINTER", ""}, {"KEY_FIRST", true}, {"KEY_DELETE_STORAGE", false},
        {"KEY_NEW_TEMPLATE_NAME", true}, {"KEY_CLOUD_SAVE_NEVER_TIP", false}, {"KEY_WINDOW_SIZE", false},
        {"KEY_FIRST_USED", false}, {"KEY_UNIT", static_cast<int>(LocaleUtil::getDefaultUnit())},
        {"KEY_MAC_FREQUENCY", 20}, {"KEY_DEVICE_PREFIX", empty}, {"KEY_TEMPLATE", "2024030501"},
        {"KEY_CUR_DEVICE", ""}, {"KEY_TEMPLATE_FILL", none}, {"KEY_VARIABLE_TEMPLATE", none},
        {"KEY_HOME_AD", empty}, {"KEY_SCENE_FIRST_TEMPLATES", empty}, {"KEY_SYMBOLS_ICONS_MY", empty},
        {"KEY_TEMPLATE_ICONS_MY", empty}, {"KEY_CLASSIFICATION_STRUCTURES", empty}, {"KEY_SYMBOLS_ICONS", empty},
        {"KEY_TEMPLATE_ICONS", empty}, {"KEY_SYMBOLS_SHAPES", empty}, {"KEY_FONT_GROUPS", empty},
        {"KEY_DEVICE_CONFIG", empty}, {"KEY_TEMPLATE_CUSTOM", empty}, {"KEY_COURSE_MINE", none},
        {"KEY_PDF_SETTING", 0.0}, {"KEY_IMPORT_DATA_SOURCE_RECORD", empty}, {"KEY_DEVICE_LIST", empty},
        {"KEY_DEVICE_MAP", none},
    };
}

// The default the table lists for the entry, as a reader would give it; none for a computed one.
std::optional<Json> listedDefault(const SettingEntry &entry)
{
    // Two different kinds of nothing: a computed default gives nullopt and is not compared, while
    // the kind none gives an optional that holds null and is compared as null.
    switch (entry.fallback.kind) {
    case SettingDefault::Kind::computed:
        return std::nullopt;
    case SettingDefault::Kind::none:
        return Json();
    default:
        break;
    }
    // The remaining kinds carry a literal, and the form tells which member of the fallback holds
    // it. Forms that are not a single value default to an empty list.
    switch (entry.form) {
    case SettingForm::text:
        return std::string(entry.fallback.text);
    case SettingForm::flag:
        return entry.fallback.flag;
    case SettingForm::integer:
        return entry.fallback.number;
    default:
        return Json::array();
    }
}

// One accessor pair of a table key: the stored key it uses, a write of a sample value, a read back, and the
// value read back after the write. Keys that no accessor writes or reads are reached the way the
// application meets them (an earlier installation's value; the fallback printer seen through the current
// printer).
struct AccessorCase {
    // The key as the settings table spells it, used to find the case for an entry.
    const char *key;
    // The key really used in the store. It differs from the table's for families, where a
    // function, a printer or a user is part of it, as in KEY_DEVICE_MAP followed by a colon and
    // the printer's key.
    QString stored;
    // Reports whether the write succeeded. Setters used without a result are wrapped to return
    // true, so that their effect is judged by the read back alone.
    std::function<bool()> write;
    // Called twice per key, before and after the write, so it has to cope with an empty store.
    std::function<Json()> read;
    Json written;
};

// Shared by the cases for the current printer and for the stored printers, so that its key and its
// record always belong together.
const DeviceBean printer(QStringLiteral("TW-300"), QStringLiteral("AA:BB:CC:DD:EE:02"));

// The key depends on the address alone; the name plays no part in it.
QString printerKey()
{
    return AttributeTool::generateKey(printer.mac);
}

// Built anew on each call, because cleaning up uses the list as well as the test itself. A setting
// added to the table needs a row here and one in emptyStoreReads.
std::vector<AccessorCase> accessorCases()
{
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    // Shortens the rows of the per-function settings, which each pick one function to stand for
    // the family.
    const auto fun = [](const char *stem, AppFun f) { return CacheUtil::funKey(stem, f); };
    const TemplateBean label = bean<TemplateBean>(R"({"id":"t1","title":"Shelf","width":50.0,"height":30.0})");
    const auto title = [](const TemplateBean &t) { return t.title; };
    // Generic, so it serves each record type that has an id field.
    const auto id = [](const auto &record) { return record.id; };
    // Lambdas that need label, id or title capture by value, since they are called after this
    // function has returned and its locals are gone. The SQL password row expects the key of user
    // u1, which SetUp signs in. The last two rows share one write: writeDevice both adds the key
    // to the list and stores the record. A font group's locale is read back from its group field.
    return {
        {"KEY_TOKEN", key("KEY_TOKEN"), [] { CacheUtil::setToken("tok"); return true; },
         [] { return text(CacheUtil::getToken()); }, "tok"},
        {"KEY_SQL_PASSWORD", CacheUtil::sqlPasswordKey("u1"), [] { CacheUtil::writeSqlPassword("doc", "pw"); return true; },
         [] { return optionalText(CacheUtil::readSqlPassword("doc")); }, "pw"},
        {"KEY_USER_DATA", key("KEY_USER_DATA"), [] { return CacheUtil::setUserData(bean<UserBean>(R"({"id":"u1"})")); },
         [] { const auto user = CacheUtil::getUserData(); return user ? text(user->id) : Json(); }, "u1"},
        {"KEY_GUEST_ID", key("KEY_GUEST_ID"), [] { return AppSettings::guestId.set(QString()); }, [] { return text(AppSettings::guestId.get()); },
         ""},
        {"KEY_LOGIN_TYPE_NAME", key("KEY_LOGIN_TYPE_NAME"), [] { return AppSettings::loginTypeName.set("phone"); },
         [] { return optionalText(CacheHelper::getString("KEY_LOGIN_TYPE_NAME")); }, "phone"},
        {"KEY_LOGIN_USER", key("KEY_LOGIN_USER"), [] { return AppSettings::loginUser.set("ana"); },
         [] { return optionalText(CacheHelper::getString("KEY_LOGIN_USER")); }, "ana"},
        {"KEY_PHONE_COUNTRY_CODE", key("KEY_PHONE_COUNTRY_CODE"), [] { return AppSettings::phoneCountryCode.set("+44"); },
         [] { return text(AppSettings::phoneCountryCode.get()); }, "+44"},
        {"KEY_LANGUAGE", key("KEY_LANGUAGE"), [] { return AppSettings::language.set("de_DE"); },
         [] { return text(AppSettings::language.get()); }, "de_DE"},
        {"KEY_HOST", key("KEY_HOST"), [] { return AppSettings::host.set("https://a.test"); }, [] { return text(AppSettings::host.get()); },
         "https://a.test"},
        {"KEY_HOST_CUSTOM", key("KEY_HOST_CUSTOM"), [] { return AppSettings::hostCustom.set("http://127.0.0.1"); },
         [] { return text(AppSettings::hostCustom.get()); }, "http://127.0.0.1"},
        {"KEY_NET_DEVICE", key("KEY_NET_DEVICE"), [] { return AppSettings::netDevice.set("{}"); },
         [] { return text(AppSettings::netDevice.get()); }, "{}"},
        {"KEY_TOKEN_ORIGIN", key("KEY_TOKEN_ORIGIN"), [] { return AppSettings::tokenOrigin.set("https://a.test"); },
         [] { return text(AppSettings::tokenOrigin.get()); }, "https://a.test"},
        {"KEY_SCENE_FIRST", key("KEY_SCENE_FIRST"), [] { return AppSettings::sceneFirst.set("s7"); },
         [] { return text(AppSettings::sceneFirst.get()); }, "s7"},
        {"KEY_UPDATE_VERSION_DAY", key("KEY_UPDATE_VERSION_DAY"), [] { return AppSettings::updateVersionDay.set("2.120240305"); },
         [] { return text(AppSettings::updateVersionDay.get()); }, "2.120240305"},
        {"KEY_TEMPLATE_NAME", key("KEY_TEMPLATE_NAME"), [] { return AppSettings::templateName.set("20240305-07"); },
         [] { return optionalText(CacheHelper::getString("KEY_TEMPLATE_NAME")); }, "20240305-07"},
        {"KEY_PRINTER", key("KEY_PRINTER"), [] { return CacheHelper::setString("KEY_PRINTER", "Office"); },
         [] { return text(CacheUtil::getCurDevice().mac); }, "Office"},
        {"KEY_FIRST", key("KEY_FIRST"), [] { return CacheUtil::setFirst(); }, [] { return Json(AppSettings::first.get()); }, false},
        {"KEY_DELETE_STORAGE", key("KEY_DELETE_STORAGE"), [] { return AppSettings::deleteStorage.set(true); },
         [] { return Json(AppSettings::deleteStorage.get()); }, true},
        {"KEY_NEW_TEMPLATE_NAME", key("KEY_NEW_TEMPLATE_NAME"), [] { return AppSettings::newTemplateName.set(false); },
         [] { return Json(AppSettings::newTemplateName.get()); }, false},
        {"KEY_CLOUD_SAVE_NEVER_TIP", key("KEY_CLOUD_SAVE_NEVER_TIP"), [] { return AppSettings::cloudSaveNeverTip.set(true); },
         [] { return Json(AppSettings::cloudSaveNeverTip.get()); }, true},
        {"KEY_WINDOW_SIZE", key("KEY_WINDOW_SIZE"), [] { return AppSettings::printSaveLog.set(true); },
         [] { return Json(AppSettings::printSaveLog.get()); }, true},
        {"KEY_FIRST_USED", fun("KEY_FIRST_USED", AppFun::scan_fill), [] { return CacheUtil::setFirstUsed(AppFun::scan_fill); },
         [] { return Json(CacheUtil::getFirstUsed(AppFun::scan_fill)); }, true},
        {"KEY_UNIT", key("KEY_UNIT"), [] { return CacheUtil::setUnit(UnitType::inch); },
         [] { return Json(static_cast<int>(CacheUtil::getUnit())); }, static_cast<int>(UnitType::inch)},
        {"KEY_MAC_FREQUENCY", key("KEY_MAC_FREQUENCY"), [] { return CacheHelper::setInt("KEY_MAC_FREQUENCY", 35); },
         [] { return Json(AppSettings::macFrequency.get()); }, 35},
        {"KEY_DEVICE_PREFIX", key("KEY_DEVICE_PREFIX"), [] { return AppSettings::devicePrefix.set({"TW", "LB"}); },
         [] { return fields(AppSettings::devicePrefix.get(), [](const QString &s) { return s; }); }, Json::array({"TW", "LB"})},
        {"KEY_TEMPLATE", key("KEY_TEMPLATE"), [=] { return CacheUtil::setTemplate(label); },
         [] { return text(CacheUtil::getTemplate().title); }, "Shelf"},
        {"KEY_CUR_DEVICE", key("KEY_CUR_DEVICE"), [] { return CacheUtil::setCurDevice(printer); },
         [] { return text(CacheUtil::getCurDevice().mac); }, "AA:BB:CC:DD:EE:02"},
        {"KEY_TEMPLATE_FILL", fun("KEY_TEMPLATE_FILL", AppFun::fill), [=] { return CacheUtil::setTemplateFill(label, AppFun::fill); },
         [] { const auto t = CacheUtil::getTemplateFill(AppFun::fill); return t ? text(t->title) : Json(); }, "Shelf"},
        {"KEY_VARIABLE_TEMPLATE", fun("KEY_VARIABLE_TEMPLATE", AppFun::scan_gun),
         [=] { return CacheUtil::setVariableTemplate(label, AppFun::scan_gun); },
         [] { const auto t = CacheUtil::getVariableTemplate(AppFun::scan_gun); return t ? text(t->title) : Json(); }, "Shelf"},
        {"KEY_HOME_AD", key("KEY_HOME_AD"), [] { return CacheUtil::setHomeAds({bean<BannerBean>(R"({"id":"b1"})")}); },
         [=] { return fields(CacheUtil::getHomeAds(), id); }, Json::array({"b1"})},
        {"KEY_SCENE_FIRST_TEMPLATES", key("KEY_SCENE_FIRST_TEMPLATES"), [=] { return CacheUtil::setSceneFirstTemplates({label}); },
         [=] { return fields(CacheUtil::getSceneFirstTemplates(), title); }, Json::array({"Shelf"})},
        {"KEY_SYMBOLS_ICONS_MY", key("KEY_SYMBOLS_ICONS_MY"),
         [] { return CacheUtil::setUsedTemplateSymbol(bean<IconBean>(R"({"id":"s1"})")); },
         [=] { return fields(CacheUtil::getUsedTemplateSymbols(), id); }, Json::array({"s1"})},
        {"KEY_TEMPLATE_ICONS_MY", key("KEY_TEMPLATE_ICONS_MY"),
         [] { return CacheUtil::setUsedMaterialIcon(bean<IconBean>(R"({"id":"m1"})")); },
         [=] { return fields(CacheUtil::getUsedMaterialIcons(), id); }, Json::array({"m1"})},
        {"KEY_CLASSIFICATION_STRUCTURES", key("KEY_CLASSIFICATION_STRUCTURES"),
         [] { return CacheUtil::writeClassifications({bean<ClassificationBean>(R"({"id":"c1"})")}); },
         [=] { return fields(CacheUtil::readClassifications(), id); }, Json::array({"c1"})},
        {"KEY_SYMBOLS_ICONS", key("KEY_SYMBOLS_ICONS"),
         [] { return CacheUtil::writeTemplateSymbols({bean<IconBean>(R"({"id":"s2"})")}); },
         [=] { return fields(CacheUtil::readTemplateSymbols(), id); }, Json::array({"s2"})},
        {"KEY_TEMPLATE_ICONS", key("KEY_TEMPLATE_ICONS"),
         [] { return CacheUtil::writeTemplateIcons({bean<IconBean>(R"({"id":"m2"})")}); },
         [=] { return fields(CacheUtil::readTemplateIcons(), id); }, Json::array({"m2"})},
        {"KEY_SYMBOLS_SHAPES", key("KEY_SYMBOLS_SHAPES"),
         [] { return CacheUtil::writeTemplateShapes({bean<ShapeBean>(R"({"code":"round"})")}); },
         [] { return fields(CacheUtil::readTemplateShapes(), [](const ShapeBean &s) { return s.code; }); },
         Json::array({"round"})},
        {"KEY_FONT_GROUPS", key("KEY_FONT_GROUPS"),
         [] { return CacheUtil::writeFontGroups({bean<FontGroupBean>(R"({"locale":"de_DE"})")}); },
         [] { return fields(CacheUtil::readFontGroups(), [](const FontGroupBean &g) { return g.group; }); },
         Json::array({"de_DE"})},
        {"KEY_DEVICE_CONFIG", key("KEY_DEVICE_CONFIG"),
         [] { return CacheUtil::writeDeviceConfig({bean<DeviceConfigBean>(R"({"name":"TW-300"})")}); },
         [] { return fields(CacheUtil::readDeviceConfig(), [](const DeviceConfigBean &d) { return d.name; }); },
         Json::array({"TW-300"})},
        {"KEY_TEMPLATE_CUSTOM", key("KEY_TEMPLATE_CUSTOM"), [=] { return CacheUtil::writeCustomTemplate(label); },
         [=] { return fields(CacheUtil::readCustomTemplate(), title); }, Json::array({"Shelf"})},
        {"KEY_COURSE_MINE", key("KEY_COURSE_MINE"), [] { return CacheUtil::writeCourse(bean<CourseBean>(R"({"link":"l"})")); },
         [] { const auto course = CacheUtil::readCourse(); return course ? text(course->link) : Json(); }, "l"},
        {"KEY_PDF_SETTING", key("KEY_PDF_SETTING"),
         [] { HomePdfSettingBean pdf; pdf.paperWidth = 80; return CacheUtil::writePdfSetting(pdf); },
         [] { return Json(CacheUtil::readPdfSetting().paperWidth); }, 80.0},
        {"KEY_IMPORT_DATA_SOURCE_RECORD", key("KEY_IMPORT_DATA_SOURCE_RECORD"),
         [] { return CacheUtil::writeImportDataSource(DocBean({.id = "d1"})); },
         [=] { return fields(CacheUtil::readImportDataSource(), id); }, Json::array({"d1"})},
        {"KEY_DEVICE_LIST", key("KEY_DEVICE_LIST"), [] { return CacheUtil::writeDevice(printer, true); },
         [] { return fields(CacheUtil::readAllStoredDeviceKeys(), [](const QString &s) { return s; }); },
         Json::array({printerKey().toStdString()})},
        {"KEY_DEVICE_MAP", key("KEY_DEVICE_MAP") + ":" + printerKey(), [] { return CacheUtil::writeDevice(printer, true); },
         [] { const auto device = CacheUtil::readDeviceByKey(printerKey()); return device ? text(device->name) : Json(); },
         "TW-300"},
    };
}

// Besides the stores, this fixture resets the signed-in user and the current printer, which are
// shared by the whole process and outlive a single test.
class SettingsTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        UserUtil::resetUser();
        // The SQL password is stored per user, and its case names the key of u1, so the id here
        // and the one there have to agree.
        SignedInUser::instance().change([](UserBean &user) { user.id = QStringLiteral("u1"); });
        // A printer still held from another test would otherwise be the current one while the
        // stores are empty.
        CurrentPrinter::instance().set(DeviceBean());
        // Comes last, so that anything the steps above may have stored is removed as well.
        forgetEverything();
    }

    void TearDown() override
    {
        // Clears again after the test, so that tests from other files in the same program do not
        // find these values.
        forgetEverything();
        UserUtil::resetUser();
    }

    // Every key the cases write, in every store.
    static void forgetEverything()
    {
        // Goes by the key really stored, so the entries of families are reached too. The rows use
        // the same functions as writeEverySetting, which means that its per-function keys are
        // removed here as well.
        for (const AccessorCase &c : accessorCases()) {
            if (CacheHelper::containsKey(c.stored)) {
                EXPECT_TRUE(CacheHelper::remove(c.stored));
            }
        }
        // Documents without a row of their own are covered by this step, which empties the store
        // as a whole.
        EXPECT_TRUE(CacheHelper::eraseDocuments());
        // Replacing the store drops the token and the SQL password without removing them one by
        // one.
        Credentials::install(std::make_unique<MemoryCredentialStore>());
    }

    // Fixes the day, so the title proposed for a new label is 2024030501 whenever the test runs.
    TimeUtil::ClockOverride clock_{TimeUtil::fixedClock(kTableNow, QTimeZone::utc())};
};

// Walks the table rather than the cases, so a new entry without a case fails. For each entry,
// three statements of the default are held against each other: the reader's, the one written out
// by hand and the one in the table.
TEST_F(SettingsTable, EveryKeyIsListedOnceAndItsAccessorsKeepItsFormAndDefault)
{
    std::set<std::string_view> keys;
    for (const SettingEntry &entry : settingsTable)
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key << " is listed twice";
    // No key lies inside a family's keys (the stem and its separator), or two settings could share a key.
    for (const SettingEntry &family : settingsTable) {
        if (family.family == SettingFamily::single)
            continue;
        // A per-function key continues with an underscore and a per-printer key with a colon. The
        // remaining family has no separator, so its bare stem is the prefix.
        const char *separator = family.family == SettingFamily::perFunction ? "_"
                                : family.family == SettingFamily::perPrinter ? ":"
                                                                              : "";
        // For KEY_FIRST_USED, a per-function stem, this gives KEY_FIRST_USED_; a single setting
        // whose name began that way could collide with one of the family's keys.
        const std::string prefix = std::string(family.key) + separator;
        // The family is left out of its own check, because with an empty separator its key begins
        // with the prefix.
        for (const SettingEntry &other : settingsTable)
            EXPECT_TRUE(&other == &family || !other.key.starts_with(prefix)) << other.key << " lies in " << prefix;
    }

    const std::vector<AccessorCase> cases = accessorCases();
    const std::map<std::string_view, Json> defaults = emptyStoreReads();
    // Equal sizes, together with the lookup by at() for each entry below, mean that the
    // hand-written defaults name exactly the keys of the table.
    EXPECT_EQ(defaults.size(), keys.size());
    // A set, so that two cases for one key would count once in the comparison at the end.
    std::set<std::string_view> covered;
    for (const AccessorCase &c : cases)
        covered.insert(c.key);
    for (const SettingEntry &entry : settingsTable) {
        SCOPED_TRACE(std::string(entry.key));
        const auto it = std::find_if(cases.begin(), cases.end(), [&](const AccessorCase &c) { return c.key == entry.key; });
        // Has to stop the test, since the iterator is dereferenced from here on.
        ASSERT_NE(it, cases.end()) << "no accessor case for this key";
        // Needed for each entry and not just once, because settings influence each other: a stored
        // current printer, for example, would hide the fallback printer that the KEY_PRINTER case
        // reads.
        forgetEverything();
        // Throws if the hand-written map lacks the key, which fails the test at this entry.
        const Json expectedDefault = defaults.at(entry.key);
        // This read must come before the write, while the store is still empty.
        EXPECT_EQ(it->read(), expectedDefault) << "default";
        // Computed defaults give no value here and skip the comparison; a listed null is compared
        // like any other.
        if (const std::optional<Json> listed = listedDefault(entry)) {
            EXPECT_EQ(*listed, expectedDefault) << "the table lists another default";
        }
        // If the write fails, the checks of form and content would say nothing useful, so the test
        // ends.
        ASSERT_TRUE(it->write());
        // Looks into the store directly, past the accessors. A writer and a reader that both
        // changed to another form would still agree with each other, and the read back alone would
        // not show it.
        EXPECT_TRUE(holdsForm(entry, it->stored)) << it->stored.toStdString() << " is not stored in its form";
        EXPECT_EQ(it->read(), it->written) << "read back";
    }
    // Each table key was found among the cases above, so a larger count can come only from a case
    // whose key is not in the table.
    EXPECT_EQ(covered.size(), keys.size()) << "a case names a key the table does not list";
}

// Works in two directions: the fixture files are put in place and read through the accessors, then
// the same settings are written into empty stores and the resulting files compared with the
// fixtures.
TEST_F(SettingsTable, FilesOfAnEarlierVersionReadBackAndAreWrittenAgainByteForByte)
{
    // Without the variable the path begins at /app/settings/, and the check for a non-empty
    // fixture below stops the test.
    const QString fixtures = qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/settings/");
    const QString support = CacheHelper::filePath() + QLatin1Char('/');
    // The first file holds the preferences, the second the document store.
    const QStringList files = {QStringLiteral("preferences.json"), QStringLiteral("storage.json")};
    const auto bytes = [](const QString &path) {
        // A missing file gives empty bytes and no error of its own, so two missing files would
        // compare as equal.
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // The stores write behind: what they hold pending reaches the files before the files are compared or go.
    const auto settled = [] { ASSERT_TRUE(waitUntil([] { return !CacheHelper::writing(); })); };
    // Replaces the files under the running store, with the fixtures or with nothing, and then has
    // the store start again from them.
    const auto reopenWith = [&](bool fixture) {
        // A write still pending could otherwise land after the files were exchanged and overwrite
        // the fixture.
        settled();
        for (const QString &name : files) {
            // Has to go first in both cases, since QFile::copy refuses to overwrite an existing
            // file.
            QFile::remove(support + name);
            if (fixture) {
                ASSERT_TRUE(QFile::copy(fixtures + name, support + name)) << name.toStdString();
            }
        }
        // Without this the store would go on with the values it holds in memory, and the reads
        // would not be about the files.
        CacheHelper::init();
    };
    // Guards against a wrong fixture path, which would otherwise show up as a long list of
    // differing settings.
    ASSERT_FALSE(bytes(fixtures + files[0]).isEmpty());
    reopenWith(true);

    const auto id = [](const auto &record) { return record.id; };
    const auto title = [](const TemplateBean &t) { return t.title; };
    // Expected values repeat what writeEverySetting writes. Login type, login user and the
    // fallback printer have no row of their own, so the byte comparison at the end is what covers
    // them.
    const struct {
        const char *what;
        std::function<Json()> read;
        Json expected;
    } cases[] = {
        {"phone country", [] { return text(AppSettings::phoneCountryCode.get()); }, "+44"},
        {"language", [] { return text(AppSettings::language.get()); }, "de_DE"},
        {"host", [] { return text(AppSettings::host.get()); }, "https://api.example.test"},
        {"custom host", [] { return text(AppSettings::hostCustom.get()); }, "http://127.0.0.1:8080"},
        {"device info", [] { return text(AppSettings::netDevice.get()); }, R"({"name":"desk","platform":"linux"})"},
        {"token origin", [] { return text(AppSettings::tokenOrigin.get()); }, "https://api.example.test"},
        {"scene first", [] { return text(AppSettings::sceneFirst.get()); }, "scene-7"},
        {"update day", [] { return text(AppSettings::updateVersionDay.get()); }, "2.1.020240305"},
        {"guest id", [] { return text(AppSettings::guestId.get()); }, ""},
        {"flags", [] {
             // Seven flags in one array, in the order given. The last is first use of the plain
             // fill function, which was not written and so shows that the flag of scan_fill does
             // not spill over.
             return Json::array({AppSettings::first.get(), AppSettings::deleteStorage.get(), AppSettings::newTemplateName.get(),
                                 AppSettings::cloudSaveNeverTip.get(), AppSettings::printSaveLog.get(), CacheUtil::getFirstUsed(AppFun::scan_fill),
                                 CacheUtil::getFirstUsed(AppFun::fill)});
         }, Json::array({false, true, false, true, true, true, false})},
        {"unit", [] { return Json(static_cast<int>(CacheUtil::getUnit())); }, static_cast<int>(UnitType::inch)},
        {"mac frequency", [] { return Json(AppSettings::macFrequency.get()); }, 35},
        {"user", [] { return text(CacheUtil::getUserData().value_or(UserBean()).email); }, "ana@example.test"},
        {"template", [] {
             // The background is compared as Base64, since the raw bytes are not valid UTF-8 and
             // do not belong in a JSON string. A missing one would read as empty text and fail the
             // comparison.
             const TemplateBean t = CacheUtil::getTemplate();
             return Json::array({text(t.title), t.width, text(QString::fromLatin1(t.backgroundData.value_or("").toBase64()))});
         }, Json::array({"Shelf", 50.0, "iVBORw0K"})},
        {"current printer", [] { return text(CacheUtil::getCurDevice().name); }, "TW-300"},
        {"scene templates", [=] { return fields(CacheUtil::getSceneFirstTemplates(), title); }, Json::array({"Jar"})},
        {"home ads", [] { return fields(CacheUtil::getHomeAds(), [](const BannerBean &b) { return b.assets; }); },
         Json::array({"https://cdn.example.test/b1.png"})},
        {"device prefixes", [] { return text(AppSettings::devicePrefix.get().join(',')); }, "TW,LB"},
        {"fill template", [] { return text(CacheUtil::getTemplateFill(AppFun::fill).value_or(TemplateBean()).title); }, "Fill"},
        {"variable template", [] {
             // A missing template is replaced by an empty one, so the row fails by comparison and
             // not by dereferencing nothing.
             const auto t = CacheUtil::getVariableTemplate(AppFun::scan_gun).value_or(TemplateBean());
             return text(QString::fromLatin1(t.backgroundData.value_or("").toBase64()));
         }, "iVBORw0K"},
        {"used symbols", [=] { return fields(CacheUtil::getUsedTemplateSymbols(), id); }, Json::array({"s1"})},
        {"used icons", [=] { return fields(CacheUtil::getUsedMaterialIcons(), id); }, Json::array({"m1"})},
        {"symbols", [=] { return fields(CacheUtil::readTemplateSymbols(), id); }, Json::array({"s2"})},
        {"icons", [=] { return fields(CacheUtil::readTemplateIcons(), id); }, Json::array({"m2"})},
        {"shapes", [] { return fields(CacheUtil::readTemplateShapes(), [](const ShapeBean &b) { return b.code; }); },
         Json::array({"round"})},
        {"fonts", [] { return fields(CacheUtil::readFontGroups(), [](const FontGroupBean &g) { return g.group; }); },
         Json::array({"de_DE"})},
        {"course", [] { return text(CacheUtil::readCourse().value_or(CourseBean()).link); }, "https://example.test/course"},
        {"stored printers", [] { return fields(CacheUtil::readAllStoredDeviceKeys(), [](const QString &k) { return k; }); },
         Json::array({printerKey().toStdString()})},
        {"stored printer", [] { return text(CacheUtil::readDeviceByKey(printerKey()).value_or(DeviceBean()).mac); },
         "AA:BB:CC:DD:EE:02"},
        {"classifications", [=] { return fields(CacheUtil::readClassifications(), id); }, Json::array({"c1"})},
        {"device configs", [] { return fields(CacheUtil::readDeviceConfig(), [](const DeviceConfigBean &d) { return d.dpi; }); },
         Json::array({"300"})},
        {"custom sizes", [=] { return fields(CacheUtil::readCustomTemplate(), title); }, Json::array({"Shelf"})},
        {"pdf", [] {
             // The height was given as 300 and is stored as 220, the upper limit; the width of 80
             // lies within the range.
             const HomePdfSettingBean pdf = CacheUtil::readPdfSetting();
             return Json::array({pdf.paperWidth, pdf.paperHeight, text(QString::fromLatin1(pdf.waterData.value_or("")))});
         }, Json::array({80.0, 220.0, "mark"})},
        {"data sources", [] { return fields(CacheUtil::readImportDataSource(), [](const DocBean &d) { return d.name; }); },
         Json::array({"prices.xlsx"})},
    };
    // Each row is checked even if an earlier one fails, so one run shows every setting that no
    // longer reads back.
    for (const auto &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
    // Read from the store directly, because getTemplateName can store a new title. Coming after
    // the loop, it also shows that the reads above did not change the stored one.
    EXPECT_EQ(CacheHelper::getString("KEY_TEMPLATE_NAME"), QStringLiteral("20240305-07"));

    // The same settings written from nothing by this version give the same files.
    reopenWith(false);
    // Starts from removed files, so nothing from the fixtures can carry over into the result.
    writeEverySetting();
    // The comparison reads the files themselves, which are complete only after the pending writes
    // are done.
    settled();
    // Also sensitive to key order and number formatting, which a comparison of parsed JSON could
    // let pass.
    for (const QString &name : files)
        EXPECT_EQ(bytes(support + name), bytes(fixtures + name)) << name.toStdString();
    // Leaves neither files nor values in memory behind for the tests that run afterwards.
    reopenWith(false);
}

} // namespace settings_table_test
