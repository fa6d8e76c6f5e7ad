// How a property panel hands what it wrote into the selected nodes to the editor: repaint always, and an
// undo step always, never, or only when the nodes changed.
#pragma once

class MivoraController;
class MvBaseAdapter;

enum class EditApplyMode {
    full,        // discrete choices: one undo step every time
    live,        // typed and stepped values: shown at once, one step for the whole run of changes
    conditional, // bindings, serial and date/time sections: a step only when the nodes differ
};

class EditApply {
public:
    // Nothing happens without an adapter, a controller or edited nodes.
    static void apply(MvBaseAdapter *adapter, MivoraController *controller, EditApplyMode mode);
    // The companion of live apply when its control's edit is done (the box is left, Enter, a pick): the
    // run's step takes the nodes as they are, or one step is recorded unless they equal the last snapshot.
    static void commitStep(MivoraController *controller);
};
