// What the arrows and the focus loss of the preview's number cells make of their texts. The copies and
// serial-count cells keep 1 to 10000; the range cell keeps from and to within 1 and its maximum, from not
// above to. Plain functions of the texts, so every preview applies the same corrections.
#pragma once

#include <QString>

#include <optional>

class PreviewNumberRules {
public:
    static constexpr int minimum = 1;
    static constexpr int maximum = 10000;
    static constexpr int maxLength = 5;

    // The tolerant reading every preview uses: empty or unreadable is 0, a fraction is cut at its ".".
    static int toInt(const QString &text);

    // Digits only, at most five.
    static QString typed(const QString &text);
    // A number typed above what the job takes is that limit as it is typed, so that the preview counts
    // what prints; none when it is within (or no limit is set, below 1).
    static std::optional<QString> capped(const QString &digits, int limit);
    // The new text, or none when the arrow does nothing (at a bound, or on an empty field).
    static std::optional<QString> up(const QString &text);
    static std::optional<QString> down(const QString &text);
    // Whether the owner hears of an arrow's new text: a non-empty text whose value is not 0.
    static bool reportsArrow(const QString &text);
    // On focus loss: empty or below 1 becomes "1", above 10000 becomes "10000".
    static QString checkInput(const QString &text);

    struct Range {
        QString from;
        QString to;
        bool operator==(const Range &) const = default;
    };
    enum class Field { from, to };
    // One arrow of one range field; none when the field is at its bound or empty.
    static std::optional<Range> rangeUp(const Range &range, Field field, int rangeMax);
    static std::optional<Range> rangeDown(const Range &range, Field field, int rangeMax);
    // After every range arrow: both fields filled and neither 0.
    static bool reportsRange(const Range &range);
    // On focus loss of both fields: from first, then to.
    static Range checkRange(const Range &range, int rangeMax);
};
