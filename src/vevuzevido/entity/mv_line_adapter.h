// The adapter of line nodes: a new line half the label wide where the user clicks.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvLineNode;

class MvLineAdapter : public MvNodeAdapter<MvLineNode> {
public:
    explicit MvLineAdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // Stroke width for a new line or shape: a hundredth of the label's shorter side in millimetres,
    // between 0.1 and 5 points.
    static double defaultThickness(const MivoraController &controller);

    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
