/*
 * Supplies the serial kinds on offer and picks start texts by one question: whether the kind is
 * one of the two letter-only kinds. Kinds that mix digits and letters therefore start with digits.
 */
#include "label_document/label_config.h"

const QList<LvSerialNumberTypeWrapper> &LabelConfig::serialTypeWrappers()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<LvSerialNumberTypeWrapper> wrappers = {
        LvSerialNumberTypeWrapper::radix10(),      LvSerialNumberTypeWrapper::radix16(),
        LvSerialNumberTypeWrapper::letter(),       LvSerialNumberTypeWrapper::letterExcludeIO(),
        LvSerialNumberTypeWrapper::numberLetter(), LvSerialNumberTypeWrapper::numberLetterExcludeIO()};
    return wrappers;
}

QString LabelConfig::serialDefault(LvSerialNumberType type)
{
    const bool letters = type == LvSerialNumberType::letter || type == LvSerialNumberType::letter_exclude_I_O;
    return letters ? QStringLiteral("AAAA") : QStringLiteral("0000");
}

QString LabelConfig::serialCodeDefault(LvSerialNumberType type)
{
    const bool letters = type == LvSerialNumberType::letter || type == LvSerialNumberType::letter_exclude_I_O;
    return letters ? QStringLiteral("AAAA") : QStringLiteral("12345678");
}
