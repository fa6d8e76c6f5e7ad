// The nodes a panel edits, as its handlers see them: typed, top-most last, with the adapter and
// controller they are applied through.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/views/edit_views/edit_apply.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

template <class N>
class EditSelection {
public:
    EditSelection() = default;

    // The adapter's edited nodes that are of class N, bottom first.
    static EditSelection of(MivoraController *controller, std::shared_ptr<MvBaseAdapter> adapter)
    {
        EditSelection selection;
        selection.controller_ = controller;
        selection.adapter_ = std::move(adapter);
        if (selection.adapter_ && selection.adapter_->selectedNodes) {
            for (const LabelNodePtr &node : *selection.adapter_->selectedNodes) {
                if (auto typed = std::dynamic_pointer_cast<N>(node)) {
                    selection.nodes_.append(std::move(typed));
                    selection.labelNodes_.append(node);
                }
            }
        }
        return selection;
    }
    // The controller's current selection.
    static EditSelection current(MivoraController &controller)
    {
        return of(&controller, controller.curAdapter().adapter);
    }

    MivoraController *controller() const { return controller_; }
    const std::shared_ptr<MvBaseAdapter> &adapter() const { return adapter_; }
    const QList<std::shared_ptr<N>> &nodes() const { return nodes_; }
    const QList<LabelNodePtr> &labelNodes() const { return labelNodes_; }
    bool isEmpty() const { return nodes_.isEmpty(); }
    // The node the panel shows: the top-most selected one.
    std::shared_ptr<N> infoNode() const { return nodes_.isEmpty() ? nullptr : nodes_.last(); }
    LabelNodePtr infoLabelNode() const { return labelNodes_.isEmpty() ? nullptr : labelNodes_.last(); }

    // What is left of the selection when a row calls back: nodes that have since been deselected or
    // removed are dropped, so a late callback writes nothing into them.
    EditSelection alive() const
    {
        EditSelection selection;
        if (!controller_)
            return selection;
        selection.controller_ = controller_;
        selection.adapter_ = adapter_;
        for (qsizetype i = 0; i < nodes_.size(); ++i) {
            const LabelNodePtr &node = labelNodes_[i];
            if (controller_->isSelected(node->key) && controller_->getNode(node->key) == node) {
                selection.nodes_.append(nodes_[i]);
                selection.labelNodes_.append(node);
            }
        }
        return selection;
    }

    void apply(EditApplyMode mode) const
    {
        if (!nodes_.isEmpty())
            EditApply::apply(adapter_.get(), controller_, mode);
    }
    void commitStep() const
    {
        if (!nodes_.isEmpty())
            EditApply::commitStep(controller_);
    }
    // The commit of a live number box when it is left: with a value one unforced undo step and nothing
    // to show; with none (an emptied box) the node's current value, which the box shows again.
    std::optional<double> commitNumber(std::optional<double> value, std::optional<double> current) const
    {
        if (!value)
            return current;
        alive().commitStep();
        return std::nullopt;
    }

private:
    QPointer<MivoraController> controller_;
    std::shared_ptr<MvBaseAdapter> adapter_;
    QList<std::shared_ptr<N>> nodes_;
    QList<LabelNodePtr> labelNodes_;
};
