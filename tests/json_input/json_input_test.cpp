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
        {R"({"m~n/o":[1e999]})", QStringLiteral("number out of range (1e999) at /m~0n~1o/0")},
        {R"({"a":[1,2,})", QStringLiteral("at /a/2")},
        {"", QStringLiteral("at /")},
        // The parser would spell out each of the blanks in its message before it says anything.
        {std::string(8 << 20, '\n'), QStringLiteral("more than 65536 blanks in a row at line 65538")},
        {"[1," + std::string(70000, ' ') + "x]", QStringLiteral("more than 65536 blanks in a row at line 1")},
        // Past the parser's message, only the start of a long number or key is kept.
        {R"({")" + std::string(100000, 'k') + R"(":1e999})", QStringLiteral(") at /") + QString(240, 'k') + QStringLiteral("...")},
    };
    for (const Case &c : cases) {
        QString error;
        const auto json = JsonInput::parse(c.text, &error);
        EXPECT_TRUE(json.is_discarded()) << c.text.substr(0, 40);
        EXPECT_TRUE(error.endsWith(c.error)) << error.left(400).toStdString();
        EXPECT_LT(error.size(), 1000);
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

TEST(JsonInputTest, ObjectsWithManyKeysKeepEveryKeyInOrderAndASetAgainKeyInItsFirstPlace)
{
    std::string text = "{";
    for (int i = 0; i < 100000; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    text += R"("k5":"again","last":{"k1":1,"k1":2}})";
    const auto json = JsonInput::parse(text);
    ASSERT_FALSE(json.is_discarded());
    ASSERT_EQ(json.size(), 100001u);
    auto member = json.begin();
    for (int i = 0; i < 100000; ++i, ++member)
        ASSERT_EQ(member.key(), std::string("k").append(std::to_string(i)));
    EXPECT_EQ(member.key(), "last");
    EXPECT_EQ(json.at("k5"), "again");
    EXPECT_EQ(json.at("last").dump(), R"({"k1":2})");
}

} // namespace
