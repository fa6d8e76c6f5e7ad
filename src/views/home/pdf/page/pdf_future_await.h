// Awaiting a QFuture inside a coroutine of the PDF page without taking its value from the co_await
// expression: GCC 12 can destroy such a value twice when it initialises a local, freeing page bytes that
// are still in use. Await with whenDone, then read the value with resultOf.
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
