#include "json_input/json_input.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// Every allocation through operator new is counted, so that a test sees the most a parse held at once.
namespace {

std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};

void noteAllocated(void *block)
{
    const std::size_t live = liveBytes += malloc_usable_size(block);
    std::size_t peak = peakBytes;
    while (live > peak && !peakBytes.compare_exchange_weak(peak, live)) {
    }
}

} // namespace

void *operator new(std::size_t size)
{
    void *block = std::malloc(std::max<std::size_t>(size, 1));
    if (!block)
        throw std::bad_alloc();
    noteAllocated(block);
    return block;
}

void operator delete(void *block) noexcept
{
    if (block)
        liveBytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void *block, std::size_t) noexcept
{
    operator delete(block);
}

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

// A text of a picture's size, as base64 spells it.
std::string base64Text(std::size_t bytes)
{
    static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(bytes, '=');
    for (std::size_t i = 0; i < bytes; ++i)
        text[i] = kDigits[(i * 7919) % 64];
    return text;
}

TEST(JsonInputTest, LongTextsReadAsTheParserReadsThem)
{
    const std::string picture = base64Text(70000);
    // Every escape, both surrogates of a pair, and UTF-8 as written, again and again past the long length.
    std::string mixed;
    while (mixed.size() < 70000)
        mixed += R"(a\"b\\c\/d\be\ff\ng\rh\ti\u00e9\u65E5\ud83d\ude00 é日😀)";
    const std::string cases[] = {
        R"({"content":")" + picture + R"(","after":"x"})",
        R"({"content":")" + mixed + R"("})",
        R"({")" + picture + R"(":1,"b":")" + picture + R"(2"})",
        R"(")" + picture + R"(")",
        R"([")" + picture + R"(","short",")" + mixed + R"(",{"k":")" + picture + R"("}])",
        // The record of a label file holds its document as one text, pictures and all.
        nlohmann::ordered_json({{"editJsonString", nlohmann::ordered_json({{"content", picture}, {"t", "é"}}).dump()}}).dump(),
    };
    for (const std::string &text : cases) {
        QString error;
        const auto json = JsonInput::parse(text, &error);
        ASSERT_FALSE(json.is_discarded()) << error.toStdString();
        EXPECT_EQ(json, nlohmann::ordered_json::parse(text)) << text.substr(0, 60);
    }
}

TEST(JsonInputTest, ALongTextTheParserRefusesIsRefusedWhereItIs)
{
    const std::string picture = base64Text(70000);
    const std::string cases[] = {
        picture + "\x01",
        picture + R"(\x)",
        picture + R"(\udc00)",
        picture + R"(\ud800\u0041)",
        picture + "\xff",
        picture + "\xed\xa0\x80",
    };
    for (const std::string &inside : cases) {
        const std::string text = R"({"ok":1,"a":")" + inside + R"("})";
        ASSERT_FALSE(nlohmann::ordered_json::accept(text));
        QString error;
        EXPECT_TRUE(JsonInput::parse(text, &error).is_discarded());
        EXPECT_TRUE(error.contains(QStringLiteral("invalid string"))) << error.left(100).toStdString();
        EXPECT_TRUE(error.endsWith(QStringLiteral(" at /a"))) << error.right(100).toStdString();
    }
}

TEST(JsonInputTest, ALongTextIsHeldOnceWhileItIsRead)
{
    constexpr std::size_t kPicture = 8u << 20;
    const std::string text = R"({"content":")" + base64Text(kPicture) + R"("})";
    const std::size_t before = liveBytes;
    peakBytes = before;
    const auto json = JsonInput::parse(text);
    const std::size_t added = peakBytes - before;
    ASSERT_EQ(json.at("content").get_ref<const std::string &>().size(), kPicture);
    EXPECT_LT(added, kPicture + kPicture / 8);
}

} // namespace
