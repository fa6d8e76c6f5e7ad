/*
 * Turns one border side into what its users need: a JSON map and back, a Qt pen, and a dash
 * pattern chosen by the line type. The pen carries colour, width and visibility; the pattern comes
 * separately from dottedStyle(), which has a value just for the dotted types. Equality and hash
 * read the same four fields, so equal sides hash alike.
 */
#include "ostrel/lv_table_border_side.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

LvTableBorderSide::LvTableBorderSide(QColor color, double width, LvLineType type, bool draw)
    : color(color), width(width), type(type), draw(draw)
{
}

LvTableBorderSide LvTableBorderSide::fromJson(const nlohmann::ordered_json &json)
{
    if (!json.is_object())
        throw JsonTypeError("table border side: expected a map");
    return LvTableBorderSide(
        LabelJsonUtil::readColor(json, QColor::fromRgba(0xFF000000), "color"),
        LabelJsonUtil::readReal(json, "width").value_or(1.0),
        LabelJsonUtil::readEnum<LvLineType>(LabelJsonUtil::readText(json, "type")).value_or(LvLineType::solidLine),
        LabelJsonUtil::readBool(json, "draw").value_or(true));
}

nlohmann::ordered_json LvTableBorderSide::toJson() const
{
    nlohmann::ordered_json json;
    json["color"] = static_cast<std::uint32_t>(color.rgba());
    json["width"] = width;
    json["type"] = enumName(type).toStdString();
    json["draw"] = draw;
    return json;
}

QPen LvTableBorderSide::toPaint() const
{
    // Width 0 alone would not hide the side, because Qt strokes a zero-width pen as a one-pixel
    // line; the transparent colour does that.
    QPen pen(draw ? color : QColor::fromRgba(0x00000000), draw ? width : 0.0);
    // QPen's default square cap would run half a width past each end of the segment.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

LvDottedLineStyle LvTableBorderSide::dottedLineStyle() const
{
    return LvDottedLineStyle::dotted(0.5 * width);
}

LvDottedLineStyle LvTableBorderSide::dottedLinePointStyle() const
{
    return LvDottedLineStyle::continuousPoint(0.5 * width);
}

LvDottedLineStyle LvTableBorderSide::dottedLineOnePointStyle() const
{
    return LvDottedLineStyle::onePoint(0.5 * width);
}

LvDottedLineStyle LvTableBorderSide::dottedLineTwoPointStyle() const
{
    return LvDottedLineStyle::twoPoint(0.5 * width);
}

std::optional<LvDottedLineStyle> LvTableBorderSide::dottedStyle() const
{
    switch (type) {
    case LvLineType::solidLine: return std::nullopt;
    case LvLineType::dottedLine: return dottedLineStyle();
    case LvLineType::dottedLinePoint: return dottedLinePointStyle();
    case LvLineType::dottedLineOnePoint: return dottedLineOnePointStyle();
    case LvLineType::dottedLineTwoPoint: return dottedLineTwoPointStyle();
    }
    return std::nullopt;
}

bool LvTableBorderSide::operator==(const LvTableBorderSide &other) const
{
    // Colours are compared by their rgba value, since QColor's own comparison also looks at the
    // colour model they were set in.
    return color.rgba() == other.color.rgba() && width == other.width && type == other.type && draw == other.draw;
}

size_t qHash(const LvTableBorderSide &side, size_t seed)
{
    return qHashMulti(seed, side.color.rgba(), side.width, static_cast<int>(side.type), side.draw);
}
