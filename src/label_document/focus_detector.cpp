/*
 * Combines two inputs, the child's visible fraction and the application's lifecycle, into one
 * focus signal. Painting reaches onVisibilityChanged through reportPainted, and Qt's state changes
 * reach didChangeAppLifecycleState through lifecycleOf. Each input flips its own flag only while
 * the other flag is true, so visible_ and foreground_ are never both false and gain and loss
 * alternate.
 */
#include "label_document/focus_detector.h"

#include <QGuiApplication>
#include <QPainter>

FocusDetector::FocusDetector(std::function<void()> onFocusGain, std::function<void()> onFocusLoss, QObject *parent)
    : QObject(parent), onFocusGain_(std::move(onFocusGain)), onFocusLoss_(std::move(onFocusLoss))
{
    // The connection ends with this object, which is when the detector stops observing the lifecycle.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState state) { didChangeAppLifecycleState(lifecycleOf(state)); });
    }
}

// Reports of 0, 0.5, 0 give a gain, nothing, then a loss.
void FocusDetector::onVisibilityChanged(double visibleFraction)
{
    if (!foreground_)
        return;
    // Any report makes a child that does not count as visible count as visible, a first report of 0
    // included: reports come only when the fraction changes, so the first is the child's arrival.
    if (!visible_ && visibleFraction >= 0) {
        // The flag changes before the callback runs, so a callback that asks visible() gets the
        // new state.
        visible_ = true;
        if (onFocusGain_)
            onFocusGain_();
    } else if (visible_ && visibleFraction <= 0) {
        visible_ = false;
        if (onFocusLoss_)
            onFocusLoss_();
    }
}

void FocusDetector::didChangeAppLifecycleState(AppLifecycleState state)
{
    if (!visible_)
        return;
    if (state == AppLifecycleState::resumed && !foreground_) {
        foreground_ = true;
        if (onFocusGain_)
            onFocusGain_();
    } else if (state == AppLifecycleState::paused && foreground_) {
        foreground_ = false;
        if (onFocusLoss_)
            onFocusLoss_();
    }
}

void FocusDetector::reportPainted(const QPainter &painter, const QSizeF &size)
{
    // For a rotated painter this is the upright box around the turned child, so the fraction is
    // measured on that box.
    const QRectF child = painter.combinedTransform().mapRect(QRectF(QPointF(0, 0), size));
    const double fraction = visibleFraction(child, QRectF(painter.viewport()));
    if (lastReported_ && *lastReported_ == fraction)
        return;
    // Stored before the report, so that a repaint set off by a callback does not report the same
    // fraction again.
    lastReported_ = fraction;
    onVisibilityChanged(fraction);
}

double FocusDetector::visibleFraction(const QRectF &child, const QRectF &screen)
{
    const QRectF box = child.normalized();
    const double area = box.width() * box.height();
    if (area <= 0)
        return screen.contains(box.topLeft()) ? 1.0 : 0.0;
    // A 100 x 50 child at (-25, 0) on a 200 x 200 screen shows 75 x 50, so 3750 / 5000 gives 0.75.
    const QRectF shown = box.intersected(screen);
    return shown.isEmpty() ? 0.0 : shown.width() * shown.height() / area;
}

FocusDetector::AppLifecycleState FocusDetector::lifecycleOf(Qt::ApplicationState state)
{
    switch (state) {
    case Qt::ApplicationActive:
        return AppLifecycleState::resumed;
    case Qt::ApplicationInactive:
        return AppLifecycleState::inactive;
    case Qt::ApplicationHidden:
        return AppLifecycleState::hidden;
    case Qt::ApplicationSuspended:
        return AppLifecycleState::paused;
    }
    // Reached only by a value outside the cases above; inactive changes neither flag.
    return AppLifecycleState::inactive;
}
