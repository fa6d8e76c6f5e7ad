// Binding the selected nodes to a label variable and back to fixed content, the same for every kind
// that can be bound; each kind says what its value becomes on the way.
#pragma once

#include "vevuzevido/views/edit_views/edit_selection.h"

class EditBinding {
public:
    // Every node joins the variable (made when missing and `create` is set); a bound node first leaves
    // its old one without handing its value over, then `prepare` readies the node's value. Conditional
    // apply.
    template <class N, class Prepare>
    static void bind(const EditSelection<N> &selection, const QString &name, bool create, Prepare prepare)
    {
        const EditSelection<N> live = selection.alive();
        if (name.isEmpty() || live.isEmpty())
            return;
        for (const auto &node : live.nodes()) {
            if (node->isLinkVariable())
                live.controller()->removeVariableLinkId(*node->variable(), node->key);
            prepare(*node);
            live.controller()->addVariableId(name, node->key, create);
        }
        live.apply(EditApplyMode::conditional);
    }

    // Every bound node leaves its variable, a non-empty value becoming its content; `before` runs on
    // each bound node first. Conditional apply.
    template <class N, class Before>
    static void fix(const EditSelection<N> &selection, Before before)
    {
        const EditSelection<N> live = selection.alive();
        for (const auto &node : live.nodes()) {
            if (!node->isLinkVariable())
                continue;
            before(*node);
            live.controller()->removeVariableLinkId(*node->variable(), node->key, true);
        }
        live.apply(EditApplyMode::conditional);
    }
};
