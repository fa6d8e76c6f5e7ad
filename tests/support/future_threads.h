// Where a future ends, for code that must hand work done on other threads back before it is continued: Qt 6.4
// runs a continuation twice when it is attached while another thread finishes the future.
#pragma once

#include "support/wait_until.h"

#include <QFuture>
#include <QThread>

#include <memory>

// The thread that ends future, as a continuation attached now sees it; none when it has ended already (the
// continuation would run here and prove nothing), was cancelled or did not end in time.
template <typename T>
QThread *endedOn(QFuture<T> future)
{
    if (future.isFinished())
        return nullptr;
    auto seen = std::make_shared<QThread *>(nullptr);
    const QFuture<void> continued = future.then([seen](QFuture<T>) { *seen = QThread::currentThread(); });
    if (!waitUntil([&] { return continued.isFinished(); }))
        return nullptr;
    return *seen;
}
