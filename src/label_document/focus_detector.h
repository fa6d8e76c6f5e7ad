// Tells whether a painted child counts as on screen: focus gained and lost from the child's visible
// fraction and from the application going to the background and coming back.
#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

class FocusDetector : public QObject {
    Q_OBJECT
public:
    // The application's lifecycle as the detector sees it; only resumed and paused act.
    enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };

    FocusDetector(std::function<void()> onFocusGain, std::function<void()> onFocusLoss, QObject *parent = nullptr);

    // One visibility report: the fraction of the child that is on screen, 0 to 1.
    void onVisibilityChanged(double visibleFraction);
    void didChangeAppLifecycleState(AppLifecycleState state);

    // The visibility detection for children drawn with a painter: measures the box (0, 0, size) as the
    // painter maps it onto its device and reports the visible fraction when it differs from the last one
    // reported (the first measurement is always reported).
    void reportPainted(const QPainter &painter, const QSizeF &size);
    // The share of child's area inside screen; a child without area counts whole when its corner is inside.
    static double visibleFraction(const QRectF &child, const QRectF &screen);
    static AppLifecycleState lifecycleOf(Qt::ApplicationState state);

    bool visible() const { return visible_; }
    bool foreground() const { return foreground_; }

private:
    std::function<void()> onFocusGain_;
    std::function<void()> onFocusLoss_;
    bool visible_ = false;
    bool foreground_ = true;
    std::optional<double> lastReported_;
};
