#include "canvas_view/infinite_canvas.h"

#include "canvas/infinite_canvas_controller.h"
#include "canvas/node_footprint.h"
#include "canvas_view/marquee.h"
#include "canvas/node_renderer.h"
#include "canvas_view/point_background_painter.h"
#include "canvas_view/resize_mouse_cursor.h"

#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QWheelEvent>

namespace infinite_canvas_detail {

constexpr QRgb kScrollbarColor = 0x66000000;
constexpr QRgb kOutsideColor = 0xFFF44336;

QRectF labelBox(const InfiniteCanvasController &controller)
{
    return QRectF(QPointF(0, 0), controller.canvasSize);
}

} // namespace infinite_canvas_detail

InfiniteCanvas::InfiniteCanvas(InfiniteCanvasController *controller, BackgroundBuilder backgroundBuilder,
                               std::shared_ptr<NodeDesktopDragDecoration> nodeDecoration,
                               ScaleRulerPainter::LabelBuilder rulerLabelBuilder, QWidget *parent)
    : QWidget(parent), controller_(controller), backgroundBuilder_(std::move(backgroundBuilder)),
      nodeDecoration_(std::move(nodeDecoration)), rulerLabelBuilder_(std::move(rulerLabelBuilder))
{
    // The canvas takes the focus on every press but is skipped by Tab traversal.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AcceptTouchEvents, false);
    ResizeMouseCursor::initLoadResizesCursor();
    subscribe();
    setFocus();
    initZoomReset();
}

InfiniteCanvas::~InfiniteCanvas()
{
    if (controller_)
        controller_->viewerTransform = nullptr;
}

void InfiniteCanvas::subscribe()
{
    for (const auto &connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    viewer_.reset();
    listener_.reset();
    if (!controller_)
        return;
    viewer_ = std::make_unique<CanvasInteractiveViewer>(*controller_);
    listener_ = std::make_unique<CanvasListener>(*controller_);
    // The pictures' build contexts name the controller.
    pictures_.clear();
    connections_.append(connect(controller_, &InfiniteCanvasController::changed, this, [this] {
        pictures_.sceneChanged();
        // Marked at once, not only when painted: a node selected, edited and let go before the next paint
        // still has its picture made again.
        const InfiniteCanvasController &c = *controller_;
        if (!c.selectedKeys.isEmpty() || !c.hoveredKeys.isEmpty()) {
            for (const NodePtr &node : std::as_const(c.nodes)) {
                if (c.isSelected(node->key) || c.isHovered(node->key))
                    pictures_.workedOn(node);
            }
        }
        update();
    }));
    connections_.append(
        connect(controller_, &InfiniteCanvasController::transformChanged, this, qOverload<>(&QWidget::update)));
    // The hit tests map viewport points through the matrix this view paints with.
    QPointer<InfiniteCanvasController> c = controller_;
    controller_->viewerTransform = [c] { return c ? c->transform() : QTransform(); };
}

void InfiniteCanvas::setController(InfiniteCanvasController *controller)
{
    if (controller == controller_)
        return;
    if (controller_)
        controller_->viewerTransform = nullptr;
    controller_ = controller;
    subscribe();
    if (controller_ && !size().isEmpty()) {
        controller_->viewportSize = QSizeF(size());
        controller_->updateZoomViewportScale(false);
    }
    update();
}

void InfiniteCanvas::setLabelScope(LabelCanvasController *scope)
{
    labelScope_ = scope;
    pictures_.clear();
}

void InfiniteCanvas::initZoomReset()
{
    QTimer::singleShot(0, this, [this] {
        if (!controller_)
            return;
        const auto viewport = controller_->viewportSize;
        if (viewport && !viewport->isEmpty()) {
            controller_->zoomReset();
            emit firstZoomDone();
            return;
        }
        initZoomReset();
    });
}

QRectF InfiniteCanvas::visibleRect() const
{
    return viewer_ ? viewer_->visibleRect() : QRectF();
}

QPointF InfiniteCanvas::windowOffset() const
{
    return window() == this ? QPointF() : QPointF(mapTo(window(), QPoint(0, 0)));
}

NodeBuildContext InfiniteCanvas::nodeContext(const InfiniteCanvasNode *node)
{
    QPointer<InfiniteCanvas> self = this;
    return NodeBuildContext{controller_, labelScope_, [self, node] {
                                if (!self)
                                    return;
                                self->pictures_.invalidate(node);
                                self->update();
                            }};
}

void InfiniteCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!controller_)
        return;
    const QSizeF viewport(size());
    if (controller_->viewportSize != viewport) {
        controller_->viewportSize = viewport;
        controller_->updateZoomViewportScale(false);
    }
}

void InfiniteCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    paintCanvas(painter, event->rect());
}

void InfiniteCanvas::paintCanvas(QPainter &painter, const QRect &damage)
{
    if (!controller_) {
        painter.fillRect(rect(), QColor::fromRgba(PointBackgroundPainter::kSurfaceColor));
        return;
    }
    InfiniteCanvasController &c = *controller_;
    NodeRenderer::updateHandleMetrics(c);
    const double zoom = c.getScale();
    const QRectF visible = visibleRect();
    const QRectF label = infinite_canvas_detail::labelBox(c);

    painter.save();
    const QRect area = damage.isEmpty() ? rect() : damage;
    if (!damage.isEmpty())
        painter.setClipRect(damage, Qt::IntersectClip);
    painter.setTransform(c.transform());
    PointBackgroundPainter(visible, zoom).paint(painter);

    paintLabelPaper(painter, c, backgroundBuilder_);

    // Only nodes that reach into the area are drawn; a node's reach is its turned box with room for its
    // frame and handles and for strokes beyond the box, unless it was seen to draw further.
    const QRectF reached = c.transform().inverted().mapRect(QRectF(area));
    const double room =
        (NodePictures::kMarginPixels + NodeRenderer::kHandlePixels + 2 * NodeRenderer::kFramePaddingPixels) /
        std::max(zoom, 1e-9);
    const NodePictures::ContextMaker contextMaker = [this](const InfiniteCanvasNode *node) { return nodeContext(node); };
    const QList<NodePtr> nodes = c.nodes;
    for (const NodePtr &node : nodes) {
        const NodePictures::Placement &placement = pictures_.place(node);
        // What is selected or under the pointer is being worked on (a handle drag changes it between
        // notifications, panels and keys write its fields): it is drawn directly, wherever it lies now.
        if (c.isSelected(node->key) || c.isHovered(node->key)) {
            pictures_.workedOn(node);
            NodeRenderer(*node, c, nodeDecoration_).paint(painter, pictures_.context(node, contextMaker));
            continue;
        }
        if (!placement.beyondBox && !placement.bounds.adjusted(-room, -room, room, room).intersects(reached)) {
            node->attach(pictures_.context(node, contextMaker));
            continue;
        }
        pictures_.paint(painter, node, c, nodeDecoration_, contextMaker);
    }
    pictures_.sweep();

    // What lies wholly beside the label never prints: its box is drawn in red, dashed, over the surface.
    QPen outsidePen(QColor::fromRgba(infinite_canvas_detail::kOutsideColor), 1.5 / std::max(zoom, 1e-9));
    outsidePen.setDashPattern({4, 3});
    outsidePen.setCosmetic(false);
    for (const NodePtr &node : nodes) {
        if (!NodeFootprint::outside(*node, label))
            continue;
        painter.save();
        painter.setPen(outsidePen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolygon(NodeFootprint::of(*node));
        painter.restore();
    }

    std::optional<std::pair<double, double>> horizontalSelection;
    std::optional<std::pair<double, double>> verticalSelection;
    if (const auto bounds = c.getMaxSelectionSize()) {
        horizontalSelection = std::make_pair(bounds->left(), bounds->right());
        verticalSelection = std::make_pair(bounds->top(), bounds->bottom());
    }
    ScaleRulerPainter(Qt::Vertical, visible, zoom, c.unitScale, label.height(), verticalSelection, rulerLabelBuilder_)
        .paint(painter);
    ScaleRulerPainter(Qt::Horizontal, visible, zoom, c.unitScale, label.width(), horizontalSelection,
                      rulerLabelBuilder_)
        .paint(painter);

    if (c.marqueeStart && c.marqueeEnd)
        Marquee(c.toLocal(*c.marqueeStart), c.toLocal(*c.marqueeEnd)).paint(painter);
    painter.restore();

    // Overlay scrollbars in viewport pixels.
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        if (const auto bar = viewer_->scrollbar(orientation)) {
            painter.save();
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgba(infinite_canvas_detail::kScrollbarColor));
            const QRectF thumb = bar->thumb.adjusted(1.5, 1.5, -1.5, -1.5);
            const double radius = std::min(thumb.width(), thumb.height()) / 2;
            painter.drawRoundedRect(thumb, radius, radius);
            painter.restore();
        }
    }
}

void InfiniteCanvas::paintLabelPaper(QPainter &painter, InfiniteCanvasController &controller,
                                     const BackgroundBuilder &backgroundBuilder)
{
    if (!backgroundBuilder)
        return;
    const QRectF label = infinite_canvas_detail::labelBox(controller);
    painter.save();
    if (controller.circular) {
        QPainterPath ellipse;
        ellipse.addEllipse(label);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(ellipse, Qt::IntersectClip);
    }
    const bool odd = controller.quarterTurns % 2 != 0;
    const QSizeF box = odd ? label.size().transposed() : label.size();
    painter.translate(label.center());
    painter.rotate(90.0 * (controller.quarterTurns % 4));
    painter.translate(-box.width() / 2, -box.height() / 2);
    backgroundBuilder(painter, QRectF(QPointF(0, 0), box), controller);
    painter.restore();
}

std::optional<InfiniteCanvas::HandleHit> InfiniteCanvas::handleAt(QPointF position) const
{
    if (!controller_)
        return std::nullopt;
    InfiniteCanvasController &c = *controller_;
    NodeRenderer::updateHandleMetrics(c);
    const QPointF local = c.toLocal(position);
    // Topmost node first; within a node, later handles lie on top.
    for (auto it = c.nodes.crbegin(); it != c.nodes.crend(); ++it) {
        const NodePtr &node = *it;
        NodeRenderer renderer(*node, c, nodeDecoration_);
        const std::vector<HandleView> handles = renderer.handles();
        if (handles.empty())
            continue;
        bool invertible = false;
        const QPointF inBox = renderer.boxTransform().inverted(&invertible).map(local);
        if (!invertible)
            continue;
        for (auto h = handles.crbegin(); h != handles.crend(); ++h) {
            if (h->rect.contains(inBox))
                return HandleHit{node->key, *h, renderer.decoration()};
        }
    }
    return std::nullopt;
}

QPointF InfiniteCanvas::handleDelta(const HandleHit &hit, QPointF from, QPointF to) const
{
    const NodePtr node = controller_->getNode(hit.nodeKey);
    if (!node)
        return {};
    const QPointF change = controller_->toLocal(to) - controller_->toLocal(from);
    QTransform unturn;
    unturn.rotate(-node->angle);
    QPointF delta = unturn.map(change);
    switch (hit.handle.position) {
    case NodeDecorationPosition::leftCenter:
    case NodeDecorationPosition::rightCenter:
        delta.setY(0);
        break;
    case NodeDecorationPosition::topCenter:
    case NodeDecorationPosition::bottomCenter:
        delta.setX(0);
        break;
    default:
        break;
    }
    return delta;
}

void InfiniteCanvas::updateCursor(QPointF position)
{
    if (!controller_)
        return;
    std::optional<QCursor> shown;
    if (const auto hit = handleAt(position); hit && hit->handle.cursorIndex)
        shown = ResizeMouseCursor::cursorAt(*hit->handle.cursorIndex);
    if (!shown && controller_->handleDragging && pressedHandle_ && pressedHandle_->handle.cursorIndex)
        shown = ResizeMouseCursor::cursorAt(*pressedHandle_->handle.cursorIndex);
    const QCursor own = controller_->cursor();
    listener_->setShowingDefaultCursor(!shown && own.shape() == Qt::ArrowCursor);
    setCursor(shown.value_or(own));
}

void InfiniteCanvas::press(QMouseEvent *event, bool doubleClick)
{
    if (!controller_)
        return;
    const QPointF position = event->position();
    setFocus(Qt::MouseFocusReason);
    listener_->setWindowOffset(windowOffset());
    pressPosition_ = lastPosition_ = position;
    dragging_ = false;
    pressedHandle_.reset();
    target_ = Target::canvas;

    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        if (const auto bar = viewer_->scrollbar(orientation); bar && bar->track.contains(position)) {
            target_ = orientation == Qt::Horizontal ? Target::horizontalScrollbar : Target::verticalScrollbar;
            return;
        }
    }
    if (event->button() == Qt::LeftButton) {
        if (auto hit = handleAt(position)) {
            target_ = hit->handle.kind == HandleView::Kind::unlock ? Target::unlock : Target::handle;
            pressedHandle_ = std::move(hit);
        }
    }
    listener_->onPointerDown(*event, position);
    if (doubleClick && event->button() == Qt::LeftButton && !controller_->doubleTapDisabled)
        listener_->onDoubleTap(position);
    update();
}

void InfiniteCanvas::mousePressEvent(QMouseEvent *event)
{
    press(event, false);
}

void InfiniteCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    press(event, true);
}

void InfiniteCanvas::mouseMoveEvent(QMouseEvent *event)
{
    if (!controller_)
        return;
    const QPointF position = event->position();
    if (event->buttons() == Qt::NoButton || target_ == Target::none) {
        listener_->onPointerHover(position);
        updateCursor(position);
        return;
    }
    if (target_ == Target::horizontalScrollbar || target_ == Target::verticalScrollbar) {
        const bool horizontal = target_ == Target::horizontalScrollbar;
        viewer_->dragScrollbar(horizontal ? Qt::Horizontal : Qt::Vertical,
                               horizontal ? position.x() - lastPosition_.x() : position.y() - lastPosition_.y());
        lastPosition_ = position;
        return;
    }

    listener_->onPointerMove(position);
    if (!dragging_ && QLineF(pressPosition_, position).length() >= kDragSlop) {
        dragging_ = true;
        const QPointF windowStart = pressPosition_ + windowOffset();
        if (target_ == Target::handle)
            NodeDesktopDragDecoration::dragStarted(*controller_, windowStart);
        else if (target_ == Target::canvas)
            listener_->onDragStart(windowStart);
    }
    if (dragging_) {
        if (target_ == Target::handle && pressedHandle_) {
            if (const NodePtr node = controller_->getNode(pressedHandle_->nodeKey)) {
                DragDetails details;
                details.delta = handleDelta(*pressedHandle_, lastPosition_, position);
                details.globalPosition = position + windowOffset();
                pressedHandle_->decoration->dragUpdate(pressedHandle_->handle.position, details, *node, *controller_);
            }
            controller_->mousePosition = position;
        } else if (target_ == Target::canvas) {
            listener_->onDragUpdate(position + windowOffset(), position, position - lastPosition_, 1.0);
        }
    }
    lastPosition_ = position;
    update();
}

void InfiniteCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    if (!controller_)
        return;
    const QPointF position = event->position();
    const Target target = std::exchange(target_, Target::none);
    if (target == Target::horizontalScrollbar || target == Target::verticalScrollbar)
        return;
    if (target == Target::none)
        return;
    listener_->setWindowOffset(windowOffset());
    listener_->onPointerUp(*event, position);
    if (dragging_) {
        if (target == Target::handle && pressedHandle_) {
            if (const NodePtr node = controller_->getNode(pressedHandle_->nodeKey))
                NodeDesktopDragDecoration::dragEnded(*controller_, *node);
            else
                controller_->handleDragging = false;
        } else if (target == Target::canvas) {
            listener_->onDragEnd();
        }
    } else if (target == Target::unlock && pressedHandle_) {
        const auto hit = handleAt(position);
        if (hit && hit->nodeKey == pressedHandle_->nodeKey && hit->handle.kind == HandleView::Kind::unlock) {
            if (const NodePtr node = controller_->getNode(pressedHandle_->nodeKey))
                NodeButtonDecoration::toggleLock(*node);
        }
    }
    dragging_ = false;
    pressedHandle_.reset();
    updateCursor(position);
    update();
}

void InfiniteCanvas::wheelEvent(QWheelEvent *event)
{
    if (!controller_)
        return;
    const bool trackpad = !event->pixelDelta().isNull();
    const QPointF delta = trackpad ? -QPointF(event->pixelDelta())
                                   : -QPointF(event->angleDelta()) / 120.0 * CanvasInteractiveViewer::kWheelNotchPixels;
    viewer_->scroll(event->position(), delta, event->modifiers(), trackpad);
    event->accept();
}

void InfiniteCanvas::keyPressEvent(QKeyEvent *event)
{
    if (controller_ && listener_->onKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void InfiniteCanvas::keyReleaseEvent(QKeyEvent *event)
{
    if (controller_ && listener_->onKey(*event)) {
        event->accept();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void InfiniteCanvas::focusOutEvent(QFocusEvent *event)
{
    // Focus moves away (a click elsewhere, a dialog, the window put behind) while a key may be held.
    if (controller_)
        listener_->onKeyboardLost();
    QWidget::focusOutEvent(event);
}

bool InfiniteCanvas::event(QEvent *event)
{
    if (event->type() == QEvent::NativeGesture && controller_) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            viewer_->scaleSignal(gesture->position(), 1.0 + gesture->value());
            return true;
        }
    }
    // Tab and Backtab are ordinary keys here: the canvas is not part of focus traversal.
    if (event->type() == QEvent::KeyPress && controller_) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

void InfiniteCanvas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Nodes may show texts of the language; their pictures are made again in the new one.
    if (event->type() == QEvent::LanguageChange) {
        pictures_.clear();
        update();
    }
}

void InfiniteCanvas::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    update();
}
