// The canvas view: one widget that shows a scene controller's nodes on a zoomable, pannable surface
// with grid, label background, frames, handles, rulers and marquee, and routes input to the controller.
#pragma once

#include "canvas/infinite_canvas_controller.h"
#include "canvas/node_desktop_drag_decoration.h"
#include "canvas_view/canvas_interactive_viewer.h"
#include "canvas_view/canvas_listener.h"
#include "canvas_view/node_pictures.h"
#include "canvas_view/scale_ruler_painter.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LabelCanvasController;
struct NodeBuildContext;

class InfiniteCanvas : public QWidget {
    Q_OBJECT
public:
    // Draws the label's paper into box (canvas points, sides exchanged for odd quarter turns).
    using BackgroundBuilder =
        std::function<void(QPainter &painter, const QRectF &box, InfiniteCanvasController &controller)>;

    // Pixels a press must travel before it becomes a drag.
    static constexpr double kDragSlop = 2.0;

    InfiniteCanvas(InfiniteCanvasController *controller, BackgroundBuilder backgroundBuilder,
                   std::shared_ptr<NodeDesktopDragDecoration> nodeDecoration,
                   ScaleRulerPainter::LabelBuilder rulerLabelBuilder, QWidget *parent = nullptr);
    ~InfiniteCanvas() override;

    InfiniteCanvasController *controller() const { return controller_; }
    // Moves the subscription to another controller; its label is not fitted again.
    void setController(InfiniteCanvasController *controller);
    // The label controller nodes find through their build context (set by the label canvas).
    void setLabelScope(LabelCanvasController *scope);

    CanvasInteractiveViewer &viewer() { return *viewer_; }
    CanvasListener &listener() { return *listener_; }

    // The canvas rectangle currently visible.
    QRectF visibleRect() const;
    // The handle (of a selected node) under a viewport point, topmost first.
    struct HandleHit {
        QString nodeKey;
        HandleView handle;
        std::shared_ptr<NodeDesktopDragDecoration> decoration;
    };
    std::optional<HandleHit> handleAt(QPointF position) const;

    // Paints the canvas content with the painter in viewport pixels: within `damage` (viewport pixels) only
    // the nodes that reach into it, or the whole viewport when it is empty.
    void paintCanvas(QPainter &painter, const QRect &damage = {});
    // The nodes' pictures, kept between paints.
    const NodePictures &nodePictures() const { return pictures_; }
    // The label's paper in canvas points: turned with the label, clipped to an ellipse for a round label.
    static void paintLabelPaper(QPainter &painter, InfiniteCanvasController &controller,
                                const BackgroundBuilder &backgroundBuilder);

signals:
    // The first fit of the label has happened.
    void firstZoomDone();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool event(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class Target { none, canvas, handle, unlock, horizontalScrollbar, verticalScrollbar };

    void subscribe();
    void initZoomReset();
    void press(QMouseEvent *event, bool doubleClick);
    void updateCursor(QPointF position);
    // The build context of one node: a node asking for another paint has its picture made again.
    NodeBuildContext nodeContext(const InfiniteCanvasNode *node);
    // Pointer movement in the handle's turned frame, in canvas points.
    QPointF handleDelta(const HandleHit &hit, QPointF from, QPointF to) const;
    QPointF windowOffset() const;

    QPointer<InfiniteCanvasController> controller_;
    LabelCanvasController *labelScope_ = nullptr;
    BackgroundBuilder backgroundBuilder_;
    std::shared_ptr<NodeDesktopDragDecoration> nodeDecoration_;
    ScaleRulerPainter::LabelBuilder rulerLabelBuilder_;
    std::unique_ptr<CanvasInteractiveViewer> viewer_;
    std::unique_ptr<CanvasListener> listener_;
    QList<QMetaObject::Connection> connections_;
    NodePictures pictures_;

    Target target_ = Target::none;
    std::optional<HandleHit> pressedHandle_;
    QPointF pressPosition_;
    QPointF lastPosition_;
    bool dragging_ = false;
};
