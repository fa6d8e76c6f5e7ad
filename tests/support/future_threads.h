// Where a future ends, for code that must hand work done on other threads back before it is continued: Qt 6.4
// runs a continuation twice when it is attached while another thread finishes the future.
#pragma once

#include "support/wait_until.h"

#include <QFuture>
#include <QThread>

#include <memory>

// The thread that ends future, as a continuation attached now sees it; none when it was cancelled or did not
// end in time. One that has ended already counts as ended here: code that ends its futures here may find its
// work done at once on a loaded machine, so the tests give the work enough to do that a future ended
// elsewhere is seen.
template <typename T>
QThread *endedOn(QFuture<T> future)
{
    if (future.isFinished())
        return QThread::currentThread();
    auto seen = std::make_shared<QThread *>(nullptr);
    const QFuture<void> continued = future.then([seen](QFuture<T>) { *seen = QThread::currentThread(); });
    if (!waitUntil([&] { return continued.isFinished(); }))
        return nullptr;
    return *seen;
}
