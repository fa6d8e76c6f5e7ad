#include "views/template/new_template/node_delegate.h"

#include "views/template/new_template/new_template_state.h"

NodeDelegate::NodeDelegate(NewTemplateState &state) : state(state)
{
    loadData();
}

// The pickers have no groups of their own yet, so there is nothing to read.
void NodeDelegate::loadData() {}
