// The engine node: size clamping, permission rules of update, engine JSON and change comparison.
#include "canvas/canvor_utils.h"
#include "canvas/test_box_node.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

TEST(CanvasNode, RealSizeFallsBackToBundleSizeAndIsWritten)
{
    TestBoxNode node(std::nullopt);
    node.natural = QSizeF(42.5, 7);
    EXPECT_EQ(node.realSize(), QSizeF(42.5, 7));
    const Json json = node.basicJson();
    EXPECT_EQ(json["size"].dump(), R"({"width":42.5,"height":7.0})");
}

TEST(CanvasNode, ClampSize)
{
    struct Case {
        QSizeF current;
        QSizeF proposed;
        bool keepRatio;
        QSizeF expected;
    };
    const Case cases[] = {
        {{20, 10}, {30, 40}, false, {30, 40}},  // inside the limits: unchanged
        {{20, 10}, {5, 50}, false, {9, 50}},    // width clamped, height kept
        {{20, 10}, {5, 50}, true, {18, 9}},     // width step gives (9, 4.5), height step then (18, 9)
        {{20, 10}, {50, 4}, false, {50, 9}},    // height clamped alone
        {{20, 10}, {500, 10}, false, {200, 10}}, // above the maximum width
    };
    for (const Case &c : cases) {
        TestBoxNode node(c.current);
        node.maxSize = QSizeF(200, 200);
        EXPECT_EQ(node.clampSize(c.proposed, c.keepRatio), c.expected)
            << c.proposed.width() << "x" << c.proposed.height() << " keep " << c.keepRatio;
    }
    // Without a stored size the ratio comes from the natural size.
    TestBoxNode natural(std::nullopt);
    natural.natural = QSizeF(40, 10);
    EXPECT_EQ(natural.clampSize({4, 4}, true), QSizeF(36, 9));
}

TEST(CanvasNode, UpdateHonoursLockAndPermissions)
{
    TestBoxNode locked(QSizeF(20, 10), {.lock = true, .offset = QPointF(1, 2)});
    locked.update({.offset = QPointF(5, 5), .lock = false});
    EXPECT_EQ(locked.offset(), QPointF(1, 2)) << "the lock is tested before it changes";
    EXPECT_FALSE(locked.lock);
    locked.update({.offset = QPointF(5, 5)});
    EXPECT_EQ(locked.offset(), QPointF(5, 5));

    TestBoxNode fixed(QSizeF(20, 10), {.allowMove = false, .allowResize = false});
    fixed.update({.offset = QPointF(5, 5), .size = QSizeF(50, 50), .angle = 30.0});
    EXPECT_EQ(fixed.offset(), QPointF(0, 0));
    EXPECT_EQ(fixed.realSize(), QSizeF(20, 10));
    EXPECT_EQ(fixed.angle, 30.0);

    TestBoxNode sized(QSizeF(20, 10), {.ratioBox = true});
    sized.update({.size = QSizeF(4, 100)});
    EXPECT_EQ(sized.realSize(), QSizeF(18, 9)) << "clamped with the keep-ratio flag";
}

TEST(CanvasNode, OffsetSetterIgnoresLockedNodesButForceUpdateMovesThem)
{
    TestBoxNode node(QSizeF(20, 10), {.lock = true});
    int notified = 0;
    node.addListener([&] { ++notified; });
    node.setOffset(QPointF(3, 3));
    EXPECT_EQ(node.offset(), QPointF(0, 0));
    node.forceUpdate(QPointF(3, 3));
    EXPECT_EQ(node.offset(), QPointF(3, 3));
    node.update({.angle = 10.0});
    EXPECT_EQ(notified, 0) << "edits never notify by themselves";
}

TEST(CanvasNode, EngineJsonKeysInOrder)
{
    TestBoxNode node(QSizeF(20, 10), {.clipBehavior = ClipBehavior::antiAlias, .key = QStringLiteral("n1")});
    Json json = node.InfiniteCanvasNode::basicJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> expected = {"size",  "offset", "quarter_turns", "label", "allow_resize",
                                               "allow_move", "clip_behavior", "ratio_box", "value", "lock",
                                               "id", "angle", "version", "device"};
    EXPECT_EQ(keys, expected);
    EXPECT_TRUE(json["quarter_turns"].is_null());
    EXPECT_EQ(json["clip_behavior"], "antiAlias");
    EXPECT_EQ(json["version"], "002");
    EXPECT_EQ(json["device"], "windows");
    EXPECT_TRUE(json["angle"].is_number_float());
    EXPECT_EQ(json.dump().find(R"("offset":{"x":0.0,"y":0.0})") != std::string::npos, true);
}

TEST(CanvasNode, IsEqualJson)
{
    TestBoxNode node(QSizeF(20, 10), {.offset = QPointF(1.234, 5)});
    const Json own = node.toJson();

    Json other = own;
    other["version"] = "001";
    other["device"] = "linux";
    other["offset"]["x"] = 1.239;
    EXPECT_TRUE(node.isEqualJson(other));
    EXPECT_TRUE(other.contains("version")) << "the caller's map keeps its keys";

    Json integer = own;
    integer["size"]["width"] = 20; // an integer where toJson() has 20.0
    EXPECT_FALSE(node.isEqualJson(integer));
    EXPECT_FALSE(node.isEqualJson(Json()));
    EXPECT_FALSE(node.isEqualJson(Json::object()));
}

TEST(CanvorUtils, IsMapEqualRules)
{
    struct Case {
        const char *a;
        const char *b;
        bool equal;
    };
    const Case cases[] = {
        {R"({"v":1.999})", R"({"v":1.991})", true},
        {R"({"v":0.0099})", R"({"v":0.01})", false},
        {R"({"v":10})", R"({"v":10.0})", false},
        {R"({"v":null})", R"({"v":0})", false},
        {R"({"v":1})", R"({"w":1})", false}, // a key missing in the second map reads as null
        {R"({"v":4278190080})", R"({"v":4278190080})", true},
        {R"({"m":{"a":1.001,"version":"x"}})", R"({"m":{"a":1.0,"version":"y"}})", true}, // nested ignore
        {R"({"l":[{"a":1}]})", R"({"l":[{"a":1}]})", true},
        {R"({"l":[{"a":1.001}]})", R"({"l":[{"a":1.0}]})", true},
        {R"({"l":[{"version":"x"}]})", R"({"l":[{"version":"y"}]})", false}, // no ignore keys inside lists
        {R"({"l":[1,2]})", R"({"l":[1,2,3]})", false},
        {R"({"l":[[1],[2]]})", R"({"l":[[1],[2]]})", true},
        {R"({"l":[]})", R"({"l":[]})", true},
        {R"({"a":1,"b":2})", R"({"b":2,"a":1})", true},
    };
    for (const Case &c : cases) {
        const Json a = Json::parse(c.a);
        const Json b = Json::parse(c.b);
        EXPECT_EQ(CanvorUtils::isMapEqual(a, b, {"version"}), c.equal) << c.a << " vs " << c.b;
    }
}

TEST(CanvorUtils, Geometry)
{
    // A 10 x 20 box turned by 90 degrees: its top-left corner moves to (15, 5) from the centre (5, 10).
    const QPointF turned = CanvorUtils::offsetAngleTransform(QSizeF(10, 20), 90);
    EXPECT_NEAR(turned.x(), 15, 1e-9);
    EXPECT_NEAR(turned.y(), 5, 1e-9);
    EXPECT_EQ(CanvorUtils::offsetAngleTransform(QSizeF(10, 20), 0), QPointF(0, 0));

    const QMarginsF insets(1, 2, 3, 4);
    EXPECT_EQ(CanvorUtils::edgeInsetsTransform(insets, 0), insets);
    EXPECT_EQ(CanvorUtils::edgeInsetsTransform(insets, 1), QMarginsF(4, 1, 2, 3));
    EXPECT_EQ(CanvorUtils::edgeInsetsTransform(insets, 2), QMarginsF(3, 4, 1, 2));
    EXPECT_EQ(CanvorUtils::edgeInsetsTransform(insets, 3), QMarginsF(2, 3, 4, 1));
    EXPECT_EQ(CanvorUtils::edgeInsetsTransform(insets, 5), QMarginsF(4, 1, 2, 3));

    EXPECT_EQ(CanvorUtils::sizeZoom(QSizeF(200, 100), QSizeF(100, 100)), QSizeF(100, 50));
    EXPECT_EQ(CanvorUtils::sizeZoom(QSizeF(40, 20), QSizeF(100, 100)), QSizeF(100, 50));
    EXPECT_EQ(CanvorUtils::sizeZoom(QSizeF(100, 400), QSizeF(300, 200)), QSizeF(50, 200));
}
