/*
 * Finds the text of a key for a locale in compiled-in tables that are converted to hashes on
 * demand. A lookup goes from text to the one shared store, which asks tablesRead for up to three
 * table indexes, builds those tables and then searches them in that order. Table codes are filled
 * in at construction, so the choice of tables works before any text is converted. Each table is
 * built once, even when several threads ask for it together.
 */
#include "app/generated/app_translation.h"

#include <utility>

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

// Made at the first call, with other threads waiting until it is ready. Only codes and functions
// are stored here, no texts yet.
AppTranslationStore &store()
{
    static AppTranslationStore tables = [] {
        QList<AppTranslationStore::Source> sources;
        for (const CompiledTable &compiled : kCompiledTables)
            sources.append({QString::fromLatin1(compiled.code), compiled.entries});
        return AppTranslationStore(std::move(sources));
    }();
    return tables;
}

// Takes the -1 that tablesRead gives for a missing table and answers none, as for a missing key.
std::optional<QString> textIn(const AppTranslations &tables, qsizetype at, const QString &key)
{
    if (at < 0)
        return std::nullopt;
    const QHash<QString, QString> &texts = tables[at].texts;
    const auto found = texts.constFind(key);
    if (found == texts.constEnd())
        return std::nullopt;
    return *found;
}

} // namespace

// sources_ is declared before built_ and done_, so it is already filled when their sizes are taken
// from it; the member order must stay.
AppTranslationStore::AppTranslationStore(QList<Source> sources)
    : sources_(std::move(sources)), built_(new std::once_flag[std::size_t(sources_.size())]),
      done_(new std::atomic<bool>[std::size_t(sources_.size())])
{
    tables_.reserve(sources_.size());
    for (qsizetype at = 0; at < sources_.size(); ++at) {
        tables_.append(AppTranslationTable{sources_[at].code, {}});
        done_[std::size_t(at)] = false;
    }
}

void AppTranslationStore::build(qsizetype at)
{
    std::call_once(built_[std::size_t(at)], [this, at] {
        // Not shared while any table is unbuilt (all() builds every one before handing the list out), so
        // this writes the store's own list, while other threads read its other tables.
        QHash<QString, QString> &texts = tables_[at].texts;
        const auto entries = sources_[at].entries();
        texts.reserve(qsizetype(entries.size()));
        for (const AppStringEntry &entry : entries)
            texts.insert(QString::fromUtf8(entry.key), QString::fromUtf8(entry.text));
        // Set last, so isBuilt does not answer true while the texts are still being filled in. A
        // once_flag cannot be asked whether it has run.
        done_[std::size_t(at)] = true;
    });
}

AppTranslations &AppTranslationStore::all()
{
    for (qsizetype at = 0; at < sources_.size(); ++at)
        build(at);
    return tables_;
}

std::optional<QString> AppTranslationStore::find(const QString &localeCode, const QString &key)
{
    // Read through const, since the non-const index operator of a QList may detach the list.
    const AppTranslations &tables = std::as_const(tables_);
    // The same index can come twice, as for "de_DE", which is its language's only table; the
    // second build then does nothing.
    for (const qsizetype at : AppTranslation::tablesRead(tables, localeCode))
        if (at >= 0)
            build(at);
    return AppTranslation::find(tables, localeCode, key);
}

bool AppTranslationStore::isBuilt(const QString &code) const
{
    for (qsizetype at = 0; at < sources_.size(); ++at)
        if (sources_[at].code == code)
            return done_[std::size_t(at)];
    return false;
}

AppTranslations &AppTranslation::translations()
{
    return store().all();
}

// With the compiled tables "zh_CN" gives {9, 10, 1}, and "zh_HK", which has no table of its own,
// gives {-1, 10, 1}.
std::array<qsizetype, 3> AppTranslation::tablesRead(const AppTranslations &tables, const QString &localeCode)
{
    // The underscore keeps a language code from matching a longer one that begins with the same
    // letters.
    const QString languagePrefix = localeCode.section(QLatin1Char('_'), 0, 0) + QLatin1Char('_');
    std::array<qsizetype, 3> read{-1, -1, -1};
    for (qsizetype at = 0; at < tables.size(); ++at) {
        const QString &code = tables[at].code;
        if (read[0] < 0 && code == localeCode)
            read[0] = at;
        // Unlike the other two, this has no test for an earlier hit, so the last table of the
        // language wins.
        if (code.startsWith(languagePrefix))
            read[1] = at;
        if (read[2] < 0 && code == QLatin1String(kEnglishCode))
            read[2] = at;
    }
    return read;
}

std::optional<QString> AppTranslation::find(const AppTranslations &tables, const QString &localeCode,
                                            const QString &key)
{
    // A key held with an empty text counts as found and ends the search, so a prefix key gives an
    // empty text rather than falling through to English.
    for (const qsizetype at : tablesRead(tables, localeCode))
        if (auto text = textIn(tables, at, key))
            return text;
    return std::nullopt;
}

QString AppTranslation::text(const QString &key, const QString &localeCode)
{
    return store().find(localeCode, key).value_or(key);
}
