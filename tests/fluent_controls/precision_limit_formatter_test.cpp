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
        // Scale 0: neither a point nor a decimal passes.
        {0, true, "5", "5.", false},
        {0, true, "5", "51", true},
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

// Typed key by key or pasted, "," is a decimal mark like "."; where no decimals are kept, a separator ends what
// is put in and the digits typed after it are its fraction, so "30,5" never reads 305. Each says why.
TEST(PrecisionLimitFormatter, DecimalMarkIsACommaOrAPointAndNeverJoinsDigits)
{
    struct Case {
        int scale;
        const char *before; // the caret at its end
        const char *put;
        bool pasted; // else typed key by key
        const char *shown;
        std::optional<InputNotice> notice; // said by the last step
    };
    const std::optional<InputNotice> none;
    const Case cases[] = {
        {2, "", "30,5", false, "30.5", none},
        {2, "", "30,5", true, "30.5", none},
        {2, "", "30.5", false, "30.5", none},
        {2, "", "-0,25", true, "-0.25", none},
        {2, "", "30,555", false, "30.55", InputNotice::decimals},
        {2, "", "30,555", true, "30.55", InputNotice::decimals},
        {2, "", "1,2,3", false, "1.23", none},
        {0, "", "30,5", false, "30", InputNotice::wholeNumbers},
        {0, "", "30.5", false, "30", InputNotice::wholeNumbers},
        {0, "", "30.5", true, "30", InputNotice::wholeNumbers},
        {0, "", "30,75", true, "30", InputNotice::wholeNumbers},
        {0, "3", "0.5", true, "30", InputNotice::wholeNumbers},
        {0, "", "30.", false, "30", InputNotice::wholeNumbers},
        {0, "", "305", false, "305", none},
    };
    for (const Case &c : cases) {
        const PrecisionLimitFormatter filter(c.scale);
        TextEditingValue value = caretAtEnd(c.before);
        const auto put = [&](const QString &text) {
            const TextEditingValue edited{value.text + text, int(value.text.size() + text.size()),
                                          int(value.text.size() + text.size())};
            value = filter.formatEditUpdate(value, edited);
        };
        const QString text = QString::fromLatin1(c.put);
        std::optional<InputNotice> said;
        if (c.pasted) {
            put(text);
            said = filter.takeNotice();
        } else {
            for (const QChar key : text) {
                put(key);
                said = filter.takeNotice();
            }
        }
        const std::string name = std::to_string(c.scale) + " '" + c.before + "' + '" + c.put + (c.pasted ? "' pasted" : "' typed");
        EXPECT_EQ(value.text, QString::fromLatin1(c.shown)) << name;
        EXPECT_EQ(value.selectionEnd, value.text.size()) << name;
        EXPECT_EQ(said, c.notice) << name;
    }

    // The fraction's digits are dropped only right after the separator: deleting, or a new round of typing,
    // types again.
    const PrecisionLimitFormatter whole(0);
    TextEditingValue value = whole.formatEditUpdate(caretAtEnd("30"), caretAtEnd("30."));
    EXPECT_EQ(whole.formatEditUpdate(value, caretAtEnd("305")), value);
    EXPECT_EQ(whole.formatEditUpdate(value, caretAtEnd("3")), caretAtEnd("3"));
    EXPECT_EQ(whole.formatEditUpdate(caretAtEnd("3"), caretAtEnd("37")), caretAtEnd("37"));
    value = whole.formatEditUpdate(caretAtEnd("30"), caretAtEnd("30,"));
    whole.reset();
    EXPECT_EQ(whole.formatEditUpdate(value, caretAtEnd("305")), caretAtEnd("305"));
}
