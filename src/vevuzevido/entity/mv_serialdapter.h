// The adapter of serial-number nodes: new decimal counters from "0000", sized to the label.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"

class MvSerialNode;

class MvSerialdapter : public MvNodeAdapter<MvSerialNode> {
public:
    static constexpr double kNewTextStyleHeight = 0.1;

    explicit MvSerialdapter(CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});

    // The index a new serial node or barcode counts from: the data row shown, or 0 without data rows.
    static int newSerialIndex(const MivoraController &controller);

    // Named "Sequence" (translated, made unique), font size from the label height; the key is not used.
    QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info, QPointF position,
                                     const std::optional<QString> &key) override;
};
