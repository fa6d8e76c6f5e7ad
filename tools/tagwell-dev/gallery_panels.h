// How the gallery pictures a property panel: in an editor scope over a label whose selection it shows.
#pragma once

#include "gallery.h"

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/mivora_inherited_widget.h"

#include <QScrollArea>

namespace gallery_panels {

constexpr int kWidth = 380;
constexpr int kHeight = 1000;

// The panel over the controller's current label and selection, as narrow as the editor has it in a small
// window: there the panel scrolls, and its scroll bar takes its width from the rows.
template <class Panel>
void savePanel(gallery_dev::Gallery &g, const QString &name, MivoraController &controller, int height = kHeight)
{
    QWidget *panel = nullptr;
    auto *editor = new MivoraInheritedWidget(
        [&panel](QWidget *scope) {
            panel = new Panel(scope);
            return panel;
        },
        controller.config, &controller);
    editor->ensurePolished(); // builds the panel
    if (auto *area = panel ? panel->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly) : nullptr)
        area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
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
