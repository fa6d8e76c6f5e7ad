// The adapter of date/time nodes: new nodes sized to the label, showing the current date and time.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvDateTimeNode;

class MvDateTimeAdapter : public MvNodeAdapter<MvDateTimeNode> {
public:
    static constexpr double kNewTextStyleHeight = 0.1;

    explicit MvDateTimeAdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // Named "Time" (translated, made unique), font size from the label height; the key is not used.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
