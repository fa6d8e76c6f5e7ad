// Command framework: text lines, clause order, variables, GBK text and raw arguments.
#include "nubo/commander.h"
#include "nubo/generic_tspl.h"
#include "nubo/fake_connected_device.h"
#include "nubo/quick_text_codec.h"
#include "nubo/single_command.h"
#include "nubo/variable_kit.h"
#include "nubo_test_support.h"

#include <gtest/gtest.h>

using namespace nubo;
using nubotest::hexBytes;

TEST(NuboFramework, TextCommandLines)
{
    EXPECT_EQ(TSPLCommand("DENSITY").appendNumber(8).output(), "DENSITY 8");
    EXPECT_EQ(TSPLCommand("SIZE").appendText("40 mm").appendText("30 mm").output(), "SIZE 40 mm,30 mm");
    EXPECT_EQ(CPCLCommand("PAGE-WIDTH").appendNumber(400).appendNumber(-3).output(), "PAGE-WIDTH 400 -3");
    // No header: no leading space; empty texts and missing numbers are never arguments.
    EXPECT_EQ(TSPLCommand("").appendText("A").appendText("").appendNumber(std::nullopt).appendText("B").output(),
              "A,B");
    EXPECT_EQ(TSPLCommand("").clause().type, ClauseType::none);
}

// A stand-in argument with a fixed own clause.
class FixedTextArg : public EasyArg {
public:
    FixedTextArg(QString text, bool newline) : m_text(std::move(text)), m_newline(newline) {}
    CommandClause clause() const override
    {
        return m_text.isEmpty() ? CommandClause::withNone() : CommandClause::withText(m_text);
    }
    bool newline() const override { return m_newline; }

private:
    QString m_text;
    bool m_newline;
};

TEST(NuboFramework, ClauseOrderAroundAnArgument)
{
    FixedTextArg middle("B", true);
    middle.prepend(FixedTextArg("A", false)).append(FixedTextArg("C", true));
    Commander commander;
    commander.pushArg(middle);
    EXPECT_EQ(commander.command().bytes(), QByteArray("AB\r\nC\r\n"));

    // An argument whose own clause is none brings only what surrounds it, and no line end.
    FixedTextArg empty("", true);
    empty.prepend(FixedTextArg("X", false));
    commander.clear();
    commander.pushArg(empty);
    EXPECT_EQ(commander.command().bytes(), QByteArray("X"));
}

TEST(NuboFramework, CommanderTextNewlineAndVariables)
{
    Commander commander;
    commander.pushText("\r\n\r\nA");
    commander.pushBinary(hexBytes("01 02"));
    commander.newline();
    EXPECT_EQ(commander.command().bytes(), QByteArray("\r\nA\x01\x02\r\n"));

    // A text that substitutes to nothing writes nothing; its line end is a clause of its own.
    commander.clear();
    commander.variable("empty", QString());
    commander.variable("empty", "ignored, the first value wins");
    commander.pushText("{{empty}}");
    commander.newline();
    commander.pushText("{{ empty }}x");
    EXPECT_EQ(commander.command().bytes(), QByteArray("\r\nx"));
    EXPECT_EQ(commander.clauses().size(), 3);
}

TEST(NuboFramework, VariableSubstitution)
{
    const QHash<QString, QVariant> vars{{"name", "Ann"}, {"n", 7}, {"self", "{{self}}"}, {"open", "{{"}};
    const struct {
        const char *text;
        const char *expected;
    } cases[] = {
        {"plain text", "plain text"},
        {"Hi {{name}}!", "Hi Ann!"},
        {"{{ name }}/{{n}}", "Ann/7"},
        {"{{missing}}", "null"},
        {"\\{{name}} is {{name}}", "{{name}} is Ann"},
        {"a}}b", "a}}b"},
        // A value holding its own pattern is inserted once, not expanded for ever.
        {"{{self}}", "{{self}}"},
        {"{{open}}name}}", "{{name}}"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VariableKit::replace(c.text, vars), QString(c.expected)) << c.text;
}

TEST(NuboFramework, TextEncodingIsGbk)
{
    EXPECT_EQ(QuickTextCodec::encode(QString::fromUtf8("A中文")), hexBytes("41 D6 D0 CE C4"));
    EXPECT_EQ(QuickTextCodec::encode(QString::fromUtf8("中"), QStringLiteral("gb2312")), hexBytes("D6 D0"));
    EXPECT_EQ(QuickTextCodec::encode(QString::fromUtf8("中"), QStringLiteral("UTF-8")), hexBytes("E4 B8 AD"));
    // What GBK cannot hold prints as '?', and the rest of the line survives.
    EXPECT_EQ(QuickTextCodec::encode(QString::fromUtf8("a😀b")), QByteArray("a?b"));

    Commander commander;
    commander.variable("t", QString::fromUtf8("标签"));
    commander.pushText("{{t}}");
    EXPECT_EQ(commander.command().bytes(), hexBytes("B1 EA C7 A9"));
}

TEST(NuboFramework, RawArguments)
{
    GenericTSPL tspl = TSPL::genericWithConnectedDevice(std::make_shared<FakeConnectedDevice>());
    tspl.raw(Raw::binary(hexBytes("0C")));
    tspl.raw(Raw::binary(hexBytes("1B 40"), false));
    tspl.raw(Raw::binary(QByteArray(), false));
    EXPECT_EQ(tspl.command().bytes(), hexBytes("0C 0D 0A 1B 40"));
    // command() leaves the set as it was; clear() empties it.
    EXPECT_EQ(tspl.command().bytes(), hexBytes("0C 0D 0A 1B 40"));
    tspl.clear();
    EXPECT_TRUE(tspl.command().bytes().isEmpty());
}
