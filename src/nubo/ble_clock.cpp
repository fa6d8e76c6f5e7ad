/*
 * Provides the application's clock: one shared object, created on first use, that turns each wait
 * into a Qt single-shot timer.
 */
#include "nubo/ble_clock.h"

#include <QTimer>

namespace nubo {

namespace {
class SystemBleClock : public BleClock {
public:
    void after(int ms, QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(ms, context, std::move(fn));
    }
};
} // namespace

std::shared_ptr<BleClock> BleClock::system()
{
    static const std::shared_ptr<BleClock> clock = std::make_shared<SystemBleClock>();
    return clock;
}

} // namespace nubo
