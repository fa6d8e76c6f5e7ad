#include "vevuzevido/entity/mv_table_adapter.h"

#include "ostrel/label_utils.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_table_node.h"

MvTableAdapter::MvTableAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvTableNode>(NodeCode::table, std::move(customNodeBuilder), std::move(editView))
{
}

QSizeF MvTableAdapter::defaultSize(const QSizeF &canvasSize)
{
    return LabelUtils::sizeZoom(QSizeF(180, 90), canvasSize / 2, true);
}

QFuture<LabelNodePtr> MvTableAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                 QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    Q_UNUSED(key);
    LabelNodeArgs base = LvTableNode::defaultBaseArgs();
    base.label = controller.getDefNodeLabel(NodeCode::table, MvTableNode::defLabel());
    LabelNodePtr node = std::make_shared<MvTableNode>(position, defaultSize(controller.canvasSize), LvTableNodeArgs{}, base);
    return QtFuture::makeReadyFuture(node);
}
