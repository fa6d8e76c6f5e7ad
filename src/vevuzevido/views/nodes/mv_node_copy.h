// Where a copy of an editor node lands and what it is called.
#pragma once

#include "ostrel/label_canvas_node.h"

class MivoraController;

struct MvCopyPlacement {
    QPointF offset;
    std::optional<QString> label;
};

class MvNodeCopy {
public:
    // The copy's node arguments: every common setting of the source, the given key, and offset and label
    // from place.
    static LabelNodeArgs nodeArgs(const LabelCanvasNode &source, const NodeCopyArgs &args, const char *newNodeKey);
    // In the editor: placeIn. On another label canvas: that canvas's paste offset, the label kept.
    // Without a canvas: the given offset, else the source's moved by (10, 10), the label kept.
    static MvCopyPlacement place(const LabelCanvasNode &source, const NodeCopyArgs &args, const char *newNodeKey);
    // The paste offset in the editor and a label unique among the code's nodes: the source's label (or the
    // translated new-node text), "-" and the translated "node_replica".
    static MvCopyPlacement placeIn(const LabelCanvasNode &source, const MivoraController &editor,
                                   const char *newNodeKey);
};
