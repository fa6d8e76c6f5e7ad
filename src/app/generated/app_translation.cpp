#include "app/generated/app_translation.h"

#include "app/generated/app_string_tables.h"

namespace {

struct CompiledTable {
    const char *code;
    std::span<const AppStringEntry> (*entries)();
};

// Table order decides which table of a language answers for a locale without its own table.
constexpr CompiledTable kCompiledTables[] = {
    {"de_DE", &AppStringTables::deDe}, {"en_US", &AppStringTables::enUs}, {"es_ES", &AppStringTables::esEs},
    {"id_ID", &AppStringTables::idId}, {"ja_JP", &AppStringTables::jaJp}, {"ms_MY", &AppStringTables::msMy},
    {"pt_PT", &AppStringTables::ptPt}, {"ru_RU", &AppStringTables::ruRu}, {"th_TH", &AppStringTables::thTh},
    {"zh_CN", &AppStringTables::zhCn}, {"zh_TW", &AppStringTables::zhTw},
};

constexpr auto kEnglishCode = "en_US";

AppTranslations buildTranslations()
{
    AppTranslations tables;
    tables.reserve(std::size(kCompiledTables));
    for (const CompiledTable &compiled : kCompiledTables) {
        AppTranslationTable table{QString::fromLatin1(compiled.code), {}};
        const auto entries = compiled.entries();
        table.texts.reserve(qsizetype(entries.size()));
        for (const AppStringEntry &entry : entries)
            table.texts.insert(QString::fromUtf8(entry.key), QString::fromUtf8(entry.text));
        tables.append(std::move(table));
    }
    return tables;
}

const AppTranslationTable *tableOf(const AppTranslations &tables, const QString &code)
{
    for (const AppTranslationTable &table : tables) {
        if (table.code == code)
            return &table;
    }
    return nullptr;
}

std::optional<QString> textIn(const AppTranslationTable *table, const QString &key)
{
    if (!table)
        return std::nullopt;
    const auto found = table->texts.constFind(key);
    if (found == table->texts.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

AppTranslations &AppTranslation::translations()
{
    static AppTranslations tables = buildTranslations();
    return tables;
}

std::optional<QString> AppTranslation::find(const AppTranslations &tables, const QString &localeCode,
                                            const QString &key)
{
    if (auto text = textIn(tableOf(tables, localeCode), key))
        return text;

    const QString languagePrefix = localeCode.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    const AppTranslationTable *sameLanguage = nullptr;
    for (const AppTranslationTable &table : tables) {
        if (table.code.startsWith(languagePrefix))
            sameLanguage = &table;
    }
    if (auto text = textIn(sameLanguage, key))
        return text;

    return textIn(tableOf(tables, QString::fromLatin1(kEnglishCode)), key);
}

QString AppTranslation::text(const QString &key, const QString &localeCode)
{
    return find(translations(), localeCode, key).value_or(key);
}

