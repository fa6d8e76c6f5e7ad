/*
 * Keeps a canvas's ordered nodes together with their selection, hover marks, view transform and
 * undo history. Pointer positions pass through toLocal() into canvas coordinates, hitAt() finds
 * the node there, and setSelection() stores the outcome and the offsets that moveSelection() later
 * builds on. Edits change the nodes first and are then recorded through recordStep(), which stores
 * the whole scene as JSON text with long texts held apart in undoLongTexts_. Runs of small changes
 * share one step for as long as liveRun_ names the same run. Later nodes in the list lie above
 * earlier ones, and both hit testing and snapshots depend on that order.
 */
#include "canvas/infinite_canvas_controller.h"

#include "canvas/canvor_utils.h"
#include "canvas/rect_rotate_util.h"

#include <QTimer>

#include <nlohmann/json.hpp>

#include <cmath>

using Json = nlohmann::ordered_json;

namespace canvas_controller_detail {
// Limits for the fit scale stored by updateZoomViewportScale() and zoomReset().
constexpr double kFitScaleMin = 0.1;
constexpr double kFitScaleMax = 30;

// Measures how long each unit axis becomes and takes the longer one, so a rotation in the matrix
// does not disturb the result: scale 2 turned by 90 degrees has m11 = 0 and m12 = 2, and still
// gives 2.
double maxAxisScale(const QTransform &m)
{
    return std::max(std::hypot(m.m11(), m.m12()), std::hypot(m.m21(), m.m22()));
}

// Half-open containment: left <= x < right and top <= y < bottom.
bool holds(double left, double top, double right, double bottom, const QPointF &p)
{
    return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom;
}

// The square reaches r to each side of the corner, so it covers points inside the node as well as
// outside it.
bool inHandleSquare(const QPointF &corner, double r, const QPointF &p)
{
    return holds(corner.x() - r, corner.y() - r, corner.x() + r, corner.y() + r, p);
}

// The corners with a handle zone: top-left, top-right, bottom-right (the bottom-left has none).
bool inHandleZone(const QRectF &rect, double r, const QPointF &p)
{
    // The point must already be in the node's unturned frame, because these squares sit on the
    // corners of the upright rectangle.
    return inHandleSquare(rect.topLeft(), r, p) || inHandleSquare(rect.topRight(), r, p)
           || inHandleSquare(rect.bottomRight(), r, p);
}
// The point turned about the centre by `degrees` (clockwise on screen), in polar form.
QPointF turnAbout(const QPointF &point, const QPointF &centre, double degrees)
{
    // Screen y grows downwards, which is why adding to the angle turns clockwise: (10, 0) about
    // the origin by 90 degrees becomes (0, 10), straight below.
    const double r = std::hypot(point.x() - centre.x(), point.y() - centre.y());
    const double t = std::atan2(point.y() - centre.y(), point.x() - centre.x()) + degrees * M_PI / 180.0;
    return {centre.x() + r * std::cos(t), centre.y() + r * std::sin(t)};
}
} // namespace canvas_controller_detail

using namespace canvas_controller_detail;

// The given size is multiplied by unitScale before it is stored, so 100 by 50 with a unit scale of
// 2 makes a canvas of 200 by 100, and all later fitting works in those units.
InfiniteCanvasController::InfiniteCanvasController(const QList<NodePtr> &initialNodes, bool circular,
                                                   int quarterTurns, const QSizeF &size, double unitScale,
                                                   QObject *parent)
    : QObject(parent), unitScale(unitScale), quarterTurns(quarterTurns), circular(circular),
      canvasSize(size * unitScale)
{
    // Passing this as the timer's context drops a pending action when the controller is destroyed,
    // so the action never runs on a dead object.
    deferrer_ = [this](int delayMs, std::function<void()> action) {
        QTimer::singleShot(delayMs, this, std::move(action));
    };
    for (const NodePtr &node : initialNodes) {
        nodes.append(node);
        listenTo(node);
    }
    // Must follow the loop: the first snapshot is the state that the earliest undo returns to, so
    // it has to contain the initial nodes.
    initNodesStack();
}

InfiniteCanvasController::~InfiniteCanvasController()
{
    // The listeners capture this, so a node still held elsewhere must not keep one once the
    // controller is gone.
    for (const NodePtr &node : std::as_const(nodes))
        node->removeListenersOf(this);
}

void InfiniteCanvasController::listenTo(const NodePtr &node)
{
    // The guard lets editChildren() and replaceScene() pass nodes that are already known; a second
    // listener would notify twice for each change.
    if (!node->hasListenerOf(this))
        node->addListener([this] { notifyListeners(); }, this);
}

void InfiniteCanvasController::deferRecord()
{
    // The step is recorded at once, so that an edit made within the delay is a step of its own; until
    // then the added nodes' first layout still joins it, unless another step came in between.
    addChangeStack(true);
    // The leading control character keeps this name apart from the runs that addLiveChange()
    // builds out of node keys, and the counter keeps two additions apart, so an older timer cannot
    // close a newer run.
    const QString run = QStringLiteral("\x1e%1").arg(++addRuns_);
    // Set only after addChangeStack(), because recordStep() resets liveRun_.
    liveRun_ = run;
    deferrer_(kRecordDelayMs, [this, run] {
        // dispose() leaves the object alive, so the timer can still fire after it.
        if (disposed_)
            return;
        // If another step or run has taken over meanwhile, amending now would write into a step
        // that is not this addition's, so only the notification remains.
        if (liveRun_ == run)
            endLiveChange();
        notifyListeners();
    });
}

// ---- node list ----

void InfiniteCanvasController::add(const NodePtr &node, bool record)
{
    nodes.append(node);
    listenTo(node);
    notifyListeners();
    if (record)
        deferRecord();
}

// The whole list costs one notification and at most one undo step, unlike repeated calls of add().
void InfiniteCanvasController::addAll(const QList<NodePtr> &list, bool record)
{
    for (const NodePtr &node : list) {
        nodes.append(node);
        listenTo(node);
    }
    notifyListeners();
    if (record)
        deferRecord();
}

// Records no undo step by itself.
void InfiniteCanvasController::clear()
{
    for (const NodePtr &node : std::as_const(nodes))
        node->dispose();
    nodes.clear();
    selectedKeys.clear();
    selectedOrigins.clear();
    notifyListeners();
}

// Searches from the front and returns the first match, or null when no node has the key. Callers
// that walk selectedKeys check for null, since a selected key can outlive its node.
NodePtr InfiniteCanvasController::getNode(const QString &key) const
{
    for (const NodePtr &node : nodes) {
        if (node->key == key)
            return node;
    }
    return nullptr;
}

// Moves the selected nodes one at a time, so the order of selectedKeys decides their order at the
// end. From A B C D with C then A selected, top gives B D C A, and bottom gives A C B D.
void InfiniteCanvasController::moveSelectedToEnd(bool top)
{
    // The old order is kept so that a move which changes nothing, such as raising the node already
    // on top, records no step.
    const QList<NodePtr> before = nodes;
    for (const QString &key : selectedKeys) {
        const NodePtr node = getNode(key);
        if (!node)
            continue;
        nodes.removeOne(node);
        if (top)
            nodes.append(node);
        else
            nodes.prepend(node);
    }
    notifyListeners();
    if (nodes != before)
        addChangeStack();
}

void InfiniteCanvasController::bringToFront()
{
    moveSelectedToEnd(true);
}

void InfiniteCanvasController::sendToBack()
{
    moveSelectedToEnd(false);
}

void InfiniteCanvasController::stepSelected(int step)
{
    if (selectedKeys.size() != 1)
        return;
    // A key without a node yields a null pointer, which the list does not contain; the resulting
    // index of -1 is caught by the check below, as is a step past either end.
    const qsizetype index = nodes.indexOf(getNode(selectedKeys.toList().first()));
    const qsizetype target = index + step;
    if (index < 0 || target < 0 || target >= nodes.size())
        return;
    nodes.swapItemsAt(index, target);
    notifyListeners();
    addChangeStack();
}

void InfiniteCanvasController::sendForward()
{
    stepSelected(1);
}

void InfiniteCanvasController::sendBackward()
{
    stepSelected(-1);
}

void InfiniteCanvasController::deleteSelection()
{
    if (selectedKeys.isEmpty())
        return;
    // A copy is walked because the loop removes keys from selectedKeys itself.
    const QStringList keys = selectedKeys.toList();
    for (const QString &key : keys) {
        const NodePtr node = getNode(key);
        if (!node)
            continue;
        node->dispose();
        nodes.removeOne(node);
        selectedOrigins.remove(key);
        selectedKeys.remove(key);
    }
    // Recorded before the views rebuild: a field that loses its node then commits nothing of its own.
    addChangeStack(true);
    notifyListeners();
}

// For edits the caller has already written into the nodes: it counts, announces and optionally
// records them. With force the step is recorded without comparing the scene to the last snapshot.
void InfiniteCanvasController::editChildren(const QList<NodePtr> &list, bool record, bool force)
{
    if (list.isEmpty())
        return;
    for (const NodePtr &node : list) {
        listenTo(node);
        // The edits were written into the node's fields: counted here, they reach whoever keeps its look.
        node->markChanged();
    }
    notifyListeners();
    if (record)
        addChangeStack(force);
}

// ---- selection ----

QList<NodePtr> InfiniteCanvasController::selection() const
{
    // Walks the nodes and not the keys, so the result is in canvas order, bottom first, and
    // selected keys without a node drop out.
    QList<NodePtr> result;
    for (const NodePtr &node : nodes) {
        if (selectedKeys.contains(node->key))
            result.append(node);
    }
    return result;
}

// A node is marked either selected or hovered here, not both. Its offset is cached at once so that
// a drag can start from it.
void InfiniteCanvasController::select(const QString &key)
{
    selectedKeys.insert(key);
    hoveredKeys.remove(key);
    cacheSelectedOrigin(key);
    notifyListeners();
}

// Removes just the hover mark; selectedKeys stays as it is.
void InfiniteCanvasController::deselect(const QString &key)
{
    if (hoveredKeys.remove(key))
        notifyListeners();
}

void InfiniteCanvasController::selectAll()
{
    selectedKeys.clear();
    for (const NodePtr &node : std::as_const(nodes))
        selectedKeys.insert(node->key);
    cacheSelectedOrigins();
    notifyListeners();
}

// With hover set only the hover marks go and the selection survives, which replaceScene() relies
// on.
void InfiniteCanvasController::deselectAll(bool hover)
{
    if (hover) {
        const bool hadKeys = !hoveredKeys.isEmpty();
        hoveredKeys.clear();
        if (hadKeys)
            notifyListeners();
        return;
    }
    const bool hadKeys = !selectedKeys.isEmpty();
    selectedKeys.clear();
    selectedOrigins.clear();
    // The node under the resting pointer may have just lost its selection, so it takes the hover
    // mark without waiting for the pointer to move.
    if (const std::optional<QString> under = checkLocalPosition(mousePosition))
        hoveredKeys.insert(*under);
    if (hadKeys)
        notifyListeners();
}

void InfiniteCanvasController::setSelection(const OrderedKeySet &keys, bool hover)
{
    OrderedKeySet &target = hover ? hoveredKeys : selectedKeys;
    // Has to be a copy: target refers to the very member that is overwritten next, and the
    // comparison at the end needs the old keys.
    const OrderedKeySet before = target;
    if (hover) {
        hoveredKeys = keys;
    } else {
        selectedKeys = keys;
        hoveredKeys.clear();
        const std::optional<QString> under = checkLocalPosition(mousePosition);
        // Keeps a newly selected node from being shown as hovered too.
        if (under && !selectedKeys.contains(*under) && !hoveredKeys.contains(*under))
            hoveredKeys.insert(*under);
        cacheSelectedOrigins();
    }
    // Setting the same keys again stays silent, though the origins above have been refreshed.
    if (keys.size() != before.size() || !keys.sameKeys(before))
        notifyListeners();
}

// Drops selected keys whose node has left the list. Run it after the list has changed, since it
// looks the keys up there.
void InfiniteCanvasController::checkSelected()
{
    const QStringList keys = selectedKeys.toList();
    for (const QString &key : keys) {
        if (!getNode(key))
            selectedKeys.remove(key);
    }
}

void InfiniteCanvasController::cacheSelectedOrigins()
{
    selectedOrigins.clear();
    for (const QString &key : selectedKeys)
        cacheSelectedOrigin(key);
}

// The cached offset is the fixed base of a drag; a key without a node gets none and is skipped by
// moveSelection().
void InfiniteCanvasController::cacheSelectedOrigin(const QString &key)
{
    if (const NodePtr node = getNode(key))
        selectedOrigins.insert(key, node->offset());
}

// ---- moving and zoom ----

void InfiniteCanvasController::moveSelection(const QPointF &pointer)
{
    // Both points are converted before subtracting, so zoom is accounted for: at scale 2 a pointer
    // movement of 20 moves the nodes by 10.
    const QPointF delta = dragStart ? toLocal(pointer) - toLocal(*dragStart) : toLocal(pointer);
    for (const QString &key : selectedKeys) {
        const NodePtr node = getNode(key);
        const auto origin = selectedOrigins.constFind(key);
        if (!node || origin == selectedOrigins.constEnd())
            continue;
        // Adds the whole movement since the drag began to the cached origin, so repeated updates
        // replace each other instead of adding up.
        node->update({.offset = *origin + delta});
    }
    notifyListeners();
}

// translate() acts before the existing scale, so delta counts in canvas units: 10 at scale 2
// shifts the view by 20.
void InfiniteCanvasController::pan(const QPointF &delta)
{
    QTransform moved = transform_;
    moved.translate(delta.x(), delta.y());
    setTransform(moved);
    notifyListeners();
}

// Emits the signal but does not call notifyListeners(); pan(), zoom() and zoomReset() do that
// themselves afterwards.
void InfiniteCanvasController::setTransform(const QTransform &transform)
{
    transform_ = transform;
    emit transformChanged();
}

double InfiniteCanvasController::getScale() const
{
    return maxAxisScale(transform_);
}

// Gives the scale at which the canvas just fits between the margins, not clamped, or nothing while
// the viewport is unknown or empty. A 1000 by 800 viewport with margins of 100 leaves 800 by 600,
// so a 400 by 400 canvas fits at 600 / 400 = 1.5.
std::optional<double> InfiniteCanvasController::getZoomViewportScale() const
{
    if (!viewportSize || viewportSize->isEmpty())
        return std::nullopt;
    const QSizeF available(viewportSize->width() - margin.left() - margin.right(),
                           viewportSize->height() - margin.top() - margin.bottom());
    return CanvorUtils::sizeZoom(canvasSize, available).width() / canvasSize.width();
}

// Computed on first use and then kept. The fallback of 1.0 is not stored, so a later call tries
// again once a viewport is known.
double InfiniteCanvasController::zoomViewportScale()
{
    if (!fitScale)
        fitScale = getZoomViewportScale();
    return fitScale.value_or(1.0);
}

void InfiniteCanvasController::updateZoomViewportScale(bool notify)
{
    const std::optional<double> fit = getZoomViewportScale();
    if (!fit)
        return;
    fitScale = std::clamp(*fit, kFitScaleMin, kFitScaleMax);
    if (notify)
        notifyListeners();
}

// Fits the canvas and centres it between the margins. With a viewport of 1000 by 800, margins of
// 100 and a 400 by 400 canvas, s is 1.5, tx is 100 + (800 - 600) / 2 = 200 and ty is 100.
void InfiniteCanvasController::zoomReset()
{
    const std::optional<double> fit = getZoomViewportScale();
    if (!fit)
        return;
    const double s = std::clamp(*fit, kFitScaleMin, kFitScaleMax);
    const double innerWidth = viewportSize->width() - margin.left() - margin.right();
    const double innerHeight = viewportSize->height() - margin.top() - margin.bottom();
    const double tx = margin.left() + (innerWidth - canvasSize.width() * s) / 2;
    const double ty = margin.top() + (innerHeight - canvasSize.height() * s) / 2;
    setTransform(QTransform(s, 0, 0, s, tx, ty));
    fitScale = s;
    notifyListeners();
}

// The limits are relative to the fit scale. If maxScale were 4 and the fit 0.5, the ceiling would
// be 2; from 1.6 a factor of 2 aims at 3.2 and is cut to 2 / 1.6 = 1.25. The current scale must
// not be zero, since it divides here.
void InfiniteCanvasController::zoom(double factor)
{
    const double f = zoomViewportScale();
    const double c = getScale();
    const double target = c * factor;
    if (target > maxScale * f)
        factor = maxScale * f / c;
    else if (target < minScale * f)
        factor = minScale * f / c;

    QTransform m = transform_;
    m.scale(factor, factor);
    if (viewportSize) {
        const double s = maxAxisScale(m);
        // The translation is replaced, not adjusted, so zooming centres the canvas in the whole
        // viewport and gives up any earlier pan.
        const double x = (viewportSize->width() - canvasSize.width() * s) / 2;
        const double y = (viewportSize->height() - canvasSize.height() * s) / 2;
        m.setMatrix(m.m11(), m.m12(), m.m13(), m.m21(), m.m22(), m.m23(), x, y, m.m33());
    }
    setTransform(m);
    notifyListeners();
}

// ---- pointer state ----

void InfiniteCanvasController::setMouseDown(bool down)
{
    // Repeated events with the same state stop here, which spares listeners a notification; the
    // setters below do the same.
    if (mouseDown_ == down)
        return;
    mouseDown_ = down;
    notifyListeners();
}

void InfiniteCanvasController::setShiftPressed(bool pressed)
{
    if (shiftPressed_ == pressed)
        return;
    shiftPressed_ = pressed;
    notifyListeners();
}

void InfiniteCanvasController::setSpacePressed(bool pressed)
{
    if (spacePressed_ == pressed)
        return;
    spacePressed_ = pressed;
    notifyListeners();
}

void InfiniteCanvasController::setScale(double scale)
{
    // This stored value is separate from the view matrix; getScale() reads the latter.
    if (scale_ == scale)
        return;
    scale_ = scale;
    notifyListeners();
}

// ---- rotated geometry and hit tests ----

QPointF InfiniteCanvasController::getNodeAngleZeroPosition(const InfiniteCanvasNode &node, const QPointF &point,
                                                           const QPointF &centre) const
{
    // The inverse of getNodeAnglePosition(): it takes a canvas point into the node's unturned
    // frame, where plain rectangle tests work.
    return turnAbout(point, centre, -node.angle);
}

QPointF InfiniteCanvasController::getNodeAnglePosition(const InfiniteCanvasNode &node, const QPointF &point,
                                                       const QPointF &centre) const
{
    return turnAbout(point, centre, node.angle);
}

// Returns the upright box around the turned node by taking the extremes of its four turned
// corners. A 100 by 40 node at 90 degrees gives 40 by 100 about the same centre.
QRectF InfiniteCanvasController::getNodeAngleRect(const InfiniteCanvasNode &node) const
{
    const QRectF rect = node.rect();
    if (node.angle == 0)
        return rect;
    const QPointF c = rect.center();
    double left = std::numeric_limits<double>::infinity(), top = left;
    double right = -left, bottom = -left;
    for (const QPointF &corner : {rect.topLeft(), rect.bottomLeft(), rect.topRight(), rect.bottomRight()}) {
        const QPointF p = getNodeAnglePosition(node, corner, c);
        left = std::min(left, p.x());
        top = std::min(top, p.y());
        right = std::max(right, p.x());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// Stays empty while no selected node exists. The first node seeds the bounds, so the origin is not
// pulled into them by accident.
std::optional<QRectF> InfiniteCanvasController::getMaxSelectionSize() const
{
    std::optional<QRectF> bounds;
    for (const NodePtr &node : selection()) {
        const QRectF r = getNodeAngleRect(*node);
        bounds = bounds ? QRectF(QPointF(std::min(bounds->left(), r.left()), std::min(bounds->top(), r.top())),
                                 QPointF(std::max(bounds->right(), r.right()), std::max(bounds->bottom(), r.bottom())))
                        : r;
    }
    return bounds;
}

QPointF InfiniteCanvasController::toLocal(const QPointF &point) const
{
    // When a viewer supplies its own transform, that one wins over the stored matrix.
    const QTransform matrix = viewerTransform ? viewerTransform() : transform_;
    return matrix.inverted().map(point);
}

// A handle zone ends the search at once, while a body hit is only remembered and overwritten by
// later nodes. Where A lies below B, a point in both bodies gives B, but a point on A's top-left
// corner gives A even though B covers it.
std::optional<QString> InfiniteCanvasController::hitAt(const QPointF &p) const
{
    const double r = handleHitRadius;
    std::optional<QString> candidate;
    for (const NodePtr &node : nodes) {
        const QRectF rect = node->rect();
        const QPointF q = node->angle != 0 ? getNodeAngleZeroPosition(*node, p, rect.center()) : p;
        if (inHandleZone(rect, r, q))
            return node->key;
        // The body reaches r beyond each edge, so a near miss still counts. The extra rectangle is
        // tried only when this fails, and in the same unturned frame.
        if (holds(rect.left() - r, rect.top() - r, rect.right() + r, rect.bottom() + r, q)) {
            candidate = node->key;
        } else if (node->extraHitRect) {
            const QRectF &extra = *node->extraHitRect;
            if (holds(extra.left(), extra.top(), extra.right(), extra.bottom(), q))
                candidate = node->key;
        }
    }
    return candidate;
}

std::optional<QString> InfiniteCanvasController::checkLocalPosition(const QPointF &point) const
{
    return hitAt(toLocal(point));
}

std::optional<QString> InfiniteCanvasController::checkSelection(const QPointF &point, bool hover, bool apply)
{
    const std::optional<QString> key = checkLocalPosition(point);
    if (!key) {
        deselectAll(hover);
        return key;
    }
    // Without apply the selection stays untouched and only the drag origins are refreshed; the hit
    // key is still returned.
    if (!apply) {
        cacheSelectedOrigins();
        return key;
    }
    if (singleSelection()) {
        setSelection(OrderedKeySet(QStringList{*key}), hover);
    } else if (selectedKeys.contains(*key)) {
        // A press on a node that is already selected takes it out of the selection, except on a
        // handle, where the press must leave the node selected.
        bool onHandle = false;
        if (const NodePtr node = getNode(*key)) {
            const QRectF rect = node->rect();
            const QPointF local = toLocal(point);
            const QPointF q = node->angle != 0 ? getNodeAngleZeroPosition(*node, local, rect.center()) : local;
            onHandle = inHandleZone(rect, handleHitRadius, q);
        }
        if (!onHandle) {
            QStringList rest = selectedKeys.toList();
            rest.removeOne(*key);
            setSelection(OrderedKeySet(rest), hover);
        }
    } else {
        // The new key is put ahead of those selected before.
        setSelection(OrderedKeySet(QStringList{*key} + selectedKeys.toList()), hover);
    }
    return key;
}

void InfiniteCanvasController::checkMarqueeSelection(bool hover)
{
    if (!marqueeStart || !marqueeEnd)
        return;
    // Normalizing lets the marquee be dragged in any direction; otherwise a drag up or left would
    // give negative sizes and fail the overlap test.
    const QRectF m = QRectF(toLocal(*marqueeStart), toLocal(*marqueeEnd)).normalized();
    QStringList taken;
    for (const NodePtr &node : std::as_const(nodes)) {
        const QRectF rect = node->rect();
        // Upright nodes use strict comparisons, so one that merely touches the marquee's edge is
        // not taken.
        const bool hit = node->angle != 0
                             ? RectRotateUtil::isRotatedRectIntersecting(rect, m, node->angle)
                             : m.right() > rect.left() && rect.right() > m.left() && m.bottom() > rect.top()
                                   && rect.bottom() > m.top();
        if (hit)
            taken.append(node->key);
    }
    if (taken.isEmpty()) {
        deselectAll(hover);
        return;
    }
    if (shiftPressed_)
        taken += selectedKeys.toList();
    setSelection(OrderedKeySet(taken), hover);
}

// ---- undo history ----

Json InfiniteCanvasController::nodesJson() const
{
    Json list = Json::array();
    for (const NodePtr &node : nodes)
        list.push_back(node->toJson());
    return list;
}

Json InfiniteCanvasController::snapshotJson() const
{
    // recordStep() parses the stored text and hands it to isCurrentSnapshot(), so what is written
    // here and what is compared there must keep the same shape.
    return nodesJson();
}

bool InfiniteCanvasController::isCurrentSnapshot(const Json &snapshot) const
{
    return isEqualNodes(snapshot);
}

// Builds the text the history stores. Long texts go into undoLongTexts_, and fullSnapshot() needs
// that same store to put them back.
QString InfiniteCanvasController::snapshotText() const
{
    Json snapshot;
    {
        // The nodes' pictures come as digests, their texts shared with the nodes instead of copied.
        LongTextDigests::Scope digests(&undoLongTexts_);
        snapshot = snapshotJson();
    }
    LongTextDigests::digest(snapshot, &undoLongTexts_);
    return QString::fromStdString(snapshot.dump());
}

// Parsing runs without exceptions, so unreadable text comes back as a discarded value, and so does
// a snapshot whose long texts cannot be restored. Callers must test is_discarded() before use.
Json InfiniteCanvasController::fullSnapshot(const QString &state) const
{
    Json snapshot = Json::parse(state.toStdString(), nullptr, false);
    if (!snapshot.is_discarded() && !LongTextDigests::restore(snapshot, undoLongTexts_))
        return Json(Json::value_t::discarded);
    return snapshot;
}

void InfiniteCanvasController::initNodesStack()
{
    liveRun_.reset();
    // The texts of the history that goes are let go with it (a text of a picture at hand is added again).
    undoLongTexts_.clear();
    // Undo and redo share this callback: it restores the full snapshot and passes it on as text,
    // and leaves the scene alone when that fails.
    const auto apply = [this](const QString &snapshot) {
        const Json full = fullSnapshot(snapshot);
        if (!full.is_discarded())
            applyChangesStack(QString::fromStdString(full.dump()));
    };
    // Must come after undoLongTexts_ is cleared, because snapshotText() fills it again for the new
    // starting state.
    nodesStack = NodesStack<QString>(snapshotText(), apply, apply);
    emit historyChanged();
}

// The optional storedForm may supply a substitute node to compare in place of the live one; when
// it returns null, the live node is used.
bool InfiniteCanvasController::isEqualNodes(const Json &list,
                                            const std::function<NodePtr(const NodePtr &node)> &storedForm) const
{
    if (!list.is_array() || list.size() != static_cast<std::size_t>(nodes.size()))
        return false;
    // Compared position by position, so a change of order alone is a change.
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const Json &stored = list[static_cast<std::size_t>(i)];
        const auto id = stored.is_object() ? stored.find("id") : stored.end();
        // The id must match the key at the same position before the contents are compared, so
        // stored A, B against live B, A is already unequal here.
        if (id == stored.end() || !id->is_string() || QString::fromStdString(id->get<std::string>()) != nodes[i]->key)
            return false;
        const NodePtr asStored = storedForm ? storedForm(nodes[i]) : nullptr;
        if (!(asStored ? asStored : nodes[i])->isEqualJson(stored))
            return false;
    }
    return true;
}

// ---- hooks ----

void InfiniteCanvasController::addChangeStack(bool force)
{
    recordStep(force);
}

// Returns whether a step was recorded, which addLiveChange() uses to decide if a run has begun.
bool InfiniteCanvasController::recordStep(bool force)
{
    // What changed since the run's last change belongs to this step, so the run's step is not touched.
    liveRun_.reset();
    if (!force) {
        // A last state that cannot be read back counts as changed, so the current scene is
        // recorded rather than lost.
        const Json current = fullSnapshot(nodesStack.state());
        if (!current.is_discarded() && isCurrentSnapshot(current))
            return false;
    }
    nodesStack.modify(snapshotText());
    emit historyChanged();
    return true;
}

// The first change of a run records a step and the following ones rewrite it, so dragging a
// control through many values leaves a single undo step.
void InfiniteCanvasController::addLiveChange()
{
    // Another selection is another edit, even through the same control.
    QStringList keys = selectedKeys.toList();
    // Sorted so that the same nodes picked in another order still continue the run.
    keys.sort();
    const QString run = keys.join(QChar(0x1f));
    if (liveRun_ == run) {
        // When amend() returns false the run is over, and the next change goes through
        // recordStep() again.
        if (!nodesStack.amend(snapshotText()))
            liveRun_.reset();
        emit historyChanged();
        return;
    }
    // A change that alters nothing starts no run; otherwise the next one would amend a step that
    // belongs to an earlier edit.
    if (recordStep(false))
        liveRun_ = run;
}

// Closes a run by writing the final state into its step. With no run open it falls back to an
// ordinary recorded change, so callers need not know which case applies.
void InfiniteCanvasController::endLiveChange()
{
    if (!liveRun_) {
        addChangeStack();
        return;
    }
    nodesStack.amend(snapshotText());
    liveRun_.reset();
    emit historyChanged();
    liveStepRecorded();
}

void InfiniteCanvasController::undo()
{
    // Ends the run first, so that a change made after the undo cannot amend a step that came
    // before it.
    liveRun_.reset();
    nodesStack.undo();
    emit historyChanged();
}

void InfiniteCanvasController::redo()
{
    liveRun_.reset();
    nodesStack.redo();
    emit historyChanged();
}

// The text arriving here is complete JSON, with the long texts already restored by the callback
// from initNodesStack().
void InfiniteCanvasController::applyChangesStack(const QString &snapshot)
{
    Q_UNUSED(snapshot);
}

// Swaps in another node list without recording a step. Nodes present in both lists are recognised
// by pointer and keep their listener; selected keys survive when the new list has them.
void InfiniteCanvasController::replaceScene(const QList<NodePtr> &newNodes)
{
    for (const NodePtr &node : newNodes)
        listenTo(node);
    // A node that leaves the scene is done with, as a deleted one is: whatever still holds it for a moment
    // (a panel row on its way out) finds it deaf to the keyboard and heard by nobody.
    for (const NodePtr &node : std::as_const(nodes)) {
        if (!newNodes.contains(node)) {
            node->removeListenersOf(this);
            node->dispose();
        }
    }
    deselectAll(true);
    nodes = newNodes;
    // Only valid after the assignment above, since it looks the selected keys up in the new list.
    checkSelected();
    notifyListeners();
}

QList<CanvasKeyBinding> InfiniteCanvasController::keyboardShortcuts()
{
    const auto remove = [this](const QKeyEvent &) { deleteSelection(); };
    return {{CanvasSingleActivator::plain(Qt::Key_Delete), remove},
            {CanvasSingleActivator::plain(Qt::Key_Backspace), remove}};
}

bool InfiniteCanvasController::onCanvasPointerDownCustom(const QSinglePointEvent &event)
{
    Q_UNUSED(event);
    return false;
}

void InfiniteCanvasController::onCanvasPointerUp(const QSinglePointEvent &event)
{
    Q_UNUSED(event);
}

bool InfiniteCanvasController::onCanvasDragStartCustom(const QPointF &position)
{
    Q_UNUSED(position);
    return false;
}

void InfiniteCanvasController::onCanvasDragUpdateCustom(const QPointF &position)
{
    Q_UNUSED(position);
}

void InfiniteCanvasController::onCanvasDragEndCustom() {}

void InfiniteCanvasController::onDoubleTapDownNode(const NodePtr &node)
{
    Q_UNUSED(node);
}

QCursor InfiniteCanvasController::cursor() const
{
    return QCursor(Qt::ArrowCursor);
}

void InfiniteCanvasController::updateTemplate(bool isReset)
{
    if (isReset) {
        zoomReset();
        return;
    }
    // Without a reset only the fit scale changes: the view stays where it is, but the limits that
    // zoom() derives from the fit move.
    if (const std::optional<double> fit = getZoomViewportScale())
        fitScale = *fit;
    notifyListeners();
}

void InfiniteCanvasController::dispose(const QString &debugTag)
{
    Q_UNUSED(debugTag);
    // Raised first, so that a deferred record still waiting on its timer finds it and does
    // nothing.
    disposed_ = true;
    for (const NodePtr &node : std::as_const(nodes)) {
        // Detached before the node is disposed, so nothing the node announces on its way out
        // reaches this controller.
        node->removeListenersOf(this);
        node->dispose();
    }
    nodes.clear();
    transform_ = QTransform();
    nodesStack.modify(QString());
    nodesStack.clearHistory();
    // Dropped after the history, whose snapshots refer to these texts.
    undoLongTexts_.clear();
    // Closes the hover stream and releases every listener of the controller.
    disconnect(this, nullptr, nullptr, nullptr);
}
