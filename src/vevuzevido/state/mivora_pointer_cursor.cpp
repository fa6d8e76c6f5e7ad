#include "vevuzevido/state/mivora_pointer_cursor.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/label_mouse_cursors.h"

bool MivoraPointerCursor::inside(const MivoraController &controller, const InfiniteCanvasNode &node, QPointF local)
{
    const QRectF box(node.offset(), node.realSize());
    const QPointF p = node.angle != 0 ? controller.getNodeAngleZeroPosition(node, local, box.center()) : local;
    return box.contains(p);
}

QCursor MivoraPointerCursor::cursorFor(const MivoraController &controller)
{
    const QCursor standard(Qt::ArrowCursor);
    const LabelMouseCursors &set = LabelMouseCursors::instance();
    if (controller.willNewNode) {
        const auto kind = LabelMouseCursors::kindOf(controller.willNewNode->code, controller.willNewNode->shapeType);
        return kind ? set.cursor(*kind).value_or(standard) : standard;
    }
    if (controller.spacePressed())
        return QCursor(Qt::PointingHandCursor);
    if (controller.handleDragging)
        return standard;
    const QPointF local = controller.toLocal(controller.mousePosition);
    for (const NodePtr &node : controller.nodes) {
        if (inside(controller, *node, local))
            return set.cursor(LabelMouseCursors::Kind::move).value_or(standard);
    }
    return standard;
}
