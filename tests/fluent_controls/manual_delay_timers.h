// Replaces the controls' delay timers with a manual clock for the life of the object.
#pragma once

#include "fluent_controls/delay_timer.h"

#include <memory>
#include <vector>

// The factory is shared by the whole DelayTimer class, so use one clock at a time. Timers keep a
// plain pointer to their clock and must not be started after it is gone.
class ManualDelayTimers {
public:
    ManualDelayTimers()
    {
        DelayTimer::setFactory([this] { return std::make_unique<Timer>(this); });
    }
    ~ManualDelayTimers() { DelayTimer::setFactory({}); }

    // Moves the clock on, firing every timer that falls due, earliest first.
    void advance(int milliseconds)
    {
        const long long target = m_now + milliseconds;
        for (;;) {
            std::shared_ptr<Entry> next;
            for (auto &weak : m_entries) {
                auto entry = weak.lock();
                // On equal due times the strict comparison keeps the timer created first.
                if (entry && entry->active && entry->due <= target && (!next || entry->due < next->due))
                    next = entry;
            }
            if (!next)
                break;
            // Time stands at the due moment during the callback, so a timer started there counts
            // from it. With advance(1000), a 450 timer that restarts itself fires at 450 and 900.
            m_now = next->due;
            next->active = false;
            // Copied because the callback may restart its own timer, which would overwrite the
            // function while it runs.
            auto fire = next->fire;
            fire();
        }
        m_now = target;
    }

private:
    struct Entry {
        long long due = 0;
        bool active = false;
        std::function<void()> fire;
    };

    class Timer : public DelayTimer {
    public:
        explicit Timer(ManualDelayTimers *clock) : m_clock(clock), m_entry(std::make_shared<Entry>())
        {
            clock->m_entries.push_back(m_entry);
        }
        ~Timer() override { m_entry->active = false; }
        void start(int milliseconds, std::function<void()> fire) override
        {
            m_entry->due = m_clock->m_now + milliseconds;
            m_entry->fire = std::move(fire);
            m_entry->active = true;
        }
        void stop() override { m_entry->active = false; }
        bool isActive() const override { return m_entry->active; }

    private:
        ManualDelayTimers *m_clock;
        std::shared_ptr<Entry> m_entry;
    };

    long long m_now = 0;
    // Weak, so that an entry's lifetime follows its timer.
    std::vector<std::weak_ptr<Entry>> m_entries;
};
