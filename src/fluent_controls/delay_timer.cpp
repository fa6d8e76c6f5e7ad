/*
 * Backs DelayTimer with a single-shot QTimer unless an installed factory supplies another kind.
 * The factory sits in a function-local static, so setFactory() affects only timers created
 * afterwards.
 */
#include "fluent_controls/delay_timer.h"

#include <QTimer>

namespace delay_timer_detail {

class QtDelayTimer final : public DelayTimer {
public:
    QtDelayTimer()
    {
        m_timer.setSingleShot(true);
        // The connection ends with m_timer, a member, so the lambda can't run after this object is
        // gone.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            // The callback may destroy this timer's owner, so it runs from a copy.
            auto fire = m_fire;
            if (fire)
                fire();
        });
    }

    void start(int milliseconds, std::function<void()> fire) override
    {
        m_fire = std::move(fire);
        // Starting a running QTimer restarts it, so a pending earlier callback is dropped.
        m_timer.start(milliseconds);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_fire;
};

DelayTimer::Factory &installedFactory()
{
    static DelayTimer::Factory factory;
    return factory;
}

} // namespace delay_timer_detail

std::unique_ptr<DelayTimer> DelayTimer::create()
{
    if (const auto &factory = delay_timer_detail::installedFactory())
        return factory();
    return std::make_unique<delay_timer_detail::QtDelayTimer>();
}

void DelayTimer::setFactory(Factory factory)
{
    delay_timer_detail::installedFactory() = std::move(factory);
}
