#include "vevuzevido/state/mivora_node_delegate.h"

#include "ostrel/label_canvas_node.h"

#include <typeinfo>

bool MivoraNodeDelegate::isDefault() const
{
    return typeid(*this) == typeid(MivoraNodeDelegate);
}

QFuture<std::optional<WillNewNodeInfo>> MivoraNodeDelegate::onPressedNewNodeBar(NodeCode, MivoraController &)
{
    return QtFuture::makeReadyFuture(std::optional<WillNewNodeInfo>());
}

QFuture<std::shared_ptr<LabelCanvasNode>> MivoraNodeDelegate::builderCustomNode(MvBaseAdapter &, MivoraController &,
                                                                                QPointF, const WillNewNodeInfo &)
{
    return QtFuture::makeReadyFuture(std::shared_ptr<LabelCanvasNode>());
}

QFuture<QList<LabelMaterialGroup>> MivoraNodeDelegate::builderMaterialGroup(MivoraController &)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroup>());
}

QFuture<QList<LabelMaterialGroup>> MivoraNodeDelegate::builderSymbolGroup(MivoraController &)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroup>());
}

QFuture<QList<LabelMaterialGroupChild>> MivoraNodeDelegate::builderMaterialChildren(MivoraController &,
                                                                                    const LabelMaterialGroup &, int)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroupChild>());
}

QFuture<QList<LabelMaterialGroupChild>> MivoraNodeDelegate::builderSymbolChildren(MivoraController &,
                                                                                  const LabelMaterialGroup &, int)
{
    return QtFuture::makeReadyFuture(QList<LabelMaterialGroupChild>());
}

void MivoraNodeDelegate::didSelectedMaterial(const LabelMaterialGroup &, const LabelMaterialGroupChild &, int, int) {}
void MivoraNodeDelegate::didSelectedSymbol(const LabelMaterialGroup &, const LabelMaterialGroupChild &, int, int) {}
void MivoraNodeDelegate::imageCrop(MivoraController &, MvImageNode &) {}
void MivoraNodeDelegate::imageOneClickCutout(MivoraController &, MvImageNode &) {}
void MivoraNodeDelegate::imageReplaceDataSource(MivoraController &, MvImageNode &) {}
void MivoraNodeDelegate::imageAddToMaterial(MvImageNode &) {}
QFuture<bool> MivoraNodeDelegate::imageEffectTypeChange(MivoraController &, MvImageNode &)
{
    return QtFuture::makeReadyFuture(true);
}
void MivoraNodeDelegate::imageEffectValueChange(MivoraController &, MvImageNode &, bool, double) {}

const std::shared_ptr<MivoraNodeDelegate> &MivoraNodeDelegate::defaultDelegate()
{
    static const auto instance = std::make_shared<MivoraNodeDelegate>();
    return instance;
}
