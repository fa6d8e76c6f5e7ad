/*
 * Holds one table cell's content, converts it to and from JSON, and derives the text style it is
 * drawn with. Constructing or copying a cell draws a fresh key from one process-wide counter,
 * while a move carries the key along. The key stays out of the JSON, so a cell read back gets a
 * new one.
 */
#include "ostrel/lv_table_row_child_data.h"

#include "ostrel/label_json_util.h"
#include "ostrel/lv_font_family.h"

#include <nlohmann/json.hpp>

#include <atomic>

using Json = nlohmann::ordered_json;

LvTableRowChildData::LvTableRowChildData(QString text, bool textBold, bool textItalic, double textSize,
                                         double textWordSpacing, double textLineSpacing, QColor textColor,
                                         NodeTextDecoration textDecoration, TableTextAlign textAlign,
                                         std::shared_ptr<LvFontFamily> lvFontFamily)
    : text(std::move(text)), textBold(textBold), textItalic(textItalic), textSize(textSize),
      textWordSpacing(textWordSpacing), textLineSpacing(textLineSpacing), textColor(textColor),
      textDecoration(textDecoration), textAlign(textAlign), lvFontFamily(std::move(lvFontFamily)),
      cellKey_(newViewKey())
{
}

// Written by hand because a defaulted copy would duplicate the key. A new field must be added to
// this list too, or copies lose its value. The font family object is shared between the copies,
// not cloned.
LvTableRowChildData::LvTableRowChildData(const LvTableRowChildData &other)
    : text(other.text), textBold(other.textBold), textItalic(other.textItalic), textSize(other.textSize),
      textWordSpacing(other.textWordSpacing), textLineSpacing(other.textLineSpacing), textColor(other.textColor),
      textDecoration(other.textDecoration), textAlign(other.textAlign), lvFontFamily(other.lvFontFamily),
      cellKey_(newViewKey())
{
}

LvTableRowChildData &LvTableRowChildData::operator=(const LvTableRowChildData &other)
{
    if (this != &other) {
        // The temporary takes a new key and the move hands it over, so the target's previous key
        // is replaced as well. Self-assignment keeps the key.
        LvTableRowChildData fresh(other);
        *this = std::move(fresh);
    }
    return *this;
}

quint64 LvTableRowChildData::newViewKey()
{
    // Starts at 1, and the atomic increment keeps keys distinct across threads.
    static std::atomic<quint64> next{1};
    return next++;
}

LvTableRowChildData LvTableRowChildData::fromJson(const Json &json)
{
    if (!json.is_object())
        throw JsonTypeError("table cell: expected a map");
    const auto boolean = [&json](const char *key) {
        return LabelJsonUtil::required(LabelJsonUtil::readBool(json, key), key);
    };
    const auto real = [&json](const char *key) {
        return LabelJsonUtil::required(LabelJsonUtil::readReal(json, key), key);
    };
    std::shared_ptr<LvFontFamily> family;
    // A missing or null family leaves the pointer empty, which textStyle turns into the default
    // family.
    if (const auto it = json.find("lv_font_family"); it != json.end() && it->is_object())
        family = std::make_shared<LvFontFamily>(LvFontFamily::fromJson(*it));
    // The flags and sizes are required, whereas text, decoration and alignment fall back to empty,
    // none and left.
    return LvTableRowChildData(
        LabelJsonUtil::readText(json, "text").value_or(QString()), boolean("text_bold"),
        boolean("text_italic"), real("text_size"), real("text_word_spacing"),
        real("text_line_spacing"),
        LabelJsonUtil::readColor(json, QColor::fromRgba(0xFF000000), "text_color"),
        LabelJsonUtil::readEnum<NodeTextDecoration>(LabelJsonUtil::readText(json, "text_decoration"))
            .value_or(NodeTextDecoration::none),
        LabelJsonUtil::readEnum<TableTextAlign>(LabelJsonUtil::readText(json, "text_align"))
            .value_or(TableTextAlign::left),
        std::move(family));
}

Json LvTableRowChildData::toJson() const
{
    Json json;
    json["text"] = text.toStdString();
    json["text_bold"] = textBold;
    json["text_italic"] = textItalic;
    json["text_size"] = textSize;
    json["text_word_spacing"] = textWordSpacing;
    json["text_line_spacing"] = textLineSpacing;
    // Stored as one unsigned number in the order alpha, red, green, blue: opaque black is
    // 0xFF000000, or 4278190080.
    json["text_color"] = static_cast<std::uint32_t>(textColor.rgba());
    json["text_decoration"] = enumName(textDecoration).toStdString();
    json["text_align"] = enumName(textAlign).toStdString();
    // Null stands for no family, and fromJson reads it back as such.
    json["lv_font_family"] = lvFontFamily ? lvFontFamily->toJson() : Json(nullptr);
    return json;
}

LvTextStyle LvTableRowChildData::textStyle() const
{
    LvTextStyle style;
    style.color = textColor;
    style.decorationColor = textColor;
    style.fontSize = textSize;
    style.bold = textBold;
    style.italic = textItalic;
    style.letterSpacing = textWordSpacing;
    // Turns the spacing into a line height factor in tenths: 0 gives 1, 5 gives 1.5.
    style.height = 1 + 0.1 * textLineSpacing;
    style.decoration = textDecoration;
    style.family = lvFontFamily ? lvFontFamily->fontFamily : QString::fromLatin1(LvFontFamily::defaultFamily);
    return style;
}
