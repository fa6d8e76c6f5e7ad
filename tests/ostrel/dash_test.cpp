#include "ostrel/lv_dash_painter.h"

#include "ostrel/label_json_util.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Piece = LvDashPainter::Piece;

TEST(DottedLineStyle, PresetsScaleWithTheStrokeWidth)
{
    EXPECT_EQ(LvDottedLineStyle::dotted(0.5), LvDottedLineStyle::dotted(1)); // raised to 1
    const auto dotted = LvDottedLineStyle::dotted(2);
    EXPECT_EQ(dotted.dottedStep, 8);
    EXPECT_EQ(dotted.dottedSpan, 4);
    const auto twoPoint = LvDottedLineStyle::twoPoint(1);
    EXPECT_EQ(twoPoint.period(), 12);
    EXPECT_EQ(LvDottedLineStyle::continuousPoint(3).period(), 6);
    EXPECT_EQ(LvDottedLineStyle::onePoint(1).dottedPointCount, 1);
}

TEST(DottedLineStyle, ReadsStrictlyAndWritesAllKeys)
{
    using Json = nlohmann::ordered_json;
    const auto empty = LvDottedLineStyle::fromJson(Json::object());
    EXPECT_EQ(empty.dottedSpan, 6);
    EXPECT_EQ(empty.dottedStep, 9);
    EXPECT_EQ(empty.dottedPointCount, 0);
    EXPECT_THROW(LvDottedLineStyle::fromJson(Json::parse(R"({"dotted_point_count": 1.0})")), JsonTypeError);
    EXPECT_THROW(LvDottedLineStyle::fromJson(Json::parse(R"({"dotted_span": 2})")), JsonTypeError);
    const auto style = LvDottedLineStyle::fromJson(Json::parse(R"({"dotted_span": 2.0, "dotted_point_count": 3})"));
    EXPECT_EQ(style.toJson().dump(), R"({"dotted_span":2.0,"dotted_step":9.0,"dotted_point_count":3,"dotted_point_width":0.0})");
}

TEST(Dasher, WholePeriodsThenTheRemainderDrawnWhole)
{
    const QList<Piece> pieces = LvDashPainter::pieces(100, LvDottedLineStyle::dotted(1));
    ASSERT_EQ(pieces.size(), 17);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(pieces[i], (Piece{6.0 * i, 6.0 * i + 4})) << i;
    EXPECT_EQ(pieces.last(), (Piece{96, 100}));
}

TEST(Dasher, DotsFollowTheDashInEachPeriod)
{
    const QList<Piece> pieces = LvDashPainter::pieces(24, LvDottedLineStyle::twoPoint(1));
    const QList<Piece> expected{{0, 4}, {6, 7}, {9, 10}, {12, 16}, {18, 19}, {21, 22}, {24, 24}};
    EXPECT_EQ(pieces, expected);
}

TEST(Dasher, PatternWithoutPositivePeriodDrawsSolid)
{
    LvDottedLineStyle broken;
    broken.dottedStep = 0;
    broken.dottedSpan = 0;
    EXPECT_EQ(LvDashPainter::pieces(50, broken), (QList<Piece>{{0, 50}}));
    broken.dottedSpan = -3;
    EXPECT_EQ(LvDashPainter::pieces(50, broken), (QList<Piece>{{0, 50}}));
}

TEST(Dasher, FollowsEveryContourOfAPath)
{
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(10, 0);
    path.lineTo(10, 10); // 20 long: one period of 15 (dash 9, gap 6), then 5 left
    path.moveTo(0, 20);
    path.lineTo(7, 20); // shorter than a period: the whole contour is the remainder
    const QList<QPainterPath> paths = LvDashPainter::dashPaths(path, std::nullopt);
    ASSERT_EQ(paths.size(), 3);
    EXPECT_NEAR(paths[0].length(), 9, 1e-6);
    EXPECT_EQ(QPointF(paths[0].elementAt(0)), QPointF(0, 0));
    // The remainder starts at 15 (5 down the second segment) and turns no corner.
    EXPECT_NEAR(paths[1].length(), 5, 1e-6);
    EXPECT_NEAR(paths[1].elementAt(0).y, 5, 1e-6);
    EXPECT_NEAR(paths[2].length(), 7, 1e-6);
}

TEST(Dasher, CurvedOutlinesKeepTheirLength)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, 100, 100));
    double drawn = 0;
    const auto paths = LvDashPainter::dashPaths(circle, LvDottedLineStyle::dotted(1));
    for (const auto &piece : paths)
        drawn += piece.length();
    const double circumference = M_PI * 100;
    const double periods = std::floor(circumference / 6);
    EXPECT_NEAR(drawn, periods * 4 + (circumference - periods * 6), 0.05);
}
