/*
 * Checks that table cells, rows, border sides and selections keep their values on the way through
 * JSON, and what their readers do with bad input. A cell is written with nlohmann's ordered JSON
 * and read again both by its own reader and by Qt's parser, so the output has to suit a second
 * reader too. Sparse and damaged input then separates the faults that fall back to a default from
 * those that throw. The tests for border sides and selections also cover equality, hashing and the
 * values derived from a record.
 */
#include "ostrel/label_json_util.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_table_border_side.h"
#include "ostrel/lv_table_row_data.h"
#include "ostrel/lv_table_selection.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <nlohmann/json.hpp>

namespace table_records_test {

using Json = nlohmann::ordered_json;

// Sets all ten cell keys, in the order the writer emits them. The reals carry a decimal point on
// purpose: nlohmann parses a bare 14 as an integer, which the cell reader refuses. The colour
// 4294901760 is 0xFFFF0000, opaque red as ARGB.
Json cellJson()
{
    return Json::parse(R"({"text":"Qty","text_bold":true,"text_italic":false,"text_size":14.0,
        "text_word_spacing":0.5,"text_line_spacing":2.0,"text_color":4294901760,"text_decoration":"underline",
        "text_align":"right","lv_font_family":{"font_family":"NotoSansSC","name":"Noto"}})");
}

// Returns the names in stored order, which means something only because Json is the ordered
// variant; the default nlohmann type sorts its keys.
std::vector<std::string> keys(const Json &json)
{
    std::vector<std::string> names;
    for (const auto &item : json.items())
        names.push_back(item.key());
    return names;
}

} // namespace table_records_test

TEST(TableRecords, CellJsonRoundTripReadBackBySecondReader)
{
    using namespace table_records_test;
    const LvTableRowChildData cell = LvTableRowChildData::fromJson(cellJson());
    const Json written = cell.toJson();
    EXPECT_EQ(keys(written), (std::vector<std::string>{"text", "text_bold", "text_italic", "text_size",
                                                       "text_word_spacing", "text_line_spacing", "text_color",
                                                       "text_decoration", "text_align", "lv_font_family"}));
    const QJsonObject other = QJsonDocument::fromJson(QByteArray::fromStdString(written.dump())).object();
    EXPECT_EQ(other["text"].toString(), "Qty");
    EXPECT_TRUE(other["text_bold"].toBool());
    EXPECT_EQ(other["text_size"].toDouble(), 14.0);
    EXPECT_EQ(other["text_word_spacing"].toDouble(), 0.5);
    // An opaque ARGB colour is above the largest signed 32-bit number, so it has to be read as a
    // 64-bit integer; toInt() would give its default instead.
    EXPECT_EQ(other["text_color"].toInteger(), 0xFFFF0000);
    EXPECT_EQ(other["text_decoration"].toString(), "underline");
    EXPECT_EQ(other["text_align"].toString(), "right");
    EXPECT_EQ(other["lv_font_family"].toObject()["font_family"].toString(), "NotoSansSC");
    // Reals stay reals on the way out ("14.0", not "14").
    EXPECT_NE(written.dump().find("\"text_size\":14.0"), std::string::npos);
    EXPECT_EQ(LvTableRowChildData::fromJson(written).toJson(), written);

    const LvTextStyle style = cell.textStyle();
    EXPECT_TRUE(style.bold);
    EXPECT_FALSE(style.italic);
    EXPECT_EQ(style.letterSpacing, 0.5);
    // The stored line spacing of 2.0 is not used as the line factor itself: for this cell it comes
    // out as 1.2.
    EXPECT_DOUBLE_EQ(style.height, 1.2);
    EXPECT_EQ(style.decoration, NodeTextDecoration::underline);
    EXPECT_EQ(style.color.rgba(), 0xFFFF0000);
    EXPECT_EQ(style.family, "NotoSansSC");
}

TEST(TableRecords, CellReaderDefaultsAndRefusals)
{
    using namespace table_records_test;
    // Text, alignment and colour are optional, so a cell without them still loads, as empty,
    // left-aligned and opaque black.
    Json sparse = cellJson();
    sparse.erase("text");
    sparse.erase("text_align");
    sparse.erase("text_color");
    sparse["text_decoration"] = "Underline"; // names match exactly
    sparse["lv_font_family"] = "NotoSansSC"; // not a map: no font
    const LvTableRowChildData cell = LvTableRowChildData::fromJson(sparse);
    EXPECT_EQ(cell.text, "");
    EXPECT_EQ(cell.textAlign, TableTextAlign::left);
    EXPECT_EQ(cell.textColor.rgba(), 0xFF000000);
    EXPECT_EQ(cell.textDecoration, NodeTextDecoration::none);
    EXPECT_EQ(cell.lvFontFamily, nullptr);
    // A cell without a font still writes the key, with null as its value.
    EXPECT_TRUE(cell.toJson()["lv_font_family"].is_null());

    // Each pair names a key and its bad value. A null value is only a marker that tells the loop
    // to remove the key, so those two rows test a missing key and not a stored null.
    const std::vector<std::pair<const char *, Json>> broken = {
        {"text_size", Json()},           // required
        {"text_size", Json(14)},         // an integer where a real is required
        {"text_bold", Json("true")},     // a text where a bool is required
        {"text_line_spacing", Json()},
    };
    for (const auto &[key, value] : broken) {
        // A fresh sample each time, so exactly one key is wrong when the reader throws.
        Json json = cellJson();
        if (value.is_null())
            json.erase(key);
        else
            json[key] = value;
        EXPECT_THROW(LvTableRowChildData::fromJson(json), JsonTypeError) << key;
    }
}

TEST(TableRecords, RowReadsCellsAndCopiesWithNewKeys)
{
    using namespace table_records_test;
    Json row = {{"height", 20.0}, {"children", Json::array({cellJson(), cellJson()})}};
    const LvTableRowData read = LvTableRowData::fromJson(row);
    ASSERT_EQ(read.children.size(), 2u);
    // Compares the JSON and not the records, because cell keys differ between instances and are
    // not among the ten names a cell writes.
    EXPECT_EQ(LvTableRowData::fromJson(read.toJson()).toJson(), read.toJson());
    EXPECT_EQ(keys(read.toJson()), (std::vector<std::string>{"height", "children"}));

    // Children that are absent, a text or an object all give a row with no cells. The null entry
    // again stands for leaving the key out.
    for (const Json &children : {Json(), Json("cells"), Json::object()}) {
        Json other = {{"height", 5.0}};
        if (!children.is_null())
            other["children"] = children;
        EXPECT_TRUE(LvTableRowData::fromJson(other).children.empty());
    }
    // The height is required even when the children are fine. In the next check the list is a real
    // array, but its element 1 is no cell, and that throws where a wrong container did not.
    EXPECT_THROW(LvTableRowData::fromJson(Json{{"children", Json::array()}}), JsonTypeError);
    EXPECT_THROW(LvTableRowData::fromJson(Json{{"height", 5.0}, {"children", Json::array({1})}}), JsonTypeError);

    const LvTableRowData copy = read.copy();
    EXPECT_EQ(copy.height, 20.0);
    EXPECT_EQ(copy.toJson(), read.toJson());
    // copy() gives the cells new keys while their contents stay equal, and two cells read from the
    // same JSON do not share a key either.
    EXPECT_NE(copy.children[0].cellKey(), read.children[0].cellKey());
    EXPECT_NE(read.children[0].cellKey(), read.children[1].cellKey());
    // Moving a cell (as the lists do when they grow) keeps its key.
    std::vector<LvTableRowChildData> cells = read.children;
    // Taken from the vector's own cell, not from the row it was copied from, so the check covers
    // only the relocation that reserve(100) forces on a two-element vector.
    const quint64 first = cells[0].cellKey();
    cells.reserve(100);
    EXPECT_EQ(cells[0].cellKey(), first);
}

TEST(TableRecords, BorderSideJsonPaintPatternsAndEquality)
{
    // An empty object is a valid side: opaque black, 1.0 wide, solid and drawn.
    const LvTableBorderSide empty = LvTableBorderSide::fromJson(nlohmann::ordered_json::object());
    EXPECT_EQ(empty, LvTableBorderSide(QColor::fromRgba(0xFF000000), 1.0, LvLineType::solidLine, true));
    const LvTableBorderSide red(QColor::fromRgba(0xFFFF0000), 4.0, LvLineType::dottedLineTwoPoint, false);
    const auto json = red.toJson();
    EXPECT_EQ(json.dump(), R"({"color":4294901760,"width":4.0,"type":"dottedLineTwoPoint","draw":false})");
    EXPECT_EQ(LvTableBorderSide::fromJson(json), red);
    EXPECT_EQ(LvTableBorderSide::fromJson(nlohmann::ordered_json{{"type", "dashed"}}).type, LvLineType::solidLine);
    // The width may be absent, but if present it must be a real; the integer 2 throws, while the
    // unknown type name above falls back to solid.
    EXPECT_THROW(LvTableBorderSide::fromJson(nlohmann::ordered_json{{"width", 2}}), JsonTypeError);

    // A side with draw off gets a transparent colour as well as width 0. The width alone would not
    // hide it, since Qt draws a pen of width 0 as a one-pixel cosmetic line.
    const QPen hidden = red.toPaint();
    EXPECT_EQ(hidden.color().rgba(), 0x00000000u);
    EXPECT_EQ(hidden.widthF(), 0.0);
    EXPECT_EQ(LvTableBorderSide(Qt::black, 2.5).toPaint().widthF(), 2.5);

    EXPECT_EQ(LvTableBorderSide(Qt::black, 1.0, LvLineType::dottedLine).dottedStyle(), LvDottedLineStyle::dotted(1));
    // The pattern's size follows the width but is not simply half of it: 4.0 gives 2, and 1.0
    // gives 1.
    EXPECT_EQ(LvTableBorderSide(Qt::black, 4.0, LvLineType::dottedLine).dottedStyle(), LvDottedLineStyle::dotted(2));
    EXPECT_EQ(LvTableBorderSide(Qt::black, 4.0, LvLineType::dottedLinePoint).dottedStyle(),
              LvDottedLineStyle::continuousPoint(2));
    EXPECT_EQ(LvTableBorderSide(Qt::black, 4.0, LvLineType::dottedLineOnePoint).dottedStyle(),
              LvDottedLineStyle::onePoint(2));
    EXPECT_EQ(red.dottedStyle(), LvDottedLineStyle::twoPoint(2));
    EXPECT_FALSE(LvTableBorderSide().dottedStyle());

    EXPECT_EQ(qHash(red.copy()), qHash(red));
    // Only the draw flag differs here, so equality has to include it.
    EXPECT_NE(red, LvTableBorderSide(QColor::fromRgba(0xFFFF0000), 4.0, LvLineType::dottedLineTwoPoint, true));
}

TEST(TableRecords, Selection)
{
    const LvTableSelection one(2, 3);
    // The arguments run start row, start column, end row, end column, and the short form repeats
    // the start as the end.
    EXPECT_EQ(one, LvTableSelection(2, 3, 2, 3));
    EXPECT_TRUE(one.singCell());
    EXPECT_EQ(qHash(one), qHash(LvTableSelection(2, 3, 2, 3)));
    // Fields left as nullopt keep their old value: 2,3 to 2,3 with start row 0 and end column 5
    // becomes 0,3 to 2,5.
    const LvTableSelection wide = one.copy({.startRow = 0, .endRow = std::nullopt, .startColumn = std::nullopt,
                                            .endColumn = 5});
    EXPECT_EQ(wide, LvTableSelection(0, 3, 2, 5));
    EXPECT_FALSE(wide.singCell());
    // Text and JSON list both rows before both columns, unlike the constructor, so the same
    // selection reads 0, 2, 3, 5 here.
    EXPECT_EQ(wide.toString(), "LvTableSelection(startRow: 0, endRow: 2, startColumn: 3, endColumn: 5)");
    EXPECT_EQ(wide.toJson().dump(), R"({"start_row":0,"end_row":2,"start_column":3,"end_column":5})");
}
