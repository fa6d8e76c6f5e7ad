#include "ostrel/lv_dotted_line_style.h"

namespace lv_dotted_line_style_detail {

using Json = nlohmann::ordered_json;

double readReal(const Json &json, const char *key, double fallback)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    if (!it->is_number_float())
        throw Json::type_error::create(302, std::string("\"") + key + "\" must be a real", nullptr);
    return it->get<double>();
}

int readInt(const Json &json, const char *key, int fallback)
{
    const auto it = json.find(key);
    if (it == json.end() || it->is_null())
        return fallback;
    if (!it->is_number_integer())
        throw Json::type_error::create(302, std::string("\"") + key + "\" must be an integer", nullptr);
    return it->get<int>();
}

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
    return dottedStep + dottedSpan * (dottedPointCount + 1) + dottedPointCount * dottedPointWidth;
}

LvDottedLineStyle LvDottedLineStyle::fromJson(const nlohmann::ordered_json &json)
{
    using namespace lv_dotted_line_style_detail;
    LvDottedLineStyle style;
    style.dottedSpan = readReal(json, "dotted_span", style.dottedSpan);
    style.dottedStep = readReal(json, "dotted_step", style.dottedStep);
    style.dottedPointCount = readInt(json, "dotted_point_count", style.dottedPointCount);
    style.dottedPointWidth = readReal(json, "dotted_point_width", style.dottedPointWidth);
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
