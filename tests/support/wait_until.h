// Turns the event loop until a condition holds or the time runs out. The default is generous: a loaded
// build machine may take seconds for what a quiet one does at once, and a met condition ends the wait.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>
#include <QTimer>

#include <functional>

// Between polls the thread sleeps in the event loop until an event comes or a short tick passes (a
// condition a worker changes without posting an event is seen at the next tick), instead of spinning.
inline bool waitUntil(const std::function<bool()> &done, int ms = 60000)
{
    constexpr int kTickMs = 2;
    const QDeadlineTimer deadline(ms);
    QTimer tick;
    tick.start(kTickMs);
    while (!done() && !deadline.hasExpired()) {
        // What is pending is handled first, events it posts included, as one turn of the loop would.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (done())
            break;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done();
}

// Waits until no worker of the shared pool runs and what they handed back to the UI thread has been
// taken in: for proving that a late answer did not come, without guessing how late it could be.
inline bool waitForWorkers(int ms = 60000)
{
    const bool idle = waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, ms);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return idle;
}
