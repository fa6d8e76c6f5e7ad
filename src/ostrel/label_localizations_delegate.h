// The process-wide registry of the node library's string tables per language, and the current table.
#pragma once

#include "ostrel/label_localizations_string.h"

#include <QList>
#include <QLocale>

#include <memory>
#include <optional>

class LabelLocalizationsDelegate {
public:
    // The tables registered for a language, one per country variant in registration order; an earlier
    // list for that language is replaced. The current table is not changed.
    static void registerCustomLanguage(const QString &languageCode,
                                       const QList<std::shared_ptr<LabelLocalizationsString>> &tables);
    // The table for a locale: the country's variant of its language, else the language's first table,
    // else the first English table, else an empty table. Without a locale: the first English table.
    static LabelStringTable stringFromLocale(const std::optional<QLocale> &locale = std::nullopt);
    // The current table becomes `json` when given, else the table for the locale.
    static void setCurrentString(const std::optional<LabelStringTable> &json = std::nullopt,
                                 const std::optional<QLocale> &locale = std::nullopt);
    static const LabelStringTable &currentString();
    // Forgets every registered language and the current table (a fresh start, as at program start).
    static void clear();
};

// The current text of a key; the key itself when the current table has no text for it.
QString osTr(const QString &key);
// The current text of a key that holds an ICU plural pattern of one count ("{0, plural, one {…} other {…}}"),
// with the count put in as the current table's language reads it.
QString osPlural(const QString &key, qint64 count);
// A number as the current table's language writes it, to stand beside a count put in by osPlural.
QString osNumber(qint64 number);
