// What the number cells of the printer settings let the user type, what their arrows do and how a
// left cell is brought back into its range.
#pragma once

#include <QString>

#include <optional>

class DeviceSetInputRules {
public:
    static constexpr int intMaxLength = 3;
    static constexpr int doubleMaxLength = 4;

    // Whole numbers: up to 3 digits, nothing else (a minus sign is reached only with the down arrow).
    // The text the field shows after the edit: the new one, or the old one when the edit is refused.
    static QString typeInt(const QString &oldText, const QString &newText);
    // None when the arrow does nothing.
    static std::optional<QString> upInt(const QString &text, int max);
    static std::optional<QString> downInt(const QString &text, int min);
    // An empty or out-of-range text becomes the nearer bound.
    static QString leaveInt(const QString &text, int min, int max);

    // Decimals in inches: up to 4 characters of digits and "." (a "," is read as "."), after the number
    // formatter.
    static QString typeDouble(const QString &oldText, const QString &newText);
    // Steps of 0.01, written with two decimals.
    static std::optional<QString> upDouble(const QString &text, double max);
    static std::optional<QString> downDouble(const QString &text, double min);
    static QString leaveDouble(const QString &text, double min, double max);
};
