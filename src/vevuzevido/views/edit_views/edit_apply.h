// How a property panel hands what it wrote into the selected nodes to the editor: repaint always, and an
// undo step always, never, or only when the nodes changed.
#pragma once

class MivoraController;
class MvBaseAdapter;

enum class EditApplyMode {
    full,        // discrete choices: one undo step every time
    live,        // typed and stepped values: shown at once, no undo step
    conditional, // bindings, serial and date/time sections: a step only when the nodes differ
};

class EditApply {
public:
    // Nothing happens without an adapter, a controller or edited nodes.
    static void apply(MvBaseAdapter *adapter, MivoraController *controller, EditApplyMode mode);
    // The companion of live apply when a box is left: one step unless the nodes equal the last snapshot.
    static void commitStep(MivoraController *controller);
};
