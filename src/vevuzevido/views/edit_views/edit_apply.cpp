#include "vevuzevido/views/edit_views/edit_apply.h"

#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/state/mivora_controller.h"

void EditApply::apply(MvBaseAdapter *adapter, MivoraController *controller, EditApplyMode mode)
{
    if (!adapter || !controller || !adapter->selectedNodes || adapter->selectedNodes->isEmpty())
        return;
    MvUpdateSelectNode args;
    args.controller = controller;
    if (mode == EditApplyMode::live)
        args.addChange = false;
    else if (mode == EditApplyMode::conditional)
        args.addChangeForce = false;
    adapter->updateSelectNode(args);
    if (mode == EditApplyMode::live)
        controller->addLiveChange();
}

void EditApply::commitStep(MivoraController *controller)
{
    if (controller)
        controller->endLiveChange();
}
