/*
 * Reads straight lines from records and copies them. In both cases the node is built from
 * LineNodeArgs first and given its dash styles afterwards, so a line is complete only after that
 * second step.
 */
#include "label_document/nodes/mv_line_node.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "label_document/entity/mv_node_editor.h"
#include "label_document/entity/mv_node_helpers.h"

using Util = LabelJsonUtil;

std::shared_ptr<MvLineNode> MvLineNode::fromJson(const nlohmann::ordered_json &record)
{
    const QSizeF size = Util::readSize(record);
    LineNodeArgs line;
    line.width = size.width();
    line.height = size.height();
    line.thickness = Util::required(Util::readReal(record, "thickness"), "thickness");
    // An unknown or missing type gives a solid line, and the orientation likewise falls back to
    // horizontal; thickness has no such fallback.
    line.type = Util::readEnum<LvLineType>(Util::readText(record, "type")).value_or(LvLineType::solidLine);
    line.orientation = Util::readEnum<LvLineOrientation>(Util::readText(record, "orientation"))
                           .value_or(LvLineOrientation::horizontal);
    line.maxSize = Util::readOptionalSize(record, "max_size");
    auto node = std::make_shared<MvLineNode>(line, MvNodeHelpers::readCommonArgs(record));
    // Dash styles are set on the finished node and not through LineNodeArgs. copy() has the
    // matching step, and a new way of making lines would need one too.
    node->readDashStyles(record);
    return node;
}

QString MvLineNode::defLabel()
{
    return osTr(QStringLiteral("new_shape")) + QLatin1Char('-') + osTr(QStringLiteral("new_shape_line"));
}

std::shared_ptr<LabelCanvasNode> MvLineNode::copy(const NodeCopyArgs &args) const
{
    LineNodeArgs line;
    // The node's size wins when it is set; width and height serve only when there is none.
    const QSizeF stored = size.value_or(QSizeF(width, height));
    line.width = stored.width();
    line.height = stored.height();
    line.thickness = thickness;
    line.type = type;
    line.orientation = orientation;
    line.maxSize = maxSize;
    LabelNodeArgs common = MvNodeHelpers::copyCommonArgs(*this, args);
    // Lines join the copy word with an underscore, every other kind with a hyphen.
    if (const MvNodeEditor *editor = MvNodeHelpers::editorOf(args))
        common.label = editor->getDefNodeLabel(NodeCode::line, label.value_or(defLabel()) + QLatin1Char('_')
                                                                   + osTr(QStringLiteral("node_replica")));
    auto twin = std::make_shared<MvLineNode>(line, common);
    // Without this call the twin would keep the dash styles of a newly built line.
    twin->takeDashStyles(*this);
    return twin;
}
