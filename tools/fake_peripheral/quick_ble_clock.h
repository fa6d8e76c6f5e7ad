// A clock that runs faster than the real one and keeps the order of events on a busy machine: every wait
// is scaled down, and time moves by firing its callbacks one at a time in the order they fall due, with the
// event loop turned in between. A step whose answer is already due therefore always runs before a time-out
// that falls due after it, however late the process gets the processor.
#pragma once

#include "nubo/ble_clock.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <map>
#include <utility>

namespace fakeble {

class QuickBleClock : public nubo::BleClock {
public:
    // 0.02 turns the one-second settle into 20 ms and the 200 ms reply quiet time into 4 ms.
    explicit QuickBleClock(double factor = 0.02);
    void after(int ms, QObject *context, std::function<void()> fn) override;

private:
    struct Entry {
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    using Key = std::pair<qint64, quint64>; // when it falls due, then the order it was asked in

    // The clock's own time: between callbacks it follows the real time scaled up, but never passes a
    // callback not yet run; while a callback runs it stands still, so what the callback asks for falls due
    // in the order of the clock, not of how long the callback took.
    qint64 now() const;
    void fireNext();
    void schedule();

    double factor_;
    std::map<Key, Entry> entries_;
    quint64 order_ = 0;
    qint64 base_ = 0; // the clock's time when sinceBase_ was restarted
    bool firing_ = false;
    QElapsedTimer sinceBase_;
    QTimer timer_;
};

} // namespace fakeble
