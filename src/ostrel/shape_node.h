// A rectangle, square, circle, oval or triangle, stroked solid or dashed, or filled.
#pragma once

#include "ostrel/path_node.h"

struct ShapeNodeArgs {
    LvShapeNodeType type = LvShapeNodeType::rectangle;
    bool fill = false;
    double rounded = 0;
    double thickness = 1;
    LvLineType lineType = LvLineType::solidLine;
    std::optional<QSizeF> maxSize = std::nullopt;
};

class ShapeNode : public PathNode {
public:
    ShapeNode(const ShapeNodeArgs &shape, std::optional<QSizeF> size = std::nullopt, const LabelNodeArgs &args = {});

    bool ratioBox() const override { return false; }
    QSizeF bundleSize() const override;
    QSizeF maxBundleSize() const override;
    NodeBrush brush() const override;
    QFuture<void> init() override;
    void paint(QPainter &painter, const QSizeF &size) override;
    nlohmann::ordered_json toJson() const override;

    // The outline inside a node box of the given size.
    QPainterPath outline(const QRectF &rect) const;

    LvShapeNodeType type;
    bool fill;
    // Corner radius of rectangles and squares.
    double rounded;
    // Upper size limit; when empty the label's size limits the shape.
    std::optional<QSizeF> maxSize;
    LvLineType lineType;
};
