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
    // Connects to the session bus on a thread of its own and returns at once, for a caller that knows a job is
    // coming: the job's first hold then finds the bus connected (or known absent) instead of connecting on
    // the UI thread, before the job's first page starts.
    static void connectAhead();
};
