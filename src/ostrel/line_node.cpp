/*
 * Models a straight line as a box with the stroke running through its middle. init settles the box
 * through bundleSize and chooses the dash style, paint strokes along the orientation, and toJson
 * writes the geometry and style.
 */
#include "ostrel/line_node.h"

#include "ostrel/inline_custom_painter.h"
#include "ostrel/label_json_util.h"

#include <nlohmann/json.hpp>

LineNode::LineNode(const LineNodeArgs &line, const LabelNodeArgs &args)
    : PathNode(QSizeF(line.width, line.height), args, line.thickness), width(line.width), height(line.height),
      type(line.type), maxSize(line.maxSize), orientation(line.orientation)
{
}

// Keeps the box at least as thick as the stroke and 3 long, so even a line of no length has an
// area.
QSizeF LineNode::minBundleSize() const
{
    return orientation == LvLineOrientation::horizontal ? QSizeF(3, thickness) : QSizeF(thickness, 3);
}

QSizeF LineNode::bundleSize() const
{
    QSizeF s = size.value_or(QSizeF(width, height));
    // The square is made before the minimum is applied. A horizontal 100 x 0 line of thickness 2
    // becomes 100 x 2, or 100 x 100 with ratioBoxSetting.
    if (ratioBoxSetting && s.width() != s.height()) {
        const double side = std::max(s.width(), s.height());
        s = QSizeF(side, side);
    }
    const QSizeF minimum = minBundleSize();
    return {std::max(s.width(), minimum.width()), std::max(s.height(), minimum.height())};
}

QFuture<void> LineNode::init()
{
    size = bundleSize();
    chooseDashStyle(type);
    return QtFuture::makeReadyFuture();
}

void LineNode::paint(QPainter &painter, const QSizeF &area)
{
    InlineCustomPainter(brush(), [this](NodeBrush &brush, QPainter &canvas, const QRectF &rect) {
        brush.applyTo(canvas);
        QPainterPath line;
        if (orientation == LvLineOrientation::horizontal) {
            line.moveTo(rect.left(), rect.bottom() / 2);
            line.lineTo(rect.right(), rect.bottom() / 2);
        } else {
            line.moveTo(rect.center().x(), rect.top());
            line.lineTo(rect.center().x(), rect.bottom());
        }
        strokePath(canvas, line, type);
    }).paint(painter, area);
}

nlohmann::ordered_json LineNode::toJson() const
{
    nlohmann::ordered_json json = basicJson();
    // A stored size is written as it is; bundleSize steps in only when there is none.
    const QSizeF s = size.value_or(bundleSize());
    json["width"] = s.width();
    json["height"] = s.height();
    json["thickness"] = thickness;
    json["type"] = enumName(type).toStdString();
    writeDashStyles(json);
    // The key is written even without a maximum, holding null, which the JSON readers treat as
    // absent.
    json["max_size"] = maxSize ? LabelJsonUtil::sizeToJson(*maxSize) : nlohmann::ordered_json(nullptr);
    json["orientation"] = enumName(orientation).toStdString();
    json["angle"] = angle;
    return json;
}
