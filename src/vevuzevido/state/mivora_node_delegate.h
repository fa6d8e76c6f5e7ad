// The host's side of node creation and node content; the base does nothing and answers empty results.
#pragma once

#include "vevuzevido/entity/will_new_node_info.h"

#include <QFuture>
#include <QList>
#include <QPointF>

#include <memory>
#include <optional>

class LabelCanvasNode;
class MivoraController;
class MvBaseAdapter;
class MvImageNode;

class MivoraNodeDelegate {
public:
    virtual ~MivoraNodeDelegate() = default;

    // True for the do-nothing base itself: the image operations are then skipped altogether.
    bool isDefault() const;

    // The node a new-element button arms; none lets the editor arm a plain one of the code.
    virtual QFuture<std::optional<WillNewNodeInfo>> onPressedNewNodeBar(NodeCode code, MivoraController &controller);
    // A node the host builds for a click on the canvas; none lets the adapter build its default node.
    virtual QFuture<std::shared_ptr<LabelCanvasNode>> builderCustomNode(MvBaseAdapter &adapter,
                                                                        MivoraController &controller,
                                                                        QPointF position,
                                                                        const WillNewNodeInfo &info);
    virtual QFuture<QList<LabelMaterialGroup>> builderMaterialGroup(MivoraController &controller);
    virtual QFuture<QList<LabelMaterialGroup>> builderSymbolGroup(MivoraController &controller);
    virtual QFuture<QList<LabelMaterialGroupChild>> builderMaterialChildren(MivoraController &controller,
                                                                            const LabelMaterialGroup &group,
                                                                            int groupIndex);
    virtual QFuture<QList<LabelMaterialGroupChild>> builderSymbolChildren(MivoraController &controller,
                                                                          const LabelMaterialGroup &group,
                                                                          int groupIndex);
    virtual void didSelectedMaterial(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                     int groupIndex, int childIndex);
    virtual void didSelectedSymbol(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                   int groupIndex, int childIndex);

    // The image operations get the top-most selected image node.
    virtual void imageCrop(MivoraController &controller, MvImageNode &node);
    virtual void imageOneClickCutout(MivoraController &controller, MvImageNode &node);
    virtual void imageReplaceDataSource(MivoraController &controller, MvImageNode &node);
    virtual void imageAddToMaterial(MvImageNode &node);
    // Processes the picture for the node's new effect type; answers whether that succeeded, so the panel
    // can put the previous type back instead of showing an effect the picture was not made for.
    virtual QFuture<bool> imageEffectTypeChange(MivoraController &controller, MvImageNode &node);
    // isFinal: false while the slider is dragged or scrolled, true at the end.
    virtual void imageEffectValueChange(MivoraController &controller, MvImageNode &node, bool isFinal,
                                        double value);

    static const std::shared_ptr<MivoraNodeDelegate> &defaultDelegate();
};
