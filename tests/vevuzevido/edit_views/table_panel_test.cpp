#include "edit_views_fixture.h"

#include "vevuzevido/views/edit_views/table_border_preview.h"

namespace {

using Sides = TableBorderPreview::Sides;

LvTableBorderSide side(LvLineType type, double width, bool draw = true)
{
    return LvTableBorderSide(QColor::fromRgba(0xFF000000), width, type, draw);
}

Sides topOnly(const LvTableBorderSide &top)
{
    Sides sides;
    sides.top = top;
    return sides;
}

} // namespace

// The pieces along each path are what gets ink; pixels would blur dash ends into antialiasing.
TEST(TableBorderPreviewTest, DashesAreWholePeriodsFromTheStartAndTheRestIsSolid)
{
    const QSizeF area = TableBorderPreview::area();
    ASSERT_EQ(area, QSizeF(104, 62));
    struct Case {
        LvLineType type;
        double width;
        int periods;
        int piecesPerPeriod;
        double dash;
        double gap;
        double tail; // 0: no solid rest
    };
    const Case cases[] = {
        {LvLineType::dottedLinePoint, 1, 52, 1, 1, 1, 0},
        {LvLineType::dottedLineTwoPoint, 1, 8, 3, 4, 2, 8},
        {LvLineType::dottedLine, 2, 17, 1, 4, 2, 2},
        {LvLineType::dottedLine, 5, 6, 1, 10, 5, 14},
    };
    for (const Case &c : cases) {
        const auto strokes = TableBorderPreview::strokes(topOnly(side(c.type, c.width)), area);
        ASSERT_EQ(strokes.size(), 1);
        const auto &pieces = strokes[0].pieces;
        const int dotted = c.periods * c.piecesPerPeriod;
        ASSERT_EQ(pieces.size(), dotted + (c.tail > 0 ? 1 : 0)) << int(c.type) << " w" << c.width;
        EXPECT_DOUBLE_EQ(pieces[0].start, 0);
        EXPECT_DOUBLE_EQ(pieces[0].end, c.dash);
        EXPECT_DOUBLE_EQ(pieces[1].start - pieces[0].end, c.gap);
        EXPECT_DOUBLE_EQ(pieces[dotted - 1].end + c.gap, 104 - c.tail); // a whole period ends in its gap
        if (c.tail > 0) {
            EXPECT_DOUBLE_EQ(pieces.last().end - pieces.last().start, c.tail);
            EXPECT_DOUBLE_EQ(pieces.last().end, 104);
        }
    }
}

TEST(TableBorderPreviewTest, OuterLinesLieHalfTheirWidthInsideAndInnerLinesRunThroughTheMiddle)
{
    const QSizeF area = TableBorderPreview::area();
    const LvTableBorderSide solid = side(LvLineType::solidLine, 4);
    const auto strokes = TableBorderPreview::strokes({solid, solid, solid, solid, solid, solid}, area);
    ASSERT_EQ(strokes.size(), 6);
    EXPECT_EQ(strokes[0].line, QLineF(0, 2, 104, 2));
    EXPECT_EQ(strokes[1].line, QLineF(0, 31, 104, 31));
    EXPECT_EQ(strokes[2].line, QLineF(0, 60, 104, 60));
    EXPECT_EQ(strokes[3].line, QLineF(2, 0, 2, 62));
    EXPECT_EQ(strokes[4].line, QLineF(52, 0, 52, 62));
    EXPECT_EQ(strokes[5].line, QLineF(102, 0, 102, 62));
    EXPECT_EQ(strokes[0].pieces, (QList<LvDashPainter::Piece>{{0, 104}}));
}

TEST(TableBorderPreviewTest, UndrawnAndEmptySidesGiveNothing)
{
    const QSizeF area = TableBorderPreview::area();
    EXPECT_TRUE(TableBorderPreview::strokes({}, area).isEmpty());
    Sides sides;
    sides.top = side(LvLineType::dottedLine, 1, false);
    sides.bottom = side(LvLineType::solidLine, 1, false);
    sides.right = side(LvLineType::dottedLineOnePoint, 1);
    const auto strokes = TableBorderPreview::strokes(sides, area);
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(strokes[0].line.x1(), 103.5);
}
