/*
 * Pans and zooms by composing translations and scalings onto the controller's view transform,
 * which maps canvas points to viewport pixels. Wheel, pinch and scrollbar input reads that
 * transform, adds a step on its viewport side and writes it back through setTransform. Two-finger
 * gestures run gestureStart, gestureUpdate, gestureEnd; the last may start a fling, which tick
 * replays from a stored transform. New input stops a running fling first, because the next tick
 * would otherwise overwrite its change.
 */
#include "canvas_view/canvas_interactive_viewer.h"

#include "canvas/infinite_canvas_controller.h"

namespace canvas_viewer_detail {

constexpr int kFrameMs = 16;
// Scrollbars track the label with this margin (screen pixels) around it.
constexpr double kScrollMargin = 60.0;

double uniformScale(const QTransform &transform)
{
    // Measures how long a unit step along each canvas axis becomes on screen and takes the larger,
    // so rotation does not affect the result: m11 = 0 with m12 = 2 still counts as scale 2.
    return std::max(std::hypot(transform.m11(), transform.m12()), std::hypot(transform.m21(), transform.m22()));
}

} // namespace canvas_viewer_detail

CanvasInteractiveViewer::CanvasInteractiveViewer(InfiniteCanvasController &controller, QObject *parent)
    : QObject(parent), controller_(controller)
{
    // The default clock reads this timer, so it must be running before a fling asks for the time.
    // The frame timer stays idle until gestureEnd starts it.
    elapsed_.start();
    clock_ = [this] { return elapsed_.elapsed(); };
    frameTimer_.setInterval(canvas_viewer_detail::kFrameMs);
    connect(&frameTimer_, &QTimer::timeout, this, &CanvasInteractiveViewer::tick);
}

double CanvasInteractiveViewer::minScale() const
{
    return kMinScaleFactor * controller_.zoomViewportScale();
}

double CanvasInteractiveViewer::maxScale() const
{
    return kMaxScaleFactor * controller_.zoomViewportScale();
}

bool CanvasInteractiveViewer::panEnabled() const
{
    return controller_.canvasMoveEnabled();
}

bool CanvasInteractiveViewer::zoomEnabled() const
{
    return controller_.canvasMoveEnabled();
}

QRectF CanvasInteractiveViewer::visibleRect() const
{
    const QSizeF viewport = controller_.viewportSize.value_or(QSizeF());
    bool invertible = false;
    const QTransform inverse = controller_.transform().inverted(&invertible);
    if (!invertible)
        return {};
    // All four corners are mapped because a rotated view turns the viewport into a tilted
    // rectangle on the canvas. With scale 2, a shift of (100, 0) and an 800 by 600 viewport, the
    // result starts at (-50, 0) and measures 400 by 300.
    return axisAlignedBoundingBox({inverse.map(QPointF(0, 0)), inverse.map(QPointF(viewport.width(), 0)),
                                   inverse.map(QPointF(0, viewport.height())),
                                   inverse.map(QPointF(viewport.width(), viewport.height()))});
}

QRectF CanvasInteractiveViewer::axisAlignedBoundingBox(const std::array<QPointF, 4> &points)
{
    // Starts from a real point rather than zero, or a box away from the origin would be stretched
    // to include it.
    double left = points[0].x();
    double right = left;
    double top = points[0].y();
    double bottom = top;
    for (const QPointF &p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

QTransform CanvasInteractiveViewer::zoomedAbout(const QTransform &transform, QPointF focal, double factor,
                                                double minScale, double maxScale)
{
    const double current = canvas_viewer_detail::uniformScale(transform);
    if (current <= 0 || !std::isfinite(factor) || factor <= 0)
        return transform;
    // std::clamp needs its lower bound not to exceed the upper one, hence the inner max.
    const double target = std::clamp(current * factor, minScale, std::max(minScale, maxScale));
    // Only the part of the factor that the limits allow is applied: at scale 2 with a maximum of
    // 30, a factor of 20 becomes 15. At the limit it becomes 1 and the view stays still.
    const double applied = target / current;
    // Scale about the focal point in viewport coordinates: the canvas point under it stays there.
    return transform * QTransform::fromTranslate(-focal.x(), -focal.y()) * QTransform::fromScale(applied, applied)
        * QTransform::fromTranslate(focal.x(), focal.y());
}

void CanvasInteractiveViewer::setTransform(const QTransform &transform)
{
    controller_.setTransform(transform);
}

void CanvasInteractiveViewer::panBy(QPointF pixels)
{
    // QTransform applies the left operand first, so this shift comes after the scaling and counts
    // in viewport pixels.
    setTransform(controller_.transform() * QTransform::fromTranslate(pixels.x(), pixels.y()));
}

void CanvasInteractiveViewer::scroll(QPointF position, QPointF delta, Qt::KeyboardModifiers modifiers, bool trackpad)
{
    if (modifiers & Qt::ControlModifier) {
        if (!zoomEnabled())
            return;
        stopFling();
        // The exponential makes opposite deltas cancel while no limit is hit: 120 gives about
        // 0.74, -120 gives about 1.35, and their product is 1.
        setTransform(zoomedAbout(controller_.transform(), position, std::exp(-delta.y() / kWheelZoomFactor),
                                 minScale(), maxScale()));
        return;
    }
    if (!panEnabled())
        return;
    stopFling();
    QPointF move = delta;
    if (!trackpad) {
        // A plain wheel scrolls vertically; with Shift its vertical delta scrolls horizontally.
        const double wheel = delta.y() != 0 ? delta.y() : delta.x();
        // With Shift, the horizontal delta stands in when the vertical one is zero, so an event
        // that already arrives turned sideways still scrolls. Without Shift, a wheel's horizontal
        // delta is dropped.
        move = (modifiers & Qt::ShiftModifier) ? QPointF(wheel, 0) : QPointF(0, delta.y());
    }
    // Scrolling down moves the content up.
    panBy(-move);
}

void CanvasInteractiveViewer::scaleSignal(QPointF position, double scale)
{
    if (!zoomEnabled())
        return;
    stopFling();
    // Here the scale is a factor on the current zoom, whereas gestureUpdate receives the total
    // since the gesture began.
    setTransform(zoomedAbout(controller_.transform(), position, scale, minScale(), maxScale()));
}

void CanvasInteractiveViewer::gestureStart(QPointF focal)
{
    stopFling();
    gestureFocal_ = focal;
    gestureScale_ = 1.0;
}

void CanvasInteractiveViewer::gestureUpdate(QPointF focal, double scale)
{
    // A skipped update leaves the stored focal point and scale alone, so the next accepted one
    // covers the whole change since the last accepted one.
    if (!panEnabled() || !zoomEnabled())
        return;
    // Shifts by the focal point's movement first, then zooms about its new place, so the canvas
    // point between the fingers follows them.
    QTransform next = controller_.transform() * QTransform::fromTranslate(focal.x() - gestureFocal_.x(),
                                                                         focal.y() - gestureFocal_.y());
    if (scale > 0 && gestureScale_ > 0 && scale != gestureScale_)
        next = zoomedAbout(next, focal, scale / gestureScale_, minScale(), maxScale());
    gestureFocal_ = focal;
    // Stores the reported scale even when the zoom was clamped. Going from 2 back to 1.5 therefore
    // zooms out by 0.75 at once, without first undoing the excess.
    gestureScale_ = scale;
    setTransform(next);
}

void CanvasInteractiveViewer::gestureEnd(QPointF velocity)
{
    if (!panEnabled())
        return;
    FlingSimulation simulation(velocity);
    if (simulation.duration() <= 0)
        return;
    // Keeps the transform and time of the release, since tick computes each frame from them.
    fling_ = Fling{simulation, controller_.transform(), clock_()};
    frameTimer_.start();
}

void CanvasInteractiveViewer::stopFling()
{
    fling_.reset();
    frameTimer_.stop();
}

void CanvasInteractiveViewer::setClock(std::function<qint64()> clock)
{
    clock_ = std::move(clock);
}

void CanvasInteractiveViewer::tick()
{
    if (!fling_)
        return;
    const double seconds = static_cast<double>(clock_() - fling_->startTime) / 1000.0;
    const QPointF travelled = fling_->simulation.offsetAt(seconds);
    // Offsets are total travel from the start, so late or dropped frames add no error.
    const QTransform next = fling_->start * QTransform::fromTranslate(travelled.x(), travelled.y());
    // Must be read before stopFling, which destroys the simulation. The final frame is still
    // applied below, so the view lands at the end position.
    const bool done = fling_->simulation.isDone(seconds);
    if (done)
        stopFling();
    setTransform(next);
}

QRectF CanvasInteractiveViewer::scrollRegion() const
{
    const double scale = std::max(controller_.getScale(), 1e-9);
    // Converts the screen margin to canvas units: 60 pixels at scale 2 are 30 units. The floor on
    // the scale avoids dividing by zero.
    const double margin = canvas_viewer_detail::kScrollMargin / scale;
    const QRectF label(QPointF(0, 0), controller_.canvasSize);
    // Including the visible area keeps the thumb inside its track however far the view is panned
    // from the label.
    return label.adjusted(-margin, -margin, margin, margin).united(visibleRect());
}

std::optional<CanvasInteractiveViewer::Scrollbar> CanvasInteractiveViewer::scrollbar(Qt::Orientation orientation) const
{
    const QSizeF viewport = controller_.viewportSize.value_or(QSizeF());
    if (viewport.isEmpty())
        return std::nullopt;
    const QRectF visible = visibleRect();
    const QRectF region = scrollRegion();
    const bool horizontal = orientation == Qt::Horizontal;
    const double visibleLength = horizontal ? visible.width() : visible.height();
    const double regionLength = horizontal ? region.width() : region.height();
    // Everything fits: no scrollbar (a tiny tolerance absorbs rounding).
    if (regionLength <= visibleLength * (1.0 + 1e-9))
        return std::nullopt;
    const double t = kScrollbarThickness;
    // Each track stops one thickness short, leaving the corner where the two bars would overlap
    // free.
    const QRectF track = horizontal ? QRectF(0, viewport.height() - t, viewport.width() - t, t)
                                    : QRectF(viewport.width() - t, 0, t, viewport.height() - t);
    const double trackLength = horizontal ? track.width() : track.height();
    const double thumbLength = std::max(kScrollbarMinThumb, trackLength * visibleLength / regionLength);
    const double travel = trackLength - thumbLength;
    const double start = horizontal ? visible.left() - region.left() : visible.top() - region.top();
    // Maps the hidden length onto the free travel, so the thumb reaches both ends even at its
    // minimum length. With a track of 800, 400 of 1600 units visible and 300 hidden before the
    // view, the thumb is 200 long, travel is 600 and the position is 600 * 300 / 1200 = 150.
    const double position = travel * start / std::max(regionLength - visibleLength, 1e-9);
    const QRectF thumb = horizontal ? QRectF(track.left() + position, track.top(), thumbLength, t)
                                    : QRectF(track.left(), track.top() + position, t, thumbLength);
    return Scrollbar{track, thumb};
}

void CanvasInteractiveViewer::dragScrollbar(Qt::Orientation orientation, double pixels)
{
    const auto bar = scrollbar(orientation);
    if (!bar)
        return;
    const bool horizontal = orientation == Qt::Horizontal;
    const QRectF visible = visibleRect();
    const QRectF region = scrollRegion();
    const double travel = horizontal ? bar->track.width() - bar->thumb.width() : bar->track.height() - bar->thumb.height();
    const double hidden = horizontal ? region.width() - visible.width() : region.height() - visible.height();
    // A thumb that fills the track has nowhere to go, and the division below would fail.
    if (travel <= 0)
        return;
    // Thumb pixels to canvas points, then to viewport pixels; moving the thumb right shows what lies right.
    const double canvasPoints = pixels * hidden / travel;
    // With 1200 units hidden, a travel of 600 and scale 2, a 10 pixel drag covers 20 canvas units,
    // or 40 viewport pixels.
    const double screen = canvasPoints * controller_.getScale();
    stopFling();
    panBy(horizontal ? QPointF(-screen, 0) : QPointF(0, -screen));
}
