#include "vevuzevido/entity/mv_shape_adapter.h"

#include "vevuzevido/entity/mv_line_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_shape_node.h"

#include <cmath>

MvShapeAdapter::MvShapeAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvShapeNode>(NodeCode::path, std::move(customNodeBuilder), std::move(editView))
{
}

QString MvShapeAdapter::getDefLabel(LvShapeNodeType type)
{
    return MvShapeNode::defLabel(type);
}

QFuture<LabelNodePtr> MvShapeAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                 QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(key);
    if (!info.shapeType)
        return QtFuture::makeReadyFuture(LabelNodePtr());
    ShapeNodeArgs shape;
    shape.type = *info.shapeType;
    shape.thickness = MvLineAdapter::defaultThickness(controller);
    const double side = std::trunc(std::min(controller.canvasSize.width(), controller.canvasSize.height()) / 2);
    LabelNodeArgs args;
    args.offset = position;
    args.label = controller.getDefNodeLabel(NodeCode::path, getDefLabel(*info.shapeType));
    LabelNodePtr node = std::make_shared<MvShapeNode>(shape, QSizeF(side, side), args);
    return QtFuture::makeReadyFuture(node);
}
