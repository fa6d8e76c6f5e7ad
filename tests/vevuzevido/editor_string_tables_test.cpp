/*
 * Checks the editor's eleven language tables against one another, then through the lookup the
 * interface uses. The table tests build fresh tables and compare them entry by entry with English,
 * which comes first. The later tests choose a table with registerEditorLanguages and read texts
 * through osTr and osPlural. That choice is shared by the whole process, so the tests that change
 * it register en_US again at their end.
 */
#include "vevuzevido/localizations/editor_string_tables.h"
#include "support/full_width_marks.h"

#include <gtest/gtest.h>

#include <QSet>

#include <memory>

// The order is part of the contract: English must stay first because the tests take tables.front()
// as their reference, and the rest must line up index by index with expectedCodes below. A new
// language goes into the same place in both lists.
static std::vector<std::unique_ptr<EditorLocalizationsString>> allEditorTables()
{
    std::vector<std::unique_ptr<EditorLocalizationsString>> tables;
    tables.push_back(std::make_unique<EnUsString>());
    tables.push_back(std::make_unique<ZhCnString>());
    tables.push_back(std::make_unique<ZhTwString>());
    tables.push_back(std::make_unique<RuRuString>());
    tables.push_back(std::make_unique<EsESString>());
    tables.push_back(std::make_unique<IdIDString>());
    tables.push_back(std::make_unique<MsMYString>());
    tables.push_back(std::make_unique<ThTHString>());
    tables.push_back(std::make_unique<JaJpString>());
    tables.push_back(std::make_unique<DeDeString>());
    tables.push_back(std::make_unique<PtPtString>());
    return tables;
}

TEST(EditorStringTablesTest, EveryTableHoldsTheSameKeysInOrder)
{
    const auto tables = allEditorTables();
    const auto english = tables.front()->entries();
    // The count is pinned, so adding or removing a key means changing both numbers here.
    ASSERT_EQ(english.size(), 228u);
    // A set drops repeats: one duplicated key would leave 227 in it while the list still had 228
    // entries.
    QSet<QString> unique;
    for (const auto &entry : english)
        unique.insert(QString::fromUtf8(entry.key));
    EXPECT_EQ(unique.size(), 228);
    for (const auto &table : tables) {
        const auto entries = table->entries();
        // Stops the test before the loop below could read past the end of english for a longer
        // table.
        ASSERT_EQ(entries.size(), english.size()) << table->languageCode().toStdString();
        // Keys are compared at equal positions, so the right keys in another order fail too. The
        // next test relies on this when it pairs text i with English text i.
        for (size_t i = 0; i < entries.size(); ++i)
            EXPECT_STREQ(entries[i].key, english[i].key) << table->languageCode().toStdString();
    }
}

TEST(EditorStringTablesTest, CodesMarkersAndTranslatedTexts)
{
    const QStringList expectedCodes = {"en_US", "zh_CN", "zh_TW", "ru_RU", "es_ES", "id_ID",
                                       "ms_MY", "th_TH", "ja_JP", "de_DE", "pt_PT"};
    const auto tables = allEditorTables();
    const auto english = tables.front()->entries();
    for (size_t t = 0; t < tables.size(); ++t) {
        const auto &table = tables[t];
        EXPECT_EQ(table->languageCode() + "_" + table->countryCode(), expectedCodes[int(t)]);
        int untranslated = 0;
        for (size_t i = 0; i < table->entries().size(); ++i) {
            const QString key = QString::fromUtf8(table->entries()[i].key);
            const QString text = QString::fromUtf8(table->entries()[i].text);
            // These two keys hold markers instead of texts, such as "V111-----" for v111, and they
            // stay out of the untranslated count.
            if (key == "v111" || key == "v130") {
                EXPECT_TRUE(text.startsWith(key.toUpper() + "-----")) << key.toStdString();
                continue;
            }
            // Texts of these keys may be empty, as general_page2 is in English, so neither check
            // below applies to them.
            if (key.startsWith("general_page"))
                continue;
            EXPECT_FALSE(text.isEmpty()) << key.toStdString();
            // Table 0 is English itself, where every text would count as untranslated.
            if (t > 0 && text == QString::fromUtf8(english[i].text))
                ++untranslated;
        }
        // Brand-like words ("Material", "Symbol", "Printer") may coincide with English; whole tables may not.
        EXPECT_LT(untranslated, 25) << expectedCodes[int(t)].toStdString();
    }
}

TEST(EditorStringTablesTest, KnownTexts)
{
    auto textOf = [](const EditorLocalizationsString &table, const char *key) {
        for (const auto &entry : table.entries()) {
            if (qstrcmp(entry.key, key) == 0)
                return QString::fromUtf8(entry.text);
        }
        return QString();
    };
    EXPECT_EQ(textOf(ZhTwString(), "tbar_file"), "檔案");
    EXPECT_EQ(textOf(ZhCnString(), "tbar_file"), "文件");
    EXPECT_EQ(textOf(EnUsString(), "general_page2"), "");
    // The trailing space belongs to the text, in German as well; trimming the tables would fail
    // here.
    EXPECT_EQ(textOf(EnUsString(), "label_size_max"), "Maximum support ");
    EXPECT_EQ(textOf(EnUsString(), "tip_paset"), "Insert Clipboard contents");
    EXPECT_EQ(textOf(EnUsString(), "zoom_free"), "Free zoom");
    EXPECT_EQ(textOf(DeDeString(), "label_size_max"), "höchstens ");
}

#include "ostrel/label_localizations_delegate.h"

TEST(EditorStringTablesTest, LocaleChoosesTheCurrentTable)
{
    // Only zh_TW gets the traditional texts here, zh_HK gets the simplified ones, and a language
    // without a table, such as fr_FR, falls back to English.
    const std::pair<const char *, const char *> cases[] = {
        {"zh_TW", "檔案"}, {"zh_HK", "文件"}, {"zh_CN", "文件"}, {"fr_FR", "File"}, {"de_DE", "Datei"},
        {"ms_MY", "Fail"}, {"ja_JP", "ファイル"},
    };
    for (const auto &[locale, text] : cases) {
        EditorLocalizationsString::registerEditorLanguages(QLocale(locale));
        EXPECT_EQ(osTr("tbar_file"), QString::fromUtf8(text)) << locale;
    }
    EditorLocalizationsString::registerEditorLanguages(QLocale("ms_MY"));
    EXPECT_EQ(osTr("font_bold"), "Tebal");
    EXPECT_EQ(osTr("turn_right_180"), "Putar ke kanan 180°");
    // An unknown key comes back as its own text.
    EXPECT_EQ(osTr("no_such_key"), "no_such_key");
    // The editor's tables replace the library's Chinese barcode hints in every language.
    EXPECT_EQ(osTr("barcode_error"), "Format data tidak disokong");
    EXPECT_EQ(LabelLocalizationsDelegate::currentString().value("country_code"), "MY");
    EditorLocalizationsString::registerEditorLanguages(QLocale("en_US"));
}

// The page of a page count is one sentence of the language, its numbers written as the language writes them.
TEST(EditorStringTablesTest, ThePageOfAPageCountIsOneSentence)
{
    const std::pair<const char *, const char *> cases[] = {
        {"en_US", "Page 3/1,200"}, {"de_DE", "Seite 3/1.200"}, {"ru_RU", "Страница 3/1\u00A0200"},
        {"ja_JP", "3/1,200 ページ"}, {"zh_CN", "第 3/1,200 页"},
    };
    for (const auto &[locale, text] : cases) {
        EditorLocalizationsString::registerEditorLanguages(QLocale(locale));
        // The count of 1200 is written by osPlural, and the placeholder left over takes the page
        // number from arg. Russian groups the digits with a no-break space, so the expected text
        // spells out U+00A0.
        EXPECT_EQ(osPlural("general_page_of", 1200).arg(osNumber(3)), QString::fromUtf8(text)) << locale;
    }
    EditorLocalizationsString::registerEditorLanguages(QLocale("en_US"));
}

// Chinese and Japanese write full-width punctuation; the other languages write their own half-width marks.
TEST(EditorStringTablesTest, OnlyChineseAndJapaneseWriteFullWidthMarks)
{
    for (const auto &table : allEditorTables()) {
        const QString language = table->languageCode();
        // The language code leaves out the country, so "zh" covers both Chinese tables.
        if (language == QLatin1String("zh") || language == QLatin1String("ja"))
            continue;
        for (const auto &entry : table->entries()) {
            const QString text = QString::fromUtf8(entry.text);
            EXPECT_FALSE(holdsFullWidthMark(text)) << language.toStdString() << " " << entry.key << ": " << entry.text;
        }
    }
}
