// Drops a tap that comes less than one second after the last accepted one.
#pragma once

#include <QtGlobal>

#include <functional>

class BNDebounceClickDelegate {
public:
    static constexpr qint64 kWindowMs = 1000;

    explicit BNDebounceClickDelegate(std::function<void()> callback = {});

    // Runs the callback when allowExecute accepts the tap.
    void tap();
    // Whether a tap is accepted now; an accepted tap is recorded.
    bool allowExecute();

private:
    std::function<void()> m_callback;
    qint64 m_lastAccepted = -1; // none yet
};
