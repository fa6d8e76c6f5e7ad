// Small helpers of the editor: colour texts, web-address test, scope look-ups and toasts.
#pragma once

#include <QColor>
#include <QString>

class MivoraController;
class MivoraTheme;
class QObject;

class MvUtils {
public:
    // "#AARRGGBB", two upper-case hexadecimal digits each.
    static QString colorToHex(const QColor &color);
    // The text starts with "http://" or "https://", in any case.
    static bool isUrl(const QString &text);
};
