#include "app/generated/app_translation.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QStringList>

namespace {

// The application's keys, one a line, as the tables must hold them.
QStringList listedKeys()
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/app/translation_keys.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

const AppTranslationTable &englishTable()
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        if (table.code == QLatin1String("en_US"))
            return table;
    }
    static const AppTranslationTable none;
    return none;
}

} // namespace

TEST(AppTranslationTables, ElevenLanguagesInTableOrder)
{
    QStringList codes;
    for (const AppTranslationTable &table : AppTranslation::translations())
        codes << table.code;
    EXPECT_EQ(codes, QStringList({"de_DE", "en_US", "es_ES", "id_ID", "ja_JP", "ms_MY", "pt_PT", "ru_RU", "th_TH",
                                  "zh_CN", "zh_TW"}));
}

TEST(AppTranslationTables, EveryTableHoldsExactlyTheListedKeys)
{
    const QStringList keys = listedKeys();
    ASSERT_EQ(keys.size(), 705);
    const QSet<QString> listed(keys.begin(), keys.end());
    ASSERT_EQ(listed.size(), keys.size());
    ASSERT_FALSE(AppTranslation::translations().isEmpty());
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        QStringList missing;
        for (const QString &key : keys) {
            if (!table.texts.contains(key))
                missing << key;
        }
        QStringList extra;
        for (auto it = table.texts.cbegin(); it != table.texts.cend(); ++it) {
            if (!listed.contains(it.key()))
                extra << it.key();
        }
        EXPECT_TRUE(missing.isEmpty()) << table.code.toStdString() << " lacks " << missing.join(", ").toStdString();
        EXPECT_TRUE(extra.isEmpty()) << table.code.toStdString() << " has " << extra.join(", ").toStdString();
    }
}

TEST(AppTranslationTables, TextsFollowTheKeyConventions)
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        const std::string code = table.code.toStdString();
        for (auto it = table.texts.cbegin(); it != table.texts.cend(); ++it) {
            const QString &key = it.key();
            const QString &text = it.value();
            if (key.endsWith(QLatin1Char('_'))) {
                EXPECT_TRUE(text.isEmpty()) << code << " " << key.toStdString();
                continue;
            }
            EXPECT_FALSE(text.trimmed().isEmpty()) << code << " " << key.toStdString();
            EXPECT_NE(text, key) << code;
            // A text filled in at run time must keep its place holder in every language.
            EXPECT_EQ(text.contains(QLatin1String("%s")), englishTable().texts.value(key).contains(QLatin1String("%s")))
                << code << " " << key.toStdString();
        }
        EXPECT_EQ(table.texts.value(QStringLiteral("app_name")), QStringLiteral("Tagwell")) << code;
    }
}

TEST(AppTranslationTables, EverydayTextsAreTranslated)
{
    for (const AppTranslationTable &table : AppTranslation::translations()) {
        if (table.code == QLatin1String("en_US"))
            continue;
        for (const char *key : {"generic_cancel", "dialog_net_error"}) {
            EXPECT_NE(table.texts.value(QLatin1String(key)), englishTable().texts.value(QLatin1String(key)))
                << table.code.toStdString() << " " << key;
        }
    }
}

TEST(AppTranslationLookup, FallsBackToTheLanguageThenEnglishThenNothing)
{
    const auto table = [](const char *code, QHash<QString, QString> texts) {
        return AppTranslationTable{QString::fromLatin1(code), std::move(texts)};
    };
    const AppTranslations tables{
        table("de_DE", {{"only_de", "Nur Deutsch"}}),
        table("en_US", {{"shared", "English"}, {"only_de", "German only"}, {"only_tw", "Taiwan only"},
                        {"in_cn", "Mainland"}}),
        table("zh_CN", {{"shared", "简体"}, {"in_cn", "大陆"}}),
        table("zh_TW", {{"shared", "繁體"}, {"only_tw", "僅台灣"}}),
    };
    struct Case {
        const char *locale;
        const char *key;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"zh_CN", "shared", QStringLiteral("简体")},
        {"zh_CN", "only_tw", QStringLiteral("僅台灣")}, // missing in mainland Chinese: the Taiwan table answers
        {"zh_TW", "in_cn", QStringLiteral("Mainland")}, // the last table of the language is Taiwan's own
        {"zh_HK", "shared", QStringLiteral("繁體")},    // no table of its own: the last "zh_" table
        {"de_DE", "only_de", QStringLiteral("Nur Deutsch")},
        {"de_AT", "only_de", QStringLiteral("Nur Deutsch")},
        {"de_DE", "shared", QStringLiteral("English")},
        {"vi_VN", "shared", QStringLiteral("English")},
        {"vi_VN", "only_de", QStringLiteral("German only")},
        {"zh_CN", "nowhere", std::nullopt},
        {"", "shared", QStringLiteral("English")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(AppTranslation::find(tables, QLatin1String(c.locale), QLatin1String(c.key)), c.expected)
            << c.locale << " " << c.key;
    }
}

TEST(AppTranslationLookup, LocalesWithoutTablesShowEnglishAndUnknownKeysShowThemselves)
{
    for (const QString &key : listedKeys()) {
        const QString english = AppTranslation::text(key, QStringLiteral("en_US"));
        EXPECT_EQ(AppTranslation::text(key, QStringLiteral("vi_VN")), english) << key.toStdString();
        EXPECT_EQ(AppTranslation::text(key, QStringLiteral("ar_SA")), english) << key.toStdString();
    }
    EXPECT_EQ(AppTranslation::text(QStringLiteral("generic_cancel"), QStringLiteral("vi_VN")), QStringLiteral("Cancel"));
    EXPECT_EQ(AppTranslation::text(QStringLiteral("no_such_key"), QStringLiteral("de_DE")), QStringLiteral("no_such_key"));
}
