/*
 * Checks how text is broken into lines, measured, aligned and mapped from points to characters.
 * The tests build a layout from a text and a style, lay it out with optional width limits, and
 * only then read its lines and size. Expected widths come from measuring shorter texts with the
 * same font, so hardly any depend on the font's actual glyph sizes.
 */
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_text_layout.h"

#include <gtest/gtest.h>

namespace text_layout_test {
LvTextStyle style(double size = 20)
{
    LvTextStyle s;
    s.fontSize = size;
    s.family = QString::fromLatin1(LvFontFamily::defaultFamily);
    return s;
}

// Lays the text out without limits, so only line feeds break it and the result is the width of its
// longest line.
double naturalWidth(const QString &text, const LvTextStyle &s = style())
{
    LvTextLayout layout(text, s);
    layout.layout();
    return layout.width();
}
} // namespace text_layout_test

using namespace text_layout_test;

TEST(TextLayout, LinesAreFontSizeTimesHeightApart)
{
    LvTextLayout empty(QString(), style());
    empty.layout();
    ASSERT_EQ(empty.lines().size(), 1);
    EXPECT_DOUBLE_EQ(empty.height(), 20);
    EXPECT_DOUBLE_EQ(empty.width(), 0);

    LvTextStyle tall = style();
    // Each line is 20 * 1.5 = 30 high, so the second one starts at 30 and the two together take
    // 60.
    tall.height = 1.5;
    LvTextLayout twoLines(QStringLiteral("ab\ncd"), tall);
    twoLines.layout();
    ASSERT_EQ(twoLines.lines().size(), 2);
    EXPECT_DOUBLE_EQ(twoLines.height(), 60);
    EXPECT_DOUBLE_EQ(twoLines.lines()[1].top, 30);
    EXPECT_GT(twoLines.lines()[0].baseline, 15);
    EXPECT_LT(twoLines.lines()[0].baseline, 30);
    EXPECT_EQ(twoLines.lines()[0].length, 2); // the line feed is not part of the line

    LvTextLayout trailingFeed(QStringLiteral("ab\n"), style());
    trailingFeed.layout();
    // A feed at the end opens another line, though nothing follows it.
    EXPECT_EQ(trailingFeed.lines().size(), 2);
}

TEST(TextLayout, MeasuringDoesNotDependOnResolution)
{
    // Widths scale with the font size exactly, so a label measures the same at every print ratio.
    const double small = naturalWidth(QStringLiteral("Label 123"), style(10));
    const double large = naturalWidth(QStringLiteral("Label 123"), style(40));
    EXPECT_NEAR(large, small * 4, 0.25); // advances are kept in 1/64 units
    EXPECT_GT(small, 30);
}

TEST(TextLayout, WrapsAtWordsAndBreaksOnlyOverlongWords)
{
    const double word = naturalWidth(QStringLiteral("alpha"));
    LvTextLayout layout(QStringLiteral("alpha alpha alpha"), style());
    // Room for two words and the space between them, but not for three.
    layout.layout(0, word * 2.2);
    ASSERT_EQ(layout.lines().size(), 2);
    EXPECT_NEAR(layout.width(), naturalWidth(QStringLiteral("alpha alpha")), 0.01);
    // Line ranges exclude their end. The space at index 11, where the text wraps, belongs to
    // neither line and does not count towards the width.
    EXPECT_EQ(layout.lineBoundary(layout.positionForPoint({layout.width(), layout.lines()[0].baseline})),
              (std::pair<int, int>{0, 11}));
    EXPECT_EQ(layout.lineBoundary(layout.positionForPoint({layout.width(), layout.lines()[1].baseline})),
              (std::pair<int, int>{12, 17}));

    // The unbreakable pieces: each word on its own line.
    LvTextLayout pieces(QStringLiteral("a alphabet b"), style());
    pieces.layoutPieces();
    EXPECT_EQ(pieces.lines().size(), 3);
    EXPECT_NEAR(pieces.width(), naturalWidth(QStringLiteral("alphabet")), 0.01);

    // A word wider than the limit is broken inside.
    LvTextLayout narrow(QStringLiteral("alphabet"), style());
    narrow.layout(0, word / 2);
    EXPECT_GT(narrow.lines().size(), 1);
}

TEST(TextLayout, WidthIsTheLongestLineWithinTheLimits)
{
    LvTextLayout layout(QStringLiteral("ab"), style());
    // The minimum wins over a shorter text. Each later call replaces the result of the one before,
    // so one layout can be measured under several limits.
    layout.layout(100, 200);
    EXPECT_DOUBLE_EQ(layout.width(), 100);
    layout.layout(0, 5);
    EXPECT_LE(layout.width(), 5);
    layout.layout(0, LvTextLayout::unbounded);
    EXPECT_NEAR(layout.width(), naturalWidth(QStringLiteral("ab")), 1e-9);
}

TEST(TextLayout, AlignsLinesWithinTheWidth)
{
    LvTextLayout center(QStringLiteral("ab"), style(), NodeTextAlign::center);
    // Equal minimum and maximum fix the width at 100, which leaves free space to share out.
    center.layout(100, 100);
    const double w = center.lines()[0].width;
    EXPECT_NEAR(center.lines()[0].left, (100 - w) / 2, 1e-9);
    LvTextLayout right(QStringLiteral("ab"), style(), NodeTextAlign::end);
    right.layout(100, 100);
    EXPECT_NEAR(right.lines()[0].left, 100 - w, 1e-9);
}

TEST(TextLayout, LetterSpacingFollowsEveryGlyph)
{
    LvTextStyle spaced = style();
    spaced.letterSpacing = 3;
    // Four glyphs at 3 each add 12, the last one included; spacing only between them would add 9.
    EXPECT_NEAR(naturalWidth(QStringLiteral("abcd"), spaced), naturalWidth(QStringLiteral("abcd")) + 12, 0.05);
}

TEST(TextLayout, WordBoundaries)
{
    LvTextLayout layout(QStringLiteral("hello world"), style());
    layout.layout();
    // The end is exclusive and the space at 5 is in neither word.
    EXPECT_EQ(layout.wordBoundary(2), (std::pair<int, int>{0, 5}));
    EXPECT_EQ(layout.wordBoundary(8), (std::pair<int, int>{6, 11}));
}
