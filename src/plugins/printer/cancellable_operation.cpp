/*
 * Waits in a nested event loop that either the watcher's finished signal or cancel() ends.
 */
#include "plugins/printer/cancellable_operation.h"

void CancellableOperation::cancel()
{
    cancelled_ = true;
    if (loop_)
        loop_->quit();
}

bool CancellableOperation::waitFor(const std::function<bool()> &isFinished, QFutureWatcherBase &watcher)
{
    if (cancelled_)
        return false;
    if (!isFinished()) {
        QEventLoop loop;
        loop_ = &loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        // The work may have finished while the loop was being set up.
        if (!isFinished())
            loop.exec();
    }
    return !cancelled_;
}
