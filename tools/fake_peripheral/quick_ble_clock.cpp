/*
 * Drives callbacks from a single-shot real timer set for the earliest entry of a sorted map;
 * adding or firing an entry moves the base time and sets the timer again.
 */
#include "fake_peripheral/quick_ble_clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fakeble {

QuickBleClock::QuickBleClock(double factor) : factor_(factor)
{
    sinceBase_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, [this] { fireNext(); });
}

qint64 QuickBleClock::now() const
{
    if (firing_)
        return base_;
    const qint64 flowing = base_ + qint64(double(sinceBase_.elapsed()) / factor_);
    return entries_.empty() ? flowing : std::min(flowing, entries_.begin()->first.first);
}

void QuickBleClock::after(int ms, QObject *context, std::function<void()> fn)
{
    // The time must be read before the restart, which would lose what has elapsed since the old
    // base.
    base_ = now();
    sinceBase_.restart();
    entries_.emplace(Key{base_ + std::max(ms, 0), order_++}, Entry{context, std::move(fn)});
    schedule();
}

void QuickBleClock::fireNext()
{
    if (entries_.empty())
        return;
    auto next = entries_.begin();
    base_ = next->first.first;
    sinceBase_.restart();
    Entry entry = std::move(next->second);
    entries_.erase(next);
    // One callback a turn of the event loop: what it posts is delivered before the next one falls due.
    schedule();
    if (entry.context) {
        // The earlier value is put back, so a callback fired inside another does not set time
        // flowing for the outer one.
        const bool outer = std::exchange(firing_, true);
        entry.fn();
        firing_ = outer;
    }
}

void QuickBleClock::schedule()
{
    if (entries_.empty()) {
        timer_.stop();
        return;
    }
    const qint64 wait = entries_.begin()->first.first - now();
    // Rounded up so the timer does not fire early: at 0.02, a wait of 60 is 1.2 ms and becomes 2.
    timer_.start(int(std::ceil(double(wait) * factor_)));
}

} // namespace fakeble
