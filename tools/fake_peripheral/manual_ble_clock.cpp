/*
 * Keeps callbacks in an unsorted list and, on advance, picks out the earliest one due until none
 * is left before the target time.
 */
#include "fake_peripheral/manual_ble_clock.h"

#include <QCoreApplication>

#include <algorithm>

namespace fakeble {

void ManualBleClock::after(int ms, QObject *context, std::function<void()> fn)
{
    entries_.push_back(Entry{now_ + std::max(ms, 0), order_++, context, std::move(fn)});
}

void ManualBleClock::advance(int ms)
{
    const qint64 target = now_ + ms;
    for (;;) {
        QCoreApplication::processEvents();
        const auto next = std::min_element(entries_.begin(), entries_.end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == entries_.end() || next->due > target)
            break;
        // Taken out before it runs, since the callback may call after and reallocate the vector.
        // With now_ at its due time, a callback at 30 asking for 20 more falls due at 50.
        Entry entry = std::move(*next);
        entries_.erase(next);
        now_ = entry.due;
        if (entry.context)
            entry.fn();
    }
    now_ = target;
    QCoreApplication::processEvents();
}

} // namespace fakeble
