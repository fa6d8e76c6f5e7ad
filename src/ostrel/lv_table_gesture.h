// The pointer layer over a table: turns taps and drags (in the table's coordinates) into a cell range,
// tracks the hovered cell, and keeps the canvas's double tap away while the pointer is over the table.
#pragma once

#include "ostrel/lv_table_selection.h"

#include <QCursor>
#include <QPointF>

#include <functional>
#include <optional>

class InfiniteCanvasController;
class LvTableNode;

class LvTableGesture {
public:
    // updateView redraws the table (a tap or drag changes only the table's own view).
    LvTableGesture(LvTableNode &node, InfiniteCanvasController *controller, std::function<void()> updateView = {});

    LvTableNode &node;
    InfiniteCanvasController *controller;

    std::optional<QPointF> startOffset;
    std::optional<QPointF> endOffset;
    std::optional<LvTableSelection> lastHover;
    bool isPanning = false;

    // Without a controller, or while Space is held (Space and drag pan the canvas), the table takes no
    // pointer input: every handler below then does nothing.
    bool active() const;
    // The cursor over a cell: the arrow, or the canvas's own while Space is held.
    QCursor cellCursor() const;

    // The pointer moved over the table: the cell under it becomes the node's hovered cell.
    void hover(const QPointF &position);
    // The pointer entered or left the table's area.
    void enter();
    void exit();

    void onTapUp(const QPointF &position);
    void onPanStart(const QPointF &position);
    void onPanUpdate(const QPointF &position);
    void onPanEnd();
    void onPanCancel();

    std::optional<LvTableSelection> checkSelect() const;
    void updateView();
    void canvasDoubleTap(bool value);

private:
    void select(const std::optional<LvTableSelection> &range);
    std::function<void()> updateView_;
};
