// The common settings of a copy of an editor text-family or barcode node, named from its source.
#pragma once

#include "ostrel/label_canvas_node.h"

class MvNodeEditor;

class MvNodeCopy {
public:
    // The shared copy settings (MvNodeHelpers::copyCommonArgs) plus reference key, keep-ratio flag and
    // variable binding; in the editor the label is replicaLabel.
    static LabelNodeArgs nodeArgs(const LabelCanvasNode &source, const NodeCopyArgs &args, const char *newNodeKey);
    // A label unique among the code's nodes: the source's label (or the translated new-node text), "-"
    // and the translated "node_replica".
    static QString replicaLabel(const LabelCanvasNode &source, const MvNodeEditor &editor, const char *newNodeKey);
};
