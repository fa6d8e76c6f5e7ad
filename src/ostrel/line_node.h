// A straight horizontal or vertical line, solid or dashed.
#pragma once

#include "ostrel/path_node.h"

struct LineNodeArgs {
    double width = 100;
    double height = 1;
    double thickness = 1;
    LvLineType type = LvLineType::solidLine;
    LvLineOrientation orientation = LvLineOrientation::horizontal;
    std::optional<QSizeF> maxSize = std::nullopt;
};

class LineNode : public PathNode {
public:
    LineNode(const LineNodeArgs &line, const LabelNodeArgs &args = {});

    NodeCode code() const override { return NodeCode::line; }
    QSizeF bundleSize() const override;
    QSizeF minBundleSize() const override;
    QFuture<void> init() override;
    void paint(QPainter &painter, const QSizeF &size) override;
    nlohmann::ordered_json toJson() const override;

    double width;
    double height;
    LvLineType type;
    // Kept and written; no sizing rule reads it.
    std::optional<QSizeF> maxSize;
    LvLineOrientation orientation;
};
