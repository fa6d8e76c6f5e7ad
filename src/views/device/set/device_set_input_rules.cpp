#include "views/device/set/device_set_input_rules.h"

#include "design/bn_num_input_formatter.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// The arrows count an empty text, or one that is not a whole number, as 0.
int arrowInt(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

// Leaving the cell reads leniently: the digits before a decimal point count, anything else is 0.
int lenientInt(const QString &text)
{
    bool ok = false;
    const int value = text.section(QLatin1Char('.'), 0, 0).toInt(&ok);
    return ok ? value : 0;
}

double decimal(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? value : 0;
}

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// Cents as whole numbers, so that 4.99 + 0.01 is exactly 5.00.
qint64 cents(double value)
{
    return qRound64(value * 100);
}

} // namespace

QString DeviceSetInputRules::typeInt(const QString &oldText, const QString &newText)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    if (newText.size() > intMaxLength || !digits.match(newText).hasMatch())
        return oldText;
    return newText;
}

std::optional<QString> DeviceSetInputRules::upInt(const QString &text, int max)
{
    if (!text.isEmpty() && arrowInt(text) >= max)
        return std::nullopt;
    return QString::number(arrowInt(text) + 1);
}

std::optional<QString> DeviceSetInputRules::downInt(const QString &text, int min)
{
    if (text.isEmpty() || arrowInt(text) <= min)
        return std::nullopt;
    return QString::number(arrowInt(text) - 1);
}

QString DeviceSetInputRules::leaveInt(const QString &text, int min, int max)
{
    if (text.isEmpty())
        return QString::number(min);
    const int value = lenientInt(text);
    if (value < min)
        return QString::number(min);
    if (value > max)
        return QString::number(max);
    return text;
}

QString DeviceSetInputRules::typeDouble(const QString &oldText, const QString &newText)
{
    static const QRegularExpression refused(QStringLiteral("[^0-9.]"));
    // A "," is a decimal mark as much as a ".": dropped, "1,5" read 15.
    QString marked = newText;
    marked.replace(QLatin1Char(','), QLatin1Char('.'));
    QString text = BNNumInputFormatter::formatEditUpdate({oldText, int(oldText.size())}, {marked, int(marked.size())})
                       .text;
    text.remove(refused);
    return text.size() > doubleMaxLength ? oldText : text;
}

std::optional<QString> DeviceSetInputRules::upDouble(const QString &text, double max)
{
    if (!text.isEmpty() && decimal(text) >= max)
        return std::nullopt;
    return twoDecimals(double(cents(decimal(text)) + 1) / 100);
}

std::optional<QString> DeviceSetInputRules::downDouble(const QString &text, double min)
{
    if (text.isEmpty() || decimal(text) <= min)
        return std::nullopt;
    return twoDecimals(double(cents(decimal(text)) - 1) / 100);
}

QString DeviceSetInputRules::leaveDouble(const QString &text, double min, double max)
{
    if (text.isEmpty() || decimal(text) < min)
        return twoDecimals(min);
    if (decimal(text) > max)
        return twoDecimals(max);
    return text;
}
