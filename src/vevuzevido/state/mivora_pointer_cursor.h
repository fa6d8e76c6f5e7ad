// Which mouse cursor the editor's canvas shows: the pending new node's, the move cursor over a node.
#pragma once

#include <QCursor>
#include <QPointF>

class InfiniteCanvasNode;
class MivoraController;

class MivoraPointerCursor {
public:
    static QCursor cursorFor(const MivoraController &controller);
    // Whether a canvas point lies in the node's rectangle, turned with the node.
    static bool inside(const MivoraController &controller, const InfiniteCanvasNode &node, QPointF local);
};
