/*
 * Keeps one process-wide clock in a shared pointer that current() dereferences and install()
 * replaces.
 */
#include "design/design_clock.h"

#include <QTimer>

#include <chrono>

namespace design_detail {

class SteadyDesignClock : public DesignClock {
public:
    qint64 nowMs() const override
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }
    void singleShot(int ms, QObject *context, std::function<void()> fn) override
    {
        QTimer::singleShot(ms, context, std::move(fn));
    }
};

std::shared_ptr<DesignClock> &installedClock()
{
    // Created on first use, so current() works without any earlier install().
    static std::shared_ptr<DesignClock> clock = std::make_shared<SteadyDesignClock>();
    return clock;
}

} // namespace design_detail

DesignClock &DesignClock::current()
{
    // Fetch this anew rather than keeping the reference: install() may destroy the clock behind
    // it.
    return *design_detail::installedClock();
}

void DesignClock::install(std::shared_ptr<DesignClock> clock)
{
    design_detail::installedClock() = clock ? std::move(clock) : std::make_shared<design_detail::SteadyDesignClock>();
}
