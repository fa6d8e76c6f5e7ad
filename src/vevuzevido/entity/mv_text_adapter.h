// The adapter of text nodes: new text nodes with the label-sized defaults.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvTextNode;

class MvTextAdapter : public MvNodeAdapter<MvTextNode> {
public:
    static constexpr double kNewTextStyleHeight = 0.2;

    explicit MvTextAdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // Named "Text" (translated, made unique), font size from the label height, the translated
    // double-click hint as its text.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
