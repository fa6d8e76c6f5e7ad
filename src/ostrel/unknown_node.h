// Placeholder for a stored node whose kind has no reader: a 50 x 50 box that says "unknown".
#pragma once

#include "ostrel/label_canvas_node.h"

class UnknownNode : public LabelCanvasNode {
public:
    explicit UnknownNode(std::optional<QSizeF> size = QSizeF(50, 50), const LabelNodeArgs &args = {});

    // Ignores the stored map: a new node with a new id at (0, 0).
    static std::shared_ptr<UnknownNode> fromJson(const nlohmann::ordered_json &json);

    QSizeF bundleSize() const override { return {50, 50}; }
    void paint(QPainter &painter, const QSizeF &size) override;
    nlohmann::ordered_json toJson() const override;
};
