// Keeps the machine awake while a print job runs: the desktop's screen-saver inhibition over D-Bus,
// nothing where no session bus answers.
#pragma once

#include <memory>

class WakeLock {
public:
    // Held while it lives.
    class Hold {
    public:
        virtual ~Hold() = default;
    };

    virtual ~WakeLock() = default;
    virtual std::unique_ptr<Hold> hold() = 0;

    // org.freedesktop.ScreenSaver Inhibit / UnInhibit on the session bus.
    static std::shared_ptr<WakeLock> desktop();
};
