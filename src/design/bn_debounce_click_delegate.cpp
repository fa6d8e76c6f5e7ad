#include "design/bn_debounce_click_delegate.h"

#include "design/design_clock.h"

BNDebounceClickDelegate::BNDebounceClickDelegate(std::function<void()> callback) : m_callback(std::move(callback)) {}

void BNDebounceClickDelegate::tap()
{
    if (allowExecute() && m_callback)
        m_callback();
}

bool BNDebounceClickDelegate::allowExecute()
{
    // A monotonic clock: a wall-clock step backwards would otherwise swallow every tap until it caught up.
    const qint64 now = DesignClock::current().nowMs();
    if (m_lastAccepted >= 0 && now - m_lastAccepted < kWindowMs)
        return false;
    m_lastAccepted = now;
    return true;
}
