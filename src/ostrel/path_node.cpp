#include "ostrel/path_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/lv_dash_painter.h"

#include <QPainter>

#include <nlohmann/json.hpp>

PathNode::PathNode(std::optional<QSizeF> size, const LabelNodeArgs &args, double thickness)
    : LabelCanvasNode(NodeCode::path, size, args), thickness(thickness)
{
}

NodeBrush PathNode::brush() const
{
    NodeBrush brush = LabelCanvasNode::brush();
    brush.style = NodeBrush::Style::stroke;
    brush.strokeWidth = thickness;
    return brush;
}

void PathNode::chooseDashStyle(LvLineType type)
{
    switch (type) {
    case LvLineType::solidLine: return;
    case LvLineType::dottedLine: activeDashStyle = dottedLineStyle.value_or(LvDottedLineStyle::dotted(thickness)); return;
    case LvLineType::dottedLinePoint:
        activeDashStyle = dottedLinePointStyle.value_or(LvDottedLineStyle::continuousPoint(thickness));
        return;
    case LvLineType::dottedLineOnePoint:
        activeDashStyle = dottedLineOnePointStyle.value_or(LvDottedLineStyle::onePoint(thickness));
        return;
    case LvLineType::dottedLineTwoPoint:
        activeDashStyle = dottedLineTwoPointStyle.value_or(LvDottedLineStyle::twoPoint(thickness));
        return;
    }
}

void PathNode::strokePath(QPainter &painter, const QPainterPath &outline, LvLineType type) const
{
    if (type == LvLineType::solidLine)
        painter.drawPath(outline);
    else
        LvDashPainter::drawDashed(painter, outline, activeDashStyle);
}

void PathNode::readDashStyles(const nlohmann::ordered_json &json)
{
    const auto read = [&json](const char *key) -> std::optional<LvDottedLineStyle> {
        const nlohmann::ordered_json *map = LabelJsonUtil::readMap(json, key);
        return map ? std::optional(LvDottedLineStyle::fromJson(*map)) : std::nullopt;
    };
    dottedLineStyle = read("dotted_line_style");
    dottedLinePointStyle = read("dotted_line_point_style");
    dottedLineOnePointStyle = read("dotted_line_one_point_style");
    dottedLineTwoPointStyle = read("dotted_line_two_point_style");
}

void PathNode::takeDashStyles(const PathNode &other)
{
    dottedLineStyle = other.dottedLineStyle;
    dottedLinePointStyle = other.dottedLinePointStyle;
    dottedLineOnePointStyle = other.dottedLineOnePointStyle;
    dottedLineTwoPointStyle = other.dottedLineTwoPointStyle;
}

void PathNode::writeDashStyles(nlohmann::ordered_json &json) const
{
    const auto write = [&json](const char *key, const std::optional<LvDottedLineStyle> &style) {
        json[key] = style ? style->toJson() : nlohmann::ordered_json(nullptr);
    };
    write("dotted_line_style", dottedLineStyle);
    write("dotted_line_point_style", dottedLinePointStyle);
    write("dotted_line_one_point_style", dottedLineOnePointStyle);
    write("dotted_line_two_point_style", dottedLineTwoPointStyle);
}
