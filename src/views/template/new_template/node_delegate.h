// The editor tab's answers to node creation and node content: new-element bar, material and symbol
// pickers, image actions. One per tab, made by the tab's state.
#pragma once

#include "vevuzevido/state/mivora_node_delegate.h"

class NewTemplateState;

class NodeDelegate : public MivoraNodeDelegate {
public:
    explicit NodeDelegate(NewTemplateState &state);

    // Reads the material and symbol groups again (after a language change or a sign-in).
    void loadData();

    // The tab's state; it outlives the delegate, which the state owns.
    NewTemplateState &state;
};
