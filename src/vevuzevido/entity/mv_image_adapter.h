// The adapter of image nodes: a new picture from the host's prepared file where the user clicks.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvImageNode;

class MvImageAdapter : public MvNodeAdapter<MvImageNode> {
public:
    explicit MvImageAdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // Needs the armed info's image request; none without it.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
