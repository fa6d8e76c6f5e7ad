// The model of one canvas: ordered nodes, selection and hover, drag origins, zoom and pan, undo history,
// pointer state, and the hooks the editor overrides.
#pragma once

#include "canvas/canvas_single_activator.h"
#include "canvas/long_text_digests.h"
#include "canvas/infinite_canvas_node.h"
#include "canvas/nodes_stack.h"
#include "canvas/ordered_key_set.h"

#include <QCursor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <optional>

class QSinglePointEvent;

class InfiniteCanvasController : public QObject {
    Q_OBJECT

public:
    // Runs `action` after `delayMs` on this controller's thread; replaceable so tests need not wait.
    using Deferrer = std::function<void(int delayMs, std::function<void()> action)>;

    static constexpr int kRecordDelayMs = 500;

    InfiniteCanvasController(const QList<NodePtr> &nodes, bool circular, int quarterTurns, const QSizeF &size,
                             double unitScale, QObject *parent = nullptr);
    ~InfiniteCanvasController() override;

    // Zoom limits as multiples of the fit scale.
    double minScale = 0.1;
    double maxScale = 30;
    // Canvas points per label unit.
    double unitScale;
    int quarterTurns;
    bool circular;
    // Space kept around the label in the viewport.
    QMarginsF margin{60, 60, 60, 60};
    // Label size in canvas points.
    QSizeF canvasSize;
    // Viewport size in screen pixels, written by the canvas view after layout.
    std::optional<QSizeF> viewportSize;
    // Side of a resize handle and hit tolerance, in canvas points; the node renderer keeps them current.
    double handleSize = 0;
    double handleHitRadius = 0;
    // Each state holds the long texts of the scene (pictures) as their digests (undoLongTexts_ keeps them).
    NodesStack<QString> nodesStack;
    // Node picked by the last primary press.
    std::optional<QString> pressedKey;
    bool handleDragging = false;
    // A drag that onCanvasDragStartCustom took is in progress.
    bool customDragging = false;
    bool doubleTapDisabled = false;
    // The scene in z-order: the first node is drawn first (bottom).
    QList<NodePtr> nodes;
    OrderedKeySet selectedKeys;
    OrderedKeySet hoveredKeys;
    std::optional<double> fitScale;
    // Each selected node's offset when the selection was set: the origin of a drag.
    QHash<QString, QPointF> selectedOrigins;
    // Last pointer position in viewport coordinates.
    QPointF mousePosition;
    std::optional<QPointF> dragStart;
    std::optional<QPointF> marqueeStart;
    std::optional<QPointF> marqueeEnd;
    // While the zoom-and-pan viewer is mounted: the matrix it renders with (toLocal prefers it).
    std::function<QTransform()> viewerTransform;

    void setDeferrer(Deferrer deferrer) { deferrer_ = std::move(deferrer); }

    // Calls every listener of the controller (the changed() signal).
    void notifyListeners() { emit changed(); }

    // Node list (z-order). With record, one forced step for the added nodes, which takes the scene again
    // kRecordDelayMs later (their first layout) when no other step followed.
    void add(const NodePtr &node, bool record = true);
    void addAll(const QList<NodePtr> &list, bool record = true);
    void clear();
    NodePtr getNode(const QString &key) const;
    void bringToFront();
    void sendToBack();
    void sendForward();
    void sendBackward();
    void deleteSelection();
    void editChildren(const QList<NodePtr> &list, bool record = true, bool force = false);

    // Selection.
    QList<NodePtr> selection() const;
    bool hasSelection() const { return !selectedKeys.isEmpty(); }
    qsizetype selectionLength() const { return selectedKeys.size(); }
    bool singleSelection() const { return !shiftPressed_; }
    bool isSelected(const QString &key) const { return selectedKeys.contains(key); }
    bool isHovered(const QString &key) const { return hoveredKeys.contains(key); }
    void select(const QString &key);
    void deselect(const QString &key);
    void selectAll();
    void deselectAll(bool hover = false);
    void setSelection(const OrderedKeySet &keys, bool hover = false);
    void checkSelected();
    void cacheSelectedOrigins();
    void cacheSelectedOrigin(const QString &key);

    // Moving and view matrix.
    void moveSelection(const QPointF &pointer);
    void pan(const QPointF &delta);
    const QTransform &transform() const { return transform_; }
    void setTransform(const QTransform &transform);
    double getScale() const;
    std::optional<double> getZoomViewportScale() const;
    double zoomViewportScale();
    double viewportScale() { return getScale() / zoomViewportScale(); }
    void updateZoomViewportScale(bool notify);
    void zoomReset();
    void zoom(double factor);
    void zoomIn() { zoom(1.1); }
    void zoomOut() { zoom(0.9); }

    // Pointer and modifier state.
    bool mouseDown() const { return mouseDown_; }
    void setMouseDown(bool down);
    bool canvasMoveEnabled() const { return !mouseDown_; }
    bool shiftPressed() const { return shiftPressed_; }
    void setShiftPressed(bool pressed);
    bool spacePressed() const { return spacePressed_; }
    void setSpacePressed(bool pressed);
    bool controlPressed() const { return controlPressed_; }
    void setControlPressed(bool pressed) { controlPressed_ = pressed; }
    bool metaPressed() const { return metaPressed_; }
    void setMetaPressed(bool pressed) { metaPressed_ = pressed; }
    double scale() const { return scale_; }
    void setScale(double scale);

    // Rotated geometry and hit tests.
    QPointF getNodeAngleZeroPosition(const InfiniteCanvasNode &node, const QPointF &point, const QPointF &centre) const;
    QPointF getNodeAnglePosition(const InfiniteCanvasNode &node, const QPointF &point, const QPointF &centre) const;
    QRectF getNodeAngleRect(const InfiniteCanvasNode &node) const;
    std::optional<QRectF> getMaxSelectionSize() const;
    QPointF toLocal(const QPointF &point) const;
    std::optional<QString> checkLocalPosition(const QPointF &point) const;
    std::optional<QString> checkSelection(const QPointF &point, bool hover = false, bool apply = true);
    void checkMarqueeSelection(bool hover = false);

    // Undo history.
    void initNodesStack();
    void undo();
    void redo();
    // The JSON list of every node's toJson() in z-order.
    nlohmann::ordered_json nodesJson() const;
    // What an undo step holds: here the node list; an editor whose document has more than nodes adds it.
    virtual nlohmann::ordered_json snapshotJson() const;
    // snapshotJson as an undo state: each long text held once, beside the history, as its digest.
    QString snapshotText() const;
    // The long texts the undo states stand for, by digest.
    const LongTextDigests::Texts &historyTexts() const { return undoLongTexts_; }
    // Whether a snapshot list describes the scene as it is: same nodes, same order, equal JSON. A list written
    // in another form than the live nodes stand in (a document saved on another data row) is compared with
    // each node as storedForm gives it, where that gives one.
    bool isEqualNodes(const nlohmann::ordered_json &list,
                      const std::function<NodePtr(const NodePtr &node)> &storedForm = {}) const;
    // Whether a snapshot (as snapshotJson writes it) describes the scene as it is.
    virtual bool isCurrentSnapshot(const nlohmann::ordered_json &snapshot) const;

    // Hooks the editor overrides.
    // Records the scene as a new undo snapshot unless (without force) it equals the current one.
    virtual void addChangeStack(bool force = false);
    // A change shown at once that belongs to a run of changes made through one control on one selection
    // (typing, stepping, dragging a slider): the run's first change records a step, its later changes
    // carry that step on, so the run is one step and never waits for an event that may not come. The
    // run ends with endLiveChange, any other step, an undo or a redo.
    void addLiveChange();
    // The control's edit is done: the run's step takes the scene as it is now and the run ends; without
    // a run the scene is recorded unless it equals the current snapshot.
    void endLiveChange();
    // Replaces the scene by the nodes a snapshot describes; the engine cannot read nodes and does nothing.
    virtual void applyChangesStack(const QString &snapshot);
    virtual QList<CanvasKeyBinding> keyboardShortcuts();
    // True consumes the press: the canvas skips its own selection handling.
    virtual bool onCanvasPointerDownCustom(const QSinglePointEvent &event);
    virtual void onCanvasPointerUp(const QSinglePointEvent &event);
    // A drag on the canvas (viewport coordinates) that a node takes for itself: when the start answers
    // true, the moves and the end come here instead of moving the selection.
    virtual bool onCanvasDragStartCustom(const QPointF &position);
    virtual void onCanvasDragUpdateCustom(const QPointF &position);
    virtual void onCanvasDragEndCustom();
    virtual void onDoubleTapDownNode(const NodePtr &node);
    virtual QCursor cursor() const;
    // With isReset false: recomputes the fit scale and notifies (a refresh of the view).
    virtual void updateTemplate(bool isReset = true);

    void dispose(const QString &debugTag = {});

signals:
    // The scene, the selection, the view matrix or the pointer state changed.
    void changed();
    // The undo history changed: a step was recorded, carried on or dropped, undone or redone, or the
    // history started afresh. Recording follows the change notification, so what shows the history
    // listens here.
    void historyChanged();
    void transformChanged();
    // Every hover event over the canvas, in viewport coordinates.
    void hoverEvent(const QPointF &position);

protected:
    // Records the scene as a new step (without force only when it differs from the current snapshot)
    // and ends any run of live changes; answers whether a step was recorded.
    bool recordStep(bool force);
    // Called after a run of live changes ended with a step; the editor refreshes what follows the steps.
    virtual void liveStepRecorded() {}
    // Puts a restored scene in place: listeners on the new nodes, hover marks emptied, selection kept for
    // keys that still exist, one notification. The nodes it replaces are disposed.
    void replaceScene(const QList<NodePtr> &newNodes);
    void listenTo(const NodePtr &node);

private:
    void deferRecord();
    // Moves the selected nodes, in selection order, to the top (or bottom) of the z-order.
    void moveSelectedToEnd(bool top);
    // Moves the one selected node by one place in the z-order.
    void stepSelected(int step);
    std::optional<QString> hitAt(const QPointF &local) const;
    // An undo state with its long texts put back, as snapshotJson wrote it; discarded when unreadable.
    nlohmann::ordered_json fullSnapshot(const QString &state) const;

    // The long texts of the undo states, by digest: a picture is held once, not once per step.
    mutable LongTextDigests::Texts undoLongTexts_;
    // The run of live changes whose step is the newest one (the selection it edits), if it goes on.
    std::optional<QString> liveRun_;
    // Numbers the steps of added nodes, which stay open for their first layout.
    int addRuns_ = 0;
    QTransform transform_;
    Deferrer deferrer_;
    bool mouseDown_ = false;
    bool shiftPressed_ = false;
    bool spacePressed_ = false;
    bool controlPressed_ = false;
    bool metaPressed_ = false;
    double scale_ = 1;
    bool disposed_ = false;
};
