// Moves one number from a start to an end over a time on the kit clock, frame by frame.
#pragma once

#include <QEasingCurve>
#include <QObject>

#include <functional>

class KitTween : public QObject {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;

    // apply receives every frame's value, the last one exactly the end.
    KitTween(QObject *parent, std::function<void(double)> apply);

    // A running move stops where it is; a zero or negative duration applies the end at once.
    void start(double from, double to, int ms, QEasingCurve curve = QEasingCurve::Linear);
    void stop();
    bool isRunning() const { return running_; }
    double end() const { return to_; }

private:
    void tick();

    std::function<void(double)> apply_;
    double from_ = 0;
    double to_ = 0;
    int duration_ = 0;
    QEasingCurve curve_;
    qint64 startedAt_ = 0;
    quint64 generation_ = 0;
    bool running_ = false;
};
