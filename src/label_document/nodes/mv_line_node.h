// The editor's straight line: the label-document reader and the copy rules of a line node.
#pragma once

#include "ostrel/line_node.h"

class MvLineNode : public LineNode {
public:
    using LineNode::LineNode;

    // Width and height come from "size"; throws JsonTypeError without "thickness", "allow_resize" or
    // "allow_move", or on a value of the wrong kind.
    static std::shared_ptr<MvLineNode> fromJson(const nlohmann::ordered_json &record);

    // Through the editor controller: placed at the paste offset and named "<label>_<Copy>" made unique
    // (an unnamed line is "Shape-Line"); otherwise at the given offset or 10 points further, same label.
    std::shared_ptr<LabelCanvasNode> copy(const NodeCopyArgs &args = {}) const override;

    // "new_shape" and "new_shape_line" translated and joined by "-".
    static QString defLabel();
};
