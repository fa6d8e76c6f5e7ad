#include "vevuzevido/entity/mv_material_adapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_material_node.h"

#include <QLabel>

MvMaterialAdapter::MvMaterialAdapter(NodeCode code, GroupBuilder groupBuilder, ChildrenBuilder childrenBuilder,
                                     SelectionHook selectionHook, CustomNodeBuilder customNodeBuilder,
                                     EditViewFactory editView)
    : MvNodeAdapter<MvMaterialNode>(code, std::move(customNodeBuilder), std::move(editView)),
      groupBuilder(std::move(groupBuilder)), childrenBuilder(std::move(childrenBuilder)),
      selectionHook(std::move(selectionHook))
{
}

QString MvMaterialAdapter::groupTitleText(const LabelMaterialGroup &group)
{
    if (!group.title)
        return {};
    QWidget holder;
    const auto *title = qobject_cast<QLabel *>(group.title(&holder));
    return title ? title->text() : QString();
}

QFuture<LabelNodePtr> MvMaterialAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                    QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(key);
    if (!info.material)
        return QtFuture::makeReadyFuture(LabelNodePtr());
    const WillNewMaterial &material = *info.material;
    const bool isMaterial = nodeCode() == NodeCode::material;
    (isMaterial ? lastMaterial : lastSymbol) = material;
    const QString base = osTr(isMaterial ? QStringLiteral("new_material") : QStringLiteral("new_symbol"));
    const double side = kSideShare * std::min(controller.canvasSize.width(), controller.canvasSize.height());

    ImageNodeArgs image;
    image.content = material.child.content.toUtf8();
    image.imageType = material.child.nodeImageType;
    image.fill = ImageFill::origin;
    MaterialNodeArgs catalogue;
    catalogue.groupName = groupTitleText(material.group);
    catalogue.groupIndex = material.groupIndex;
    catalogue.index = material.childIndex;
    LabelNodeArgs args;
    args.offset = position;
    args.ratioBox = true;
    args.label = controller.getDefNodeLabel(nodeCode(), base);
    LabelNodePtr node = std::make_shared<MvMaterialNode>(image, catalogue, QSizeF(side, side), args);
    return QtFuture::makeReadyFuture(node);
}
