/*
 * Steps a number along an easing curve, each frame scheduling the next until the duration has
 * passed. start and stop raise generation_, and a queued frame runs only while its own number
 * still matches, so frames of an earlier move lapse without being cancelled.
 */
#include "vevuzevido/views/widgets/kit_tween.h"

#include "design/design_clock.h"

#include <cmath>

KitTween::KitTween(QObject *parent, std::function<void(double)> apply) : QObject(parent), apply_(std::move(apply)) {}

void KitTween::start(double from, double to, int ms, QEasingCurve curve)
{
    ++generation_;
    from_ = from;
    to_ = to;
    duration_ = ms;
    curve_ = curve;
    startedAt_ = DesignClock::current().nowMs();
    running_ = true;
    tick();
}

void KitTween::stop()
{
    ++generation_;
    running_ = false;
}

void KitTween::tick()
{
    const qint64 elapsed = DesignClock::current().nowMs() - startedAt_;
    const bool done = duration_ <= 0 || elapsed >= duration_;
    running_ = !done;
    // From 0 to 10 in 100 ms, linear, a frame at 32 ms applies 3.2.
    const double value = done ? to_ : from_ + (to_ - from_) * curve_.valueForProgress(double(elapsed) / duration_);
    const quint64 generation = generation_;
    apply_(value);
    // apply may have started another move.
    if (done || generation != generation_)
        return;
    // The last frame lands exactly on the end.
    const int next = int(std::min<qint64>(kFrameMs, duration_ - elapsed));
    DesignClock::current().singleShot(next, this, [this, generation] {
        if (generation == generation_)
            tick();
    });
}
