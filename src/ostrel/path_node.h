// The common base of stroked-geometry nodes: stroke thickness, the outline last built, dash patterns.
#pragma once

#include "ostrel/label_canvas_node.h"
#include "ostrel/lv_dotted_line_style.h"

#include <QPainterPath>

#include <optional>

class PathNode : public LabelCanvasNode {
public:
    PathNode(std::optional<QSizeF> size, const LabelNodeArgs &args, double thickness);

    // Stroke style, stroke width thickness, butt caps and miter joins.
    NodeBrush brush() const override;

    QPainterPath path;
    double thickness;
    // Patterns per dashed line type; an empty one takes the type's preset for the thickness.
    std::optional<LvDottedLineStyle> dottedLineStyle;
    std::optional<LvDottedLineStyle> dottedLinePointStyle;
    std::optional<LvDottedLineStyle> dottedLineOnePointStyle;
    std::optional<LvDottedLineStyle> dottedLineTwoPointStyle;
    // The pattern chosen by the last preparation.
    std::optional<LvDottedLineStyle> activeDashStyle;

protected:
    // Chooses activeDashStyle for a line type (a solid line keeps what it held).
    void chooseDashStyle(LvLineType type);
    // Draws the path with the painter's pen, solid or along the active pattern.
    void strokePath(QPainter &painter, const QPainterPath &outline, LvLineType type) const;
    // The four pattern keys, each the style's map or null.
    void writeDashStyles(nlohmann::ordered_json &json) const;

public:
    // Reads the four pattern keys (absent or null: none); throws JsonTypeError.
    void readDashStyles(const nlohmann::ordered_json &json);
    // Shares another node's patterns (they are never changed once made).
    void takeDashStyles(const PathNode &other);
};
