// Colours the screens share, and the reading of colour texts that records and catalogues carry.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class AppColor {
public:
    // Hover background of the title-bar buttons: black at 4 % opacity.
    static constexpr QRgb titleBarHover = 0x0A000000;

    // The ARGB value of "#RRGGBB", "RRGGBB" (opaque) or "AARRGGBB" with or without "#"; the empty text is
    // transparent. Throws std::invalid_argument for a text that is not hexadecimal.
    static QRgb colorHex(const QString &text);
    // As colorHex, none instead of the failure.
    static std::optional<QRgb> tryColorHex(const QString &text);
};
