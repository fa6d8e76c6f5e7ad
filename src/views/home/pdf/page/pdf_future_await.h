// Awaiting a QFuture inside a coroutine of the PDF page. GCC 12 destroys a lambda's captures twice when the
// lambda is written inside the co_await expression (co_await QtConcurrent::run([bytes] {...})), which frees
// page bytes still in use; so the work is started into a named future first, awaited with whenDone, and
// its value read with resultOf, which also turns a cancelled future into a fallback.
#pragma once

#include "kesql/future_task.h"

#include <QFuture>

// The same future without its value, so that awaiting it neither copies nor asks a cancelled one for it.
template <class T>
QFuture<void> whenDone(const QFuture<T> &future)
{
    return QFuture<void>(future);
}

// The future's value, or `fallback` when it was cancelled or ended without one.
template <class T>
T resultOf(const QFuture<T> &future, T fallback = T())
{
    if (future.isCanceled() || future.resultCount() == 0)
        return fallback;
    return future.result();
}
