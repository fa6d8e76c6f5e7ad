#include "fluent_controls/precision_limit_formatter.h"

#include <gtest/gtest.h>

namespace precision_formatter_test {

struct EditCase {
    int scale;
    bool enableMinus;
    const char *before;
    const char *after;
    bool accepted;
};

TextEditingValue caretAtEnd(const char *text)
{
    const QString t = QString::fromLatin1(text);
    return {t, int(t.size()), int(t.size())};
}

} // namespace precision_formatter_test

using namespace precision_formatter_test;

TEST(PrecisionLimitFormatter, KeepsTheTextAPlainDecimalWithinTheScale)
{
    const EditCase cases[] = {
        // Typing 12.3 character by character, then one decimal too many.
        {1, true, "", "1", true},
        {1, true, "1", "12", true},
        {1, true, "12", "12.", true},
        {1, true, "12.", "12.3", true},
        {1, true, "12.3", "12.34", false},
        // Leading zeros.
        {1, true, "0", "05", false},
        {1, true, "0", "00", false},
        {1, true, "0", "0.", true},
        {1, true, "0.", "0.5", true},
        {1, true, "0.5", "05", true}, // deleting is never refused
        // Scale 0: a bare point passes, a decimal does not.
        {0, true, "5", "5.", true},
        {0, true, "5.", "5.1", false},
        // Minus sign allowed.
        {1, true, "", "-", true},
        {1, true, "-", "-3", true},
        {1, true, "-0.", "-0.5", true},
        {1, true, "-3", "-3-", false},
        {1, true, "-", "-.", false},
        {1, true, "3", "3-", false},
        // Minus sign not allowed.
        {1, false, "", "-", false},
        {1, false, "3", "-3", false},
        // Pastes: refused when longer, accepted by length when shorter.
        {1, true, "", "1e3", false},
        {1, true, "12345", "1e3", true},
        {2, true, "1.2", "1..2", false},
        {2, true, "", "١٢", false}, // only ASCII digits
        // Clearing the text.
        {1, true, "12.3", "", true},
    };
    for (const auto &c : cases) {
        const PrecisionLimitFormatter filter(c.scale, c.enableMinus);
        const TextEditingValue before = caretAtEnd(c.before);
        const TextEditingValue after = caretAtEnd(c.after);
        const TextEditingValue kept = filter.formatEditUpdate(before, after);
        EXPECT_EQ(kept, c.accepted ? after : before)
            << "scale " << c.scale << " minus " << c.enableMinus << ": '" << c.before << "' -> '" << c.after << "'";
    }
}

TEST(PrecisionLimitFormatter, AnEmptyTextGivesTheEmptyValue)
{
    const PrecisionLimitFormatter filter(2);
    EXPECT_EQ(filter.formatEditUpdate({QStringLiteral("12"), 0, 2}, {QString(), 0, 0}), TextEditingValue{});
}
