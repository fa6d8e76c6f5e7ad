/*
 * Translates pointer, drag and key events into calls on the controller, which holds nearly all the
 * shared state: selection, marquee corners, drag start and modifier flags. A press picks the
 * selection or opens a marquee, moves extend the marquee or drag the nodes, and the release
 * settles the selection and records an undo step. The release must be handled before onDragEnd,
 * which clears the drag start that it reads.
 */
#include "canvas_view/canvas_listener.h"

#include "canvas_view/canvas_keyboard_shortcuts.h"
#include "canvas/infinite_canvas_controller.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>

#include <utility>

namespace canvas_listener_detail {
// A drag whose end lies at least this far (viewport pixels) from its start records an undo step.
constexpr double kMovementThreshold = 1.0;
} // namespace canvas_listener_detail

CanvasListener::CanvasListener(InfiniteCanvasController &controller) : controller_(controller) {}

void CanvasListener::onPointerDown(const QMouseEvent &event, QPointF position)
{
    InfiniteCanvasController &c = controller_;
    c.setMouseDown(true);
    // Remembered for the release, which has to treat a right click differently.
    secondaryPress_ = event.buttons() == Qt::RightButton;
    // A custom handler may take the press, but the pointer already counts as down; onPointerUp or
    // onPointerCancel resets that.
    if (c.onCanvasPointerDownCustom(event))
        return;

    // A right press on empty canvas clears the selection. On a node, Shift adds it, an already
    // selected node keeps the selection as it is, and any other node becomes the sole selection.
    if (event.buttons() == Qt::RightButton) {
        const auto hit = c.checkLocalPosition(position);
        if (!hit) {
            c.deselectAll();
            return;
        }
        if (c.shiftPressed() && !c.isSelected(*hit)) {
            c.select(*hit);
            return;
        }
        if (c.isSelected(*hit)) {
            c.cacheSelectedOrigins();
            return;
        }
        c.setSelection(OrderedKeySet(QStringList{*hit}));
        return;
    }

    if (const auto hit = c.checkLocalPosition(position); hit && c.isSelected(*hit)) {
        // A multi-selection stays intact for dragging.
        c.cacheSelectedOrigins();
        return;
    }
    c.pressedKey = c.checkSelection(position, false, !c.shiftPressed());
    // With Space held a drag pans, so no marquee is opened. Both corners start at the press,
    // giving an empty rectangle.
    if (!c.pressedKey && !c.spacePressed()) {
        c.marqueeStart = position;
        c.marqueeEnd = position;
    }
    if (c.pressedKey && c.isHovered(*c.pressedKey))
        c.deselect(*c.pressedKey);
}

void CanvasListener::onPointerMove(QPointF position)
{
    InfiniteCanvasController &c = controller_;
    c.marqueeEnd = position;
    // marqueeStart decides whether a marquee is open, as the end is written on every move.
    if (!c.marqueeStart || !c.marqueeEnd)
        return;
    // Pressing Space in the middle of a marquee abandons it.
    if (c.spacePressed()) {
        c.marqueeStart.reset();
        c.marqueeEnd.reset();
        c.checkSelection(c.mousePosition, true);
        return;
    }
    c.checkMarqueeSelection(true);
}

bool CanvasListener::dragMoved() const
{
    if (!controller_.dragStart)
        return false;
    // The drag start is in window coordinates and the mouse position in viewport ones, so the
    // view's offset is removed. With the view at (200, 50), a start of (300, 150) becomes (100,
    // 100); a pointer at (100.5, 100) has moved 0.5, too little for an undo step.
    const QPointF start = *controller_.dragStart - windowOffset_;
    return QLineF(start, controller_.mousePosition).length() >= canvas_listener_detail::kMovementThreshold;
}

void CanvasListener::onPointerUp(const QSinglePointEvent &event, QPointF position)
{
    InfiniteCanvasController &c = controller_;
    // A secondary click keeps a multiple selection: the context menu acts on all of it.
    if (!c.dragStart && !secondaryPress_) {
        // A press on a selected node left the selection alone in case a drag followed. None did,
        // so the click is applied now.
        if (c.shiftPressed())
            c.checkSelection(position);
        else if (c.selectionLength() > 1)
            c.checkSelection(position, false, true);
    }
    if (c.dragStart && !c.customDragging && c.hasSelection() && dragMoved())
        c.addChangeStack(true);
    // Has to run before the corners are reset below.
    if (c.marqueeStart && c.marqueeEnd)
        c.checkMarqueeSelection();
    c.pressedKey.reset();
    c.setMouseDown(false);
    c.marqueeEnd.reset();
    c.marqueeStart.reset();
    c.onCanvasPointerUp(event);
}

void CanvasListener::onPointerCancel()
{
    controller_.setMouseDown(false);
    controller_.pressedKey.reset();
    // Ends the drag without recording an undo step, yet a custom drag is still told that it is
    // over.
    onDragEnd();
}

void CanvasListener::onPointerHover(QPointF position)
{
    InfiniteCanvasController &c = controller_;
    c.mousePosition = position;
    emit c.hoverEvent(position);
    const auto hit = c.checkSelection(c.mousePosition, true);
    // Recomputed on every hover, so the caller must read hoverWantsCursorRefresh after this call
    // and before the next one.
    cursorRefresh_ = hit.has_value() && showingDefaultCursor_;
    if (cursorRefresh_)
        c.updateTemplate(false);
}

void CanvasListener::onDoubleTap(QPointF position)
{
    InfiniteCanvasController &c = controller_;
    if (c.shiftPressed())
        return;
    const auto key = c.checkLocalPosition(position);
    const NodePtr node = key ? c.getNode(*key) : nullptr;
    if (!node)
        return;
    // Selects first, so the double-tap handler finds its node in the selection.
    if (!c.isSelected(node->key))
        c.select(node->key);
    c.onDoubleTapDownNode(node);
}

void CanvasListener::onDragStart(QPointF window)
{
    InfiniteCanvasController &c = controller_;
    c.mousePosition = window;
    c.dragStart = window;
    // The custom handler is asked only while the pointer is down without Space, and its answer
    // holds for the whole drag.
    c.customDragging = c.mouseDown() && !c.spacePressed() && c.onCanvasDragStartCustom(window - windowOffset_);
}

void CanvasListener::onDragUpdate(QPointF window, QPointF viewport, QPointF change, double scale)
{
    InfiniteCanvasController &c = controller_;
    c.mousePosition = viewport;
    // Without a pressed pointer the gesture is a zoom. Otherwise a custom drag goes first, then
    // panning with Space, then moving nodes, which Control suppresses.
    if (!c.mouseDown()) {
        c.setScale(scale);
    } else if (c.customDragging) {
        c.onCanvasDragUpdateCustom(viewport);
    } else if (c.spacePressed()) {
        // Converts pixels to canvas units: 30 pixels at scale 2 are 15 units.
        c.pan(change / c.getScale());
    } else if (!c.controlPressed()) {
        c.moveSelection(window);
    }
}

void CanvasListener::onDragEnd()
{
    controller_.dragStart.reset();
    // Clears the flag before the callback, so a cancel followed by a drag end notifies the handler
    // once.
    if (std::exchange(controller_.customDragging, false))
        controller_.onCanvasDragEndCustom();
}

void CanvasListener::updateModifiers(const QKeyEvent &event)
{
    const auto phase = CanvasKeyboardShortcuts::phaseOf(event);
    if (!phase || *phase == CanvasKeyboardShortcuts::Phase::repeat)
        return;
    const bool down = *phase == CanvasKeyboardShortcuts::Phase::down;
    switch (event.key()) {
    case Qt::Key_Shift:
        controller_.setShiftPressed(down);
        break;
    case Qt::Key_Control:
        controller_.setControlPressed(down);
        break;
    case Qt::Key_Meta:
        controller_.setMetaPressed(down);
        break;
    case Qt::Key_Space:
        controller_.setSpacePressed(down);
        break;
    default:
        break;
    }
}

bool CanvasListener::onKey(const QKeyEvent &event)
{
    using Phase = CanvasKeyboardShortcuts::Phase;
    // Runs before the bindings, so a callback that reads the controller's modifier flags sees this
    // key already counted.
    updateModifiers(event);
    const auto phase = CanvasKeyboardShortcuts::phaseOf(event);
    const bool handled = CanvasKeyboardShortcuts::handle(controller_.keyboardShortcuts(), event);
    // Only a handled repeat marks the key as held; a single press leaves no run to end.
    if (phase == Phase::repeat && handled) {
        heldKey_ = event.key();
    } else if (phase == Phase::up && heldKey_ == event.key()) {
        heldKey_.reset();
        // A release no binding takes (a modifier was pressed during the hold) still ends the hold's run.
        if (!handled)
            controller_.endLiveChange();
    }
    return handled;
}

void CanvasListener::onKeyboardLost()
{
    if (std::exchange(heldKey_, std::nullopt))
        controller_.endLiveChange();
    // Keys let go while another widget had the keyboard never tell the canvas: none of them is held now, or a
    // Space lost this way would keep every later drag panning.
    controller_.setShiftPressed(false);
    controller_.setControlPressed(false);
    controller_.setMetaPressed(false);
    controller_.setSpacePressed(false);
}
