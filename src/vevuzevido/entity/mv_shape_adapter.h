// The adapter of shape nodes: a new square-boxed shape of the armed type where the user clicks.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvShapeNode;

class MvShapeAdapter : public MvNodeAdapter<MvShapeNode> {
public:
    explicit MvShapeAdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // The default name of a shape of the type.
    static QString getDefLabel(LvShapeNodeType type);

    // Needs the armed info's shape type; none without it.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
