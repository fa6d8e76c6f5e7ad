#include "vevuzevido/entity/mv_date_time_adapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/nodes/mv_date_time_node.h"

MvDateTimeAdapter::MvDateTimeAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvDateTimeNode>(NodeCode::datetime, std::move(customNodeBuilder), std::move(editView))
{
}

QFuture<LabelNodePtr> MvDateTimeAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                    QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    Q_UNUSED(key);
    const QString label = controller.getDefNodeLabel(NodeCode::datetime, osTr(QStringLiteral("new_time")));
    LabelNodePtr node = std::make_shared<MvDateTimeNode>(label, position, defaultFontSize(controller),
                                                         kNewTextStyleHeight);
    return QtFuture::makeReadyFuture(node);
}
