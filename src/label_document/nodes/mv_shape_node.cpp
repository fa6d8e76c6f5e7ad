/*
 * Reads shape nodes from a record, names them and copies them. Reading and copying both fill a
 * ShapeNodeArgs, build the node from it, and only then carry over the dash styles in a call of
 * their own.
 */
#include "label_document/nodes/mv_shape_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/entity/mv_node_helpers.h"

using Util = LabelJsonUtil;

std::shared_ptr<MvShapeNode> MvShapeNode::fromJson(const nlohmann::ordered_json &record)
{
    ShapeNodeArgs shape;
    shape.thickness = Util::readReal(record, "thickness").value_or(2.0);
    // A type that does not resolve becomes a rectangle and an unresolved line type a solid line,
    // so a record without them still loads.
    shape.type = Util::readEnum<LvShapeNodeType>(Util::readText(record, "type")).value_or(LvShapeNodeType::rectangle);
    shape.fill = Util::readBool(record, "fill").value_or(false);
    shape.rounded = Util::readReal(record, "rounded").value_or(0.0);
    shape.maxSize = Util::readOptionalSize(record, "max_size");
    shape.lineType = Util::readEnum<LvLineType>(Util::readText(record, "line_type")).value_or(LvLineType::solidLine);
    auto node = std::make_shared<MvShapeNode>(shape, Util::readSize(record), MvNodeHelpers::readCommonArgs(record));
    node->readDashStyles(record);
    return node;
}

QString MvShapeNode::defLabel(LvShapeNodeType type)
{
    // The starting value covers each type not named below; circular and oval share one name.
    const char *family = "new_shape_rectangle";
    if (type == LvShapeNodeType::circular || type == LvShapeNodeType::oval)
        family = "new_shape_circular";
    else if (type == LvShapeNodeType::triangle)
        family = "new_shape_triangle";
    return osTr(QStringLiteral("new_shape")) + QLatin1Char('-') + osTr(QLatin1String(family));
}

std::shared_ptr<LabelCanvasNode> MvShapeNode::copy(const NodeCopyArgs &args) const
{
    ShapeNodeArgs shape;
    shape.type = type;
    shape.fill = fill;
    shape.rounded = rounded;
    shape.thickness = thickness;
    shape.lineType = lineType;
    shape.maxSize = maxSize;
    LabelNodeArgs common = MvNodeHelpers::copyCommonArgs(*this, args);
    // The label is requested under NodeCode::path whatever the shape type. Without an editor, the
    // one from copyCommonArgs stands.
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(args))
        common.label = editor->getDefNodeLabel(NodeCode::path, label.value_or(defLabel(type)) + QLatin1Char('-')
                                                                   + osTr(QStringLiteral("node_replica")));
    auto twin = std::make_shared<MvShapeNode>(shape, size, common);
    // Needs the finished twin; without it the copy would not take the source's dash styles.
    twin->takeDashStyles(*this);
    return twin;
}
