#include "ostrel/shape_node.h"

#include "canvas/infinite_canvas_controller.h"
#include "ostrel/inline_custom_painter.h"
#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

ShapeNode::ShapeNode(const ShapeNodeArgs &shape, std::optional<QSizeF> size, const LabelNodeArgs &args)
    : PathNode(size, args, shape.thickness), type(shape.type), fill(shape.fill), rounded(shape.rounded),
      maxSize(shape.maxSize), lineType(shape.lineType)
{
}

QSizeF ShapeNode::maxBundleSize() const
{
    if (maxSize)
        return *maxSize;
    if (controller() && lastContext().controller)
        return lastContext().controller->canvasSize;
    return {kInfiniteSize, kInfiniteSize};
}

QSizeF ShapeNode::bundleSize() const
{
    const QSizeF s = size.value_or(QSizeF(200, 200));
    const QSizeF maximum = maxBundleSize();
    // A label under 9 points a side cannot hold the minimum: the label's size wins.
    return {std::max(std::min(s.width(), maximum.width()), std::min(9.0, maximum.width())),
            std::max(std::min(s.height(), maximum.height()), std::min(9.0, maximum.height()))};
}

NodeBrush ShapeNode::brush() const
{
    NodeBrush brush = PathNode::brush();
    brush.style = fill ? NodeBrush::Style::fill : NodeBrush::Style::stroke;
    return brush;
}

QFuture<void> ShapeNode::init()
{
    size = bundleSize();
    chooseDashStyle(lineType);
    return QtFuture::makeReadyFuture();
}

QPainterPath ShapeNode::outline(const QRectF &rect) const
{
    QPainterPath outline;
    switch (type) {
    case LvShapeNodeType::rectangle:
    case LvShapeNodeType::square: {
        const double inset = thickness / 2;
        outline.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), rounded, rounded);
        break;
    }
    case LvShapeNodeType::circular:
    case LvShapeNodeType::oval: outline.addEllipse(rect); break;
    case LvShapeNodeType::triangle:
        outline.moveTo(rect.left(), rect.bottom());
        outline.lineTo(rect.right(), rect.bottom());
        outline.lineTo(rect.center().x(), rect.top());
        outline.closeSubpath();
        break;
    }
    return outline;
}

void ShapeNode::paint(QPainter &painter, const QSizeF &area)
{
    InlineCustomPainter(brush(), [this](NodeBrush &brush, QPainter &canvas, const QRectF &rect) {
        brush.applyTo(canvas);
        path = outline(rect);
        strokePath(canvas, path, fill ? LvLineType::solidLine : lineType);
    }).paint(painter, area);
}

nlohmann::ordered_json ShapeNode::toJson() const
{
    nlohmann::ordered_json json = basicJson();
    json["thickness"] = thickness;
    json["type"] = enumName(type).toStdString();
    json["fill"] = fill;
    json["rounded"] = rounded;
    json["max_size"] = maxSize ? LabelJsonUtil::sizeToJson(*maxSize) : nlohmann::ordered_json(nullptr);
    json["line_type"] = enumName(lineType).toStdString();
    writeDashStyles(json);
    return json;
}
