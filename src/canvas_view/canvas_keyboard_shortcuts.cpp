/*
 * Matches key events against a list of bindings and runs the callbacks of those that fit. handle
 * walks the list and asks accepts about each binding, which in turn relies on phaseOf to tell
 * press, repeat and release apart. No state is kept between events.
 */
#include "canvas_view/canvas_keyboard_shortcuts.h"

#include <QKeyEvent>

std::optional<CanvasKeyboardShortcuts::Phase> CanvasKeyboardShortcuts::phaseOf(const QKeyEvent &event)
{
    if (event.type() == QEvent::KeyPress)
        return event.isAutoRepeat() ? Phase::repeat : Phase::down;
    if (event.type() == QEvent::KeyRelease && !event.isAutoRepeat())
        return Phase::up;
    return std::nullopt;
}

bool CanvasKeyboardShortcuts::accepts(const CanvasSingleActivator &activator, const QKeyEvent &event)
{
    const auto phase = phaseOf(event);
    if (!phase)
        return false;
    // The press passes here even with includeDown off; handle then reports it as handled without
    // running the callback. Repeats and releases with their flags off are refused outright.
    if (activator.canvasActivator) {
        if (*phase == Phase::repeat && !activator.includeRepeats)
            return false;
        if (*phase == Phase::up && !activator.includeUp)
            return false;
    } else if (*phase != Phase::down) {
        // Other activators react to the first press alone.
        return false;
    }
    if (event.key() != activator.trigger)
        return false;
    // Num Lock (the keypad flag) is ignored; every other modifier must be exactly as required.
    const Qt::KeyboardModifiers held = event.modifiers();
    // Shift and Meta have no setting in the activator, so holding either rejects the event: a
    // Control+Z binding ignores Control+Shift+Z.
    return bool(held & Qt::ControlModifier) == activator.control && !(held & Qt::ShiftModifier)
        && bool(held & Qt::AltModifier) == activator.alt && !(held & Qt::MetaModifier);
}

bool CanvasKeyboardShortcuts::handle(const QList<CanvasKeyBinding> &bindings, const QKeyEvent &event)
{
    bool handled = false;
    const auto phase = phaseOf(event);
    for (const CanvasKeyBinding &binding : bindings) {
        if (!accepts(binding.activator, event))
            continue;
        handled = true;
        const CanvasSingleActivator &a = binding.activator;
        const bool runs = !a.canvasActivator || (a.includeDown && phase == Phase::down)
            || (a.includeUp && phase == Phase::up) || (a.includeRepeats && phase == Phase::repeat);
        if (runs && binding.callback)
            binding.callback(event);
    }
    return handled;
}
