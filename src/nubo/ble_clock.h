// The clock every Bluetooth wait runs on, so that polls, pauses and time-outs can be driven by tests.
#pragma once

#include <QObject>

#include <functional>
#include <memory>

namespace nubo {

class BleClock {
public:
    virtual ~BleClock() = default;
    // Runs fn once on the event loop after ms milliseconds, unless context is gone by then.
    virtual void after(int ms, QObject *context, std::function<void()> fn) = 0;

    // The clock of the running application: Qt's single-shot timers.
    static std::shared_ptr<BleClock> system();
};

} // namespace nubo
