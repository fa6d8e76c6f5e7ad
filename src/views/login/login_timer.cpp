/*
 * Drives the send button's countdown on a timer that can be swapped for another. Restarting emits
 * the full count and starts one-second ticks; the ticks count down and the last one calls the
 * finish handler.
 */
#include "views/login/login_timer.h"

#include <QTimer>

namespace {

class QtLoginTimer : public LoginTimer {
public:
    void start(int intervalMs, std::function<void()> tick) override
    {
        timer_.stop();
        // Without this an earlier tick would stay connected and run beside the new one.
        QObject::disconnect(connection_);
        connection_ = QObject::connect(&timer_, &QTimer::timeout, std::move(tick));
        timer_.start(intervalMs);
    }
    void stop() override { timer_.stop(); }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    QMetaObject::Connection connection_;
};

LoginTimer::Factory &factory()
{
    static LoginTimer::Factory made;
    return made;
}

} // namespace

std::unique_ptr<LoginTimer> LoginTimer::create()
{
    // Asked once per countdown, in its constructor: a factory set later does not change existing
    // countdowns.
    return factory() ? factory()() : std::make_unique<QtLoginTimer>();
}

void LoginTimer::setFactory(Factory made)
{
    factory() = std::move(made);
}

LoginCountdown::LoginCountdown() : timer_(LoginTimer::create()) {}

LoginCountdown::~LoginCountdown() = default;

void LoginCountdown::restart()
{
    remaining_ = kSeconds;
    emit changed(remaining_);
    timer_->start(1000, [this] { tick(); });
}

void LoginCountdown::pause()
{
    timer_->stop();
}

bool LoginCountdown::isRunning() const
{
    return timer_->isActive();
}

void LoginCountdown::tick()
{
    // Tick 1 emits 59, tick 60 emits 0 and tick 61 finishes.
    if (remaining_ > 0) {
        emit changed(--remaining_);
        return;
    }
    // Stopped before the handler runs, so the handler may restart the countdown.
    timer_->stop();
    if (onFinish)
        onFinish();
}
