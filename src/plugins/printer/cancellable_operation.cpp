#include "plugins/printer/cancellable_operation.h"

void CancellableOperation::cancel()
{
    m_cancelled = true;
    if (m_loop)
        m_loop->quit();
}

bool CancellableOperation::waitFor(const std::function<bool()> &isFinished, QFutureWatcherBase &watcher)
{
    if (m_cancelled)
        return false;
    if (!isFinished()) {
        QEventLoop loop;
        m_loop = &loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        if (!isFinished())
            loop.exec();
    }
    return !m_cancelled;
}
