// The tolerant readers: every reader against every kind of JSON value, and the text conversions.
#include "app/net/net_json.h"
#include "app/net/net_json_extension.h"
#include "app/net/net_string_null_extension.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;
using R = NetJsonExtension;
using S = NetStringNullExtension;

// Every result is compared as text so one table holds readers of all types.
QString show(const std::optional<QString> &v) { return v ? QStringLiteral("s:") + *v : QStringLiteral("none"); }
// The prefix keeps a found value apart from an absent one: a read zero prints "i:0", while an
// empty optional prints "none".
QString show(const std::optional<qint64> &v) { return v ? QStringLiteral("i:%1").arg(*v) : QStringLiteral("none"); }
// A whole number loses its fraction here, so 3.0 prints as "d:3", and that is how the table has to
// spell it.
QString show(const std::optional<double> &v) { return v ? QStringLiteral("d:%1").arg(*v) : QStringLiteral("none"); }
QString show(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
// An empty list prints "[]", which the rows for nullable lists rely on to tell it from "none".
QString show(const QStringList &v) { return QStringLiteral("[") + v.join(QLatin1Char('|')) + QStringLiteral("]"); }

// One row of the table: the document text, the reader to run on it and the text that reader must
// produce. The first field is printed when the row fails, so it should name the row uniquely.
struct Case {
    const char *what;
    const char *json;
    std::function<QString(const Json &)> read;
    const char *expected;
};

} // namespace

TEST(TolerantJson, ReadersAndConversionsFollowTheirTables)
{
    // The plain readers are wrapped in an optional to choose the right overload of show. A bare
    // number would convert to bool more readily than to an optional and would print "true" or
    // "false".
    const auto str = [](const Json &j) { return show(std::optional<QString>(R::getString(j, "v"))); };
    const auto nstr = [](const Json &j) { return show(R::getNullableString(j, "v")); };
    // The default "d" occurs in no document of the table, so "s:d" can only mean that the reader
    // fell back to it.
    const auto nstrDef = [](const Json &j) { return show(R::getNullableString(j, "v", QStringLiteral("d"))); };
    const auto toInt = [](const Json &j) { return show(std::optional<qint64>(R::getInt(j, "v"))); };
    const auto nint = [](const Json &j) { return show(R::getNullableInt(j, "v")); };
    // With 7 as the default, a refused value shows as "i:7" and cannot be mistaken for the 0 that
    // the plain reader gives.
    const auto nint7 = [](const Json &j) { return show(R::getNullableInt(j, "v", 7)); };
    const auto dbl = [](const Json &j) { return show(std::optional<double>(R::getDouble(j, "v"))); };
    const auto ndbl = [](const Json &j) { return show(R::getNullableDouble(j, "v", std::nullopt)); };
    const auto boolean = [](const Json &j) { return show(R::getBool(j, "v")); };
    const auto boolTrue = [](const Json &j) { return show(R::getBool(j, "v", true)); };
    const auto object = [](const Json &j) { return QString::fromStdString(R::getJsonObject(j, "v").dump()); };
    // Entries are dumped as JSON, so a text entry would keep its quotes. The optional result
    // separates a value that is no list ("none") from a list without entries ("[]").
    const auto ints = [](const Json &j) {
        const auto list = R::getNullableList(j, "v", [](const Json &e) { return QString::fromStdString(e.dump()); });
        return list ? show(*list) : QStringLiteral("none");
    };
    const auto list = [](const Json &j) {
        return show(R::getList(j, "v", [](const Json &e) { return QString::fromStdString(e.dump()); }));
    };
    const auto strings = [](const Json &j) { return show(R::getStringList(j, "v")); };
    // Reads the document itself as the list, with no member name, so these rows hold a bare array
    // or object instead of one under "v".
    const auto top = [](const Json &j) {
        return show(NetJson::getList(j, [](const Json &e) { return QString::fromStdString(e.dump()); }));
    };

    // The rows sit where kinds meet. The text "12.9" is cut to the integer 12, but the real number
    // 12.9 is refused and gives 0. A bool reader takes the integer 0 as false, yet keeps its
    // default for the real 0.0. A string reader turns numbers into text and gives an empty text
    // for a bool or a list.
    const std::vector<Case> cases = {
        {"string of int", R"({"v":12})", str, "s:12"},
        {"string of real", R"({"v":3.5})", str, "s:3.5"},
        {"string of whole real", R"({"v":2.0})", str, "s:2.0"},
        {"string of bool", R"({"v":true})", str, "s:"},
        {"string of list", R"({"v":[1]})", str, "s:"},
        {"string missing", R"({})", str, "s:"},
        {"nullable string null", R"({"v":null})", nstr, "none"},
        {"nullable string object", R"({"v":{}})", nstrDef, "s:d"},
        {"nullable string text", R"({"v":"x"})", nstrDef, "s:x"},
        {"int of text with fraction", R"({"v":"12.9"})", toInt, "i:12"},
        {"int of real", R"({"v":12.9})", toInt, "i:0"},
        {"int of .5", R"({"v":".5"})", toInt, "i:0"},
        {"int of negative text", R"({"v":"-3"})", toInt, "i:-3"},
        {"int of hex text", R"({"v":"0x10"})", toInt, "i:0"},
        {"int of large", R"({"v":1734567890123})", toInt, "i:1734567890123"},
        {"int of bool", R"({"v":true})", nint, "none"},
        {"nullable int bad text keeps default", R"({"v":"abc"})", nint7, "i:7"},
        {"nullable int blank", R"({"v":"  "})", nint7, "i:7"},
        {"nullable int real keeps default", R"({"v":1.0})", nint7, "i:7"},
        {"double of int", R"({"v":3})", dbl, "d:3"},
        {"double of text", R"({"v":"2.25"})", dbl, "d:2.25"},
        {"double of bad text", R"({"v":"x"})", dbl, "d:0"},
        {"nullable double of bool", R"({"v":false})", ndbl, "none"},
        {"bool text 1", R"({"f":"1","v":"1"})", boolean, "true"},
        {"bool int 1", R"({"v":1})", boolean, "true"},
        {"bool int 0", R"({"v":0})", boolTrue, "false"},
        {"bool text abc", R"({"v":"abc"})", boolTrue, "false"},
        {"bool text true", R"({"v":"true"})", boolean, "true"},
        {"bool text false", R"({"v":"false"})", boolTrue, "false"},
        {"bool text 2.7", R"({"v":"2.7"})", boolean, "true"},
        {"bool real keeps default", R"({"v":1.0})", boolean, "false"},
        {"bool real keeps default true", R"({"v":0.0})", boolTrue, "true"},
        {"bool missing keeps default", R"({})", boolTrue, "true"},
        {"object of list", R"({"v":[]})", object, "{}"},
        {"object of object", R"({"v":{"a":1}})", object, R"({"a":1})"},
        {"list of object", R"({"v":{}})", list, "[]"},
        {"list in order", R"({"v":[3,1,2]})", list, "[3|1|2]"},
        {"nullable list of text", R"({"v":"1,2"})", ints, "none"},
        {"nullable empty list", R"({"v":[]})", ints, "[]"},
        {"string list", R"({"v":["a",1,2.5,true,null]})", strings, "[a|1|2.5|true|null]"},
        {"receiver not an object", R"([1,2])", str, "s:"},
        {"top list", R"([1,"a"])", top, R"([1|"a"])"},
        {"top object", R"({"a":1})", top, "[]"},
        {"top empty list", R"([])", top, "[]"},
    };
    // The expected text is read as Latin-1, so a row with characters beyond that set needs another
    // conversion.
    for (const Case &c : cases)
        EXPECT_EQ(c.read(Json::parse(c.json)), QString::fromLatin1(c.expected)) << c.what;

    // One input text with the result of every conversion. Integer and double results are listed
    // apart because the same text can be good for one and bad for the other.
    struct Text {
        std::optional<QString> text;
        bool blank;
        std::optional<qint64> nullableInt; // default 9
        qint64 toInt;
        std::optional<double> nullableDouble; // default none
        double toDouble;
    };
    // "7.9.1" gives the integer 7 from the part before the first point, but is no double. "1e3" is
    // the double 1000 and no integer. The twenty nines exceed the qint64 range, which ends near
    // 9.2e18, so the integer falls back to 9 or 0 while the double rounds to 1e20.
    const std::vector<Text> texts = {
        {std::nullopt, true, 9, 0, std::nullopt, 0},
        {QString(), true, 9, 0, std::nullopt, 0},
        {QStringLiteral("  "), true, 9, 0, std::nullopt, 0},
        {QStringLiteral("x"), false, 9, 0, std::nullopt, 0},
        {QStringLiteral(" 42 "), false, 42, 42, 42.0, 42.0},
        {QStringLiteral("7.9.1"), false, 7, 7, std::nullopt, 0},
        {QStringLiteral("-1.5"), false, -1, -1, -1.5, -1.5},
        {QStringLiteral("1e3"), false, 9, 0, 1000.0, 1000.0},
        {QStringLiteral("99999999999999999999"), false, 9, 0, 1e20, 1e20},
    };
    for (const Text &t : texts) {
        const QString what = t.text.value_or(QStringLiteral("<none>"));
        EXPECT_EQ(S::isNullOrBlank(t.text), t.blank) << qPrintable(what);
        EXPECT_EQ(S::toNullableInt(t.text, 9), t.nullableInt) << qPrintable(what);
        EXPECT_EQ(S::toInt(t.text), t.toInt) << qPrintable(what);
        EXPECT_EQ(S::toNullableDouble(t.text), t.nullableDouble) << qPrintable(what);
        EXPECT_EQ(S::toDouble(t.text), t.toDouble) << qPrintable(what);
    }
    // Unlike isNullOrBlank, this check does not look past white space: a single space counts as
    // not empty, though the table above calls two spaces blank.
    EXPECT_FALSE(S::isNotEmpty(QString()));
    EXPECT_TRUE(S::isNotEmpty(QStringLiteral(" ")));
}

// The list reader is tolerant about the list itself, but an exception from the entry callback must
// pass through it. Swallowing it would silently drop or alter a record.
TEST(TolerantJson, RecordReaderRefusesAListEntryThatIsNotAnObject)
{
    // The first entry is a valid object, so the exception comes from the 2 behind it and not from
    // the start of the list.
    const Json answer = Json::parse(R"({"v":[{"a":1},2]})");
    EXPECT_THROW(R::getList(answer, "v",
                            [](const Json &e) {
                                NetJson::requireObject(e, "entry");
                                return R::getInt(e, "a");
                            }),
                 NetJsonError);
}
