// How the gallery pictures a property panel: in an editor scope over a label whose selection it shows.
#pragma once

#include "gallery.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/mivora_inherited_widget.h"

namespace gallery_panels {

constexpr int kWidth = 380;
constexpr int kHeight = 1000;

// The panel over the controller's current label and selection.
template <class Panel>
void savePanel(gallery_dev::Gallery &g, const QString &name, MivoraController &controller, int height = kHeight)
{
    auto *editor = new MivoraInheritedWidget([](QWidget *scope) { return new Panel(scope); }, controller.config,
                                             &controller);
    g.save(name, editor, QSize(kWidth, height));
}

// The panel over a controller whose only selected node is `node`; the label is empty again afterwards.
template <class Panel>
void savePanel(gallery_dev::Gallery &g, const QString &name, MivoraController &controller, const LabelNodePtr &node,
               int height = kHeight)
{
    controller.add(node, false);
    controller.deselectAll();
    controller.select(node->key);
    savePanel<Panel>(g, name, controller, height);
    controller.deselectAll();
    controller.clear();
}

} // namespace gallery_panels
