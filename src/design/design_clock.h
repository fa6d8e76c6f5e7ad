// Time source of the control kit: a monotonic clock and one-shot timers, replaceable in tests.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

class DesignClock {
public:
    virtual ~DesignClock() = default;
    // Milliseconds on a monotonic scale; only differences mean anything.
    virtual qint64 nowMs() const = 0;
    // Runs fn once after ms, unless context is destroyed first.
    virtual void singleShot(int ms, QObject *context, std::function<void()> fn) = 0;

    // The clock the kit uses; a steady clock with QTimer unless a test installed another.
    static DesignClock &current();
    // nullptr restores the steady clock.
    static void install(std::shared_ptr<DesignClock> clock);
};
