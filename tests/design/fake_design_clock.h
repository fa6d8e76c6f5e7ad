// A clock for tests: time moves only when the test advances it, and due timers fire then.
#pragma once

#include "design/design_clock.h"

#include <QPointer>

#include <vector>

class FakeDesignClock : public DesignClock {
public:
    qint64 nowMs() const override { return m_now; }
    void singleShot(int ms, QObject *context, std::function<void()> fn) override
    {
        m_timers.push_back({m_now + ms, QPointer<QObject>(context), std::move(fn)});
    }
    void advance(qint64 ms)
    {
        const qint64 target = m_now + ms;
        for (;;) {
            auto next = std::min_element(m_timers.begin(), m_timers.end(),
                                         [](const Timer &a, const Timer &b) { return a.due < b.due; });
            if (next == m_timers.end() || next->due > target)
                break;
            Timer timer = std::move(*next);
            m_timers.erase(next);
            m_now = timer.due;
            if (timer.context)
                timer.fn();
        }
        m_now = target;
    }

private:
    struct Timer {
        qint64 due;
        QPointer<QObject> context;
        std::function<void()> fn;
    };
    qint64 m_now = 0;
    std::vector<Timer> m_timers;
};

// Installs a fake clock for one test and restores the steady one afterwards.
struct ScopedFakeClock {
    std::shared_ptr<FakeDesignClock> clock = std::make_shared<FakeDesignClock>();
    ScopedFakeClock() { DesignClock::install(clock); }
    ~ScopedFakeClock() { DesignClock::install(nullptr); }
    FakeDesignClock *operator->() const { return clock.get(); }
};
