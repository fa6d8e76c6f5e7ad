#include "json_input/json_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace {

std::string nested(int depth, const std::string &inner = "1")
{
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(JsonInputTest, ReadsOrdinaryJsonKeepingKeyOrderAndNumberKinds)
{
    QString error = QStringLiteral("stale");
    const auto json = JsonInput::parse(std::string(R"({"b":1,"a":[2.0,"x",null,true],"c":{"d":18446744073709551615}})"), &error);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(json.dump(), R"({"b":1,"a":[2.0,"x",null,true],"c":{"d":18446744073709551615}})");
    EXPECT_TRUE(json["a"][0].is_number_float());
}

TEST(JsonInputTest, RefusesWithThePathWhereItStopped)
{
    struct Case {
        std::string text;
        QString error;
    };
    const Case cases[] = {
        {R"({"rnk":1e999})", QStringLiteral("number out of range (1e999) at /rnk")},
        {R"({"data":[{"a":1},{"x/y":[0,-1e400]}]})", QStringLiteral("number out of range (-1e400) at /data/1/x~1y/1")},
        {R"({"a":[1,2,})", QStringLiteral("at /a/2")},
        {"", QStringLiteral("at /")},
    };
    for (const Case &c : cases) {
        QString error;
        const auto json = JsonInput::parse(c.text, &error);
        EXPECT_TRUE(json.is_discarded()) << c.text.substr(0, 40);
        EXPECT_TRUE(error.endsWith(c.error)) << error.toStdString();
    }
}

TEST(JsonInputTest, AcceptsTheLimitAndSurvivesAHundredThousandLevels)
{
    EXPECT_FALSE(JsonInput::parse(nested(JsonInput::maxDepth)).is_discarded());
    QString error;
    EXPECT_TRUE(JsonInput::parse(nested(JsonInput::maxDepth + 1), &error).is_discarded());
    EXPECT_EQ(error, QStringLiteral("nested deeper than 256 levels at ") + QStringLiteral("/0").repeated(JsonInput::maxDepth));
    EXPECT_TRUE(JsonInput::parse(nested(100000), &error).is_discarded());
    EXPECT_TRUE(JsonInput::parse(std::string(100000, '{')).is_discarded());
}

} // namespace
