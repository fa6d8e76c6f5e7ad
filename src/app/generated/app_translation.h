// The application's translation tables and the rule by which a key's text is found for a locale.
#pragma once

#include "app/generated/app_string_tables.h"

#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

struct AppTranslationTable {
    QString code; // locale code, "de_DE"
    QHash<QString, QString> texts;
};

using AppTranslations = QList<AppTranslationTable>;

class AppTranslation {
public:
    // The tables in table order, all of them built. Callers may merge further texts into them (the server's
    // error texts), so the tables are handed out for change.
    static AppTranslations &translations();

    // A key's text for a locale code ("zh_CN"): the locale's own table, then the last table of the same
    // language, then English; none when no table holds the key.
    static std::optional<QString> find(const AppTranslations &tables, const QString &localeCode,
                                       const QString &key);
    // The text shown for a key in a locale; a key that no table holds shows as itself. Builds only the tables
    // the locale reads.
    static QString text(const QString &key, const QString &localeCode);

    // Where find looks for a locale, in its order: the indexes in tables of the locale's own table, of the
    // last table of its language and of the English table, -1 for each there is none of.
    static std::array<qsizetype, 3> tablesRead(const AppTranslations &tables, const QString &localeCode);
};

// Tables made from compiled-in key/text pairs, each converted (every key and text from UTF-8) the first time a
// lookup reads it rather than all of them at the first lookup: a run that shows texts in one language builds
// that language's tables and English. Lookups may come from several threads at once.
class AppTranslationStore {
public:
    struct Source {
        QString code;
        std::function<std::span<const AppStringEntry>()> entries;
    };
    explicit AppTranslationStore(QList<Source> sources);

    // Every table, built, handed out for change; the lookups read the changed tables from then on.
    AppTranslations &all();
    // AppTranslation::find over the store's tables, building those it reads.
    std::optional<QString> find(const QString &localeCode, const QString &key);
    // Whether the table of `code` was built.
    bool isBuilt(const QString &code) const;

private:
    void build(qsizetype at);

    QList<Source> sources_;
    AppTranslations tables_;
    std::unique_ptr<std::once_flag[]> built_;
    std::unique_ptr<std::atomic<bool>[]> done_;
};
