/*
 * Turns the keys of a JSON record into the text style and clock offsets of a node. Optional keys
 * fall back to a fixed value or to one the caller passes in, while a missing required key ends the
 * read instead of producing a half-filled style. The functions keep no state, so they can be
 * called in any order.
 */
#include "label_document/nodes/mv_text_keys.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

namespace mv_text_keys_detail {
double realOr(const nlohmann::ordered_json &json, const char *key, double fallback)
{
    return LabelJsonUtil::readReal(json, key).value_or(fallback);
}
} // namespace mv_text_keys_detail

TextNodeStyle MvTextKeys::readStyle(const Json &json, double defaultFontSize, bool reverseRequired)
{
    using mv_text_keys_detail::realOr;
    TextNodeStyle style;
    style.fontSize = realOr(json, "font_size", defaultFontSize);
    style.decoration = LabelJsonUtil::readDecoration(json);
    style.italic = LabelJsonUtil::required(LabelJsonUtil::readBool(json, "italic"), "italic");
    style.bold = LabelJsonUtil::required(LabelJsonUtil::readBool(json, "bold"), "bold");
    // With reverseRequired a record without "reverse" is refused; otherwise the missing key reads
    // as false.
    style.reverse = reverseRequired ? LabelJsonUtil::required(LabelJsonUtil::readBool(json, "reverse"), "reverse")
                                    : LabelJsonUtil::readBool(json, "reverse").value_or(false);
    style.textColor = LabelJsonUtil::readColor(json, QColor::fromRgba(0xFF000000), "text_color");
    style.backgroundColor = LabelJsonUtil::readColor(json, QColor::fromRgba(0x00000000), "background_color");
    style.decorationColor = LabelJsonUtil::readColor(json, QColor::fromRgba(0xFF000000), "decoration_color");
    style.reverseTextColor = LabelJsonUtil::readColor(json, QColor::fromRgba(0xFFFFFFFF), "reverse_text_color");
    style.reverseBackgroundColor =
        LabelJsonUtil::readColor(json, QColor::fromRgba(0xFF000000), "reverse_background_color");
    style.reverseDecorationColor =
        LabelJsonUtil::readColor(json, QColor::fromRgba(0xFFFFFFFF), "reverse_decoration_color");
    // A missing alignment and a name the enum doesn't know both end up as left.
    style.textAlign =
        LabelJsonUtil::readEnum<NodeTextAlign>(LabelJsonUtil::readText(json, "text_align")).value_or(NodeTextAlign::left);
    style.textStyleHeight = realOr(json, "text_style_height", 0.0);
    style.textStyleLetterSpacing = realOr(json, "text_style_letter_spacing", 0.0);
    style.lvFontFamily = LabelJsonUtil::readLvFontFamily(json);
    style.transformScaleX = realOr(json, "transform_scale_x", 1.0);
    style.transformScaleY = realOr(json, "transform_scale_y", 1.0);
    return style;
}

std::array<int, 6> MvTextKeys::readOffsetTime(const Json &json)
{
    std::array<int, 6> offsets = {0, 0, 0, 0, 0, 0};
    const Json *list = LabelJsonUtil::readList(json, "offset_time");
    if (!list)
        return offsets;
    // The loop runs over the whole list, not just the first six entries, so a wrong type further
    // on still throws. [1, 0, 0, 0, 0, 0, 9] gives 1 and five zeros; [2, "x"] throws.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json &entry = (*list)[i];
        if (!entry.is_number_integer())
            throw JsonTypeError("\"offset_time\": expected a list of integers, found " + entry.dump());
        if (i < offsets.size())
            offsets[i] = entry.get<int>();
    }
    return offsets;
}

// The style comes in by value, so the caller's own style keeps its size and height.
TextNodeStyle MvTextKeys::sized(TextNodeStyle style, double fontSize, double textStyleHeight)
{
    style.fontSize = fontSize;
    style.textStyleHeight = textStyleHeight;
    return style;
}
