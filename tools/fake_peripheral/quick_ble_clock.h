// A real-time clock that runs faster: every wait is scaled down, so the scripted printer connects and
// answers in milliseconds while the order of events stays that of the real clock.
#pragma once

#include "nubo/ble_clock.h"

namespace fakeble {

class QuickBleClock : public nubo::BleClock {
public:
    // 0.02 turns the one-second settle into 20 ms and the 200 ms reply quiet time into 4 ms.
    explicit QuickBleClock(double factor = 0.02) : factor_(factor) {}
    void after(int ms, QObject *context, std::function<void()> fn) override;

private:
    double factor_;
};

} // namespace fakeble
