// What the editor's date/time and serial-number nodes share: their text style and clock offset keys.
#pragma once

#include "ostrel/text_node.h"

#include <nlohmann/json_fwd.hpp>

class MvTextKeys {
public:
    using Json = nlohmann::ordered_json;

    // "font_size" (real), "decoration" (any case), "italic" and "bold" (required), "reverse" (required or
    // false), the six colours, "text_align" (exact name, else left),
    // "text_style_height", "text_style_letter_spacing", "lv_font_family", "transform_scale_x"/"_y".
    static TextNodeStyle readStyle(const Json &json, double defaultFontSize, bool reverseRequired);
    // "offset_time": up to six integers (years .. seconds); missing entries count as 0, extra ones are
    // ignored; all zeros when the key is missing.
    static std::array<int, 6> readOffsetTime(const Json &json);
    // The style at the node's own font size and line height.
    static TextNodeStyle sized(TextNodeStyle style, double fontSize, double textStyleHeight);
};
