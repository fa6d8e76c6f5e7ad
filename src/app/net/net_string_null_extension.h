// Conversions of a possibly absent text into numbers, shared by every record reader.
#pragma once

#include <QString>

#include <optional>

class NetStringNullExtension {
public:
    // No text, the empty text or white space only.
    static bool isNullOrBlank(const std::optional<QString> &text);
    // A text that exists and is not empty.
    static bool isNotEmpty(const std::optional<QString> &text);
    // A decimal integer; "12.9" is cut at its first "." and gives 12; a blank or unreadable text gives the default.
    static std::optional<qint64> toNullableInt(const std::optional<QString> &text,
                                               std::optional<qint64> defaultValue = std::nullopt);
    static qint64 toInt(const std::optional<QString> &text);
    // A real number; a blank or unreadable text gives the default.
    static std::optional<double> toNullableDouble(const std::optional<QString> &text,
                                                  std::optional<double> defaultValue = std::nullopt);
    static double toDouble(const std::optional<QString> &text);
};
