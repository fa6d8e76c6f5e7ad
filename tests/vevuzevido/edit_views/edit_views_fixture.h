// A label with real nodes for the panel tests: selection by key, the undo history counted, and a panel
// placed in an editor scope when the widgets matter.
#pragma once

#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/mivora_inherited_widget.h"
#include "label_document/nodes/mv_barcode_node.h"
#include "label_document/nodes/mv_date_time_node.h"
#include "label_document/nodes/mv_serial_node.h"
#include "label_document/nodes/mv_text_node.h"

#include <gtest/gtest.h>

#include <QApplication>

class EditViewsFixture : public ::testing::Test {
protected:
    void TearDown() override
    {
        editor.reset();
        controller.reset();
    }

    void makeLabel(const QList<LabelNodePtr> &nodes)
    {
        MivoraControllerArgs args;
        args.size = {80, 50};
        controller = std::make_unique<MivoraController>(args);
        controller->setDeferrer([](int, std::function<void()>) {});
        controller->addAll({nodes.begin(), nodes.end()}, false);
        controller->initNodesStack();
    }

    // Selects exactly these keys, in this order of picking; the adapter takes the selection.
    void select(const QStringList &keys)
    {
        controller->deselectAll();
        for (const QString &key : keys)
            controller->select(key);
        controller->curAdapter();
        controller->notifyListeners();
    }

    // The undo steps recorded since the label was made. Undoing replaces the nodes, so tests count last.
    int undoSteps()
    {
        int steps = 0;
        while (controller->nodesStack.canUndo()) {
            controller->undo();
            ++steps;
        }
        return steps;
    }

    template <class T>
    std::shared_ptr<T> node(const QString &key) const
    {
        return std::dynamic_pointer_cast<T>(controller->getNode(key));
    }

    // Places a panel made by `make` in an editor scope and shows it.
    template <class P>
    P *showPanel()
    {
        P *panel = nullptr;
        editor = std::make_unique<MivoraInheritedWidget>(
            [&panel](QWidget *scope) {
                panel = new P(scope);
                return panel;
            },
            controller->config, controller.get());
        editor->resize(380, 900);
        editor->show();
        QApplication::processEvents();
        return panel;
    }

    static std::shared_ptr<MvTextNode> text(const QString &key, const QString &content, MvTextNodeArgs args = {})
    {
        return std::make_shared<MvTextNode>(key, key, QPointF(10, 10), content, 12, 0, args);
    }

    std::unique_ptr<MivoraController> controller;
    std::unique_ptr<MivoraInheritedWidget> editor;
};
