// The editor's rectangle, square, circle, oval or triangle: the label-document reader and copy rules.
#pragma once

#include "ostrel/shape_node.h"

class MvShapeNode : public ShapeNode {
public:
    using ShapeNode::ShapeNode;

    // The size comes from "size"; "thickness" defaults to 2.0. Throws JsonTypeError without
    // "allow_resize" or "allow_move", or on a value of the wrong kind.
    static std::shared_ptr<MvShapeNode> fromJson(const nlohmann::ordered_json &record);

    // Through the editor controller: placed at the paste offset and named "<label>-<Copy>" made unique
    // (an unnamed shape takes its type's default name); otherwise at the given offset or 10 points
    // further, same label.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // "new_shape", "-" and the translated name of the shape type's family.
    static QString defLabel(LvShapeNodeType type);
};
