/*
 * Works out corrected texts without keeping any state: each function takes texts and bounds and
 * returns a new text, or none when nothing should change. The arrow functions for a range first
 * ask the bound helpers and then shift a copy, while the focus-loss functions give back a full
 * result each time.
 */
#include "views/preview/preview_number_rules.h"

#include "app/net/net_string_null_extension.h"

namespace {

bool atMinimum(const PreviewNumberRules::Range &range, PreviewNumberRules::Field field)
{
    using Rules = PreviewNumberRules;
    if (field == Rules::Field::from)
        return range.from.isEmpty() || Rules::toInt(range.from) <= 1;
    // The end's lower bound is the start, so in 4 to 4 the down arrow on the end does nothing. An
    // empty field counts as being at its minimum.
    return range.to.isEmpty() || Rules::toInt(range.to) <= Rules::toInt(range.from);
}

bool atMaximum(const PreviewNumberRules::Range &range, PreviewNumberRules::Field field, int rangeMax)
{
    using Rules = PreviewNumberRules;
    // The start's upper bound is the end. An empty end reads as 0, so the start can't go up until
    // the end is filled.
    if (field == Rules::Field::from)
        return Rules::toInt(range.from) >= Rules::toInt(range.to);
    return Rules::toInt(range.to) >= rangeMax;
}

std::optional<PreviewNumberRules::Range> moved(PreviewNumberRules::Range range, PreviewNumberRules::Field field,
                                               int delta)
{
    // Refers into the by-value copy, so the caller's range is unchanged.
    QString &text = field == PreviewNumberRules::Field::from ? range.from : range.to;
    text = QString::number(PreviewNumberRules::toInt(text) + delta);
    return range;
}

} // namespace

int PreviewNumberRules::toInt(const QString &text)
{
    return int(NetStringNullExtension::toInt(text));
}

QString PreviewNumberRules::typed(const QString &text)
{
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < maxLength)
            digits += c;
    return digits;
}

std::optional<QString> PreviewNumberRules::capped(const QString &digits, int limit)
{
    // Compared as a double, because a range field has no length cut and may hold more digits than
    // an int can.
    if (limit < minimum || digits.isEmpty() || NetStringNullExtension::toDouble(digits) <= limit)
        return std::nullopt;
    return QString::number(limit);
}

std::optional<QString> PreviewNumberRules::up(const QString &text)
{
    if (text.isEmpty() || NetStringNullExtension::toDouble(text) >= maximum)
        return std::nullopt;
    return QString::number(toInt(text) + 1);
}

std::optional<QString> PreviewNumberRules::down(const QString &text)
{
    if (text.isEmpty() || NetStringNullExtension::toDouble(text) <= minimum)
        return std::nullopt;
    return QString::number(toInt(text) - 1);
}

bool PreviewNumberRules::reportsArrow(const QString &text)
{
    return !text.isEmpty() && toInt(text) != 0;
}

QString PreviewNumberRules::checkInput(const QString &text)
{
    const int value = toInt(text);
    if (text.isEmpty() || value < minimum)
        return QString::number(minimum);
    if (value > maximum)
        return QString::number(maximum);
    // Returned as typed, so a text within the bounds keeps its form, leading zeros included.
    return text;
}

std::optional<PreviewNumberRules::Range> PreviewNumberRules::rangeUp(const Range &range, Field field, int rangeMax)
{
    const QString &text = field == Field::from ? range.from : range.to;
    if (text.isEmpty() || atMaximum(range, field, rangeMax))
        return std::nullopt;
    return moved(range, field, 1);
}

std::optional<PreviewNumberRules::Range> PreviewNumberRules::rangeDown(const Range &range, Field field, int)
{
    if (atMinimum(range, field))
        return std::nullopt;
    return moved(range, field, -1);
}

bool PreviewNumberRules::reportsRange(const Range &range)
{
    return !range.from.isEmpty() && !range.to.isEmpty() && toInt(range.from) != 0 && toInt(range.to) != 0;
}

PreviewNumberRules::Range PreviewNumberRules::checkRange(const Range &range, int rangeMax)
{
    Range checked = range;
    if (checked.from.isEmpty())
        checked.from = QString::number(minimum);
    // An empty or zero end can't serve as the start, so 5 to nothing becomes 1 to 1, while 8 to 3
    // becomes 3 to 3.
    if (toInt(checked.from) > toInt(checked.to))
        checked.from = toInt(checked.to) == 0 ? QString::number(minimum) : checked.to;
    if (toInt(checked.from) > rangeMax)
        checked.from = QString::number(rangeMax);
    if (toInt(checked.from) < minimum)
        checked.from = QString::number(minimum);

    if (checked.to.isEmpty())
        checked.to = QString::number(minimum);
    // Runs after the start is settled, since the end is raised to it. With a maximum of 10, 15 to
    // 20 first gets the start 10 and then the end 10.
    if (toInt(checked.to) < toInt(checked.from))
        checked.to = checked.from;
    else if (toInt(checked.to) > rangeMax)
        checked.to = QString::number(rangeMax);
    return checked;
}
