#include "vevuzevido/entity/mv_text_adapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"

MvTextAdapter::MvTextAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvTextNode>(NodeCode::text, std::move(customNodeBuilder), std::move(editView))
{
}

QFuture<LabelNodePtr> MvTextAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    const QString label = controller.getDefNodeLabel(NodeCode::text, osTr(QStringLiteral("new_text")));
    LabelNodePtr node = std::make_shared<MvTextNode>(key, label, position, osTr(QStringLiteral("text_double_input")),
                                                     defaultFontSize(controller), kNewTextStyleHeight);
    return QtFuture::makeReadyFuture(node);
}
