#include "canvas/canvor_utils.h"
#include "canvas/infinite_draw_image.h"
#include "ostrel/label_utils.h"
#include "ostrel/lv_text_node.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace text_node_test {

TextNodeStyle nodeStyle(double fontSize = 20)
{
    TextNodeStyle s;
    s.fontSize = fontSize;
    return s;
}

// The result of init() is dropped and the tests read the size at once, so they rely on the layout
// being done when init() returns.
std::shared_ptr<LvTextNode> textNode(const QString &text, std::optional<QSizeF> size = std::nullopt,
                                     const TextNodeStyle &s = nodeStyle(), const LabelNodeArgs &args = {})
{
    auto node = std::make_shared<LvTextNode>(text, s, size, args);
    node->init();
    return node;
}

// Measures a word without a node, as an independent expected value. It holds only while this
// family is the one the node uses by default.
double wordWidth(const QString &word, double fontSize = 20)
{
    LvTextStyle s;
    s.fontSize = fontSize;
    s.family = QString::fromLatin1(LvFontFamily::defaultFamilyAsset);
    return LabelUtils::getTextSize(s, word).width();
}

// The screen position of the top-left corner of a rotated node's box.
QPointF turnedCorner(const LvTextNode &node)
{
    // Takes the shown size, with any scaling in it. As the shift depends on the size as well as
    // the angle, a box that grows moves this corner unless the offset changes too.
    const QSizeF shown = node.realSize();
    return node.offset() + CanvorUtils::offsetAngleTransform(shown, node.angle);
}

// Waits for the bitmap, so callers can read pixels right away. They treat columns as label units,
// which needs one pixel per unit, and the label must have no background of its own or every pixel
// would count as ink.
QImage renderNodes(const QList<NodePtr> &nodes, const QSizeF &label)
{
    return InfiniteDrawImage::toBitmap(std::nullopt, false, std::nullopt, false, nodes, 0, 1, 0, label).result().image;
}

// Leftmost and rightmost columns holding any drawn pixel.
std::pair<int, int> inkColumns(const QImage &image)
{
    // These start values make the first inked pixel set both ends. An image without ink returns
    // its width and -1, a left end beyond the right one.
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 64) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

} // namespace text_node_test

using namespace text_node_test;

TEST(TextNode, EmptyTextIsOneLineAtLeastTheFontSizeWide)
{
    auto node = textNode(QString(), std::nullopt, nodeStyle(13.5));
    // The width is rounded up to a whole number, 13.5 to 14, while the height stays at exactly
    // 13.5.
    EXPECT_EQ(node->minTextWidth, 14);
    EXPECT_GE(node->size->width(), 14);
    EXPECT_DOUBLE_EQ(node->size->height(), 13.5);
    TextNodeStyle flat = nodeStyle(10);
    flat.textStyleHeight = -1; // a factor of 0 would collapse the line; it becomes 0.01
    EXPECT_DOUBLE_EQ(textNode(QStringLiteral("x"), std::nullopt, flat)->size->height(), 0.1);
}

TEST(TextNode, BoxWidensToTheWidestWordAndGrowsInHeightOnly)
{
    const QString word = QStringLiteral("Supercalifragilistic");
    auto narrow = textNode(word, QSizeF(10, 10));
    // The box asked for 10 but takes the widest word, rounded up, so the word is not broken and
    // stays on one line of 20.
    EXPECT_DOUBLE_EQ(narrow->size->width(), std::ceil(wordWidth(word)));
    EXPECT_DOUBLE_EQ(narrow->size->height(), 20);

    auto sentence = textNode(QStringLiteral("a long sentence that wraps inside the box"), QSizeF(100, 10));
    EXPECT_DOUBLE_EQ(sentence->size->width(), 100);
    // Above 40 and a multiple of 20 means at least three whole lines. The width of 100 stays
    // because no single word needs more.
    EXPECT_GT(sentence->size->height(), 40);
    EXPECT_DOUBLE_EQ(std::fmod(sentence->size->height(), 20), 0);

    // The box never narrows by itself.
    auto wide = textNode(QStringLiteral("ab"), QSizeF(300, 10));
    EXPECT_DOUBLE_EQ(wide->size->width(), 300);
}

TEST(TextNode, TilingBoxIsTheTextItself)
{
    TextNodeStyle tiling = nodeStyle();
    tiling.textAlign = NodeTextAlign::tiling;
    auto node = textNode(QStringLiteral("one two three\nfour"), QSizeF(10, 10), tiling);
    // The given 10 by 10 is ignored, and unlike a wrapping box the width is not rounded up.
    EXPECT_NEAR(node->size->width(), wordWidth(QStringLiteral("one two three")), 1e-6);
    EXPECT_DOUBLE_EQ(node->size->height(), 40); // breaks at the line feed only
    tiling.transformScaleX = 2;
    auto scaled = textNode(QStringLiteral("one"), std::nullopt, tiling);
    EXPECT_EQ(scaled->minBundleSize(), *scaled->size); // unscaled
    // Scaling changes only the shown size; the stored size and the minimum stay unscaled.
    EXPECT_DOUBLE_EQ(scaled->realSize().width(), scaled->size->width() * 2);

    // Quarter turns put the lines along the box's height.
    TextNodeStyle turned = nodeStyle();
    turned.textAlign = NodeTextAlign::tiling;
    auto upright = textNode(QStringLiteral("one"), std::nullopt, turned, LabelNodeArgs{.quarterTurns = 1});
    // With one quarter turn the sides swap: the line height of 20 becomes the width, and the
    // text's length becomes the height.
    EXPECT_DOUBLE_EQ(upright->size->width(), 20);
    EXPECT_NEAR(upright->size->height(), wordWidth(QStringLiteral("one")), 1e-6);
}

TEST(TextNode, UpdateTakesAnySizeOfAtLeastOne)
{
    // The ratio flag is set to show that it has no effect here: keeping 50 to 20 would turn a
    // width of 70 into a height of 28, not 5.
    auto node = textNode(QStringLiteral("abc"), QSizeF(50, 20), nodeStyle(), LabelNodeArgs{.ratioBox = true});
    node->update(NodeUpdate{.size = QSizeF(0, 0)});
    EXPECT_EQ(*node->size, QSizeF(1, 1));
    node->update(NodeUpdate{.size = QSizeF(70, 5)});
    EXPECT_EQ(*node->size, QSizeF(70, 5)); // no aspect ratio, no minimum
}

TEST(TextNode, RotatedNodeKeepsItsTurnedCornerWhenTheTextGrows)
{
    auto node = textNode(QStringLiteral("short"), QSizeF(60, 10), nodeStyle(), LabelNodeArgs{.angle = 30, .offset = QPointF(100, 100)});
    const QPointF before = turnedCorner(*node);
    // No init() follows, so on a rotated node setText() itself has to lay the text out again and
    // correct the offset.
    node->setText(QStringLiteral("a much longer text that wraps onto several lines"));
    EXPECT_GT(node->size->height(), 20);
    const QPointF after = turnedCorner(*node);
    EXPECT_NEAR(after.x(), before.x(), 1e-9);
    EXPECT_NEAR(after.y(), before.y(), 1e-9);
    // The offset has to move, because it is what holds the turned corner still while the height
    // grows.
    EXPECT_NE(node->offset(), QPointF(100, 100));

    // Unrotated: nothing moves until the next layout, which keeps the top-left corner.
    auto flat = textNode(QStringLiteral("short"), QSizeF(60, 10), nodeStyle(), LabelNodeArgs{.offset = QPointF(5, 5)});
    flat->setText(QStringLiteral("a much longer text that wraps onto several lines"));
    flat->init();
    EXPECT_EQ(flat->offset(), QPointF(5, 5));
}

TEST(TextNode, VariableBindingAndJson)
{
    LabelNodeArgs args;
    args.variable = QStringLiteral("name");
    args.varValue = QStringLiteral("Ada");
    auto node = std::make_shared<LvTextNode>(QStringLiteral("own"), nodeStyle(), std::nullopt, args, true);
    EXPECT_TRUE(node->isLinkVariable());
    // A bound node shows the variable's name and value, but its own text is kept beside them. That
    // text is what the JSON stores, and it shows again once the variable is cleared.
    EXPECT_EQ(node->realText(), "name:Ada");
    // Needed before the JSON is read: the node was made without a size, and init() gives it one.
    node->init();
    const auto json = node->toJson();
    EXPECT_EQ(json["text"], "own");
    EXPECT_EQ(json["code"], "text");
    EXPECT_EQ(json["variable"], "name");
    EXPECT_EQ(json["is_link_variable"], true);
    EXPECT_EQ(json["size"]["width"], node->size->width());
    // Key order: engine keys, label keys, then the text keys.
    std::vector<std::string> keys;
    for (const auto &item : json.items())
        keys.push_back(item.key());
    const std::vector<std::string> tail{"font_size", "decoration", "italic", "bold", "text", "reverse", "text_color",
                                        "background_color", "decoration_color", "reverse_text_color",
                                        "reverse_background_color", "reverse_decoration_color", "text_align",
                                        "text_style_height", "text_style_letter_spacing", "lv_font_family", "text_axis",
                                        "transform_scale", "transform_scale_x", "transform_scale_y", "variable_visible"};
    // Stops the test before the line below would step back past the start of a shorter list. Only
    // the last 21 keys and the first one are fixed; those between may change freely.
    ASSERT_GE(keys.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(keys.end() - long(tail.size()), keys.end()), tail);
    EXPECT_EQ(keys.front(), "size");
    EXPECT_TRUE(json["transform_scale"].is_number_float());

    node->setVariable(QString());
    EXPECT_EQ(node->realText(), "own");

    // A box height of its own does not make a stored node differ.
    auto stored = node->toJson();
    stored["size"]["height"] = 999.0;
    EXPECT_TRUE(node->isEqualJson(stored));
    // The height is still 999 here and was accepted above, so the width alone makes the
    // difference.
    stored["size"]["width"] = 999.0;
    EXPECT_FALSE(node->isEqualJson(stored));
}

TEST(TextNode, JustifiedTextSpansTheWholeLine)
{
    TextNodeStyle justify = nodeStyle();
    justify.textAlign = NodeTextAlign::justify;
    auto node = textNode(QStringLiteral("AB"), QSizeF(100, 20), justify);
    const auto lines = node->lineTexts();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].text, "AB");
    // The label is wider than the box of 100, so ink running past the box would show up and not be
    // cut off. The A must start at the left edge and the B end at the right one.
    const auto [left, right] = inkColumns(renderNodes({node}, QSizeF(120, 30)));
    EXPECT_LE(left, 2);
    EXPECT_GE(right, 97);
    EXPECT_LE(right, 100);

    // A single character stands at the left.
    auto single = textNode(QStringLiteral("A"), QSizeF(100, 20), justify);
    EXPECT_LT(inkColumns(renderNodes({single}, QSizeF(120, 30))).second, 20);

    // Every wrapped line is recovered with its own text.
    auto wrapped = textNode(QStringLiteral("alpha beta gamma"), QSizeF(wordWidth(QStringLiteral("alpha beta")) + 2, 10), justify);
    const auto rows = wrapped->lineTexts();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].text, "alpha beta");
    EXPECT_EQ(rows[1].text, "gamma");
}

TEST(TextNode, ReversedTextTakesTheReverseColours)
{
    for (const NodeTextAlign align : {NodeTextAlign::left, NodeTextAlign::justify}) {
        TextNodeStyle reversed = nodeStyle();
        reversed.textAlign = align;
        reversed.reverse = true;
        reversed.reverseBackgroundColor = QColor::fromRgba(0xFF0000FF);
        reversed.reverseTextColor = QColor::fromRgba(0xFFFFFFFF);
        auto node = textNode(QStringLiteral("WW WW"), QSizeF(100, 10), reversed);
        const QImage image = renderNodes({node}, QSizeF(120, 30));
        bool blue = false;
        bool white = false;
        // Row 10 runs through the middle of the first line, where both glyphs and gaps are met.
        // The colours are compared exactly, so blended edge pixels count as neither.
        for (int x = 0; x < 60; ++x) {
            blue = blue || image.pixel(x, 10) == 0xFF0000FF;
            white = white || image.pixel(x, 10) == 0xFFFFFFFF;
        }
        EXPECT_TRUE(blue) << int(align);
        EXPECT_TRUE(white) << int(align);
        EXPECT_EQ(node->color(), QColor::fromRgba(0xFF000000)); // "color" stays the plain text colour
    }
}

TEST(TextNode, ScaledTextFillsItsShownBox)
{
    TextNodeStyle wide = nodeStyle();
    wide.transformScaleX = 2;
    auto plain = textNode(QStringLiteral("MMMM"), std::nullopt, nodeStyle());
    auto stretched = textNode(QStringLiteral("MMMM"), std::nullopt, wide);
    const auto plainInk = inkColumns(renderNodes({plain}, QSizeF(300, 30)));
    const auto wideInk = inkColumns(renderNodes({stretched}, QSizeF(300, 30)));
    // Ink ends are whole columns, and doubling also doubles their rounding, hence the tolerance of
    // 3.
    EXPECT_NEAR(wideInk.second - wideInk.first, 2 * (plainInk.second - plainInk.first), 3);
    EXPECT_DOUBLE_EQ(stretched->realSize().width(), 2 * stretched->size->width());
}
