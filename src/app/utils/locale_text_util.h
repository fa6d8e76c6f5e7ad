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
};
