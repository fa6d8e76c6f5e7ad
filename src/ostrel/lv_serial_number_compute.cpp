/*
 * Turns counter text into a 64-bit integer, adds a step and writes the sum back in the same
 * alphabet. increase runs toValue and then valueToString, which must agree on the weight of each
 * place, and it turns a thrown error into a result holding the unchanged text. The alphabet's
 * length is the radix, so it must not be empty.
 */
#include "ostrel/lv_serial_number_compute.h"

LvSerialNumberError::LvSerialNumberError(const QString &message) : std::runtime_error(message.toStdString()) {}

LvSerialNumberCompute::LvSerialNumberCompute(QString alphabet) : alphabet_(std::move(alphabet)) {}

bool LvSerialNumberCompute::isNumeric() const
{
    return alphabet_.startsWith(QLatin1Char('0'));
}

std::int64_t LvSerialNumberCompute::toValue(const QString &text) const
{
    const std::int64_t radix = alphabet_.size();
    for (const QChar c : text) {
        if (!alphabet_.contains(c))
            throw LvSerialNumberError(text + QStringLiteral(" 含有 ") + alphabet_ + QStringLiteral(" 以外的字符"));
    }
    std::int64_t value = 0;
    std::int64_t power = 1;
    bool powerOverflow = false;
    const qsizetype length = text.size();
    for (qsizetype p = 0; p < length; ++p) {
        std::int64_t digit = alphabet_.indexOf(text[length - 1 - p]);
        // Past the last place a letter counts from 1, so "AA" is 1 * 26 + 0 = 26 and differs from
        // "A".
        if (!isNumeric() && p >= 1)
            digit += 1;
        if (digit != 0) {
            std::int64_t term = 0;
            // An overflowed power matters only when a nonzero digit needs it, so long runs of
            // leading zeros are accepted.
            if (powerOverflow || __builtin_mul_overflow(digit, power, &term) || __builtin_add_overflow(value, term, &value))
                throw LvSerialNumberError(text + QStringLiteral(" is too large for a serial number"));
        }
        if (p + 1 < length && !powerOverflow)
            powerOverflow = __builtin_mul_overflow(power, radix, &power);
    }
    return value;
}

std::optional<std::int64_t> LvSerialNumberCompute::tryToValue(const QString &text) const
{
    try {
        return toValue(text);
    } catch (const LvSerialNumberError &) {
        return std::nullopt;
    }
}

QString LvSerialNumberCompute::valueToString(std::int64_t value, std::optional<int> minLength) const
{
    const std::int64_t radix = alphabet_.size();
    const bool numeric = isNumeric();
    QString digits;
    // The double modulo keeps the index in range for a negative value, but the loop below then
    // adds no places; increase refuses negative totals first.
    digits.prepend(alphabet_[int(((value % radix) + radix) % radix)]);
    std::int64_t rest = value / radix;
    while (rest > 0) {
        std::int64_t q = rest / radix;
        const std::int64_t r = rest % radix;
        std::int64_t digit = r;
        // Undoes the +1 of toValue: for 676 rest is 26 and r is 0, so this place becomes Z and
        // takes one from q, giving "ZA".
        if (!numeric) {
            if (r == 0) {
                q -= 1;
                digit = radix - 1;
            } else {
                digit = r - 1;
            }
        }
        digits.prepend(alphabet_[int(digit)]);
        rest = q;
    }
    // Padding never shortens: "0099" plus 1 gives "0100", while "999" plus 1 grows to "1000".
    if (minLength && numeric && digits.size() < *minLength)
        digits = digits.rightJustified(*minLength, QLatin1Char('0'));
    return digits;
}

LvSerialNumberCompute::Increase LvSerialNumberCompute::increase(const QString &text, std::int64_t step, int minLength) const
{
    std::int64_t total = 0;
    try {
        if (__builtin_add_overflow(toValue(text), step, &total))
            return {text, text + QStringLiteral(" cannot advance by %1: the serial number is too large").arg(step)};
    } catch (const LvSerialNumberError &error) {
        return {text, error.message()};
    }
    if (total < 0)
        return {text, QStringLiteral("%1 advanced by %2 is below zero").arg(text).arg(step)};
    return {valueToString(total, minLength), {}};
}
