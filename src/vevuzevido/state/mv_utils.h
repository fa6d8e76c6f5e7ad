// Small helpers of the editor: colour texts, web-address test, scope look-ups and toasts.
#pragma once

#include <QColor>
#include <QString>

class MivoraController;
class MivoraTheme;
class QWidget;

class MvUtils {
public:
    // "#AARRGGBB", two upper-case hexadecimal digits each.
    static QString colorToHex(const QColor &color);
    // The text starts with "http://" or "https://", in any case.
    static bool isUrl(const QString &text);
    // The controller of the nearest editor scope, or none.
    static MivoraController *controllerOf(QWidget *context);
    // The constant theme when an editor scope exists above the context, else none.
    static const MivoraTheme *themeOf(QWidget *context);
    // The configuration's toast hook when there is one; otherwise a toast of the overlay manager, unless
    // the host installed no button delegate of its own (a stand-alone editor shows nothing).
    static void showToast(QWidget *context, const QString &text, const MivoraController &controller);
};

class MvLocaleTextUtil {
public:
    // The node library's current strings are Russian ("ru_RU"); editor texts then use line height 1.0.
    static bool isLocale();
};
