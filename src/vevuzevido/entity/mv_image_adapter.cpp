#include "vevuzevido/entity/mv_image_adapter.h"

#include "ostrel/label_localizations_delegate.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_image_node.h"

MvImageAdapter::MvImageAdapter(CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : MvNodeAdapter<MvImageNode>(NodeCode::image, std::move(customNodeBuilder), std::move(editView))
{
}

QFuture<LabelNodePtr> MvImageAdapter::createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                                 QPointF position, const std::optional<QString> &key)
{
    Q_UNUSED(key);
    if (!info.image)
        return QtFuture::makeReadyFuture(LabelNodePtr());
    const WillNewImage &request = *info.image;
    ImageNodeArgs image;
    image.imageType = NodeImageType::binary;
    image.content = request.imageData.toUtf8();
    image.binaryPath = request.filePath;
    if (request.processedImageData)
        image.effectContent = request.processedImageData->toUtf8();
    image.effectType = NodeImageEffectType::blackAndWhite;
    image.effectValue = request.effectValue;
    image.templateSize = controller.canvasSize;
    LabelNodeArgs args;
    args.offset = position;
    args.ratioBox = true;
    args.label = controller.getDefNodeLabel(NodeCode::image, osTr(QStringLiteral("new_image")));
    LabelNodePtr node = std::make_shared<MvImageNode>(image, request.nodeSize, args);
    return QtFuture::makeReadyFuture(node);
}
