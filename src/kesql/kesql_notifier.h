// How the SQL data-source code shows a toast and translates a key, supplied by the application.
#pragma once

#include <QString>

#include <functional>

struct KesqlNotifier {
    std::function<void(const QString &text)> toast;
    std::function<QString(const QString &key)> translate;

    void show(const QString &text) const
    {
        if (toast)
            toast(text);
    }
    QString tr(const QString &key) const { return translate ? translate(key) : key; }
};
