// Work on a thread pool whose future is finished on the thread that started it.
//
// Qt 6.4 runs a continuation twice when it is attached (then, onCanceled or onFailed, with or without a
// context) while another thread is finishing the future: the attaching thread finds the future finished,
// runs the continuation and keeps it, and the finishing thread runs the kept one a moment later with its
// promise already spent (a crash, or a coroutine resumed twice). So a future that a pool thread finishes is
// never continued from another thread; a plain co_await, which watches the future instead, is safe. The
// future of runHandedBack is finished on the starting thread, by one call queued to its event loop, and is
// awaited with `exclusively` or continued there like any future of that thread.
#pragma once

#include "async/future_await.h"

#include <QFutureInterface>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

// Runs work() on pool; the future ends on this thread's event loop with its value or its failure. Start it
// from a thread with an event loop (the UI thread): the hand-back waits for that loop.
template <typename Work>
QFuture<std::invoke_result_t<Work &>> runHandedBack(QThreadPool *pool, Work work)
{
    using T = std::invoke_result_t<Work &>;
    static_assert(!std::is_void_v<T>, "the work hands back a value");
    Q_ASSERT(QThread::currentThread()->eventDispatcher());
    // The future's state as an interface rather than a QPromise: a queued call that Qt drops unrun, as it
    // tears an event queue down at exit, then leaves the future unfinished instead of cancelling it inside
    // that teardown (the cancellation would run the awaiting side's continuation there, which queues a call
    // on the queue being torn down and waits for its lock forever).
    QFutureInterface<T> state;
    state.reportStarted();
    QFuture<T> future = state.future();
    QObject *home = async_detail::resumeContext();
    pool->start([state = std::move(state), home, work = std::move(work)]() mutable {
        std::optional<T> value;
        std::exception_ptr failure;
        try {
            value.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
        // The state goes with the call, so that it is only ever reported, and let go, at home.
        QMetaObject::invokeMethod(
            home,
            [state = std::move(state), value = std::move(value), failure]() mutable {
                if (failure)
                    state.reportException(failure);
                else
                    state.reportAndMoveResult(std::move(*value));
                state.reportFinished();
            },
            Qt::QueuedConnection);
    });
    return future;
}

// The same on the shared pool, where QtConcurrent::run(work) runs.
template <typename Work>
QFuture<std::invoke_result_t<Work &>> runHandedBack(Work work)
{
    return runHandedBack(QThreadPool::globalInstance(), std::move(work));
}
