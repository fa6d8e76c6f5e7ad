// Turns pointer and keyboard input on the canvas into scene-controller state: selection, hover,
// marquee, modifiers, node moves, view pan and undo steps.
#pragma once

#include <QPointF>

#include <optional>

class InfiniteCanvasController;
class QKeyEvent;
class QMouseEvent;
class QSinglePointEvent;

class CanvasListener {
public:
    explicit CanvasListener(InfiniteCanvasController &controller);

    // Raw pointer events; positions in viewport coordinates. The press takes the keyboard focus
    // itself (the view does that before calling).
    void onPointerDown(const QMouseEvent &event, QPointF position);
    void onPointerMove(QPointF position);
    void onPointerUp(const QSinglePointEvent &event, QPointF position);
    void onPointerCancel();
    void onPointerHover(QPointF position);
    // Answers whether the caller should refresh the cursor (a node is hovered under the default cursor).
    bool hoverWantsCursorRefresh() const { return cursorRefresh_; }
    // The double-tap recogniser's second press, viewport coordinates.
    void onDoubleTap(QPointF position);

    // Drag gestures the viewer reports before its own handling. window: the focal point in window
    // coordinates; viewport: the same in viewport coordinates; change: movement since the last update.
    void onDragStart(QPointF window);
    void onDragUpdate(QPointF window, QPointF viewport, QPointF change, double scale);
    void onDragEnd();

    // Every key event that reaches the canvas; true when a binding took it.
    bool onKey(const QKeyEvent &event);
    // The canvas lost the keyboard: a held key's release will not come here, so its run of changes ends now.
    void onKeyboardLost();

    // The view's offset in the window, so that window and viewport positions can be compared.
    void setWindowOffset(QPointF offset) { windowOffset_ = offset; }

    // Set by the view while the current cursor is the controller's default one.
    void setShowingDefaultCursor(bool value) { showingDefaultCursor_ = value; }

private:
    void updateModifiers(const QKeyEvent &event);
    // Whether a drag moved far enough to be worth an undo step.
    bool dragMoved() const;

    InfiniteCanvasController &controller_;
    QPointF windowOffset_;
    bool showingDefaultCursor_ = true;
    bool cursorRefresh_ = false;
    bool secondaryPress_ = false;
    // The key whose auto-repeats a binding is acting on, until its release.
    std::optional<int> heldKey_;
};
