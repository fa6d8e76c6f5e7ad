// Turns the event loop until a condition holds or the time runs out. The default is generous: a loaded
// build machine may take seconds for what a quiet one does at once, and a met condition ends the wait.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThreadPool>

#include <functional>

inline bool waitUntil(const std::function<bool()> &done, int ms = 60000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// Waits until no worker of the shared pool runs and what they handed back to the UI thread has been
// taken in: for proving that a late answer did not come, without guessing how late it could be.
inline bool waitForWorkers(int ms = 10000)
{
    const bool idle = waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, ms);
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return idle;
}
