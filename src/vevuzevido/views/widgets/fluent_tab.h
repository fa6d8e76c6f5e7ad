// One document tab as its owner describes it, and the light look of the tab strip.
#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

struct FluentTab {
    QString text;                     // the title, also the tab's tooltip
    std::optional<QPixmap> icon;      // drawn before the title at its own size
    std::optional<QPixmap> closeIcon; // none: no close button
    std::function<void()> onClosed;   // run when the user closes the tab
    std::optional<QColor> selectedColor; // none: the strip's solid background
    QPointer<QWidget> body;           // the page under the strip while selected; the tab view takes it over
};

// Colours of the tab strip's light theme.
namespace FluentTabColors {
constexpr QRgb kTextPrimary = 0xE4000000;
constexpr QRgb kTextSecondary = 0x9E000000;
constexpr QRgb kTextDisabled = 0x5C000000;
constexpr QRgb kSubtleHover = 0x09000000;
constexpr QRgb kSubtlePressed = 0x06000000;
constexpr QRgb kSolidBackground = 0xFFF9F9F9;
constexpr QRgb kPressedTab = 0xB3FFFFFF;
constexpr QRgb kShadow = 0xFF323130;
constexpr QRgb kDivider = 0x1F000000;
constexpr QRgb kFocusBorder = 0xE4000000;
} // namespace FluentTabColors
