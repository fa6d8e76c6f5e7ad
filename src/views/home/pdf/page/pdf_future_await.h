// Awaiting a QFuture inside a coroutine of the PDF page. GCC 12 destroys a lambda's captures twice when the
// lambda is written inside the co_await expression (co_await QtConcurrent::run([bytes] {...})), which frees
// page bytes still in use; so the work is started into a named future first, awaited with whenDone, and
// its value read with resultOf, which also turns a cancelled future into a fallback.
#pragma once

#include "kesql/future_task.h"

#include <QFuture>
#include <QFutureWatcher>

#include <coroutine>

template <class T>
struct PdfFutureDone {
    QFuture<T> future;

    bool await_ready() const { return future.isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        auto *watcher = new QFutureWatcher<T>();
        QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, handle] {
            watcher->deleteLater();
            handle.resume();
        });
        watcher->setFuture(future);
    }
    void await_resume() const {}
};

template <class T>
PdfFutureDone<T> whenDone(const QFuture<T> &future)
{
    return PdfFutureDone<T>{future};
}

// The future's value, or `fallback` when it was cancelled or failed without one.
template <class T>
T resultOf(const QFuture<T> &future, T fallback = T())
{
    if (future.isCanceled() || future.resultCount() == 0)
        return fallback;
    return future.result();
}
