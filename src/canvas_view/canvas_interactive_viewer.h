// Zoom and pan of the canvas: wheel, Control-wheel, pinch, trackpad gestures with fling, scrollbars.
#pragma once

#include "canvas_view/fling_simulation.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QTransform>

#include <array>
#include <functional>
#include <optional>

class InfiniteCanvasController;

// Works on the controller's view transform, which it shares with the controller's own zoom
// operations. The panning area is unbounded; only the zoom is limited.
class CanvasInteractiveViewer : public QObject {
    Q_OBJECT
public:
    // One wheel event of vertical delta dy pixels zooms by e^(-dy / kWheelZoomFactor).
    static constexpr double kWheelZoomFactor = 400.0;
    // A wheel notch (120 eighths of a degree) scrolls three lines of 20 pixels.
    static constexpr double kWheelNotchPixels = 60.0;
    static constexpr double kScrollbarThickness = 8.0;
    static constexpr double kScrollbarMinThumb = 24.0;
    static constexpr double kMinScaleFactor = 0.1;
    static constexpr double kMaxScaleFactor = 30.0;

    explicit CanvasInteractiveViewer(InfiniteCanvasController &controller, QObject *parent = nullptr);

    // 0.1 and 30 times the fit scale.
    double minScale() const;
    double maxScale() const;
    // Both true exactly while no pointer is pressed on the canvas.
    bool panEnabled() const;
    bool zoomEnabled() const;

    // The canvas rectangle the viewport shows.
    QRectF visibleRect() const;

    // A wheel or trackpad scroll at the viewport position. delta: pixels, positive when scrolling down
    // or right. Control zooms about the pointer, Shift turns a wheel's vertical delta horizontal.
    void scroll(QPointF position, QPointF delta, Qt::KeyboardModifiers modifiers, bool trackpad);
    // A pinch reported as one signal: zooms about the position by the scale.
    void scaleSignal(QPointF position, double scale);

    // The viewer's own two-finger gestures (only while pan and zoom are enabled): focal points in
    // viewport coordinates, scale since the start, velocity in pixels per second at the release.
    void gestureStart(QPointF focal);
    void gestureUpdate(QPointF focal, double scale);
    void gestureEnd(QPointF velocity);

    // Deceleration after a fast release.
    bool isFlinging() const { return fling_.has_value(); }
    void stopFling();
    // Advances the fling to the clock's current time; the viewer's timer calls it every frame.
    void tick();
    // Milliseconds of a monotonic clock; tests hand in their own.
    void setClock(std::function<qint64()> clock);

    // Overlay scrollbars along the bottom and right edges; none while the label and the visible area
    // fit in one view.
    struct Scrollbar {
        QRectF track;
        QRectF thumb;
    };
    std::optional<Scrollbar> scrollbar(Qt::Orientation orientation) const;
    // Moves the thumb by the given pixels along its track, panning the view.
    void dragScrollbar(Qt::Orientation orientation, double pixels);

    static QRectF axisAlignedBoundingBox(const std::array<QPointF, 4> &points);
    // The transform zoomed by factor about the viewport point focal, the resulting scale kept within
    // [minScale, maxScale] so that the canvas point under focal stays there.
    static QTransform zoomedAbout(const QTransform &transform, QPointF focal, double factor, double minScale,
                                  double maxScale);

private:
    void setTransform(const QTransform &transform);
    void panBy(QPointF pixels);
    // The canvas area the scrollbars measure: the label and what is visible.
    QRectF scrollRegion() const;

    InfiniteCanvasController &controller_;
    std::function<qint64()> clock_;
    QTimer frameTimer_;
    QElapsedTimer elapsed_;

    QPointF gestureFocal_;
    double gestureScale_ = 1.0;
    struct Fling {
        FlingSimulation simulation;
        QTransform start;
        qint64 startTime;
    };
    std::optional<Fling> fling_;
};
