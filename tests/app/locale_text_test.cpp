/*
 * Checks the texts shown to the user in three layers: the plain translation, the re-wording and
 * line breaks that some languages add to it, and the sentences built around a count. Each test
 * enters a locale through ScopedLocale, which reloads the text table, and then compares
 * LocaleTextUtil's answer with a literal or with the plain translation put through StringUtil.
 * PluralText is also tried directly with its own patterns and locale names, which needs no scope.
 */
#include "app/generated/app_translation.h"
#include "app/utils/string_util.h"
#include "plural_text/plural_text.h"
#include "locale_test_support.h"

#include <gtest/gtest.h>

#include <QSet>

#include <optional>

namespace {

// Goes to the generated translations directly, past the table that LocaleTextUtil loads, so a test
// can tell what the rules changed. It reads the locale code at the time of the call and so must
// run while the ScopedLocale of the test is alive.
QString plain(const char *key)
{
    return AppTranslation::text(QString::fromLatin1(key), LocaleUtil::getLocaleCode());
}

// The cached text is the plain translation with the space after part n turned into a line break.
void expectBreak(const char *key, int n)
{
    EXPECT_EQ(LocaleTextUtil::text(key), StringUtil::replaceSpaceToLine(plain(key), n)) << key;
}

} // namespace

TEST(LocaleText, EnglishShortTitlesAndBreaks)
{
    // The system reports en_GB, yet the short English titles are expected, so the rules apply to
    // English beyond en_US.
    const ScopedLocale english("en_GB");
    EXPECT_EQ(LocaleTextUtil::keys().size(), 30);
    EXPECT_EQ(LocaleTextUtil::text("hint_template_change"), "Change\ntemplate");
    // Parts are counted from 0. "Change template" has a single space, so part 0 gives the break
    // expected above, while part 1 has no space after it and the text must come back unchanged.
    EXPECT_EQ(StringUtil::replaceSpaceToLine(plain("hint_template_change"), 1), "Change template");
    EXPECT_EQ(LocaleTextUtil::text("hint_template_import_new"), "New Template\nImport");
    EXPECT_EQ(LocaleTextUtil::text("login_code_login"), "Verification code");
    EXPECT_EQ(LocaleTextUtil::text("login_pwd_login"), "Password");
    EXPECT_EQ(LocaleTextUtil::text("print_records"), "Print records");
}

TEST(LocaleText, RussianAndGermanRows)
{
    {
        // The inner block ends the Russian scope before the German one starts; otherwise the
        // Russian destructor would run last and the two would overlap on the same global settings.
        const ScopedLocale russian("ru_RU");
        EXPECT_EQ(LocaleTextUtil::text("login_code_login"), "Код подтверждения");
        EXPECT_EQ(LocaleTextUtil::text("login_pwd_login"), "Пароль");
        EXPECT_EQ(LocaleTextUtil::text("print_commodity_label"), "Теги продукта");
        for (const char *key : {"login_email", "hint_time_range", "hint_template_change",
                                "hint_template_edit", "dialog_horizontal_divider", "dialog_vertical_divider",
                                "last_data_import_add_variables"})
            EXPECT_EQ(LocaleTextUtil::text(key), StringUtil::replaceSpaceToLine(plain(key), 0)) << key;
        for (const char *key : {"print_scan_gun", "hint_auto_clear", "hint_scan_setting", "dialog_global_used",
                                "last_data_import_tip_set_var", "hint_template_import_new",
                                "hint_template_import_check"})
            EXPECT_EQ(LocaleTextUtil::text(key), StringUtil::replaceSpaceToLine(plain(key), 1)) << key;
        // Part 2 is the third piece of the text, so two spaces stay as they are and the third
        // becomes the break.
        expectBreak("last_data_import_tip_new_var", 2);
        // The break takes the place of the space after the first stop: no line starts with a space.
        QString stop = plain("last_data_import_tip_no_var_node");
        // The replacement below overwrites two characters at the first stop. This makes sure they
        // are a stop and a space, so that no letter is lost and a changed translation fails here
        // with a clear cause.
        ASSERT_EQ(stop.mid(stop.indexOf(u'.'), 2), QStringLiteral(". "));
        stop.replace(stop.indexOf(u'.'), 2, QStringLiteral(".\n"));
        EXPECT_EQ(LocaleTextUtil::text("last_data_import_tip_no_var_node"), stop);
        EXPECT_EQ(LocaleTextUtil::text("template_name"), plain("template_name")); // no rule: plain
    }
    const ScopedLocale german("de_DE");
    EXPECT_EQ(LocaleTextUtil::text("login_code_login"), "Bestätigungscode");
    EXPECT_EQ(LocaleTextUtil::text("login_pwd_login"), "Passwort");
    for (const char *key : {"hint_template_change", "hint_template_edit", "print_by_num"})
        EXPECT_EQ(LocaleTextUtil::text(key), StringUtil::replaceSpaceToLine(plain(key), 0)) << key;
    // A menu item and the code button keep one line: they have the room.
    for (const char *key : {"mine_change_language", "mine_version_update", "hint_code_get"})
        EXPECT_EQ(LocaleTextUtil::text(key), plain(key)) << key;
    expectBreak("hint_template_import_new", 1);
    expectBreak("hint_template_import_check", 1);
    // The rules belong to one language at a time: Russian gives this key a short title above,
    // German leaves it alone.
    EXPECT_EQ(LocaleTextUtil::text("print_commodity_label"), plain("print_commodity_label"));
}

TEST(LocaleText, LocalesWithoutRulesKeepThePlainTranslations)
{
    for (const char *system : {"vi_VN", "zh_CN"}) {
        const ScopedLocale locale(system);
        // Walks the whole key table, not a sample, so a rule added by mistake for one of these
        // locales shows up whichever key it touches.
        for (const QString &key : LocaleTextUtil::keys())
            EXPECT_EQ(LocaleTextUtil::text(key), plain(key.toLatin1().constData())) << system << key.toStdString();
    }
    const ScopedLocale vietnamese("vi_VN"); // shown in English, without the English re-wording
    EXPECT_EQ(LocaleTextUtil::text("hint_template_change"), "Change template");
}

TEST(LocaleText, JapaneseSignInTabsTakeTheShortTitles)
{
    const ScopedLocale japanese("ja_JP");
    EXPECT_EQ(LocaleTextUtil::text("login_code_login"), "認証コード");
    EXPECT_EQ(LocaleTextUtil::text("login_pwd_login"), "パスワード");
}

TEST(LocaleText, ACountPicksItsLanguagesPluralFormAndIsWrittenAsTheLanguageWritesNumbers)
{
    const QString english = QStringLiteral("{0, plural, one {# label} other {# labels}}");
    // Russian picks the form by the last digits: 1 and 21 take "one", 2 takes "few", while 5, 11
    // and 1000 take "many". 11 is the trap, as it ends in 1 but does not follow 21. The # sign
    // stands for the count, already written in the style of the locale.
    const QString russian =
        QStringLiteral("{0, plural, one {# этикетка} few {# этикетки} many {# этикеток} other {# этикетки}}");
    // Japanese has a single form, so even a count of 1 must fall to "other".
    const QString japanese = QStringLiteral("{0, plural, other {#枚のラベル}}");
    const struct {
        // A reference, not a copy: the pattern strings above have to outlive the table.
        const QString &pattern;
        const char *locale;
        qint64 count;
        const char *text;
    } cases[] = {
        {english, "en_US", 1, "1 label"},
        {english, "en_US", 2, "2 labels"},
        {english, "en_US", 0, "0 labels"},
        {english, "en_US", 1000, "1,000 labels"},
        {english, "de_DE", 1000, "1.000 labels"},
        {russian, "ru_RU", 1, "1 этикетка"},
        {russian, "ru_RU", 2, "2 этикетки"},
        {russian, "ru_RU", 5, "5 этикеток"},
        {russian, "ru_RU", 11, "11 этикеток"},
        {russian, "ru_RU", 21, "21 этикетка"},
        {russian, "ru_RU", 1000, "1\u00A0000 этикеток"},
        {japanese, "ja_JP", 1, "1枚のラベル"},
    };
    // Pattern and locale vary separately. The English pattern under de_DE gives "1.000 labels",
    // which shows that the digit grouping comes from the locale argument and not from the words;
    // Russian groups with a no-break space, so a plain blank in the result would fail.
    for (const auto &c : cases)
        EXPECT_EQ(PluralText::format(c.pattern, c.count, QString::fromLatin1(c.locale)), QString::fromUtf8(c.text))
            << c.locale << " " << c.count;
    // A text that is no pattern stays as it is.
    EXPECT_EQ(PluralText::format(QStringLiteral("{0, plural, one {"), 1, QStringLiteral("en_US")),
              QStringLiteral("{0, plural, one {"));
    EXPECT_EQ(PluralText::format(QStringLiteral("Printed"), 3, QStringLiteral("en_US")), QStringLiteral("Printed"));
}

// Sentences about a count are whole in each language: the noun agrees with the count, and the numbers are
// written as the language writes them, never joined from a caption, a fixed blank and a slash.
TEST(LocaleText, SentencesAboutACountAreWholeInEachLanguage)
{
    const struct {
        const char *locale;
        const char *key;
        qint64 count;
        std::optional<qint64> first; // the number put in beside the count, as %1
        const char *text;
    } cases[] = {
        {"en_US", "failure_font_download", 1, {}, "1 font failed to download"},
        {"en_US", "failure_font_download", 2, {}, "2 fonts failed to download"},
        {"de_DE", "failure_font_download", 1, {}, "1 Schriftart konnte nicht heruntergeladen werden"},
        {"ru_RU", "failure_font_download", 1, {}, "Не удалось скачать 1 шрифт"},
        {"ru_RU", "failure_font_download", 3, {}, "Не удалось скачать 3 шрифта"},
        {"ru_RU", "failure_font_download", 5, {}, "Не удалось скачать 5 шрифтов"},
        {"ja_JP", "failure_font_download", 2, {}, "2 個のフォントをダウンロードできませんでした"},
        {"en_US", "hint_print_page_current", 1200, 3, "Page 3 of 1,200"},
        {"pt_PT", "hint_print_page_current", 12, 3, "Página 3 de 12"},
        {"ja_JP", "hint_print_page_current", 12, 3, "3/12 ページ"},
        {"en_US", "dialog_material_selected", 1200, 1000, "Selected: 1,000 of 1,200"},
        {"ru_RU", "dialog_material_selected", 12, 2, "Выбрано: 2 из 12"},
        {"zh_CN", "dialog_material_selected", 12, 2, "已选 2/12"},
    };
    for (const auto &c : cases) {
        // One scope per row, ended before the next row begins, so neighbouring rows in different
        // languages do not mix.
        const ScopedLocale locale(c.locale);
        // The count chooses the form and is written into the text here, while a %1 stays for the
        // second number. For 1200 and 1000 in English the text is first "Selected: %1 of 1,200"
        // and then "Selected: 1,000 of 1,200".
        QString text = LocaleTextUtil::plural(c.key, c.count);
        // Rows without a second number skip this step, since their sentences have no %1 to fill.
        // The number is formatted by the locale in force, so this must stay inside the scope of
        // the row.
        if (c.first)
            text = text.arg(LocaleTextUtil::number(*c.first));
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.locale << " " << c.key << " " << c.count;
    }
    const ScopedLocale german("de_DE");
    // A font name is not a count, so this sentence is an ordinary text with a place for the name.
    EXPECT_EQ(LocaleTextUtil::text("failure_font_download_named").arg("Noto Sans"),
              "Noto Sans konnte nicht heruntergeladen werden");
}
