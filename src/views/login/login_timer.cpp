#include "views/login/login_timer.h"

#include <QTimer>

namespace {

class QtLoginTimer : public LoginTimer {
public:
    void start(int intervalMs, std::function<void()> tick) override
    {
        m_timer.stop();
        QObject::disconnect(m_connection);
        m_connection = QObject::connect(&m_timer, &QTimer::timeout, std::move(tick));
        m_timer.start(intervalMs);
    }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
    QMetaObject::Connection m_connection;
};

LoginTimer::Factory &factory()
{
    static LoginTimer::Factory made;
    return made;
}

} // namespace

std::unique_ptr<LoginTimer> LoginTimer::create()
{
    return factory() ? factory()() : std::make_unique<QtLoginTimer>();
}

void LoginTimer::setFactory(Factory made)
{
    factory() = std::move(made);
}

LoginCountdown::LoginCountdown() : m_timer(LoginTimer::create()) {}

LoginCountdown::~LoginCountdown() = default;

void LoginCountdown::restart()
{
    m_remaining = kSeconds;
    emit changed(m_remaining);
    m_timer->start(1000, [this] { tick(); });
}

void LoginCountdown::pause()
{
    m_timer->stop();
}

bool LoginCountdown::isRunning() const
{
    return m_timer->isActive();
}

void LoginCountdown::tick()
{
    if (m_remaining > 0) {
        emit changed(--m_remaining);
        return;
    }
    m_timer->stop();
    if (onFinish)
        onFinish();
}
