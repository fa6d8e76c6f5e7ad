// A key binding trigger of the canvas: the key, the modifiers it requires and the key phases it runs on.
#pragma once

#include <Qt>

#include <functional>

class QKeyEvent;

struct CanvasSingleActivator {
    Qt::Key trigger = Qt::Key_unknown;
    // Control required held (else required released); Shift and meta are always required released.
    bool control = true;
    bool alt = false;
    bool includeDown = true;
    bool includeRepeats = false;
    bool includeUp = false;
    // False for the toolkit's plain single-key activator: key down only, every modifier released, and
    // the callback runs whatever the key phase flags say.
    bool canvasActivator = true;

    // The toolkit's plain activator of a key.
    static CanvasSingleActivator plain(Qt::Key key)
    {
        return {.trigger = key, .control = false, .canvasActivator = false};
    }
};

// One entry of a controller's binding map; maps are lists kept in insertion order.
struct CanvasKeyBinding {
    CanvasSingleActivator activator;
    std::function<void(const QKeyEvent &event)> callback;
};
