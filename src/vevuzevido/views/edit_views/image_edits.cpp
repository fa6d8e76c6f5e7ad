#include "vevuzevido/views/edit_views/image_edits.h"

#include "vevuzevido/state/mivora_node_delegate.h"

std::shared_ptr<MivoraNodeDelegate> ImageEdits::hostDelegate(const MivoraController *controller)
{
    if (!controller || !controller->config)
        return nullptr;
    const auto &delegate = controller->config->nodeDelegate();
    return delegate && !delegate->isDefault() ? delegate : nullptr;
}

void ImageEdits::run(const Images &images, Action action)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    const auto delegate = hostDelegate(live.controller());
    if (!node || !delegate)
        return;
    MivoraController &controller = *live.controller();
    switch (action) {
    case Action::replace: delegate->imageReplaceDataSource(controller, *node); break;
    case Action::cutout: delegate->imageOneClickCutout(controller, *node); break;
    case Action::addToMaterial: delegate->imageAddToMaterial(*node); break;
    case Action::crop: delegate->imageCrop(controller, *node); break;
    }
}

void ImageEdits::setEffectType(const Images &images, NodeImageEffectType type)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    if (!node || node->effectType == type)
        return;
    const NodeImageEffectType previous = node->effectType;
    node->effectType = type;
    const auto delegate = hostDelegate(live.controller());
    if (!delegate) {
        // No picture work without a host: the choice itself is the edit, one step of its own, so that the
        // next edit's step does not carry it.
        live.apply(EditApplyMode::full);
        return;
    }
    QPointer<MivoraController> controller(live.controller());
    std::weak_ptr<MvImageNode> weak = node;
    delegate->imageEffectTypeChange(*controller, *node).then(controller.data(), [controller, weak, previous, type](bool done) {
        const auto held = weak.lock();
        if (done || !held || !controller || held->effectType != type)
            return;
        held->effectType = previous;
        held->markChanged(); // the node may no longer be selected by now
        controller->notifyListeners();
    });
}

void ImageEdits::setEffectValue(const Images &images, double value, bool isEnd)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    if (const auto delegate = hostDelegate(live.controller()); node && delegate)
        delegate->imageEffectValueChange(*live.controller(), *node, isEnd, value);
}

void ImageEdits::setRatio(const Images &images, bool keep)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    if (!node || node->ratioBox() == keep)
        return;
    node->ratioBoxSetting = keep;
    live.apply(EditApplyMode::full);
}

void ImageEdits::setColor(const Pictures &pictures, const QColor &color)
{
    const Pictures live = pictures.alive();
    for (const auto &picture : live.nodes())
        picture->setColor(color);
    live.apply(EditApplyMode::full);
}
