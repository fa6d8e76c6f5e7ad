// The settings table against the accessors: every key listed once, each accessor storing its key in the
// listed form and reading back what it stored, each default what an empty store gives; and the files an
// earlier version wrote read back and are written again byte for byte.
#include "app_test_env.h"

#include "app/utils/app_util.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/cache/settings_table.h"
#include "app/utils/locale_util.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"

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

template <typename Bean>
Bean bean(const char *json)
{
    return Bean::fromJson(Json::parse(json));
}

// One value for every setting, written in a fixed order through the accessors, as the fixture files under
// tests/fixtures/app/settings were written by an earlier version.
void writeEverySetting()
{
    EXPECT_TRUE(CacheUtil::setLoginTypeName(QStringLiteral("phone")));
    EXPECT_TRUE(CacheUtil::setLoginUser(QStringLiteral("13800000000")));
    EXPECT_TRUE(CacheUtil::setGuestId());
    EXPECT_TRUE(CacheUtil::setPhoneCountryCode(QStringLiteral("+44")));
    EXPECT_TRUE(CacheUtil::setLanguage(QStringLiteral("de_DE")));
    EXPECT_TRUE(CacheUtil::setHost(QStringLiteral("https://api.example.test")));
    EXPECT_TRUE(CacheUtil::setHostCustom(QStringLiteral("http://127.0.0.1:8080")));
    EXPECT_TRUE(CacheUtil::setNetDevice(QStringLiteral(R"({"name":"desk","platform":"linux"})")));
    EXPECT_TRUE(CacheUtil::setTokenOrigin(QStringLiteral("https://api.example.test")));
    EXPECT_TRUE(CacheUtil::setSceneFirst(QStringLiteral("scene-7")));
    EXPECT_TRUE(CacheUtil::setUpdateVersionDay(QStringLiteral("2.1.020240305")));
    EXPECT_TRUE(CacheUtil::setTemplateName(QStringLiteral("20240305-07")));
    EXPECT_TRUE(CacheUtil::setFirst());
    EXPECT_TRUE(CacheUtil::setDeleteAllStorage());
    EXPECT_TRUE(CacheUtil::setNewTemplateName(false));
    EXPECT_TRUE(CacheUtil::setCloudSaveNeverTip());
    EXPECT_TRUE(CacheUtil::setPrintSaveLog(true));
    EXPECT_TRUE(CacheUtil::setFirstUsed(AppFun::scan_fill));
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    // Written by no accessor; an earlier installation may hold them.
    EXPECT_TRUE(CacheHelper::setInt(QLatin1String(CacheUtil::KEY_MAC_FREQUENCY), 35));
    EXPECT_TRUE(CacheHelper::setString(QLatin1String(CacheUtil::KEY_PRINTER), QStringLiteral("Office")));
    EXPECT_TRUE(CacheUtil::setUserData(bean<UserBean>(R"({"id":"u1","name":"Ana","email":"ana@example.test"})")));
    TemplateBean label = bean<TemplateBean>(R"({"title":"Shelf","width":50.0,"height":30.0,"type":1})");
    label.backgroundData = QByteArray("\x89PNG\r\n", 6);
    EXPECT_TRUE(CacheUtil::setTemplate(label));
    EXPECT_TRUE(CacheUtil::setCurDevice(DeviceBean(QStringLiteral("TW-200"), QStringLiteral("AA:BB:CC:DD:EE:01"))));
    EXPECT_TRUE(CacheUtil::setSceneFirstTemplates(
        {bean<TemplateBean>(R"({"id":"t1","title":"Jar","width":40.0,"height":40.0})")}));
    EXPECT_TRUE(
        CacheUtil::setHomeAds({bean<BannerBean>(R"({"id":"b1","assets":"https://cdn.example.test/b1.png","seq":2})")}));
    EXPECT_TRUE(CacheUtil::setDevicePrefix({QStringLiteral("TW"), QStringLiteral("LB")}));
    EXPECT_TRUE(CacheUtil::setTemplateFill(
        bean<TemplateBean>(R"({"id":"f1","title":"Fill","width":60.0,"height":20.0})"), AppFun::fill));
    EXPECT_TRUE(CacheUtil::setVariableTemplate(label, AppFun::scan_gun));
    EXPECT_TRUE(CacheUtil::setUsedTemplateSymbol(bean<IconBean>(R"({"id":"s1","name":"star","icon":"s1.svg"})")));
    EXPECT_TRUE(CacheUtil::setUsedMaterialIcon(bean<IconBean>(R"({"id":"m1","name":"leaf","icon":"m1.svg"})")));

    EXPECT_TRUE(CacheUtil::writeTemplateSymbols({bean<IconBean>(R"({"id":"s2","name":"moon"})")}));
    EXPECT_TRUE(CacheUtil::writeTemplateIcons({bean<IconBean>(R"({"id":"m2","name":"tree"})")}));
    EXPECT_TRUE(CacheUtil::writeTemplateShapes({bean<ShapeBean>(R"({"code":"round"})")}));
    EXPECT_TRUE(CacheUtil::writeFontGroups({bean<FontGroupBean>(R"({"locale":"de_DE","local_name":"Deutsch"})")}));
    EXPECT_TRUE(CacheUtil::writeCourse(bean<CourseBean>(R"({"link":"https://example.test/course"})")));
    EXPECT_TRUE(
        CacheUtil::writeDevice(DeviceBean(QStringLiteral("TW-300"), QStringLiteral("AA:BB:CC:DD:EE:02")), true));
    EXPECT_TRUE(CacheUtil::writeClassifications({bean<ClassificationBean>(R"({"id":"c1","name":"Food"})")}));
    EXPECT_TRUE(CacheUtil::writeDeviceConfig({bean<DeviceConfigBean>(R"({"name":"TW-300","dpi":"300"})")}));
    EXPECT_TRUE(CacheUtil::writeCustomTemplate(label));
    HomePdfSettingBean pdf;
    pdf.paperWidth = 80;
    pdf.paperHeight = 300;
    pdf.waterData = QByteArray("mark");
    EXPECT_TRUE(CacheUtil::writePdfSetting(pdf));
    ASSERT_TRUE(CacheUtil::writeImportDataSource(DocBean({.id = "d1", .name = "prices.xlsx"})));
}

Json text(const QString &value)
{
    return value.toStdString();
}

Json optionalText(const std::optional<QString> &value)
{
    return value ? text(*value) : Json();
}

template <typename List, typename Field>
Json fields(const List &list, Field field)
{
    Json json = Json::array();
    for (const auto &element : list)
        json.push_back(text(field(element)));
    return json;
}

bool isObjectText(const QString &value)
{
    return Json::accept(value.toStdString()) && Json::parse(value.toStdString()).is_object();
}

// Whether the store keeps the value under `name` in the form the table lists.
bool holdsForm(const SettingEntry &entry, const QString &name)
{
    const auto allObjectTexts = [](const std::optional<QStringList> &list) {
        return list && std::all_of(list->begin(), list->end(), isObjectText);
    };
    const auto parsedText = [](const std::optional<Json> &value) {
        return value && value->is_string() && Json::accept(value->get<std::string>())
                   ? Json::parse(value->get<std::string>())
                   : Json();
    };
    const auto allOf = [](const Json &list, bool (Json::*is)() const noexcept) {
        return list.is_array() && std::all_of(list.begin(), list.end(), [&](const Json &e) { return (e.*is)(); });
    };
    if (entry.store == SettingStore::credentials) {
        const auto value = Credentials::value(name);
        return value && (entry.form == SettingForm::text || (entry.form == SettingForm::record && isObjectText(*value)));
    }
    if (entry.store == SettingStore::documents) {
        const auto value = CacheHelper::read(name);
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
    using C = CacheUtil;
    const Json none;
    const Json empty = Json::array();
    return {
        {C::KEY_TOKEN, ""}, {C::KEY_SQL_PASSWORD, none}, {C::KEY_USER_DATA, none}, {C::KEY_GUEST_ID, ""},
        {C::KEY_LOGIN_TYPE_NAME, none}, {C::KEY_LOGIN_USER, none}, {C::KEY_PHONE_COUNTRY_CODE, "+86"},
        {C::KEY_LANGUAGE, ""}, {C::KEY_HOST, ""}, {C::KEY_HOST_CUSTOM, ""}, {C::KEY_NET_DEVICE, ""},
        {C::KEY_TOKEN_ORIGIN, ""}, {C::KEY_SCENE_FIRST, ""}, {C::KEY_UPDATE_VERSION_DAY, ""},
        {C::KEY_TEMPLATE_NAME, none}, {C::KEY_PRINTER, ""}, {C::KEY_FIRST, true}, {C::KEY_DELETE_STORAGE, false},
        {C::KEY_NEW_TEMPLATE_NAME, true}, {C::KEY_CLOUD_SAVE_NEVER_TIP, false}, {C::KEY_WINDOW_SIZE, false},
        {C::KEY_FIRST_USED, false}, {C::KEY_UNIT, static_cast<int>(LocaleUtil::getDefaultUnit())},
        {C::KEY_MAC_FREQUENCY, 20}, {C::KEY_DEVICE_PREFIX, empty}, {C::KEY_TEMPLATE, "2024030501"},
        {C::KEY_CUR_DEVICE, ""}, {C::KEY_TEMPLATE_FILL, none}, {C::KEY_VARIABLE_TEMPLATE, none},
        {C::KEY_HOME_AD, empty}, {C::KEY_SCENE_FIRST_TEMPLATES, empty}, {C::KEY_SYMBOLS_ICONS_MY, empty},
        {C::KEY_TEMPLATE_ICONS_MY, empty}, {C::KEY_CLASSIFICATION_STRUCTURES, empty}, {C::KEY_SYMBOLS_ICONS, empty},
        {C::KEY_TEMPLATE_ICONS, empty}, {C::KEY_SYMBOLS_SHAPES, empty}, {C::KEY_FONT_GROUPS, empty},
        {C::KEY_DEVICE_CONFIG, empty}, {C::KEY_TEMPLATE_CUSTOM, empty}, {C::KEY_COURSE_MINE, none},
        {C::KEY_PDF_SETTING, 0.0}, {C::KEY_IMPORT_DATA_SOURCE_RECORD, empty}, {C::KEY_DEVICE_LIST, empty},
        {C::KEY_DEVICE_MAP, none},
    };
}

// The default the table lists for the entry, as a reader would give it; none for a computed one.
std::optional<Json> listedDefault(const SettingEntry &entry)
{
    switch (entry.fallback.kind) {
    case SettingDefault::Kind::computed:
        return std::nullopt;
    case SettingDefault::Kind::none:
        return Json();
    default:
        break;
    }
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
    const char *key;
    QString stored;
    std::function<bool()> write;
    std::function<Json()> read;
    Json written;
};

const DeviceBean printer(QStringLiteral("TW-300"), QStringLiteral("AA:BB:CC:DD:EE:02"));

QString printerKey()
{
    return AttributeTool::generateKey(printer.mac);
}

std::vector<AccessorCase> accessorCases()
{
    using C = CacheUtil;
    const auto key = [](const char *name) { return QString::fromLatin1(name); };
    const auto fun = [](const char *stem, AppFun f) { return CacheUtil::funKey(stem, f); };
    const TemplateBean label = bean<TemplateBean>(R"({"id":"t1","title":"Shelf","width":50.0,"height":30.0})");
    const auto title = [](const TemplateBean &t) { return t.title; };
    const auto id = [](const auto &record) { return record.id; };
    return {
        {C::KEY_TOKEN, key(C::KEY_TOKEN), [] { C::setToken("tok"); return true; },
         [] { return text(C::getToken()); }, "tok"},
        {C::KEY_SQL_PASSWORD, C::sqlPasswordKey("u1"), [] { C::writeSqlPassword("doc", "pw"); return true; },
         [] { return optionalText(C::readSqlPassword("doc")); }, "pw"},
        {C::KEY_USER_DATA, key(C::KEY_USER_DATA), [] { return C::setUserData(bean<UserBean>(R"({"id":"u1"})")); },
         [] { const auto user = C::getUserData(); return user ? text(user->id) : Json(); }, "u1"},
        {C::KEY_GUEST_ID, key(C::KEY_GUEST_ID), [] { return C::setGuestId(); }, [] { return text(C::getGuestId()); },
         ""},
        {C::KEY_LOGIN_TYPE_NAME, key(C::KEY_LOGIN_TYPE_NAME), [] { return C::setLoginTypeName("phone"); },
         [] { return optionalText(CacheHelper::getString(C::KEY_LOGIN_TYPE_NAME)); }, "phone"},
        {C::KEY_LOGIN_USER, key(C::KEY_LOGIN_USER), [] { return C::setLoginUser("ana"); },
         [] { return optionalText(CacheHelper::getString(C::KEY_LOGIN_USER)); }, "ana"},
        {C::KEY_PHONE_COUNTRY_CODE, key(C::KEY_PHONE_COUNTRY_CODE), [] { return C::setPhoneCountryCode("+44"); },
         [] { return text(C::getPhoneCountryCode()); }, "+44"},
        {C::KEY_LANGUAGE, key(C::KEY_LANGUAGE), [] { return C::setLanguage("de_DE"); },
         [] { return text(C::getLanguage()); }, "de_DE"},
        {C::KEY_HOST, key(C::KEY_HOST), [] { return C::setHost("https://a.test"); }, [] { return text(C::getHost()); },
         "https://a.test"},
        {C::KEY_HOST_CUSTOM, key(C::KEY_HOST_CUSTOM), [] { return C::setHostCustom("http://127.0.0.1"); },
         [] { return text(C::getHostCustom()); }, "http://127.0.0.1"},
        {C::KEY_NET_DEVICE, key(C::KEY_NET_DEVICE), [] { return C::setNetDevice("{}"); },
         [] { return text(C::getNetDevice()); }, "{}"},
        {C::KEY_TOKEN_ORIGIN, key(C::KEY_TOKEN_ORIGIN), [] { return C::setTokenOrigin("https://a.test"); },
         [] { return text(C::getTokenOrigin()); }, "https://a.test"},
        {C::KEY_SCENE_FIRST, key(C::KEY_SCENE_FIRST), [] { return C::setSceneFirst("s7"); },
         [] { return text(C::getSceneFirst()); }, "s7"},
        {C::KEY_UPDATE_VERSION_DAY, key(C::KEY_UPDATE_VERSION_DAY), [] { return C::setUpdateVersionDay("2.120240305"); },
         [] { return text(C::getUpdateVersionDay()); }, "2.120240305"},
        {C::KEY_TEMPLATE_NAME, key(C::KEY_TEMPLATE_NAME), [] { return C::setTemplateName("20240305-07"); },
         [] { return optionalText(CacheHelper::getString(C::KEY_TEMPLATE_NAME)); }, "20240305-07"},
        {C::KEY_PRINTER, key(C::KEY_PRINTER), [] { return CacheHelper::setString(C::KEY_PRINTER, "Office"); },
         [] { return text(C::getCurDevice().mac); }, "Office"},
        {C::KEY_FIRST, key(C::KEY_FIRST), [] { return C::setFirst(); }, [] { return Json(C::getFirst()); }, false},
        {C::KEY_DELETE_STORAGE, key(C::KEY_DELETE_STORAGE), [] { return C::setDeleteAllStorage(); },
         [] { return Json(C::getDeleteAllStorage()); }, true},
        {C::KEY_NEW_TEMPLATE_NAME, key(C::KEY_NEW_TEMPLATE_NAME), [] { return C::setNewTemplateName(false); },
         [] { return Json(C::getNewTemplateName()); }, false},
        {C::KEY_CLOUD_SAVE_NEVER_TIP, key(C::KEY_CLOUD_SAVE_NEVER_TIP), [] { return C::setCloudSaveNeverTip(); },
         [] { return Json(C::getCloudSaveNeverTip()); }, true},
        {C::KEY_WINDOW_SIZE, key(C::KEY_WINDOW_SIZE), [] { return C::setPrintSaveLog(true); },
         [] { return Json(C::getPrintSaveLog()); }, true},
        {C::KEY_FIRST_USED, fun(C::KEY_FIRST_USED, AppFun::scan_fill), [] { return C::setFirstUsed(AppFun::scan_fill); },
         [] { return Json(C::getFirstUsed(AppFun::scan_fill)); }, true},
        {C::KEY_UNIT, key(C::KEY_UNIT), [] { return C::setUnit(UnitType::inch); },
         [] { return Json(static_cast<int>(C::getUnit())); }, static_cast<int>(UnitType::inch)},
        {C::KEY_MAC_FREQUENCY, key(C::KEY_MAC_FREQUENCY), [] { return CacheHelper::setInt(C::KEY_MAC_FREQUENCY, 35); },
         [] { return Json(C::getPrintMacFrequency()); }, 35},
        {C::KEY_DEVICE_PREFIX, key(C::KEY_DEVICE_PREFIX), [] { return C::setDevicePrefix({"TW", "LB"}); },
         [] { return fields(C::getDevicePrefix(), [](const QString &s) { return s; }); }, Json::array({"TW", "LB"})},
        {C::KEY_TEMPLATE, key(C::KEY_TEMPLATE), [=] { return C::setTemplate(label); },
         [] { return text(C::getTemplate().title); }, "Shelf"},
        {C::KEY_CUR_DEVICE, key(C::KEY_CUR_DEVICE), [] { return C::setCurDevice(printer); },
         [] { return text(C::getCurDevice().mac); }, "AA:BB:CC:DD:EE:02"},
        {C::KEY_TEMPLATE_FILL, fun(C::KEY_TEMPLATE_FILL, AppFun::fill), [=] { return C::setTemplateFill(label, AppFun::fill); },
         [] { const auto t = C::getTemplateFill(AppFun::fill); return t ? text(t->title) : Json(); }, "Shelf"},
        {C::KEY_VARIABLE_TEMPLATE, fun(C::KEY_VARIABLE_TEMPLATE, AppFun::scan_gun),
         [=] { return C::setVariableTemplate(label, AppFun::scan_gun); },
         [] { const auto t = C::getVariableTemplate(AppFun::scan_gun); return t ? text(t->title) : Json(); }, "Shelf"},
        {C::KEY_HOME_AD, key(C::KEY_HOME_AD), [] { return C::setHomeAds({bean<BannerBean>(R"({"id":"b1"})")}); },
         [=] { return fields(C::getHomeAds(), id); }, Json::array({"b1"})},
        {C::KEY_SCENE_FIRST_TEMPLATES, key(C::KEY_SCENE_FIRST_TEMPLATES), [=] { return C::setSceneFirstTemplates({label}); },
         [=] { return fields(C::getSceneFirstTemplates(), title); }, Json::array({"Shelf"})},
        {C::KEY_SYMBOLS_ICONS_MY, key(C::KEY_SYMBOLS_ICONS_MY),
         [] { return C::setUsedTemplateSymbol(bean<IconBean>(R"({"id":"s1"})")); },
         [=] { return fields(C::getUsedTemplateSymbols(), id); }, Json::array({"s1"})},
        {C::KEY_TEMPLATE_ICONS_MY, key(C::KEY_TEMPLATE_ICONS_MY),
         [] { return C::setUsedMaterialIcon(bean<IconBean>(R"({"id":"m1"})")); },
         [=] { return fields(C::getUsedMaterialIcons(), id); }, Json::array({"m1"})},
        {C::KEY_CLASSIFICATION_STRUCTURES, key(C::KEY_CLASSIFICATION_STRUCTURES),
         [] { return C::writeClassifications({bean<ClassificationBean>(R"({"id":"c1"})")}); },
         [=] { return fields(C::readClassifications(), id); }, Json::array({"c1"})},
        {C::KEY_SYMBOLS_ICONS, key(C::KEY_SYMBOLS_ICONS),
         [] { return C::writeTemplateSymbols({bean<IconBean>(R"({"id":"s2"})")}); },
         [=] { return fields(C::readTemplateSymbols(), id); }, Json::array({"s2"})},
        {C::KEY_TEMPLATE_ICONS, key(C::KEY_TEMPLATE_ICONS),
         [] { return C::writeTemplateIcons({bean<IconBean>(R"({"id":"m2"})")}); },
         [=] { return fields(C::readTemplateIcons(), id); }, Json::array({"m2"})},
        {C::KEY_SYMBOLS_SHAPES, key(C::KEY_SYMBOLS_SHAPES),
         [] { return C::writeTemplateShapes({bean<ShapeBean>(R"({"code":"round"})")}); },
         [] { return fields(C::readTemplateShapes(), [](const ShapeBean &s) { return s.code; }); },
         Json::array({"round"})},
        {C::KEY_FONT_GROUPS, key(C::KEY_FONT_GROUPS),
         [] { return C::writeFontGroups({bean<FontGroupBean>(R"({"locale":"de_DE"})")}); },
         [] { return fields(C::readFontGroups(), [](const FontGroupBean &g) { return g.group; }); },
         Json::array({"de_DE"})},
        {C::KEY_DEVICE_CONFIG, key(C::KEY_DEVICE_CONFIG),
         [] { return C::writeDeviceConfig({bean<DeviceConfigBean>(R"({"name":"TW-300"})")}); },
         [] { return fields(C::readDeviceConfig(), [](const DeviceConfigBean &d) { return d.name; }); },
         Json::array({"TW-300"})},
        {C::KEY_TEMPLATE_CUSTOM, key(C::KEY_TEMPLATE_CUSTOM), [=] { return C::writeCustomTemplate(label); },
         [=] { return fields(C::readCustomTemplate(), title); }, Json::array({"Shelf"})},
        {C::KEY_COURSE_MINE, key(C::KEY_COURSE_MINE), [] { return C::writeCourse(bean<CourseBean>(R"({"link":"l"})")); },
         [] { const auto course = C::readCourse(); return course ? text(course->link) : Json(); }, "l"},
        {C::KEY_PDF_SETTING, key(C::KEY_PDF_SETTING),
         [] { HomePdfSettingBean pdf; pdf.paperWidth = 80; return C::writePdfSetting(pdf); },
         [] { return Json(C::readPdfSetting().paperWidth); }, 80.0},
        {C::KEY_IMPORT_DATA_SOURCE_RECORD, key(C::KEY_IMPORT_DATA_SOURCE_RECORD),
         [] { return C::writeImportDataSource(DocBean({.id = "d1"})); },
         [=] { return fields(C::readImportDataSource(), id); }, Json::array({"d1"})},
        {C::KEY_DEVICE_LIST, key(C::KEY_DEVICE_LIST), [] { return C::writeDevice(printer, true); },
         [] { return fields(C::readAllStoredDeviceKeys(), [](const QString &s) { return s; }); },
         Json::array({printerKey().toStdString()})},
        {C::KEY_DEVICE_MAP, key(C::KEY_DEVICE_MAP) + ":" + printerKey(), [] { return C::writeDevice(printer, true); },
         [] { const auto device = C::readDeviceByKey(printerKey()); return device ? text(device->name) : Json(); },
         "TW-300"},
    };
}

class SettingsTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        UserUtil::resetUser();
        UserUtil::currentUser().id = QStringLiteral("u1");
        AppUtil::cur_device = DeviceBean();
        forgetEverything();
    }

    void TearDown() override
    {
        forgetEverything();
        UserUtil::resetUser();
    }

    // Every key the cases write, in every store.
    static void forgetEverything()
    {
        for (const AccessorCase &c : accessorCases()) {
            if (CacheHelper::containsKey(c.stored)) {
                EXPECT_TRUE(CacheHelper::remove(c.stored));
            }
        }
        EXPECT_TRUE(CacheHelper::eraseDocuments());
        Credentials::install(std::make_unique<MemoryCredentialStore>());
    }

    TimeUtil::ClockOverride clock_{TimeUtil::fixedClock(kTableNow, QTimeZone::utc())};
};

TEST_F(SettingsTable, EveryKeyIsListedOnceAndItsAccessorsKeepItsFormAndDefault)
{
    std::set<std::string_view> keys;
    for (const SettingEntry &entry : settingsTable)
        EXPECT_TRUE(keys.insert(entry.key).second) << entry.key << " is listed twice";
    // No key lies inside a family's keys (the stem and its separator), or two settings could share a key.
    for (const SettingEntry &family : settingsTable) {
        if (family.family == SettingFamily::single)
            continue;
        const char *separator = family.family == SettingFamily::perFunction ? "_"
                                : family.family == SettingFamily::perPrinter ? ":"
                                                                              : "";
        const std::string prefix = std::string(family.key) + separator;
        for (const SettingEntry &other : settingsTable)
            EXPECT_TRUE(&other == &family || !other.key.starts_with(prefix)) << other.key << " lies in " << prefix;
    }

    const std::vector<AccessorCase> cases = accessorCases();
    const std::map<std::string_view, Json> defaults = emptyStoreReads();
    EXPECT_EQ(defaults.size(), keys.size());
    std::set<std::string_view> covered;
    for (const AccessorCase &c : cases)
        covered.insert(c.key);
    for (const SettingEntry &entry : settingsTable) {
        SCOPED_TRACE(std::string(entry.key));
        const auto it = std::find_if(cases.begin(), cases.end(), [&](const AccessorCase &c) { return c.key == entry.key; });
        ASSERT_NE(it, cases.end()) << "no accessor case for this key";
        forgetEverything();
        const Json expectedDefault = defaults.at(entry.key);
        EXPECT_EQ(it->read(), expectedDefault) << "default";
        if (const std::optional<Json> listed = listedDefault(entry))
            EXPECT_EQ(*listed, expectedDefault) << "the table lists another default";
        ASSERT_TRUE(it->write());
        EXPECT_TRUE(holdsForm(entry, it->stored)) << it->stored.toStdString() << " is not stored in its form";
        EXPECT_EQ(it->read(), it->written) << "read back";
    }
    EXPECT_EQ(covered.size(), keys.size()) << "a case names a key the table does not list";
}

TEST_F(SettingsTable, FilesOfAnEarlierVersionReadBackAndAreWrittenAgainByteForByte)
{
    const QString fixtures = qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/settings/");
    const QString support = CacheHelper::filePath() + QLatin1Char('/');
    const QStringList files = {QStringLiteral("preferences.json"), QStringLiteral("storage.json")};
    const auto bytes = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto reopenWith = [&](bool fixture) {
        for (const QString &name : files) {
            QFile::remove(support + name);
            if (fixture) {
                ASSERT_TRUE(QFile::copy(fixtures + name, support + name)) << name.toStdString();
            }
        }
        CacheHelper::init();
    };
    ASSERT_FALSE(bytes(fixtures + files[0]).isEmpty());
    reopenWith(true);

    using C = CacheUtil;
    const auto id = [](const auto &record) { return record.id; };
    const auto title = [](const TemplateBean &t) { return t.title; };
    const struct {
        const char *what;
        std::function<Json()> read;
        Json expected;
    } cases[] = {
        {"phone country", [] { return text(C::getPhoneCountryCode()); }, "+44"},
        {"language", [] { return text(C::getLanguage()); }, "de_DE"},
        {"host", [] { return text(C::getHost()); }, "https://api.example.test"},
        {"custom host", [] { return text(C::getHostCustom()); }, "http://127.0.0.1:8080"},
        {"device info", [] { return text(C::getNetDevice()); }, R"({"name":"desk","platform":"linux"})"},
        {"token origin", [] { return text(C::getTokenOrigin()); }, "https://api.example.test"},
        {"scene first", [] { return text(C::getSceneFirst()); }, "scene-7"},
        {"update day", [] { return text(C::getUpdateVersionDay()); }, "2.1.020240305"},
        {"guest id", [] { return text(C::getGuestId()); }, ""},
        {"flags", [] {
             return Json::array({C::getFirst(), C::getDeleteAllStorage(), C::getNewTemplateName(),
                                 C::getCloudSaveNeverTip(), C::getPrintSaveLog(), C::getFirstUsed(AppFun::scan_fill),
                                 C::getFirstUsed(AppFun::fill)});
         }, Json::array({false, true, false, true, true, true, false})},
        {"unit", [] { return Json(static_cast<int>(C::getUnit())); }, static_cast<int>(UnitType::inch)},
        {"mac frequency", [] { return Json(C::getPrintMacFrequency()); }, 35},
        {"user", [] { return text(C::getUserData().value_or(UserBean()).email); }, "ana@example.test"},
        {"template", [] {
             const TemplateBean t = C::getTemplate();
             return Json::array({text(t.title), t.width, text(QString::fromLatin1(t.backgroundData.value_or("").toBase64()))});
         }, Json::array({"Shelf", 50.0, "iVBORw0K"})},
        {"current printer", [] { return text(C::getCurDevice().name); }, "TW-300"},
        {"scene templates", [=] { return fields(C::getSceneFirstTemplates(), title); }, Json::array({"Jar"})},
        {"home ads", [] { return fields(C::getHomeAds(), [](const BannerBean &b) { return b.assets; }); },
         Json::array({"https://cdn.example.test/b1.png"})},
        {"device prefixes", [] { return text(C::getDevicePrefix().join(',')); }, "TW,LB"},
        {"fill template", [] { return text(C::getTemplateFill(AppFun::fill).value_or(TemplateBean()).title); }, "Fill"},
        {"variable template", [] {
             const auto t = C::getVariableTemplate(AppFun::scan_gun).value_or(TemplateBean());
             return text(QString::fromLatin1(t.backgroundData.value_or("").toBase64()));
         }, "iVBORw0K"},
        {"used symbols", [=] { return fields(C::getUsedTemplateSymbols(), id); }, Json::array({"s1"})},
        {"used icons", [=] { return fields(C::getUsedMaterialIcons(), id); }, Json::array({"m1"})},
        {"symbols", [=] { return fields(C::readTemplateSymbols(), id); }, Json::array({"s2"})},
        {"icons", [=] { return fields(C::readTemplateIcons(), id); }, Json::array({"m2"})},
        {"shapes", [] { return fields(C::readTemplateShapes(), [](const ShapeBean &b) { return b.code; }); },
         Json::array({"round"})},
        {"fonts", [] { return fields(C::readFontGroups(), [](const FontGroupBean &g) { return g.group; }); },
         Json::array({"de_DE"})},
        {"course", [] { return text(C::readCourse().value_or(CourseBean()).link); }, "https://example.test/course"},
        {"stored printers", [] { return fields(C::readAllStoredDeviceKeys(), [](const QString &k) { return k; }); },
         Json::array({printerKey().toStdString()})},
        {"stored printer", [] { return text(C::readDeviceByKey(printerKey()).value_or(DeviceBean()).mac); },
         "AA:BB:CC:DD:EE:02"},
        {"classifications", [=] { return fields(C::readClassifications(), id); }, Json::array({"c1"})},
        {"device configs", [] { return fields(C::readDeviceConfig(), [](const DeviceConfigBean &d) { return d.dpi; }); },
         Json::array({"300"})},
        {"custom sizes", [=] { return fields(C::readCustomTemplate(), title); }, Json::array({"Shelf"})},
        {"pdf", [] {
             const HomePdfSettingBean pdf = C::readPdfSetting();
             return Json::array({pdf.paperWidth, pdf.paperHeight, text(QString::fromLatin1(pdf.waterData.value_or("")))});
         }, Json::array({80.0, 220.0, "mark"})},
        {"data sources", [] { return fields(C::readImportDataSource(), [](const DocBean &d) { return d.name; }); },
         Json::array({"prices.xlsx"})},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.what;
    EXPECT_EQ(CacheHelper::getString(C::KEY_TEMPLATE_NAME), QStringLiteral("20240305-07"));

    // The same settings written from nothing by this version give the same files.
    reopenWith(false);
    writeEverySetting();
    for (const QString &name : files)
        EXPECT_EQ(bytes(support + name), bytes(fixtures + name)) << name.toStdString();
    reopenWith(false);
}

} // namespace settings_table_test
