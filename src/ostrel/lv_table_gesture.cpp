/*
 * Keeps the start and end points of a tap or drag, asks the node which cells the rectangle between
 * them covers, and stores the answer as the node's selection, followed by a redraw. hover() feeds
 * the node's hovered cell, which onPanUpdate() uses to skip moves inside one cell, so hover() has
 * to run first for the same pointer move. enter() and exit() switch the canvas's double tap off
 * and on.
 */
#include "ostrel/lv_table_gesture.h"

#include "canvas/infinite_canvas_controller.h"
#include "ostrel/lv_table_node.h"

#include <QRectF>

LvTableGesture::LvTableGesture(LvTableNode &node, InfiniteCanvasController *controller,
                               std::function<void()> updateView)
    : node(node), controller(controller), updateView_(std::move(updateView))
{
}

bool LvTableGesture::active() const
{
    return controller && !controller->spacePressed();
}

QCursor LvTableGesture::cellCursor() const
{
    if (controller && controller->spacePressed())
        return controller->cursor();
    return QCursor(Qt::ArrowCursor);
}

void LvTableGesture::hover(const QPointF &position)
{
    // Off the cells, cellAt() gives nothing and the last hovered cell stays.
    if (const auto cell = node.cellAt(position); cell && cell != node.hoverCell)
        node.onCellMouseEnter(cell->startRow, cell->startColumn);
}

void LvTableGesture::enter()
{
    if (active())
        canvasDoubleTap(true);
}

void LvTableGesture::exit()
{
    if (active())
        canvasDoubleTap(false);
}

void LvTableGesture::onTapUp(const QPointF &position)
{
    if (!active())
        return;
    startOffset = position;
    endOffset = position;
    const auto range = checkSelect();
    // The hook sees the tapped range while the old selection is still in place.
    node.onGestureTapUp(range);
    // A tap that hits no cells leaves the old selection in place; onPanUpdate(), in contrast, also
    // passes on an empty range.
    if (range && range != node.selection)
        select(range);
}

void LvTableGesture::onPanStart(const QPointF &position)
{
    if (!active())
        return;
    isPanning = true;
    startOffset = position;
    endOffset = position;
    lastHover = node.hoverCell;
    const auto range = checkSelect();
    if (range && range != node.selection)
        select(range);
}

void LvTableGesture::onPanUpdate(const QPointF &position)
{
    if (!active())
        return;
    endOffset = position;
    // The range changes only when the pointer has entered another cell since the last computation.
    if (lastHover && lastHover == node.hoverCell)
        return;
    lastHover = node.hoverCell;
    const auto range = checkSelect();
    if (range != node.selection)
        select(range);
}

void LvTableGesture::onPanEnd()
{
    if (!active())
        return;
    canvasDoubleTap(false);
    isPanning = false;
}

void LvTableGesture::onPanCancel()
{
    if (!active())
        return;
    if (isPanning)
        canvasDoubleTap(false);
    isPanning = false;
}

std::optional<LvTableSelection> LvTableGesture::checkSelect() const
{
    if (!startOffset || !endOffset)
        return std::nullopt;
    // A drag up or to the left gives a negative size, which normalized() turns round: from (50,
    // 40) to (10, 10) becomes a 40 by 30 rectangle at (10, 10).
    return node.checkRectSelection(QRectF(*startOffset, *endOffset).normalized());
}

void LvTableGesture::updateView()
{
    if (updateView_)
        updateView_();
}

void LvTableGesture::canvasDoubleTap(bool value)
{
    if (controller && controller->doubleTapDisabled != value)
        controller->doubleTapDisabled = value;
}

void LvTableGesture::select(const std::optional<LvTableSelection> &range)
{
    node.selection = range;
    updateView();
}
