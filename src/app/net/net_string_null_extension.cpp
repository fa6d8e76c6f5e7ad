/*
 * Converts optional text to numbers, giving the caller's default when the text is absent, blank or
 * unreadable. The nullable converters hold the rules, and the plain ones call them with a default
 * of zero.
 */
#include "app/net/net_string_null_extension.h"

bool NetStringNullExtension::isNullOrBlank(const std::optional<QString> &text)
{
    return !text || text->trimmed().isEmpty();
}

bool NetStringNullExtension::isNotEmpty(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

std::optional<qint64> NetStringNullExtension::toNullableInt(const std::optional<QString> &text,
                                                            std::optional<qint64> defaultValue)
{
    if (isNullOrBlank(text))
        return defaultValue;
    QString digits = *text;
    const qsizetype dot = digits.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        digits.truncate(dot);
    // Trimming again after the cut removes a space left before the dot, so "12 .5" gives 12.
    digits = digits.trimmed();
    // Only an optional sign and decimal digits count; QString::toLongLong would also take "0x" prefixes.
    const qsizetype start = digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Nothing but a sign, or nothing at all, is left of "-" and ".5", and both give the default.
    if (digits.size() == start)
        return defaultValue;
    for (qsizetype i = start; i < digits.size(); ++i) {
        if (digits[i] < QLatin1Char('0') || digits[i] > QLatin1Char('9'))
            return defaultValue;
    }
    // Digits alone do not ensure a fit: 9223372036854775808 passes the loop but overflows qint64,
    // so ok is false and the default is returned.
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : defaultValue;
}

qint64 NetStringNullExtension::toInt(const std::optional<QString> &text)
{
    return toNullableInt(text, 0).value_or(0);
}

std::optional<double> NetStringNullExtension::toNullableDouble(const std::optional<QString> &text,
                                                               std::optional<double> defaultValue)
{
    if (isNullOrBlank(text))
        return defaultValue;
    bool ok = false;
    const double value = text->trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : defaultValue;
}

double NetStringNullExtension::toDouble(const std::optional<QString> &text)
{
    return toNullableDouble(text, 0.0).value_or(0.0);
}
