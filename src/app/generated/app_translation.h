// The application's translation tables and the rule by which a key's text is found for a locale.
#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

struct AppTranslationTable {
    QString code; // locale code, "de_DE"
    QHash<QString, QString> texts;
};

using AppTranslations = QList<AppTranslationTable>;

class AppTranslation {
public:
    // The tables in table order, built on first use. Callers may merge further texts into them (the
    // server's error texts), so the tables are handed out for change.
    static AppTranslations &translations();

    // A key's text for a locale code ("zh_CN"): the locale's own table, then the last table of the same
    // language, then English; none when no table holds the key.
    static std::optional<QString> find(const AppTranslations &tables, const QString &localeCode,
                                       const QString &key);
    // The text shown for a key in a locale; a key that no table holds shows as itself.
    static QString text(const QString &key, const QString &localeCode);
};
