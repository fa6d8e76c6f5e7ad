#include "vevuzevido/entity/mv_serialdapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "label_document/label_config.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_serial_node.h"

MvSerialdapter::MvSerialdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvSerialNode>(NodeCode::serialNumber, std::move(customNodeBuilder), std::move(editView))
{
}

int MvSerialdapter::newSerialIndex(const MivoraController &controller)
{
    // A counter placed while a data row is shown counts from that row, as the row's other counters do.
    return controller.variableStorages.isEmpty() ? 0 : controller.variableStoragesIndex;
}

QFuture<LabelNodePtr> MvSerialdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                 QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(info);
    Q_UNUSED(key);
    const QString label = controller.getDefNodeLabel(NodeCode::serialNumber, osTr(QStringLiteral("new_serial")));
    LabelNodePtr node = std::make_shared<MvSerialNode>(
        label, position, LabelConfig::serialDefault(LvSerialNumberType::radix_10), newSerialIndex(controller),
        defaultFontSize(controller), kNewTextStyleHeight);
    return QtFuture::makeReadyFuture(node);
}
