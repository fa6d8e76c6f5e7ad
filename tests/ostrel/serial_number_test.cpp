/*
 * Exercises serial number counting: a text is read as a value in an alphabet, a step is added, and
 * the sum is written back in the same alphabet. Digit-based types pad to a minimum width, whereas
 * letter types count like column names and have no padding. Input that can't be counted comes back
 * unchanged from increase() with an error, and tryToValue() yields nothing for it.
 */
#include "ostrel/lv_serial_number_type_wrapper.h"

#include <gtest/gtest.h>

struct SerialCase {
    LvSerialNumberType type;
    // The length of this text is also passed as the width of the result, so "0009" asks for four
    // places and "" for none.
    const char *start;
    std::int64_t step;
    const char *expected;
};

TEST(SerialNumber, CountsInEveryAlphabet)
{
    const SerialCase cases[] = {
        {LvSerialNumberType::radix_10, "0009", 1, "0010"},
        {LvSerialNumberType::radix_10, "0009", 0, "0009"},
        {LvSerialNumberType::radix_10, "0005", 30, "0035"},
        {LvSerialNumberType::radix_10, "9999", 1, "10000"},
        {LvSerialNumberType::radix_10, "", 6, "6"},
        {LvSerialNumberType::radix_16, "00FF", 1, "0100"},
        {LvSerialNumberType::radix_16, "FF", 1, "100"},
        {LvSerialNumberType::letter, "Z", 1, "AA"},
        {LvSerialNumberType::letter, "AZ", 1, "BA"},
        {LvSerialNumberType::letter, "ZZ", 1, "AAA"},
        {LvSerialNumberType::letter, "AAAA", 1, "AAAB"},
        {LvSerialNumberType::letter, "A", 701, "ZZ"},
        {LvSerialNumberType::letter_exclude_I_O, "H", 1, "J"},
        {LvSerialNumberType::letter_exclude_I_O, "Z", 1, "AA"},
        {LvSerialNumberType::number_letter, "0Z", 1, "10"},
        {LvSerialNumberType::number_letter_exclude_I_O, "0H", 1, "0J"},
    };
    for (const auto &c : cases) {
        const auto wrapper = LvSerialNumberTypeWrapper::forType(c.type);
        const QString start = QString::fromLatin1(c.start);
        const auto result = wrapper.compute.increase(start, c.step, int(start.size()));
        EXPECT_TRUE(result.ok()) << c.start << " " << result.error.toStdString();
        EXPECT_EQ(result.text.toStdString(), c.expected) << c.start << " + " << c.step;
    }
}

TEST(SerialNumber, LetterValuesFollowSpreadsheetColumns)
{
    const auto compute = LvSerialNumberTypeWrapper::letter().compute;
    EXPECT_EQ(compute.toValue("A"), 0);
    EXPECT_EQ(compute.toValue("Z"), 25);
    EXPECT_EQ(compute.toValue("AA"), 26);
    EXPECT_EQ(compute.toValue("AZ"), 51);
    EXPECT_EQ(compute.toValue("BA"), 52);
    EXPECT_EQ(compute.toValue("ZZ"), 701);
    EXPECT_EQ(compute.toValue("AAA"), 702);
    // The values sit on both sides of a carry or a new letter: 701 is ZZ and 702 AAA, 18277 is ZZZ
    // and 18278 AAAA. Writing and reading must cancel out at each.
    for (std::int64_t v : {0, 25, 26, 51, 52, 701, 702, 18277, 18278})
        EXPECT_EQ(compute.toValue(compute.valueToString(v)), v);
    // Letter counters are never padded.
    EXPECT_EQ(compute.valueToString(0, 4), "A");
    EXPECT_EQ(LvSerialNumberTypeWrapper::radix10().compute.valueToString(7, 3), "007");
}

TEST(SerialNumber, RefusesWhatWouldPrintAWrongNumber)
{
    const auto radix10 = LvSerialNumberTypeWrapper::radix10().compute;
    // A character outside the alphabet: the text stays as it is and the reason names the alphabet.
    auto result = radix10.increase("12a", 5, 3);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.text, "12a");
    EXPECT_EQ(result.error, QStringLiteral("12a 含有 0123456789 以外的字符"));
    EXPECT_FALSE(radix10.tryToValue("12a"));
    EXPECT_FALSE(LvSerialNumberTypeWrapper::letterExcludeIO().compute.tryToValue("I"));
    // Case matters: a lower-case letter is outside the alphabet and is not converted.
    EXPECT_FALSE(LvSerialNumberTypeWrapper::letter().compute.tryToValue("a"));

    // A negative total.
    result = radix10.increase("0005", -10, 4);
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.text, "0005");

    // Past 64 bits, in the text itself and in the sum.
    EXPECT_FALSE(radix10.tryToValue("99999999999999999999"));
    // The largest 64-bit value still reads; adding 1 to it must be caught before the sum wraps
    // round.
    EXPECT_EQ(radix10.toValue("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_FALSE(radix10.increase("9223372036854775807", 1, 19).ok());
    // Fifteen letters reach about 26^15, or 1.7 x 10^21, far above the 64-bit limit of 9.2 x
    // 10^18.
    EXPECT_FALSE(LvSerialNumberTypeWrapper::letter().compute.tryToValue("ZZZZZZZZZZZZZZZ"));
    // Leading zeros beyond 64 bits of place value are harmless.
    EXPECT_EQ(radix10.toValue("000000000000000000000000042"), 42);
}

TEST(SerialNumber, WrappersCarryTheirKeys)
{
    EXPECT_EQ(LvSerialNumberTypeWrapper::numberLetterExcludeIO().nameKey, "serial_radix_number_letter_io");
    EXPECT_EQ(LvSerialNumberTypeWrapper::letterExcludeIO().compute.alphabet().size(), 24);
    // Base 16 counts as numeric despite its letters A to F; the pure letter type does not.
    EXPECT_TRUE(LvSerialNumberTypeWrapper::radix16().compute.isNumeric());
    EXPECT_FALSE(LvSerialNumberTypeWrapper::letter().compute.isNumeric());
}
