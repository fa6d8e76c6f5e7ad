// A clock that moves only when told, running due callbacks in time order with the event loop in between.
#pragma once

#include "nubo/ble_clock.h"

#include <QPointer>

#include <vector>

namespace fakeble {

class ManualBleClock : public nubo::BleClock {
public:
    void after(int ms, QObject *context, std::function<void()> fn) override;
    // Moves time forward by ms, firing every callback that falls due on the way.
    void advance(int ms);
    qint64 now() const { return now_; }

private:
    struct Entry {
        qint64 due;
        quint64 order;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    std::vector<Entry> entries_;
    qint64 now_ = 0;
    quint64 order_ = 0;
};

} // namespace fakeble
