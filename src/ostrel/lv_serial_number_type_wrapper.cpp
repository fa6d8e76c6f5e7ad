/*
 * Pairs each counter kind with its label key and alphabet, and forType picks the matching factory.
 * The alphabet string steers the arithmetic: character order gives the digit values, length gives
 * the radix, and a leading 0 selects positional counting with zero padding. Reordering or
 * extending a string therefore changes what existing serial texts count as.
 */
#include "ostrel/lv_serial_number_type_wrapper.h"

LvSerialNumberTypeWrapper::LvSerialNumberTypeWrapper(QString nameKey, LvSerialNumberType type, QString alphabet)
    : nameKey(std::move(nameKey)), type(type), compute(std::move(alphabet))
{
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::radix10()
{
    return {QStringLiteral("serial_radix_10"), LvSerialNumberType::radix_10, QStringLiteral("0123456789")};
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::radix16()
{
    // Upper case only: a start value such as "ff" is refused as outside the alphabet.
    return {QStringLiteral("serial_radix_16"), LvSerialNumberType::radix_16, QStringLiteral("0123456789ABCDEF")};
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::letter()
{
    return {QStringLiteral("serial_radix_letter"), LvSerialNumberType::letter,
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")};
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::letterExcludeIO()
{
    // With 24 letters, J follows H and "AA" stands for 24 instead of 26.
    return {QStringLiteral("serial_radix_letter_io"), LvSerialNumberType::letter_exclude_I_O,
            QStringLiteral("ABCDEFGHJKLMNPQRSTUVWXYZ")};
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::numberLetter()
{
    // The leading 0 makes this alphabet numeric despite its letters: "Z" (35) plus 1 gives "10".
    return {QStringLiteral("serial_radix_number_letter"), LvSerialNumberType::number_letter,
            QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")};
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::numberLetterExcludeIO()
{
    return {QStringLiteral("serial_radix_number_letter_io"), LvSerialNumberType::number_letter_exclude_I_O,
            QStringLiteral("0123456789ABCDEFGHJKLMNPQRSTUVWXYZ")};
}

LvSerialNumberTypeWrapper LvSerialNumberTypeWrapper::forType(LvSerialNumberType type)
{
    switch (type) {
    case LvSerialNumberType::radix_10: return radix10();
    case LvSerialNumberType::radix_16: return radix16();
    case LvSerialNumberType::letter: return letter();
    case LvSerialNumberType::letter_exclude_I_O: return letterExcludeIO();
    case LvSerialNumberType::number_letter: return numberLetter();
    case LvSerialNumberType::number_letter_exclude_I_O: return numberLetterExcludeIO();
    }
    // Reached only by a value matching no case above, such as a cast integer; it counts in
    // decimal.
    return radix10();
}
