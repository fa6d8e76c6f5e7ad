#include "app/utils/locale_text_util.h"

#include "app/generated/app_translation.h"
#include "app/utils/locale_util.h"
#include "app/utils/string_util.h"
#include "plural_text/plural_text.h"

#include <QHash>

#include <vector>

namespace {

// One adjustment of a cached text: a fixed wording, a line break after part n, or a break after the first
// full stop.
struct TextChange {
    enum Kind { Replace, Break, FirstStop } kind;
    QString key;
    QString text;
    int n = 0;
};

struct LocaleTextChanges {
    LocaleFlags locale;
    std::vector<TextChange> changes;
};

TextChange fixedText(const char *key, const QString &text)
{
    return {TextChange::Replace, QString::fromLatin1(key), text};
}

void addBreaks(std::vector<TextChange> &into, int n, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        into.push_back({TextChange::Break, QString::fromLatin1(key), {}, n});
}

TextChange breakAfterFirstStop(const char *key)
{
    return {TextChange::FirstStop, QString::fromLatin1(key), {}};
}

LocaleTextChanges textChangesOf(LocaleFlags locale, std::vector<TextChange> fixed,
                                std::initializer_list<std::pair<int, std::initializer_list<const char *>>> lineBreaks,
                                std::vector<TextChange> after = {})
{
    for (const auto &[n, keys] : lineBreaks)
        addBreaks(fixed, n, keys);
    fixed.insert(fixed.end(), after.begin(), after.end());
    return {locale, std::move(fixed)};
}

// Tested in this order; only the first matching locale applies.
const std::vector<LocaleTextChanges> &localeTextTable()
{
    static const std::vector<LocaleTextChanges> table = {
        textChangesOf({.isEnUs = true},
                      {fixedText("login_code_login", QStringLiteral("Verification code")),
                       fixedText("login_pwd_login", QStringLiteral("Password"))},
                      {{0, {"hint_template_change", "hint_template_edit"}},
                       {1, {"hint_template_import_new", "hint_template_import_check"}}}),
        textChangesOf(
            {.isRuRu = true},
            {fixedText("login_code_login", QStringLiteral("Код подтверждения")),
             fixedText("login_pwd_login", QStringLiteral("Пароль")),
             fixedText("print_commodity_label", QStringLiteral("Теги продукта"))},
            {{0,
              {"login_email", "hint_time_range", "hint_template_change", "hint_template_edit",
               "dialog_horizontal_divider", "dialog_vertical_divider", "last_data_import_add_variables"}},
             {1,
              {"print_scan_gun", "hint_auto_clear", "hint_scan_setting", "dialog_global_used",
               "last_data_import_tip_set_var", "hint_template_import_new", "hint_template_import_check"}},
             {2, {"last_data_import_tip_new_var"}}},
            {breakAfterFirstStop("last_data_import_tip_no_var_node")}),
        textChangesOf({.isIdId = true},
                      {fixedText("login_code_login", QStringLiteral("Kode Verifikasi")),
                       fixedText("login_pwd_login", QStringLiteral("Kata sandi")),
                       fixedText("print_commodity_label", QStringLiteral("Label produk"))},
                      {{0, {"login_phone", "dialog_horizontal_divider", "dialog_vertical_divider"}},
                       {1,
                        {"print_scan_gun", "hint_auto_clear", "hint_scan_setting", "dialog_global_used",
                         "last_data_import_tip_set_var", "hint_template_import_new", "hint_template_import_check"}},
                       {2, {"last_data_import_tip_new_var"}}},
                      {breakAfterFirstStop("last_data_import_tip_no_var_node")}),
        textChangesOf({.isMsMy = true},
                      {fixedText("login_code_login", QStringLiteral("Kod Pengesahan")),
                       fixedText("login_pwd_login", QStringLiteral("Kata laluan")),
                       fixedText("print_commodity_label", QStringLiteral("Tag produk"))},
                      {{0,
                        {"login_phone", "dialog_horizontal_divider", "dialog_vertical_divider",
                         "last_data_import_add_variables"}},
                       {1,
                        {"print_scan_gun", "hint_auto_clear", "dialog_global_used", "last_data_import_tip_set_var",
                         "print_by_num", "hint_template_import_new", "hint_template_import_check"}},
                       {2, {"last_data_import_tip_new_var"}}},
                      {breakAfterFirstStop("last_data_import_tip_no_var_node")}),
        textChangesOf({.isThTh = true},
                      {fixedText("login_code_login", QStringLiteral("รหัสตรวจสอบ")),
                       fixedText("login_pwd_login", QStringLiteral("รหัสผ่าน"))},
                      {}),
        textChangesOf({.isEsEs = true},
                      {fixedText("login_code_login", QStringLiteral("Código de verificación")),
                       fixedText("login_pwd_login", QStringLiteral("Contraseña")),
                       fixedText("print_commodity_label", QStringLiteral("Mercancía")),
                       fixedText("template_tag", QStringLiteral("Etiqueta"))},
                      {{0, {"login_email", "hint_time_end", "hint_template_change", "hint_template_edit"}},
                       {1,
                        {"print_printer_setting", "template_name", "template_size", "hint_auto_clear",
                         "hint_scan_setting", "last_data_import_tip_set_var", "hint_template_import_new",
                         "hint_template_import_check"}},
                       {2, {"dialog_global_used", "last_data_import_tip_new_var"}}},
                      {breakAfterFirstStop("last_data_import_tip_no_var_node")}),
        textChangesOf({.isDeDe = true},
                      {fixedText("login_code_login", QStringLiteral("Bestätigungscode")),
                       fixedText("login_pwd_login", QStringLiteral("Passwort"))},
                      {{0,
                        {"hint_template_change", "hint_template_edit", "print_by_num"}},
                       {1, {"hint_template_import_new", "hint_template_import_check"}}}),
        textChangesOf({.isJaJp = true},
                      {fixedText("login_code_login", QStringLiteral("認証コード")),
                       fixedText("login_pwd_login", QStringLiteral("パスワード")),
                       fixedText("hint_template_import_new", QStringLiteral("新しいテンプレートを作成する")),
                       fixedText("hint_template_import_check", QStringLiteral("テンプレートを選択")),
                       fixedText("hint_template_change", QStringLiteral("テンプレート\nを変更")),
                       fixedText("hint_template_edit", QStringLiteral("テンプレート\nを編集"))},
                      {}),
        textChangesOf({.isPtPt = true},
                      {fixedText("login_code_login", QStringLiteral("Código de verificação")),
                       fixedText("login_pwd_login", QStringLiteral("Senha"))},
                      {{1, {"print_records", "print_printer_setting"}}}),
    };
    return table;
}

QHash<QString, QString> &cachedTexts()
{
    static QHash<QString, QString> texts;
    return texts;
}

} // namespace

const QStringList &LocaleTextUtil::keys()
{
    static const QStringList list = {
        "login_code_login",
        "login_pwd_login",
        "hint_code_get",
        "login_email",
        "hint_time_range",
        "print_printer_setting",
        "template_name",
        "template_size",
        "hint_time_end",
        "login_phone",
        "print_commodity_label",
        "template_tag",
        "hint_template_change",
        "hint_template_edit",
        "print_scan_gun",
        "hint_auto_clear",
        "hint_scan_setting",
        "dialog_horizontal_divider",
        "dialog_vertical_divider",
        "dialog_global_used",
        "last_data_import_add_variables",
        "last_data_import_tip_no_var_node",
        "last_data_import_tip_set_var",
        "last_data_import_tip_new_var",
        "print_by_num",
        "hint_template_import_new",
        "hint_template_import_check",
        "mine_change_language",
        "mine_version_update",
        "print_records",
    };
    return list;
}

void LocaleTextUtil::loadData()
{
    QHash<QString, QString> texts;
    for (const QString &key : keys())
        texts.insert(key, AppTranslation::text(key, LocaleUtil::getLocaleCode()));

    for (const LocaleTextChanges &locale : localeTextTable()) {
        if (!LocaleUtil::isLocale(locale.locale))
            continue;
        for (const TextChange &change : locale.changes) {
            QString &text = texts[change.key];
            switch (change.kind) {
            case TextChange::Replace:
                text = change.text;
                break;
            case TextChange::Break:
                text = StringUtil::replaceSpaceToLine(text, change.n);
                break;
            case TextChange::FirstStop:
                // The space after the stop goes with the break: the next line starts with its first word.
                if (const qsizetype stop = text.indexOf(u'.'); stop >= 0) {
                    if (stop + 1 < text.size() && text.at(stop + 1) == u' ')
                        text[stop + 1] = u'\n';
                    else
                        text.insert(stop + 1, u'\n');
                }
                break;
            }
        }
        break;
    }
    cachedTexts() = std::move(texts);
}

QString LocaleTextUtil::text(const QString &key)
{
    const auto found = cachedTexts().constFind(key);
    return found != cachedTexts().constEnd() ? *found : AppTranslation::text(key, LocaleUtil::getLocaleCode());
}

QString LocaleTextUtil::plural(const QString &key, qint64 count)
{
    return PluralText::format(text(key), count, LocaleUtil::getLocaleCode());
}

QString LocaleTextUtil::number(qint64 value)
{
    return PluralText::number(value, LocaleUtil::getLocaleCode());
}
