// Runs a controller's key bindings for the key events that reach the canvas.
#pragma once

#include "canvas/canvas_single_activator.h"

#include <QList>

class QKeyEvent;

class CanvasKeyboardShortcuts {
public:
    enum class Phase { down, repeat, up };

    // The phase of a key event; empty for the release half of an auto-repeat, which is not a key up.
    static std::optional<Phase> phaseOf(const QKeyEvent &event);

    // Whether the activator takes the event: its phase, its key and exactly its modifiers.
    static bool accepts(const CanvasSingleActivator &activator, const QKeyEvent &event);

    // Applies every binding in order, without stopping at the first match; true when any accepted.
    // An accepting binding whose phase flags exclude the event still counts as handled.
    static bool handle(const QList<CanvasKeyBinding> &bindings, const QKeyEvent &event);
};
