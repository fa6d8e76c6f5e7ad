// The application's light theme and window title, applied to the whole application at each build of the
// root view.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

class AppTheme {
public:
    static constexpr QRgb seedColor = 0xFF3370FF;
    static constexpr QRgb primaryColor = seedColor;
    static constexpr QRgb hintColor = 0xFF919191;
    static constexpr QRgb pageColor = 0xFFFFFFFF;

    // Light in every system mode: there is no dark theme.
    static QPalette palette();
    // "Tagwell", or the product name of the Simplified Chinese table in that locale.
    static QString title();
};
