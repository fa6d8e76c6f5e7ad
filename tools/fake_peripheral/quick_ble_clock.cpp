#include "fake_peripheral/quick_ble_clock.h"

#include <QTimer>

#include <cmath>

namespace fakeble {

void QuickBleClock::after(int ms, QObject *context, std::function<void()> fn)
{
    QTimer::singleShot(int(std::ceil(ms * factor_)), context, std::move(fn));
}

} // namespace fakeble
