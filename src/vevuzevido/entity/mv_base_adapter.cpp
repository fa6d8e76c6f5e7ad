/*
 * Carries a new node from the pointer position to the selected state on the canvas, and hands
 * panel edits back to the controller. Both the host's builder and createNode answer with futures,
 * so addNode chains them and takes a direct path when one has already finished. selectedNodes
 * links the two halves: addNode fills it, updateSelectNode commits what it holds.
 */
#include "vevuzevido/entity/mv_base_adapter.h"

#include "label_document/entity/mv_unit_util.h"
#include "vevuzevido/state/mivora_controller.h"
#include "vevuzevido/state/mv_editor_units.h"
#include "vevuzevido/state/mv_utils.h"

namespace mv_base_adapter_detail {
constexpr double kFontSizeShare = 0.1;
constexpr double kMinFontSize = 3;
constexpr double kMaxFontSize = 300;
} // namespace mv_base_adapter_detail

// Inside the parentheses customNodeBuilder is the parameter, which hides the member of the same
// name.
MvBaseAdapter::MvBaseAdapter(NodeCode nodeCode, CustomNodeBuilder customNodeBuilder, EditViewFactory editView)
    : customNodeBuilder(std::move(customNodeBuilder)), nodeCode_(nodeCode), editView_(std::move(editView))
{
}

MvBaseAdapter::~MvBaseAdapter() = default;

QFuture<LabelNodePtr> MvBaseAdapter::addNode(MivoraController &controller, const WillNewNodeInfo &info)
{
    // Read before any waiting, so the node lands where the pointer was at the call even if it
    // moves meanwhile.
    const QPointF position = controller.toLocal(controller.mousePosition);
    // The controller may be destroyed while a future is pending, so the steps test this guard. The
    // adapter itself is captured as a plain pointer and must outlive the operation.
    QPointer<MivoraController> guard(&controller);
    // Puts a created node on the canvas as the only selected node.
    auto place = [this, guard](LabelNodePtr node) -> LabelNodePtr {
        if (!node || !guard)
            return nullptr;
        guard->add(node);
        guard->deselectAll();
        guard->select(node->key);
        QList<LabelNodePtr> selected;
        // Read back from the controller after selecting, so the panel edits what is really
        // selected.
        for (const NodePtr &each : guard->selection()) {
            if (auto labelNode = std::dynamic_pointer_cast<LabelCanvasNode>(each))
                selected.append(labelNode);
        }
        selectedNodes = selected;
        return node;
    };
    auto create = [this, guard, info, position, place](LabelNodePtr custom) -> QFuture<LabelNodePtr> {
        if (custom)
            return QtFuture::makeReadyFuture(place(custom));
        if (!guard)
            return QtFuture::makeReadyFuture(LabelNodePtr());
        QFuture<LabelNodePtr> created = createNode(*guard, info, position, std::nullopt);
        // With a finished future the node is on the canvas before addNode returns; otherwise
        // placing it runs in the controller's thread.
        if (created.isFinished())
            return QtFuture::makeReadyFuture(place(created.result()));
        return created.then(guard.data(), place);
    };
    QFuture<LabelNodePtr> custom = customNodeBuilder ? customNodeBuilder(*this, controller, position, info)
                                                     : QtFuture::makeReadyFuture(LabelNodePtr());
    // A builder future that ended without a result counts as no node, so the adapter creates its
    // own.
    if (custom.isFinished())
        return create(custom.resultCount() > 0 ? custom.result() : nullptr);
    // create returns a future itself; unwrap flattens the nested one.
    return custom.then(&controller, [create](LabelNodePtr node) { return create(node); }).unwrap();
}

void MvBaseAdapter::updateSelectNode(const MvUpdateSelectNode &args)
{
    // An explicit controller wins; the widget is only consulted without one.
    MivoraController *controller = args.controller ? args.controller : MvUtils::controllerOf(args.context);
    if (!controller || !selectedNodes || selectedNodes->isEmpty())
        return;
    QList<NodePtr> edited;
    for (const LabelNodePtr &node : *selectedNodes)
        edited.append(node);
    controller->editChildren(edited, args.addChange, args.addChangeForce);
}

double MvBaseAdapter::defaultFontSize(const MivoraController &controller)
{
    using namespace mv_base_adapter_detail;
    // A label 48 mm high gives 4.8, rounded to 5; one 20 mm high gives 2, raised to 3.
    const double heightMm = MvEditorUnits::ptToMM(controller, controller.canvasSize.height());
    return std::round(std::clamp(heightMm * kFontSizeShare, kMinFontSize, kMaxFontSize));
}
