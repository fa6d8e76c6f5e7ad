#include "vevuzevido/entity/mv_line_adapter.h"

#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_line_node.h"

#include <algorithm>
#include <cmath>

MvLineAdapter::MvLineAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvLineNode>(NodeCode::line, std::move(customNodeBuilder), std::move(editView))
{
}

double MvLineAdapter::defaultThickness(const MivoraController &controller)
{
    const QSizeF label = controller.canvasSize;
    return std::clamp(std::min(label.width(), label.height()) / controller.unitScale * 0.01, 0.1, 5.0);
}

QFuture<LabelNodePtr> MvLineAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    Q_UNUSED(key);
    LineNodeArgs line;
    line.width = std::trunc(controller.canvasSize.width() / 2);
    line.height = 9;
    line.thickness = defaultThickness(controller);
    LabelNodeArgs args;
    args.offset = position;
    args.label = controller.getDefNodeLabel(NodeCode::line, MvLineNode::defLabel());
    LabelNodePtr node = std::make_shared<MvLineNode>(line, args);
    return QtFuture::makeReadyFuture(node);
}
