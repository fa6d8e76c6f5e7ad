// One node kind as the editor's tools and panels see it: creates new nodes of the kind on a canvas click
// and commits panel edits of the selected nodes as one undo step.
#pragma once

#include "ostrel/label_canvas_node.h"
#include "vevuzevido/entity/will_new_node_info.h"

#include <QFuture>
#include <QList>
#include <QPointF>

#include <functional>
#include <memory>
#include <optional>

class MivoraController;
class QWidget;

// Named arguments of MvBaseAdapter::updateSelectNode; one of controller and context must lead to the
// editor controller.
struct MvUpdateSelectNode {
    MivoraController *controller = nullptr;
    QWidget *context = nullptr;
    bool addChange = true;
    bool addChangeForce = true;
};

class MvBaseAdapter {
public:
    // The host's chance to supply the new node; an empty result lets the adapter create its own.
    using CustomNodeBuilder = std::function<QFuture<LabelNodePtr>(MvBaseAdapter &adapter, MivoraController &controller,
                                                                  QPointF position, const WillNewNodeInfo &info)>;
    // Makes the property panel of the kind, once, empty; it takes controller and theme when it is built.
    // Empty while the kind has no panel of its own.
    using EditViewFactory = std::function<QWidget *(QWidget *parent)>;

    MvBaseAdapter(NodeCode nodeCode, CustomNodeBuilder customNodeBuilder = {}, EditViewFactory editView = {});
    virtual ~MvBaseAdapter();

    NodeCode nodeCode() const { return nodeCode_; }
    const EditViewFactory &editView() const { return editView_; }
    CustomNodeBuilder customNodeBuilder;
    // The nodes the panel edits; replaced by addNode and by the panels when the selection changes.
    std::optional<QList<LabelNodePtr>> selectedNodes;

    // Creates a node at the controller's last pointer position (the host's builder first, else
    // createNode), adds it to the canvas and makes it the only selected and edited node. Answers the node,
    // or none when nothing was created.
    QFuture<LabelNodePtr> addNode(MivoraController &controller, const WillNewNodeInfo &info);
    // A new node of the kind at a canvas position; key, when given, becomes the node's id where the kind
    // takes one.
    virtual QFuture<LabelNodePtr> createNode(MivoraController &controller, const WillNewNodeInfo &info,
                                             QPointF position, const std::optional<QString> &key) = 0;
    // Commits what a panel wrote into the edited nodes: repaint and, with addChange, one undo step
    // (forced unless addChangeForce is false). Nothing happens while no node is edited.
    void updateSelectNode(const MvUpdateSelectNode &args = {});

    // A font size for a new text-family node on this label: a tenth of the label height in millimetres,
    // whole, between 3 and 300.
    static double defaultFontSize(const MivoraController &controller);

private:
    NodeCode nodeCode_;
    EditViewFactory editView_;
};

// An adapter whose edited nodes are of the node class T.
template <class T>
class MvNodeAdapter : public MvBaseAdapter {
public:
    using MvBaseAdapter::MvBaseAdapter;

    // The edited nodes as T (nodes of another class are left out), or none.
    std::optional<QList<std::shared_ptr<T>>> nodes() const
    {
        if (!selectedNodes)
            return std::nullopt;
        QList<std::shared_ptr<T>> typed;
        for (const LabelNodePtr &node : *selectedNodes) {
            if (auto cast = std::dynamic_pointer_cast<T>(node))
                typed.append(std::move(cast));
        }
        return typed;
    }
};
