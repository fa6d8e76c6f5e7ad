/*
 * Carries out the edits of the image panels on the part of the selection that still exists.
 * Picture work goes to the host and returns at once, while plain settings are written to the nodes
 * and applied as a full edit. Only setEffectType follows up on the host's result, to take back a
 * type whose processing failed.
 */
#include "vevuzevido/views/edit_views/image_edits.h"

#include "vevuzevido/state/mivora_host.h"

std::shared_ptr<MivoraHost> ImageEdits::host(const MivoraController *controller)
{
    const auto host = controller && controller->config ? controller->config->activeHost() : nullptr;
    return host && host->editsPictures() ? host : nullptr;
}

void ImageEdits::run(const Images &images, Action action)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    const auto host = ImageEdits::host(live.controller());
    if (!node || !host)
        return;
    // The controller is certain to exist here, because host() returns none without one.
    MivoraController &controller = *live.controller();
    switch (action) {
    case Action::replace: host->imageReplaceDataSource(controller, *node); break;
    case Action::cutout: host->imageOneClickCutout(controller, *node); break;
    case Action::addToMaterial: host->imageAddToMaterial(*node); break;
    case Action::crop: host->imageCrop(controller, *node); break;
    }
}

void ImageEdits::setEffectType(const Images &images, NodeImageEffectType type)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    if (!node || node->effectType == type)
        return;
    const NodeImageEffectType previous = node->effectType;
    // The node carries the new type before the host starts, and previous is kept for the way back.
    node->effectType = type;
    const auto host = ImageEdits::host(live.controller());
    if (!host) {
        // No picture work without a host: the choice itself is the edit, one step of its own, so that the
        // next edit's step does not carry it.
        live.apply(EditApplyMode::full);
        return;
    }
    QPointer<MivoraController> controller(live.controller());
    std::weak_ptr<MvImageNode> weak = node;
    // The controller is the context, so the follow-up is dropped when it is destroyed, and the
    // node is held weakly. The type is put back only if it is still the one this call set: if a
    // second choice was made meanwhile, a failure of the first leaves the second in place.
    host->imageEffectTypeChange(*controller, *node).then(controller.data(), [controller, weak, previous, type](bool done) {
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
    // The host takes isEnd before value. Both convert to each other silently, so a swap would
    // still compile.
    if (const auto host = ImageEdits::host(live.controller()); node && host)
        host->imageEffectValueChange(*live.controller(), *node, isEnd, value);
}

void ImageEdits::setRatio(const Images &images, bool keep)
{
    const Images live = images.alive();
    const auto node = live.infoNode();
    // The comparison uses the value in effect from ratioBox(), while the write goes to
    // ratioBoxSetting.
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
    // Applied once after the loop, which makes the colours of all pictures a single step.
    live.apply(EditApplyMode::full);
}
