/*
 * Works out the repeat length of a dash-and-dot pattern, converts the pattern to and from JSON,
 * and builds presets from a stroke width. The presets share make, which takes the gap before the
 * dash.
 */
#include "ostrel/lv_dotted_line_style.h"

#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

namespace lv_dotted_line_style_detail {

LvDottedLineStyle make(double gap, double dash, int count, double point)
{
    LvDottedLineStyle style;
    style.dottedSpan = gap;
    style.dottedStep = dash;
    style.dottedPointCount = count;
    style.dottedPointWidth = point;
    return style;
}

} // namespace lv_dotted_line_style_detail

double LvDottedLineStyle::period() const
{
    // One gap follows the dash and one follows each dot, hence the count plus one: onePoint(1)
    // gives 4 + 2 * 2 + 1 * 1 = 9.
    return dottedStep + dottedSpan * (dottedPointCount + 1) + dottedPointCount * dottedPointWidth;
}

LvDottedLineStyle LvDottedLineStyle::fromJson(const nlohmann::ordered_json &json)
{
    // Starts from the member defaults, so an empty object gives gap 6, dash 9 and no dots. Numbers
    // are taken as stored, and period() can come out zero or negative.
    LvDottedLineStyle style;
    style.dottedSpan = LabelJsonUtil::readReal(json, "dotted_span").value_or(style.dottedSpan);
    style.dottedStep = LabelJsonUtil::readReal(json, "dotted_step").value_or(style.dottedStep);
    style.dottedPointCount = int(LabelJsonUtil::readInt(json, "dotted_point_count").value_or(style.dottedPointCount));
    style.dottedPointWidth = LabelJsonUtil::readReal(json, "dotted_point_width").value_or(style.dottedPointWidth);
    return style;
}

nlohmann::ordered_json LvDottedLineStyle::toJson() const
{
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["dotted_span"] = dottedSpan;
    json["dotted_step"] = dottedStep;
    json["dotted_point_count"] = dottedPointCount;
    json["dotted_point_width"] = dottedPointWidth;
    return json;
}

LvDottedLineStyle LvDottedLineStyle::dotted(double scale)
{
    // Widths below 1 count as 1, so dotted(0.5) equals dotted(1): gap 2, dash 4.
    const double w = std::max(scale, 1.0);
    return lv_dotted_line_style_detail::make(2 * w, 4 * w, 0, 0);
}

LvDottedLineStyle LvDottedLineStyle::continuousPoint(double scale)
{
    const double w = std::max(scale, 1.0);
    return lv_dotted_line_style_detail::make(w, w, 0, 0);
}

LvDottedLineStyle LvDottedLineStyle::onePoint(double scale)
{
    const double w = std::max(scale, 1.0);
    return lv_dotted_line_style_detail::make(2 * w, 4 * w, 1, w);
}

LvDottedLineStyle LvDottedLineStyle::twoPoint(double scale)
{
    const double w = std::max(scale, 1.0);
    return lv_dotted_line_style_detail::make(2 * w, 4 * w, 2, w);
}
