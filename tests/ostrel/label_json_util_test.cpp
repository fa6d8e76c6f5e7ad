// Strict readers of node JSON: defaults for absent keys, type errors for wrong types.
#include "ostrel/label_json_util.h"
#include "ostrel/lv_font_family.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

TEST(LabelJsonUtil, ReadSize)
{
    EXPECT_EQ(LabelJsonUtil::readSize(Json::parse(R"({"size":{}})")), QSizeF(100, 100));
    EXPECT_EQ(LabelJsonUtil::readSize(Json::parse(R"({"size":{"width":20.5}})")), QSizeF(20.5, 100));
    EXPECT_EQ(LabelJsonUtil::readSize(Json::parse(R"({"max":{"width":1.0,"height":2.0}})"), "max"), QSizeF(1, 2));
    EXPECT_THROW(LabelJsonUtil::readSize(Json::parse(R"({"size":{"width":20}})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readSize(Json::parse(R"({})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readSize(Json::parse(R"({"size":null})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readOffset(Json::parse(R"({"offset":[1.0,2.0]})")), JsonTypeError);
    EXPECT_EQ(LabelJsonUtil::readOffset(Json::parse(R"({"offset":{"y":2.5}})")), QPointF(0, 2.5));
}

TEST(LabelJsonUtil, ReadColor)
{
    EXPECT_EQ(LabelJsonUtil::readColor(Json::object()).rgba(), 0xFF000000u);
    EXPECT_EQ(LabelJsonUtil::readColor(Json::object(), QColor(Qt::white)), QColor(Qt::white));
    EXPECT_EQ(LabelJsonUtil::readColor(Json::parse(R"({"color":4294901760})")).rgba(), 0xFFFF0000u);
    // Only the low 32 bits count.
    EXPECT_EQ(LabelJsonUtil::readColor(Json::parse(R"({"color":25769738240})")).rgba(), 0xFFFF0000u);
    EXPECT_EQ(LabelJsonUtil::readColor(Json::parse(R"({"color":-16777216})")).rgba(), 0xFF000000u);
    EXPECT_THROW(LabelJsonUtil::readColor(Json::parse(R"({"color":"red"})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readColor(Json::parse(R"({"color":1.0})")), JsonTypeError);
}

TEST(LabelJsonUtil, ReadNamedValues)
{
    EXPECT_EQ(LabelJsonUtil::readClip(Json::parse(R"({"clip_behavior":"ANTIALIAS"})")), ClipBehavior::antiAlias);
    EXPECT_EQ(LabelJsonUtil::readClip(Json::parse(R"({"clip_behavior":"round"})")), ClipBehavior::none);
    EXPECT_EQ(LabelJsonUtil::readClip(Json::object()), ClipBehavior::none);
    EXPECT_EQ(LabelJsonUtil::readDecoration(Json::parse(R"({"decoration":"Underline"})")),
              NodeTextDecoration::underline);
    EXPECT_EQ(LabelJsonUtil::readEnum<NodeTextDecoration>(QStringLiteral("Underline")), std::nullopt);
    EXPECT_EQ(LabelJsonUtil::readEnum<NodeTextDecoration>(QStringLiteral("underline")), NodeTextDecoration::underline);
    EXPECT_EQ(LabelJsonUtil::readEnum<NodeCode>(QString()), std::nullopt);
    EXPECT_EQ(LabelJsonUtil::readEnum(QList<NodeCode>{NodeCode::text, NodeCode::line}, QStringLiteral("path")),
              std::nullopt);
    EXPECT_EQ(LabelJsonUtil::readVersion(Json::parse(R"({"version":"004"})")), 4);
    EXPECT_EQ(LabelJsonUtil::readVersion(Json::parse(R"({"version":"00a4"})")), std::nullopt);
    EXPECT_EQ(LabelJsonUtil::readVersion(Json::object()), std::nullopt);
    EXPECT_THROW(LabelJsonUtil::readVersion(Json::parse(R"({"version":4})")), JsonTypeError);
    EXPECT_EQ(LabelJsonUtil::readDevice(Json::parse(R"({"device":"windows"})")), TargetPlatform::windows);
    EXPECT_EQ(LabelJsonUtil::readDevice(Json::parse(R"({"device":"Windows"})")), std::nullopt);
    EXPECT_EQ(LabelJsonUtil::readDevice(Json::parse(R"({"device":null})")), std::nullopt);
}

TEST(LabelJsonUtil, ReadScalarsAreStrict)
{
    const Json json = Json::parse(
        R"({"lock":true,"id":"n1","quarter_turns":3,"angle":90.0,"label":null,"a":1,"t":"true","m":{"x":1}})");
    EXPECT_TRUE(LabelJsonUtil::readLock(json));
    EXPECT_EQ(LabelJsonUtil::readKey(json), QStringLiteral("n1"));
    EXPECT_EQ(LabelJsonUtil::readQuarterTurns(json), 3);
    EXPECT_EQ(LabelJsonUtil::readAngle(json), 90.0);
    EXPECT_EQ(LabelJsonUtil::readText(json, "label"), std::nullopt);
    EXPECT_EQ(LabelJsonUtil::readAngle(Json::object()), 0.0);
    EXPECT_FALSE(LabelJsonUtil::readLock(Json::object()));

    EXPECT_THROW(LabelJsonUtil::readLock(Json::parse(R"({"lock":"true"})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readKey(Json::parse(R"({"id":{"a":1}})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readAngle(Json::parse(R"({"angle":90})")), JsonTypeError);
    EXPECT_THROW(LabelJsonUtil::readQuarterTurns(Json::parse(R"({"quarter_turns":1.0})")), JsonTypeError);
    try {
        LabelJsonUtil::readReal(json, "a");
        FAIL();
    } catch (const JsonTypeError &e) {
        EXPECT_STREQ(e.what(), R"("a": expected a real, found an integer (1))");
    }
    EXPECT_TRUE(LabelJsonUtil::required(LabelJsonUtil::readBool(json, "lock"), "lock"));
    EXPECT_THROW(LabelJsonUtil::required(LabelJsonUtil::readBool(json, "allow_move"), "allow_move"), JsonTypeError);
}

TEST(LabelJsonUtil, SizeToJsonWritesReals)
{
    EXPECT_EQ(LabelJsonUtil::sizeToJson(QSizeF(100, 20.5)).dump(), R"({"width":100.0,"height":20.5})");
}

TEST(LabelJsonUtil, ReadFontFamily)
{
    EXPECT_EQ(LabelJsonUtil::readLvFontFamily(Json::object()), nullptr);
    const auto family =
        LabelJsonUtil::readLvFontFamily(Json::parse(R"({"lv_font_family":{"font_family":"NotoSansSC","name":"Noto"}})"));
    ASSERT_NE(family, nullptr);
    EXPECT_EQ(family->fontFamily, QStringLiteral("NotoSansSC"));
    EXPECT_THROW(LabelJsonUtil::readLvFontFamily(Json::parse(R"({"lv_font_family":"NotoSansSC"})")), JsonTypeError);
}
