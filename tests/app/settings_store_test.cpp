// The settings layer: every key's default, the per-function keys, the proposed label titles, the recent
// lists with their bounds, the one-time erase of the document store and the catalogue files.
#include "app_test_env.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/time_util.h"
#include "app/utils/user_util.h"

#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QFile>

#include <functional>

namespace {

using Json = nlohmann::ordered_json;

// 2024-03-05 10:00 UTC.
constexpr qint64 kNow = 1709632800000;


// Turns a flag into text so that settings of different types fit into one table of expected
// strings.
QString yesNo(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

// Brings the stores back to the state of a fresh installation before each test, so a test may rely
// on defaults and on the fixed day.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        // Each write goes to disk, so only keys present are removed.
        const auto forget = [](const QString &name) {
            if (CacheHelper::containsKey(name)) {
                EXPECT_TRUE(CacheHelper::remove(name));
            }
        };
        for (const char *name : allKeys)
            forget(QLatin1String(name));
        // Per-function settings are stored under a stem joined with a function name, so their keys
        // are built here instead of being listed in allKeys.
        for (const char *stem : {"KEY_FIRST_USED", "KEY_TEMPLATE_FILL", "KEY_VARIABLE_TEMPLATE"})
            for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun, AppFun::pdf})
                forget(CacheUtil::funKey(stem, fun));
        // Settings kept as documents, such as the PDF setting and the recent lists, go in one step
        // and so need no entry in allKeys.
        EXPECT_TRUE(CacheHelper::eraseDocuments());
        // A fresh in-memory store keeps credentials of one test, such as a SQL password, out of
        // the next.
        Credentials::install(std::make_unique<MemoryCredentialStore>());
        UserUtil::resetUser();
    }

    // Once the store, which writes behind, has written what it holds.
    static QByteArray storageFile()
    {
        // Reading earlier could give the file as it was before the latest write, and the checks on
        // its content would then depend on timing.
        EXPECT_TRUE(waitUntil([] { return !CacheHelper::writing(); }));
        QFile file(CacheHelper::filePath() + QStringLiteral("/storage.json"));
        // A file that cannot be opened gives empty bytes, on which the callers' Json::parse
        // throws, so the test fails instead of passing quietly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Initialised with the fixture and therefore in force before SetUp runs. Expected titles
    // depend on it: 20240305 in 2024030501 is the day of this clock.
    TimeUtil::ClockOverride clock_{TimeUtil::fixedClock(kNow, QTimeZone::utc())};

    // A preference that a test writes has to be listed here, or its value stays for the tests that
    // follow. The names do not always match the accessors: KEY_WINDOW_SIZE, for one, is where
    // AppSettings::printSaveLog keeps its flag.
    static constexpr const char *allKeys[] = {
        "KEY_USER_DATA", "KEY_GUEST_ID", "KEY_PHONE_COUNTRY_CODE",
        "KEY_LANGUAGE", "KEY_HOST", "KEY_HOST_CUSTOM", "KEY_NET_DEVICE",
        "KEY_UNIT", "KEY_FIRST", "KEY_DELETE_STORAGE",
        "KEY_CLOUD_SAVE_NEVER_TIP", "KEY_NEW_TEMPLATE_NAME", "KEY_TEMPLATE_NAME",
        "KEY_UPDATE_VERSION_DAY", "KEY_CUR_DEVICE", "KEY_PRINTER",
        "KEY_MAC_FREQUENCY", "KEY_WINDOW_SIZE", "KEY_HOME_AD",
        "KEY_SCENE_FIRST", "KEY_SCENE_FIRST_TEMPLATES", "KEY_TEMPLATE",
        "KEY_DEVICE_PREFIX", "KEY_LOGIN_TYPE_NAME", "KEY_LOGIN_USER"};
};

TEST_F(SettingsStore, EveryKeyReadsItsDefaultWhenAbsent)
{
    // The reader is a function and not a value, so each setting is read inside the loop and a
    // mismatch is reported with the name of its row.
    const struct {
        const char *setting;
        std::function<QString()> read;
        QString expected;
    } cases[] = {
        {"token", [] { return CacheUtil::getToken(); }, ""},
        {"user", [] { return yesNo(CacheUtil::getUserData().has_value()); }, "false"},
        {"guest id", [] { return AppSettings::guestId.get(); }, ""},
        {"phone country", [] { return AppSettings::phoneCountryCode.get(); }, "+86"},
        {"language", [] { return AppSettings::language.get(); }, ""},
        {"host", [] { return AppSettings::host.get(); }, ""},
        {"custom host", [] { return AppSettings::hostCustom.get(); }, ""},
        {"device info", [] { return AppSettings::netDevice.get(); }, ""},
        {"first start", [] { return yesNo(AppSettings::first.get()); }, "true"},
        {"document store erased", [] { return yesNo(AppSettings::deleteStorage.get()); }, "false"},
        {"cloud quota tip off", [] { return yesNo(AppSettings::cloudSaveNeverTip.get()); }, "false"},
        {"new template name", [] { return yesNo(AppSettings::newTemplateName.get()); }, "true"},
        {"update day", [] { return AppSettings::updateVersionDay.get(); }, ""},
        {"current printer", [] { return CacheUtil::getCurDevice().name + "|" + CacheUtil::getCurDevice().mac; }, "|"},
        {"mac frequency", [] { return QString::number(AppSettings::macFrequency.get()); }, "20"},
        {"print log", [] { return yesNo(AppSettings::printSaveLog.get()); }, "false"},
        {"home ads", [] { return QString::number(CacheUtil::getHomeAds().size()); }, "0"},
        {"scene first", [] { return AppSettings::sceneFirst.get(); }, ""},
        {"scene templates", [] { return QString::number(CacheUtil::getSceneFirstTemplates().size()); }, "0"},
        {"device prefixes", [] { return QString::number(AppSettings::devicePrefix.get().size()); }, "0"},
        {"classifications", [] { return QString::number(CacheUtil::readClassifications().size()); }, "0"},
        {"device configs", [] { return QString::number(CacheUtil::readDeviceConfig().size()); }, "0"},
        {"custom sizes", [] { return QString::number(CacheUtil::readCustomTemplate().size()); }, "0"},
        {"data sources", [] { return QString::number(CacheUtil::readImportDataSource().size()); }, "0"},
        {"first used", [] { return yesNo(CacheUtil::getFirstUsed(AppFun::scan_fill)); }, "false"},
        {"fill template", [] { return yesNo(CacheUtil::getTemplateFill(AppFun::fill).has_value()); }, "false"},
        {"variable template",
         [] { return yesNo(CacheUtil::getVariableTemplate(AppFun::fill).has_value()); }, "false"},
        {"sql password", [] { return yesNo(CacheUtil::readSqlPassword("doc").has_value()); }, "false"},
        {"template", [] {
             // With no template stored, a new one is proposed: the clock's day and the first
             // number give the title 2024030501, the type is 0 and the size 100x100.
             const TemplateBean bean = CacheUtil::getTemplate();
             return QStringLiteral("%1 %2 %3x%4").arg(bean.title).arg(bean.type).arg(bean.width).arg(bean.height);
         }, "2024030501 0 100x100"},
        {"pdf setting", [] {
             // Each slider is rendered as value/min/max, so a default that loses its range fails
             // as clearly as one that loses its value.
             const HomePdfSettingBean pdf = CacheUtil::readPdfSetting();
             return QStringLiteral("%1/%2/%3 %4/%5/%6 %7/%8/%9")
                 .arg(pdf.print_blackValue.value).arg(pdf.print_blackValue.min).arg(pdf.print_blackValue.max)
                 .arg(pdf.print_originValue.value).arg(pdf.print_originValue.min).arg(pdf.print_originValue.max)
                 .arg(pdf.waterMark_value.value).arg(pdf.waterMark_value.min).arg(pdf.waterMark_value.max);
         }, "201/0/255 150/0/255 150/0/255"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.read(), c.expected) << c.setting;
    // The printer named by the fallback key stands for both name and address.
    EXPECT_TRUE(CacheHelper::setString("KEY_PRINTER", QStringLiteral("Office")));
    // No current device is stored at this point, so the device is made up from the fallback text
    // alone. The row above, with neither key present, expects the bare bar between an empty name
    // and an empty address.
    EXPECT_EQ(CacheUtil::getCurDevice().mac, QStringLiteral("Office"));
}

// The three clear calls cover fill, scan_fill and scan_gun but not pdf, whose entries must still
// be there afterwards.
TEST_F(SettingsStore, PerFunctionKeysNameTheFunctionAndClearExactlyTheFillFunctions)
{
    TemplateBean bean;
    bean.title = QStringLiteral("Shelf");
    for (AppFun fun : {AppFun::fill, AppFun::scan_fill, AppFun::scan_gun, AppFun::pdf}) {
        ASSERT_TRUE(CacheUtil::setTemplateFill(bean, fun));
        ASSERT_TRUE(CacheUtil::setVariableTemplate(bean, fun));
        ASSERT_TRUE(CacheUtil::setFirstUsed(fun));
    }
    // The full key is spelled out instead of being built with funKey, so a change in how stem and
    // function name are joined is noticed: KEY_TEMPLATE_FILL plus SCAN_FILL gives
    // KEY_TEMPLATE_FILL_SCAN_FILL.
    EXPECT_TRUE(CacheHelper::getString(QStringLiteral("KEY_TEMPLATE_FILL_SCAN_FILL")));
    EXPECT_EQ(CacheUtil::getTemplateFill(AppFun::scan_gun)->title, QStringLiteral("Shelf"));
    EXPECT_EQ(CacheHelper::getBool(QStringLiteral("KEY_FIRST_USED_SCAN_FILL")), true);

    EXPECT_TRUE(CacheUtil::clearTemplateFill());
    EXPECT_TRUE(CacheUtil::clearVariableTemplate());
    EXPECT_TRUE(CacheUtil::clearFirstUsed());
    for (const char *stem : {"KEY_TEMPLATE_FILL", "KEY_VARIABLE_TEMPLATE", "KEY_FIRST_USED"}) {
        for (const char *fun : {"FILL", "SCAN_FILL", "SCAN_GUN"})
            EXPECT_FALSE(CacheHelper::containsKey(QStringLiteral("%1_%2").arg(stem, fun))) << stem << fun;
        // Without this check, a clear that removed everything beginning with the stem would pass
        // as well.
        EXPECT_TRUE(CacheHelper::containsKey(QStringLiteral("%1_PDF").arg(stem))) << stem;
    }
}

// The stored form is day, dash and number, while the returned title has no dash. With 20240305-07
// stored and the flag set, the call returns 2024030508 and stores 20240305-08. After 99, or when
// the stored day is not today, the number starts again at 01.
TEST_F(SettingsStore, ProposedTitleAdvancesOnceAfterEachSaveAndStartsAgainEachDay)
{
    const struct {
        const char *stored; // null: nothing stored
        // Left empty, the advance flag is not stored at all and reads as its default, which is
        // true.
        std::optional<bool> advance;
        QString returned;
        QString storedAfter;
    } cases[] = {
        {"20240305-07", true, "2024030508", "20240305-08"},
        {"20240305-07", false, "2024030507", "20240305-07"},
        {"20240305-99", true, "2024030501", "20240305-01"},
        {"20240304-07", true, "2024030501", "20240305-01"},
        {nullptr, std::nullopt, "2024030501", "20240305-01"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "nothing");
        // Both keys are removed for each row, since getTemplateName stores a title and changes the
        // flag, and the next row must not start from that.
        EXPECT_TRUE(CacheHelper::remove("KEY_TEMPLATE_NAME"));
        EXPECT_TRUE(CacheHelper::remove("KEY_NEW_TEMPLATE_NAME"));
        if (c.stored) {
            EXPECT_TRUE(AppSettings::templateName.set(QLatin1String(c.stored)));
        }
        if (c.advance) {
            EXPECT_TRUE(AppSettings::newTemplateName.set(*c.advance));
        }
        // This call does more than read: it decides on the number, stores the result and uses up
        // the advance flag, so the order of the checks below matters.
        EXPECT_EQ(CacheUtil::getTemplateName(), c.returned);
        EXPECT_EQ(CacheHelper::getString("KEY_TEMPLATE_NAME"), c.storedAfter);
        // Asked again without a save in between, the same title comes back (with nothing stored before,
        // the advance flag was never cleared, so the next proposal counts on).
        if (c.advance) {
            // The flag is false in either case: it was cleared by the proposal or had been set to
            // false from the start. That is what makes the second call repeat the title.
            EXPECT_FALSE(AppSettings::newTemplateName.get());
            EXPECT_EQ(CacheUtil::getTemplateName(), c.returned);
        }
    }
}

// Each write puts its entry at the front and, beyond twenty, drops the one at the back.
TEST_F(SettingsStore, CustomSizesKeepTwentyNewestFirstWithTheirBackground)
{
    const auto sized = [](int n) {
        TemplateBean bean;
        bean.title = QString::number(n);
        return bean;
    };
    for (int n = 1; n <= 19; ++n)
        ASSERT_TRUE(CacheUtil::writeCustomTemplate(sized(n)));
    TemplateBean withBackground = sized(20);
    // The byte 0x89 cannot begin a UTF-8 sequence, so these bytes could not be stored raw as JSON
    // text; they show that the background survives the detour through Base64.
    withBackground.backgroundData = QByteArray("\x89PNG", 4);
    ASSERT_TRUE(CacheUtil::writeCustomTemplate(withBackground));
    QList<TemplateBean> list = CacheUtil::readCustomTemplate();
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list.first().title, "20");
    EXPECT_EQ(list.first().backgroundData, QByteArray("\x89PNG", 4));
    EXPECT_EQ(list.last().title, "1");

    // The same label twice is kept twice; the oldest goes each time.
    ASSERT_TRUE(CacheUtil::writeCustomTemplate(sized(21)));
    ASSERT_TRUE(CacheUtil::writeCustomTemplate(sized(21)));
    list = CacheUtil::readCustomTemplate();
    ASSERT_EQ(list.size(), 20);
    EXPECT_EQ(list[0].title, "21");
    EXPECT_EQ(list[1].title, "21");
    // Twenty-two writes have been made in total, so the two oldest, 1 and 2, are gone and 3 is
    // last.
    EXPECT_EQ(list.last().title, "3");
    // Stored as maps with the background as Base64, read back by a second reader.
    const Json stored = Json::parse(storageFile().toStdString());
    // Index 2 is the label titled 20, the one with the background, because the two copies of 21
    // stand before it.
    EXPECT_EQ(stored["KEY_TEMPLATE_CUSTOM"][2]["backgroundDataString"], QByteArray("\x89PNG", 4).toBase64().toStdString());
}

// Unlike the custom sizes, this list identifies entries by their id: a known id moves to the front
// without adding an entry, and a new one pushes out the last beyond eleven.
TEST_F(SettingsStore, RecentDataSourcesMoveAReimportToTheFrontAndKeepEleven)
{
    const auto doc = [](const QString &id) { return DocBean({.id = id, .name = "n" + id}); };
    for (int n = 1; n <= 11; ++n)
        ASSERT_TRUE(CacheUtil::writeImportDataSource(doc(QString::number(n))));
    // Reads the list anew at each call and joins the ids, so order and length are compared in one
    // string.
    const auto ids = [] {
        QStringList list;
        for (const DocBean &entry : CacheUtil::readImportDataSource())
            list << entry.id;
        return list.join(',');
    };
    EXPECT_EQ(ids(), "11,10,9,8,7,6,5,4,3,2,1");
    ASSERT_TRUE(CacheUtil::writeImportDataSource(doc("5")));
    EXPECT_EQ(ids(), "5,11,10,9,8,7,6,4,3,2,1");
    // The list was full, so 12 enters at the front and 1, the last entry, drops out.
    ASSERT_TRUE(CacheUtil::writeImportDataSource(doc("12")));
    EXPECT_EQ(ids(), "12,5,11,10,9,8,7,6,4,3,2");
    // An id that is not in the list is ignored and the call still succeeds; the other two leave
    // nine of the eleven entries.
    ASSERT_TRUE(CacheUtil::removeImportDataSource({"5", "2", "none"}));
    EXPECT_EQ(ids(), "12,11,10,9,8,7,6,4,3");
    // Stored as one JSON text in the document file.
    const Json stored = Json::parse(storageFile().toStdString());
    ASSERT_TRUE(stored["KEY_IMPORT_DATA_SOURCE_RECORD"].is_string());
    // The value is a JSON string that itself holds JSON, hence the second parse.
    EXPECT_EQ(Json::parse(stored["KEY_IMPORT_DATA_SOURCE_RECORD"].get<std::string>()).size(), 9u);
}

// Each write reads the list, adds its entry and stores the whole list again. The second has to
// build on the first even if that has not reached the disk yet, or entry a would be lost.
TEST_F(SettingsStore, BackToBackWritesOfOneListBothReachTheFile)
{
    ASSERT_TRUE(CacheUtil::writeImportDataSource(DocBean({.id = "a"})));
    ASSERT_TRUE(CacheUtil::writeImportDataSource(DocBean({.id = "b"})));
    const Json stored = Json::parse(storageFile().toStdString());
    const Json list = Json::parse(stored["KEY_IMPORT_DATA_SOURCE_RECORD"].get<std::string>());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], "b");
    EXPECT_EQ(list[1]["id"], "a");
}

TEST_F(SettingsStore, DocumentStoreIsErasedOnTheFirstStartOnly)
{
    // This key lives in the document store, so its presence afterwards tells whether init erased
    // that store.
    EXPECT_TRUE(CacheHelper::write(QStringLiteral("KEY_SYMBOLS_SHAPES"), Json::array({1})));
    // SetUp removed KEY_DELETE_STORAGE, so this init finds the erase still to be done, does it,
    // and records that in deleteStorage.
    CacheUtil::init(QString(), std::make_unique<MemoryCredentialStore>());
    EXPECT_FALSE(CacheHelper::read(QStringLiteral("KEY_SYMBOLS_SHAPES")));
    EXPECT_TRUE(AppSettings::deleteStorage.get());
    // Starting does not end the first-start state by itself; that takes the setFirst call further
    // down.
    EXPECT_TRUE(CacheUtil::isFirstStart());

    // The first-start flag still set does not bring the erase back.
    EXPECT_TRUE(CacheHelper::write(QStringLiteral("KEY_SYMBOLS_SHAPES"), Json::array({2})));
    // deleteStorage is now true, so the second init leaves the documents alone.
    CacheUtil::init(QString(), std::make_unique<MemoryCredentialStore>());
    EXPECT_TRUE(CacheHelper::read(QStringLiteral("KEY_SYMBOLS_SHAPES")));
    EXPECT_TRUE(CacheUtil::setFirst());
    EXPECT_FALSE(CacheUtil::isFirstStart());
    // The stored flag has the opposite sense of what setFirst sounds like: it is set to false once
    // the first start is over.
    EXPECT_FALSE(AppSettings::first.get());
}

// The limits are applied on writing, so the file already holds 10 for a width of 5 and 220 for a
// height of 300.
TEST_F(SettingsStore, PdfSettingsAreClampedAndKeepTheWaterMark)
{
    HomePdfSettingBean pdf;
    pdf.paperWidth = 5;
    pdf.paperHeight = 300;
    pdf.waterData = QByteArray("mark");
    ASSERT_TRUE(CacheUtil::writePdfSetting(pdf));
    const Json stored = Json::parse(storageFile().toStdString())["KEY_PDF_SETTING"];
    EXPECT_EQ(stored["paper_width"], 10.0);
    EXPECT_EQ(stored["paper_height"], 220.0);
    // The four bytes of "mark" in Base64.
    EXPECT_EQ(stored["waterDataString"], "bWFyaw==");
    const HomePdfSettingBean read = CacheUtil::readPdfSetting();
    EXPECT_EQ(read.waterData, QByteArray("mark"));
    EXPECT_EQ(read.paperHeight, 220.0);
}

// Stored objects are put in place directly, without writePdfSetting, so what is tested is the
// reader's own handling of ranges, missing fields and mistyped values.
TEST_F(SettingsStore, PdfSettingsReadFromStoredObjects)
{
    // With nothing stored the width stays 0; the lower limit of 10 applies to a stored width, not
    // to an absent record.
    EXPECT_EQ(CacheUtil::readPdfSetting().paperWidth, 0.0);
    struct Case {
        const char *stored;
        std::function<bool(const HomePdfSettingBean &)> check;
    };
    // A width of 0 is filled in from the inches: 3 inches give 76.2 millimetres. An empty
    // watermark text reads as no watermark, a filled one is decoded without touching
    // editWaterData, and an index stored as the text "1" is read as a number.
    const Case cases[] = {
        {R"({"paper_width":5,"paper_height":300,"paper_width_inch":0.5,"paper_height_inch":20})",
         [](const HomePdfSettingBean &b) {
             // The millimetre limits do not reach the inch fields: 5 and 300 become 10 and 220,
             // while 0.5 and 20 stay as stored.
             return b.paperWidth == 10 && b.paperHeight == 220 && b.paper_width_inch == 0.5 &&
                    b.paper_height_inch == 20;
         }},
        {R"({"paper_width":0,"paper_width_inch":3,"paper_height":50})",
         [](const HomePdfSettingBean &b) { return b.paperWidth == 76.2; }},
        {R"({"waterDataString":""})", [](const HomePdfSettingBean &b) { return !b.waterData; }},
        {R"({"waterDataString":"bWFyaw=="})",
         [](const HomePdfSettingBean &b) { return b.waterData == QByteArray("mark") && !b.editWaterData; }},
        {R"({"print_index":"1"})", [](const HomePdfSettingBean &b) { return b.printIndex == 1; }},
        // Sliders never stored keep their defaults instead of reading 0: a threshold of 0 prints blank labels.
        {R"({"paper_width":50,"paper_height":30})",
         [](const HomePdfSettingBean &b) {
             return b.print_blackValue.value == 201 && b.print_blackValue.max == 255 &&
                    b.waterMark_value.value == 150 && b.print_originValue.value == 150;
         }},
        {R"({"print_blackValue":{"value":120,"min":0,"max":255},"waterMark_value":{"value":40,"min":0,"max":255}})",
         [](const HomePdfSettingBean &b) {
             // The two stored sliders win over their defaults, and the third, which is absent,
             // falls back to 150 on its own.
             return b.print_blackValue.value == 120 && b.waterMark_value.value == 40 &&
                    b.print_originValue.value == 150;
         }},
    };
    for (const Case &c : cases) {
        // Writing under the same key replaces the object of the previous case, so no clearing is
        // needed between them.
        ASSERT_TRUE(CacheHelper::write(QLatin1String("KEY_PDF_SETTING"), Json::parse(c.stored)));
        EXPECT_TRUE(c.check(CacheUtil::readPdfSetting())) << c.stored;
    }
}

TEST_F(SettingsStore, CatalogueFilesReadBackAndABrokenOneReadsAsEmpty)
{
    AreaBean area;
    area.id = QStringLiteral("1");
    area.en_us = QStringLiteral("Spain");
    ASSERT_TRUE(CacheUtil::writeAllArea({area}));
    ASSERT_EQ(CacheUtil::readAllArea().size(), 1);
    EXPECT_EQ(CacheUtil::readAllArea().first().en_us, "Spain");
    // In turn: an array cut off in the middle, an object where an array is expected, an empty
    // file, and a valid array without entries.
    for (const char *content : {"[{\"id\":", "{\"id\":1}", "", "[]"}) {
        QFile file(CacheUtil::allPhoneCountry());
        // Opening for writing alone truncates the file, so nothing of the previous content is left
        // behind a shorter one.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing flushes the content, which the reader below has to find on disk.
        file.close();
        EXPECT_TRUE(CacheUtil::readAllPhoneCountry().isEmpty()) << content;
    }
    // A file that is missing altogether reads the same as a broken one.
    QFile::remove(CacheUtil::allPhoneCountry());
    EXPECT_TRUE(CacheUtil::readAllPhoneCountry().isEmpty());
}
