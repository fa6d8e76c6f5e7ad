#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/localizations/editor_string_tables.h"

LabelStringTable EditorLocalizationsString::toJson() const
{
    LabelStringTable table = LabelLocalizationsString::toJson();
    for (const EditorStringEntry &entry : entries())
        table.insert(QString::fromUtf8(entry.key), QString::fromUtf8(entry.text));
    return table;
}

void EditorLocalizationsString::registerEditorLanguages(const QLocale &locale)
{
    using Tables = QList<std::shared_ptr<LabelLocalizationsString>>;
    LabelLocalizationsDelegate::registerCustomLanguage("en", Tables{std::make_shared<EnUsString>()});
    LabelLocalizationsDelegate::registerCustomLanguage(
        "zh", Tables{std::make_shared<ZhCnString>(), std::make_shared<ZhTwString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("ru", Tables{std::make_shared<RuRuString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("es", Tables{std::make_shared<EsESString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("id", Tables{std::make_shared<IdIDString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("ms", Tables{std::make_shared<MsMYString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("th", Tables{std::make_shared<ThTHString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("ja", Tables{std::make_shared<JaJpString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("de", Tables{std::make_shared<DeDeString>()});
    LabelLocalizationsDelegate::registerCustomLanguage("pt", Tables{std::make_shared<PtPtString>()});
    LabelLocalizationsDelegate::setCurrentString(std::nullopt, locale);
}
