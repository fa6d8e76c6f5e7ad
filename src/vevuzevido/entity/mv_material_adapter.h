// The adapter of material or symbol nodes: the picker's loaders and a new catalogue picture where the
// user clicks; it remembers the last choice so the picker opens on its group.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/entity/will_new_node_info.h"

class MvMaterialNode;

class MvMaterialAdapter : public MvNodeAdapter<MvMaterialNode> {
public:
    using GroupBuilder = std::function<QFuture<QList<LabelMaterialGroup>>(MivoraController &controller)>;
    using ChildrenBuilder = std::function<QFuture<QList<LabelMaterialGroupChild>>(
        MivoraController &controller, const LabelMaterialGroup &group, int groupIndex)>;
    using SelectionHook = std::function<void(const LabelMaterialGroup &group, const LabelMaterialGroupChild &child,
                                             int groupIndex, int childIndex)>;
    // A new node's side as a share of the label's shorter side.
    static constexpr double kSideShare = 0.24;

    // code: material or symbol.
    MvMaterialAdapter(NodeCode code, GroupBuilder groupBuilder = {}, ChildrenBuilder childrenBuilder = {},
                      SelectionHook selectionHook = {}, CustomNodeBuilder customNodeBuilder = {},
                      EditViewFactory editView = {});

    GroupBuilder groupBuilder;
    ChildrenBuilder childrenBuilder;
    SelectionHook selectionHook;
    std::optional<WillNewMaterial> lastMaterial;
    std::optional<WillNewMaterial> lastSymbol;

    // Needs the armed info's material; none without it. The node's code is material whichever adapter
    // makes it.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;

    // The text of a group's title view (a label), empty when it has none.
    static QString groupTitleText(const LabelMaterialGroup &group);
};
