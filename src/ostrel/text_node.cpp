#include "ostrel/text_node.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

namespace text_node_detail {
std::uint32_t argb(const QColor &color)
{
    return static_cast<std::uint32_t>(color.rgba());
}
} // namespace text_node_detail

TextNode::TextNode(const TextNodeStyle &style, std::optional<QSizeF> size, const LabelNodeArgs &args)
    : LabelCanvasNode(NodeCode::text, size, args), TextNodeStyle(style)
{
}

nlohmann::ordered_json TextNode::toJson() const
{
    using text_node_detail::argb;
    nlohmann::ordered_json json = basicJson();
    if (size) {
        json["size"] = LabelJsonUtil::sizeToJson(*size);
    } else {
        const QSizeF measured = bundleSize();
        json["size"] = LabelJsonUtil::sizeToJson(QSizeF(measured.width() * transformScaleX, measured.height() * transformScaleY));
    }
    json["font_size"] = fontSize;
    json["decoration"] = enumName(decoration).toStdString();
    json["italic"] = italic;
    json["bold"] = bold;
    json["text"] = text().toStdString();
    json["reverse"] = reverse;
    json["text_color"] = argb(textColor);
    json["background_color"] = argb(backgroundColor);
    json["decoration_color"] = argb(decorationColor);
    json["reverse_text_color"] = argb(reverseTextColor);
    json["reverse_background_color"] = argb(reverseBackgroundColor);
    json["reverse_decoration_color"] = argb(reverseDecorationColor);
    json["text_align"] = enumName(textAlign).toStdString();
    json["text_style_height"] = textStyleHeight;
    json["text_style_letter_spacing"] = textStyleLetterSpacing;
    json["lv_font_family"] = lvFontFamily ? lvFontFamily->toJson() : nlohmann::ordered_json(nullptr);
    json["text_axis"] = "horizontal";
    json["transform_scale"] = 1.0;
    json["transform_scale_x"] = transformScaleX;
    json["transform_scale_y"] = transformScaleY;
    json["variable_visible"] = variableVisible();
    return json;
}
