// Frequently shown texts, translated once per build of the root view and re-worded or re-wrapped for the
// languages whose words would not fit their controls.
#pragma once

#include <QString>
#include <QStringList>

class LocaleTextUtil {
public:
    // The keys of the cached texts, in their fixed order.
    static const QStringList &keys();

    // Refills every cached text for the current locale.
    static void loadData();

    // The cached text of one of keys(); any other key gives its plain translation.
    static QString text(const QString &key);
    // Screens name their keys as literals; this spares each of them a conversion helper of its own.
    static QString text(const char *key) { return text(QString::fromLatin1(key)); }

    // A sentence about a count: the key's text is a plural pattern ("{0, plural, one {# label has} other {#
    // labels have}}"), whose form the current language's own rules pick, with # written as the language writes
    // numbers ("1,000", "1.000", "1 000"). A text that is no such pattern is given as it stands.
    static QString plural(const QString &key, qint64 count);
    static QString plural(const char *key, qint64 count) { return plural(QString::fromLatin1(key), count); }
    // A number as the current language writes it, to stand beside a count put in by plural().
    static QString number(qint64 value);
};
