/*
 * Exercises line and shape nodes from construction through size limits and dash choice to painting
 * and JSON. Size checks read bundleSize() straight after construction, while checks of
 * activeDashStyle call init() first, because the pattern is settled there. Drawing checks send a
 * node through the off-screen painter and read the alpha of single pixels, so their coordinates
 * depend on thickness, inset and dash lengths.
 */
#include "canvas/infinite_draw_image.h"
#include "ostrel/line_node.h"
#include "ostrel/shape_node.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace path_nodes_test {

std::shared_ptr<LineNode> line(double width, double height, double thickness,
                               LvLineOrientation orientation = LvLineOrientation::horizontal,
                               LvLineType type = LvLineType::solidLine)
{
    return std::make_shared<LineNode>(LineNodeArgs{width, height, thickness, type, orientation});
}

// Pixel ratio 1 makes one label unit one pixel, so callers can use node coordinates as pixel
// coordinates. result() delivers the finished bitmap before the function returns.
QImage paintNodes(const QList<NodePtr> &nodes, const QSizeF &label)
{
    return InfiniteDrawImage::toBitmap(std::nullopt, false, std::nullopt, false, nodes, 0, 1, 0, label).result().image;
}

} // namespace path_nodes_test

TEST(LineNode, NaturalSizeIsRaisedToTheMinimum)
{
    using path_nodes_test::line;
    // Across its direction a line is at least as thick as its stroke: height 1 becomes 2. Along
    // its direction, at thickness 1, a length of 2 becomes 3, on whichever axis the orientation
    // names.
    EXPECT_EQ(line(100, 1, 2)->bundleSize(), QSizeF(100, 2));
    EXPECT_EQ(line(1, 2, 1, LvLineOrientation::vertical)->bundleSize(), QSizeF(1, 3));
    EXPECT_EQ(line(2, 1, 1)->bundleSize(), QSizeF(3, 1));
    // ratioBox raises the shorter side to the longer one, 40 x 10 to 40 x 40.
    auto square = std::make_shared<LineNode>(LineNodeArgs{40, 10, 1}, LabelNodeArgs{.ratioBox = true});
    EXPECT_EQ(square->bundleSize(), QSizeF(40, 40));
}

TEST(LineNode, PreparationChoosesThePatternOfItsType)
{
    using path_nodes_test::line;
    // For the pattern a thickness of 0.5 counts as 1, so very thin lines keep visible dashes.
    auto thin = line(100, 1, 0.5, LvLineOrientation::horizontal, LvLineType::dottedLine);
    thin->init();
    EXPECT_EQ(thin->activeDashStyle, LvDottedLineStyle::dotted(1));
    // The pattern scales with thickness: dash 4 x 2 = 8, gap 2 x 2 = 4.
    auto thick = line(100, 2, 2, LvLineOrientation::horizontal, LvLineType::dottedLine);
    thick->init();
    EXPECT_EQ(thick->activeDashStyle->dottedStep, 8);
    EXPECT_EQ(thick->activeDashStyle->dottedSpan, 4);
    auto stored = line(100, 1, 1, LvLineOrientation::horizontal, LvLineType::dottedLineTwoPoint);
    LvDottedLineStyle custom;
    custom.dottedStep = 3;
    // The two-point type takes this stored style instead of a computed one; it has to be in place
    // before init() makes the choice.
    stored->dottedLineTwoPointStyle = custom;
    stored->init();
    EXPECT_EQ(stored->activeDashStyle, custom);
}

TEST(LineNode, DashesAreDrawnAlongTheMiddle)
{
    // 100 long, dash 4 and gap 2: dashes from 0, 6, ..., 90, then 96 to 100 drawn whole.
    auto dashed = path_nodes_test::line(100, 2, 1, LvLineOrientation::horizontal, LvLineType::dottedLine);
    const QImage image = path_nodes_test::paintNodes({dashed}, QSizeF(100, 2));
    // The stroke is 1 thick and centred in height 2, so it spans y 0.5 to 1.5 and half covers row
    // 0. Alpha there is near 128, not 255, hence a threshold of 100.
    const auto inked = [&](int x) { return qAlpha(image.pixel(x, 0)) > 100; };
    EXPECT_TRUE(inked(1));
    EXPECT_FALSE(inked(4));
    EXPECT_TRUE(inked(7));
    EXPECT_TRUE(inked(91));
    EXPECT_FALSE(inked(94));
    EXPECT_TRUE(inked(99)); // the remainder reaches the end
}

TEST(LineNode, Json)
{
    auto node = path_nodes_test::line(100, 1, 2);
    // The style is written although the type is solidLine: dotted(2) gives the dash of 8 expected
    // below.
    node->dottedLineStyle = LvDottedLineStyle::dotted(2);
    node->init();
    const auto json = node->toJson();
    EXPECT_EQ(json["code"], "line");
    EXPECT_EQ(json["width"], 100.0);
    EXPECT_EQ(json["height"], 2.0);
    EXPECT_EQ(json["size"]["height"], 2.0);
    EXPECT_EQ(json["type"], "solidLine");
    EXPECT_EQ(json["orientation"], "horizontal");
    EXPECT_EQ(json["dotted_line_style"]["dotted_step"], 8.0);
    // An unset maximum is written as null, so the key is present.
    EXPECT_TRUE(json["max_size"].is_null());
}

TEST(ShapeNode, OutlinesFollowTheNodeBox)
{
    ShapeNode rectangle(ShapeNodeArgs{.thickness = 4}, QSizeF(100, 50));
    // The rectangle moves inwards by half its thickness, 2 on each side, so that the stroke stays
    // in the box: 100 - 4 = 96 and 50 - 4 = 46.
    EXPECT_EQ(rectangle.outline(QRectF(0, 0, 100, 50)).boundingRect(), QRectF(2, 2, 96, 46));
    ShapeNode triangle(ShapeNodeArgs{.type = LvShapeNodeType::triangle, .thickness = 4}, QSizeF(100, 50));
    const QPainterPath path = triangle.outline(QRectF(0, 0, 100, 50));
    // Triangle and oval outlines are not inset; their paths touch the box itself even at thickness
    // 4.
    EXPECT_EQ(QPointF(path.elementAt(0)), QPointF(0, 50));
    EXPECT_EQ(QPointF(path.elementAt(1)), QPointF(100, 50));
    EXPECT_EQ(QPointF(path.elementAt(2)), QPointF(50, 0));
    ShapeNode oval(ShapeNodeArgs{.type = LvShapeNodeType::oval, .thickness = 4}, QSizeF(100, 50));
    EXPECT_EQ(oval.outline(QRectF(0, 0, 100, 50)).boundingRect(), QRectF(0, 0, 100, 50));
}

TEST(ShapeNode, SizeLimitsAndRatio)
{
    ShapeNode free(ShapeNodeArgs{});
    EXPECT_EQ(free.bundleSize(), QSizeF(200, 200));
    ShapeNode limited(ShapeNodeArgs{.maxSize = QSizeF(50, 50)});
    EXPECT_EQ(limited.bundleSize(), QSizeF(50, 50));
    ShapeNode tiny(ShapeNodeArgs{}, QSizeF(2, 300));
    // Width 2 is raised to 9, while height 300 passes, so 200 is a default size and no upper
    // limit.
    EXPECT_EQ(tiny.bundleSize(), QSizeF(9, 300));
    ShapeNode ratio(ShapeNodeArgs{}, QSizeF(20, 20), LabelNodeArgs{.ratioBox = true});
    EXPECT_FALSE(ratio.ratioBox());
}

TEST(ShapeNode, FilledShapesIgnoreTheDashType)
{
    auto filled = std::make_shared<ShapeNode>(ShapeNodeArgs{.fill = true, .lineType = LvLineType::dottedLine}, QSizeF(40, 40));
    const QImage image = path_nodes_test::paintNodes({filled}, QSizeF(40, 40));
    // An opaque centre shows the fill won; the unfilled shape below leaves the same pixel clear.
    EXPECT_EQ(image.pixel(20, 20), 0xFF000000);
    auto outlined = std::make_shared<ShapeNode>(ShapeNodeArgs{.thickness = 2, .lineType = LvLineType::dottedLine}, QSizeF(40, 40));
    const QImage dashed = path_nodes_test::paintNodes({outlined}, QSizeF(40, 40));
    EXPECT_EQ(qAlpha(dashed.pixel(20, 20)), 0);
    // With thickness 2 the path starts at (1, 1), so the first dash covers x 1 to 9 and the gap x
    // 9 to 13.
    EXPECT_GT(qAlpha(dashed.pixel(3, 1)), 100); // the first dash starts at the top-left corner...
    EXPECT_EQ(qAlpha(dashed.pixel(11, 1)), 0);  // ...and a gap follows it (dash 8, gap 4)
}

TEST(ShapeNode, Json)
{
    ShapeNode shape(ShapeNodeArgs{.type = LvShapeNodeType::circular, .fill = true, .rounded = 3}, QSizeF(30, 30));
    const auto json = shape.toJson();
    EXPECT_EQ(json["code"], "path");
    EXPECT_EQ(json["type"], "circular");
    EXPECT_EQ(json["fill"], true);
    EXPECT_EQ(json["rounded"], 3.0);
    EXPECT_EQ(json["line_type"], "solidLine");
    EXPECT_FALSE(json.contains("width"));
    // back() reads the last key written, so this also pins the key order.
    EXPECT_EQ(json.back(), nullptr); // dotted_line_two_point_style, not set
}
