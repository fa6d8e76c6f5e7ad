// Document writers, the size fit, date parsing and the node library's string tables.
#include "ostrel/test_box_node.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/label_utils.h"
#include "ostrel/template_storage.h"

#include <gtest/gtest.h>

#include <map>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

class TestDocument : public TemplateStorage {
public:
    TemplateSchema settings;
    const TemplateSchema &schema() const override { return settings; }
};

TEST(TemplateWriters, SchemaKeysAndDefaults)
{
    TestDocument document;
    document.settings.size = QSizeF(400, 240);
    document.settings.scale = 8;
    document.settings.quarterTurns = 1;
    document.settings.backgroundColor = QColor::fromRgba(0xFFFFFFFF);
    const std::string text = document.toJson().dump();
    EXPECT_EQ(text, R"({"schema":{"size":{"width":400.0,"height":240.0},"scale":8.0,"circular":false,)"
                    R"("quarter_turns":1,"background_image":null,"background_color":4294967295,"version":null,)"
                    R"("device":"windows"},"templates":[]})");

    document.settings.device = TargetPlatform::macOS;
    document.settings.version = QStringLiteral("004");
    document.templates = {std::make_shared<TestBoxNode>(), std::make_shared<TestBoxNode>(QSizeF(5, 5))};
    const Json json = document.toJson();
    EXPECT_EQ(json["schema"]["device"], "macOS");
    // A second reader sees the nodes in z-order.
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.dump())).object();
    const QJsonArray nodes = doc.value(QStringLiteral("templates")).toArray();
    ASSERT_EQ(nodes.size(), 2);
    EXPECT_EQ(nodes.at(1).toObject().value(QStringLiteral("size")).toObject().value(QStringLiteral("width")).toDouble(), 5);
}

TEST(LabelUtilsFit, SizeZoomAndEnumLookup)
{
    EXPECT_EQ(LabelUtils::sizeZoom(QSizeF(200, 100), QSizeF(100, 100)), QSizeF(100, 50));
    EXPECT_EQ(LabelUtils::sizeZoom(QSizeF(40, 20), QSizeF(100, 100)), QSizeF(40, 20));
    EXPECT_EQ(LabelUtils::sizeZoom(QSizeF(40, 20), QSizeF(100, 100), true), QSizeF(100, 50));
    EXPECT_EQ(LabelUtils::enumFromString(enumValues<LvLineType>(), QStringLiteral("dottedLine")), LvLineType::dottedLine);
    EXPECT_EQ(LabelUtils::enumFromString(enumValues<LvLineType>(), QStringLiteral("DottedLine")), std::nullopt);
}

TEST(LabelUtilsFit, DateFormatParse)
{
    const auto parsed = LabelUtils::dateFormatParse(QStringLiteral("2024-03-05 14:30"), QStringLiteral("yyyy-MM-dd HH:mm"));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->date(), QDate(2024, 3, 5));
    EXPECT_EQ(parsed->time(), QTime(14, 30));
    EXPECT_EQ(LabelUtils::dateFormatParse(QStringLiteral("12345678"), QStringLiteral("yyyy-MM-dd")), std::nullopt);
    EXPECT_EQ(LabelUtils::dateFormatParse(QStringLiteral("2024-03-05 tail"), QStringLiteral("yyyy-MM-dd")), std::nullopt);
    EXPECT_EQ(LabelUtils::dateFormatParse(QString(), QStringLiteral("yyyy-MM-dd")), std::nullopt);
}

// A language table the way the editor's tables are made: the base entries plus its own.
class TestStrings : public LabelLocalizationsString {
public:
    TestStrings(QString language, QString country, QString error = {})
        : language_(std::move(language)), country_(std::move(country)), error_(std::move(error))
    {
    }
    QString languageCode() const override { return language_; }
    QString countryCode() const override { return country_; }
    LabelStringTable toJson() const override
    {
        LabelStringTable table = LabelLocalizationsString::toJson();
        if (!error_.isEmpty())
            table.insert(QStringLiteral("barcode_error"), error_);
        return table;
    }

private:
    QString language_, country_, error_;
};

class LocalizationsTest : public ::testing::Test {
protected:
    void SetUp() override { LabelLocalizationsDelegate::clear(); }
    void TearDown() override { LabelLocalizationsDelegate::clear(); }
    static QString countryFor(const char *locale)
    {
        return LabelLocalizationsDelegate::stringFromLocale(QLocale(QString::fromLatin1(locale)))
            .value(QStringLiteral("country_code"));
    }
};

TEST_F(LocalizationsTest, LookupFallsBackToTheKey)
{
    EXPECT_EQ(osTr(QStringLiteral("barcode_error")), QStringLiteral("barcode_error")) << "empty current table";
    LabelLocalizationsDelegate::registerCustomLanguage("en", {std::make_shared<TestStrings>("en", "US", "Unsupported data")});
    EXPECT_EQ(osTr(QStringLiteral("barcode_error")), QStringLiteral("barcode_error")) << "registering keeps the current table";
    LabelLocalizationsDelegate::setCurrentString();
    EXPECT_EQ(osTr(QStringLiteral("barcode_error")), QStringLiteral("Unsupported data"));
    EXPECT_EQ(osTr(QStringLiteral("ean8_hint_text")), QStringLiteral("限定长度为 8 的数字"));
    EXPECT_EQ(osTr(QStringLiteral("no_such_key")), QStringLiteral("no_such_key"));
    LabelLocalizationsDelegate::setCurrentString(LabelStringTable{{"k", "v"}}, QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(osTr(QStringLiteral("k")), QStringLiteral("v")) << "a given table wins over the locale";
}

// Registering a language keeps its tables as they are: a table is made into its texts when a locale first
// reads it, so that making a controller (which registers every language) costs the language it shows.
TEST_F(LocalizationsTest, ATableIsReadWhenALocaleFirstNeedsIt)
{
    struct Counted : TestStrings {
        Counted(QString language, QString country, std::map<QString, int> &reads)
            : TestStrings(language, country), reads(reads), code(language + QLatin1Char('_') + country)
        {
        }
        LabelStringTable toJson() const override
        {
            ++reads[code];
            return TestStrings::toJson();
        }
        std::map<QString, int> &reads;
        QString code;
    };
    struct Case {
        const char *locale;
        const char *country;
        std::map<QString, int> reads;
    };
    const Case cases[] = {
        {"de_DE", "DE", {{"de_DE", 1}}},
        {"zh_TW", "TW", {{"zh_CN", 1}, {"zh_TW", 1}}}, // the language's tables, to find the country's
        {"fr_FR", "US", {{"en_US", 1}}},
    };
    for (const Case &c : cases) {
        LabelLocalizationsDelegate::clear();
        std::map<QString, int> reads;
        LabelLocalizationsDelegate::registerCustomLanguage("zh", {std::make_shared<Counted>("zh", "CN", reads),
                                                                  std::make_shared<Counted>("zh", "TW", reads)});
        LabelLocalizationsDelegate::registerCustomLanguage("en", {std::make_shared<Counted>("en", "US", reads)});
        LabelLocalizationsDelegate::registerCustomLanguage("de", {std::make_shared<Counted>("de", "DE", reads)});
        EXPECT_TRUE(reads.empty()) << c.locale << ": registering read a table";
        LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(osTr(QStringLiteral("country_code")), QLatin1String(c.country)) << c.locale;
        LabelLocalizationsDelegate::setCurrentString(std::nullopt, QLocale(QLatin1String(c.locale)));
        EXPECT_EQ(reads, c.reads) << c.locale << ": each table it needs read once, no other";
    }
}

TEST_F(LocalizationsTest, LocaleSelection)
{
    EXPECT_TRUE(LabelLocalizationsDelegate::stringFromLocale(QLocale(QStringLiteral("fr_FR"))).isEmpty())
        << "nothing registered: an empty table";
    LabelLocalizationsDelegate::registerCustomLanguage("zh", {std::make_shared<TestStrings>("zh", "CN"),
                                                              std::make_shared<TestStrings>("zh", "TW")});
    LabelLocalizationsDelegate::registerCustomLanguage("en", {std::make_shared<TestStrings>("en", "US")});
    LabelLocalizationsDelegate::registerCustomLanguage("he", {std::make_shared<TestStrings>("he", "IL")});
    LabelLocalizationsDelegate::registerCustomLanguage("DE", {std::make_shared<TestStrings>("de", "DE")});
    EXPECT_EQ(countryFor("zh_TW"), QStringLiteral("TW"));
    EXPECT_EQ(countryFor("zh_CN"), QStringLiteral("CN"));
    EXPECT_EQ(countryFor("zh"), QStringLiteral("CN"));
    EXPECT_EQ(countryFor("zh_HK"), QStringLiteral("CN")) << "no Hong Kong table: the first of the list";
    EXPECT_EQ(countryFor("fr_FR"), QStringLiteral("US"));
    EXPECT_EQ(countryFor("iw_IL"), QStringLiteral("IL")) << "the deprecated code is looked up as he";
    EXPECT_EQ(countryFor("de_DE"), QStringLiteral("US")) << "codes registered in capitals are never found";

    LabelLocalizationsDelegate::setCurrentString();
    LabelLocalizationsDelegate::registerCustomLanguage("en", {std::make_shared<TestStrings>("en", "GB")});
    EXPECT_EQ(osTr(QStringLiteral("country_code")), QStringLiteral("US")) << "the current table is kept";
    EXPECT_EQ(countryFor("en_US"), QStringLiteral("GB")) << "the second registration replaced the first";
}
