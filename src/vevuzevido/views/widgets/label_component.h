// Base of every editor frame and panel view: finds the controller, the selection's adapter and nodes.
#pragma once

#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/views/mivora_inherited.h"

#include <QWidget>

#include <memory>
#include <optional>

class MivoraController;
class MivoraTheme;

// The part of a component that does not depend on the classes it edits.
class LabelComponentBase : public QWidget, public MivoraScopeDependent {
    Q_OBJECT
public:
    explicit LabelComponentBase(QWidget *parent = nullptr);

    // Set at the start of every build from the editor scope above; never read before the first build.
    MivoraController *controller = nullptr;
    const MivoraTheme *theme = nullptr;

    // Looks everything up again and lets the subclass build its view. Runs by itself before the component
    // first shows and, for a component that follows the scope, after every controller notification.
    void build();
    int buildCount() const { return buildCount_; }

    void scopeChanged() override { build(); }

protected:
    // Whether the component follows the scope; the frame's top-level parts do, inner parts are built
    // again by their parent.
    virtual bool rebuild() const { return false; }
    virtual void bBuild(const MivoraTheme &theme, MivoraController &controller) = 0;
    // Keeps what of the selection's adapter (none when the selection has none) matches the component's
    // classes.
    virtual void storeSelection(const std::shared_ptr<MvBaseAdapter> &found) = 0;
    // The editor's texts were switched to another language: by default the component builds again; one
    // that makes parts with their texts only once drops them first.
    virtual void retranslate() { build(); }

    bool event(QEvent *event) override;

private:
    int buildCount_ = 0;
};

// A component editing through adapter class A the nodes of class N; the base classes accept any selection.
template <class A = MvBaseAdapter, class N = LabelCanvasNode>
class LabelComponent : public LabelComponentBase {
public:
    using LabelComponentBase::LabelComponentBase;

    std::shared_ptr<A> adapter;
    // Bottom first, as stacked on the canvas.
    std::optional<QList<std::shared_ptr<N>>> nodes;

    // The top-most selected node: the one panels show.
    std::shared_ptr<N> infoNode() const { return nodes && !nodes->isEmpty() ? nodes->last() : nullptr; }

protected:
    void storeSelection(const std::shared_ptr<MvBaseAdapter> &found) override
    {
        adapter = std::dynamic_pointer_cast<A>(found);
        nodes.reset();
        if (!found || !found->selectedNodes)
            return;
        QList<std::shared_ptr<N>> typed;
        for (const LabelNodePtr &node : *found->selectedNodes) {
            auto cast = std::dynamic_pointer_cast<N>(node);
            if (!cast)
                return; // a list of another class is no list of N
            typed.append(std::move(cast));
        }
        nodes = std::move(typed);
    }
};
