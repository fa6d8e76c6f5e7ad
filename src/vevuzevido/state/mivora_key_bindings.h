// The editor's canvas shortcut table: clipboard, undo, host commands, nudging, zoom, text toggles, turns.
#pragma once

#include "canvas/canvas_single_activator.h"

#include <QList>

class MivoraController;

class MivoraKeyBindings {
public:
    // Fraction of a millimetre that Ctrl+arrow moves the selection.
    static constexpr double kFineNudge = 0.05;

    // Whether a text field on the canvas has the keyboard: a text node or a table cell edited in place.
    static bool keyboardTakenInPlace(const MivoraController &controller);

    // The editor's own bindings, to follow the engine's Delete and Backspace.
    static QList<CanvasKeyBinding> bindings(MivoraController &controller);

    // Bold, italic and underline flip against the top-most selected text-family node.
    enum class TextToggle { bold, italic, underline };
    static void toggleTextStyle(MivoraController &controller, TextToggle toggle);

    // Moves the selection by (dx, dy) canvas points; tables with a cell selection keep their arrows.
    // With record, one undo step is recorded unless nothing moved.
    static void nudge(MivoraController &controller, double dx, double dy, bool record);
};
