// A one-shot delay (hover delays of the controls) that tests replace with a manual clock.
#pragma once

#include <functional>
#include <memory>

class DelayTimer {
public:
    using Factory = std::function<std::unique_ptr<DelayTimer>()>;

    virtual ~DelayTimer() = default;

    // Restarts the delay; fire runs once when it expires unless stop() or the destructor comes first.
    virtual void start(int milliseconds, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;

    // A timer from the installed factory, or one driven by the Qt event loop.
    static std::unique_ptr<DelayTimer> create();
    // An empty factory restores the Qt timers.
    static void setFactory(Factory factory);
};
