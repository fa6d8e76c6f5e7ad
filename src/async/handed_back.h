// Work on a thread pool whose future is finished on the thread that started it.
//
// Qt 6.4 runs a continuation twice when it is attached (then, onCanceled or onFailed, with or without a
// context) while another thread is finishing the future: the attaching thread finds the future finished,
// runs the continuation and keeps it, and the finishing thread runs the kept one a moment later with its
// promise already spent (a crash, or a coroutine resumed twice). So a future that a pool thread finishes is
// never continued from another thread; a plain co_await, which watches the future instead, is safe. The
// future of runHandedBack is finished on the starting thread, by one call queued to its event loop, and is
// awaited with `exclusively` or continued there like any future of that thread.
//
// Pool work is started here and nowhere else (scripts/check_pool_work.py refuses QtConcurrent and a lambda
// started on a pool outside this folder), so no future that a pool thread finishes reaches the rest of the code.
#pragma once

#include "async/future_await.h"

#include <QFutureInterface>
#include <QMetaObject>
#include <QThread>
#include <QList>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace async_detail {

// Reports an outcome taken on a pool thread into state, at home.
template <typename T>
void reportAtHome(QFutureInterface<T> &state, std::optional<T> &value, const std::exception_ptr &failure)
{
    if (failure)
        state.reportException(failure);
    else
        state.reportAndMoveResult(std::move(*value));
    state.reportFinished();
}

inline void reportAtHome(QFutureInterface<void> &state, std::optional<std::monostate> &, const std::exception_ptr &failure)
{
    if (failure)
        state.reportException(failure);
    state.reportFinished();
}

// What a piece of work gave: its value (none for void work, as std::monostate) or its failure.
template <typename T>
using Outcome = std::optional<std::conditional_t<std::is_void_v<T>, std::monostate, T>>;

template <typename T, typename Work>
void take(Outcome<T> &value, std::exception_ptr &failure, Work &work)
{
    try {
        if constexpr (std::is_void_v<T>) {
            work();
            value.emplace();
        } else {
            value.emplace(work());
        }
    } catch (...) {
        failure = std::current_exception();
    }
}

} // namespace async_detail

// Runs work() on pool; the future ends on this thread's event loop with its value or its failure. Start it
// from a thread with an event loop (the UI thread): the hand-back waits for that loop.
template <typename Work>
QFuture<std::invoke_result_t<Work &>> runHandedBack(QThreadPool *pool, Work work)
{
    using T = std::invoke_result_t<Work &>;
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
        async_detail::Outcome<T> value;
        std::exception_ptr failure;
        async_detail::take<T>(value, failure, work);
        // The state goes with the call, so that it is only ever reported, and let go, at home.
        QMetaObject::invokeMethod(
            home,
            [state = std::move(state), value = std::move(value), failure]() mutable {
                async_detail::reportAtHome(state, value, failure);
            },
            Qt::QueuedConnection);
    });
    return future;
}

// The same on the shared pool.
template <typename Work>
QFuture<std::invoke_result_t<Work &>> runHandedBack(Work work)
{
    return runHandedBack(QThreadPool::globalInstance(), std::move(work));
}

namespace async_detail {

// The hand-backs of batched work due on one thread: the pieces that end while that thread is busy wait here
// together, and one queued call reports them all, in the order they ended.
class HandBackBatch {
public:
    explicit HandBackBatch(QObject *home) : home_(home) {}

    // The batch of the calling thread, made on first use.
    static std::shared_ptr<HandBackBatch> here()
    {
        thread_local const std::shared_ptr<HandBackBatch> batch = std::make_shared<HandBackBatch>(resumeContext());
        return batch;
    }

    // From any thread: report runs at home, with the others due then; only the first of a batch queues a call.
    void add(std::shared_ptr<HandBackBatch> self, std::function<void()> report)
    {
        bool first = false;
        {
            const std::lock_guard held(lock_);
            first = due_.empty();
            due_.push_back(std::move(report));
        }
        if (first)
            QMetaObject::invokeMethod(home_, [self = std::move(self)] { self->reportDue(); }, Qt::QueuedConnection);
    }

private:
    void reportDue()
    {
        std::vector<std::function<void()>> due;
        {
            const std::lock_guard held(lock_);
            due.swap(due_);
        }
        for (std::function<void()> &report : due)
            report();
    }

    QObject *home_;
    std::mutex lock_;
    std::vector<std::function<void()>> due_;
};

} // namespace async_detail

// As runHandedBack, for a stream of small pieces of work from one thread (the pages of a print job): pieces
// that end while that thread is busy are handed back together by one queued call, instead of one call and
// one turn of its event loop each. Each future still ends on the starting thread's event loop, never inside
// the call that started it.
template <typename Work>
QFuture<std::invoke_result_t<Work &>> runHandedBackBatched(QThreadPool *pool, Work work)
{
    using T = std::invoke_result_t<Work &>;
    Q_ASSERT(QThread::currentThread()->eventDispatcher());
    QFutureInterface<T> state;
    state.reportStarted();
    QFuture<T> future = state.future();
    std::shared_ptr<async_detail::HandBackBatch> batch = async_detail::HandBackBatch::here();
    pool->start([state = std::move(state), batch = std::move(batch), work = std::move(work)]() mutable {
        // Held by a shared pointer, so that the report is a copyable function whatever the value is.
        struct Ended {
            QFutureInterface<T> state;
            async_detail::Outcome<T> value;
            std::exception_ptr failure;
        };
        auto ended = std::make_shared<Ended>(Ended{std::move(state), {}, {}});
        async_detail::take<T>(ended->value, ended->failure, work);
        batch->add(batch, [ended] { async_detail::reportAtHome(ended->state, ended->value, ended->failure); });
    });
    return future;
}

// Runs map(item) for every item of items on pool, as many at once as the pool allows; the future ends on this
// thread's event loop, once every item is done (a map of nothing too), with the results in the items' order,
// or with the first failure. Start it from a thread with an event loop, as runHandedBack.
template <typename Sequence, typename Map>
QFuture<QList<std::invoke_result_t<Map &, const typename Sequence::value_type &>>>
mapHandedBack(QThreadPool *pool, Sequence items, Map map)
{
    using R = std::invoke_result_t<Map &, const typename Sequence::value_type &>;
    static_assert(!std::is_void_v<R>, "the map hands back a value for each item");
    Q_ASSERT(QThread::currentThread()->eventDispatcher());
    QFutureInterface<QList<R>> state;
    state.reportStarted();
    QFuture<QList<R>> future = state.future();
    QObject *home = async_detail::resumeContext();
    if (items.empty()) {
        // Through the event loop all the same, so that a caller never sees the end before it returns.
        QMetaObject::invokeMethod(
            home,
            [state = std::move(state)]() mutable {
                state.reportAndMoveResult(QList<R>());
                state.reportFinished();
            },
            Qt::QueuedConnection);
        return future;
    }
    // What the items share: each writes its own slot; the one that ends last hands the whole back.
    struct Shared {
        Shared(Sequence items, Map map, QFutureInterface<QList<R>> state)
            : items(std::move(items)), map(std::move(map)), results(std::size_t(this->items.size())),
              left(qsizetype(this->items.size())), state(std::move(state))
        {
        }
        const Sequence items;
        Map map;
        std::vector<std::optional<R>> results;
        std::mutex lock;
        std::exception_ptr failure;
        std::atomic<qsizetype> left;
        QFutureInterface<QList<R>> state;
    };
    const qsizetype count = qsizetype(items.size());
    auto shared = std::make_shared<Shared>(std::move(items), std::move(map), std::move(state));
    for (qsizetype at = 0; at < count; ++at) {
        pool->start([shared, home, at] {
            try {
                shared->results[std::size_t(at)].emplace(shared->map(shared->items[at]));
            } catch (...) {
                const std::lock_guard held(shared->lock);
                if (!shared->failure)
                    shared->failure = std::current_exception();
            }
            if (shared->left.fetch_sub(1, std::memory_order_acq_rel) != 1)
                return;
            QMetaObject::invokeMethod(
                home,
                [shared]() mutable {
                    if (shared->failure) {
                        shared->state.reportException(shared->failure);
                    } else {
                        QList<R> results;
                        results.reserve(qsizetype(shared->results.size()));
                        for (std::optional<R> &result : shared->results)
                            results.append(std::move(*result));
                        shared->state.reportAndMoveResult(std::move(results));
                    }
                    shared->state.reportFinished();
                },
                Qt::QueuedConnection);
        });
    }
    return future;
}

// The same on the shared pool.
template <typename Sequence, typename Map>
auto mapHandedBack(Sequence items, Map map)
{
    return mapHandedBack(QThreadPool::globalInstance(), std::move(items), std::move(map));
}

// Runs prepare() once on each of `threads` threads of pool (no more than it holds), each on a thread of its
// own, and returns at once; nothing comes back. For threads that keep what they load for the process (font
// faces, glyph caches): a stream of work started afterwards finds them ready instead of loading it while
// the caller waits. Each piece waits for the others to be picked up before it prepares (a short while at
// most), so that the pool starts a thread for each rather than handing them all to the first one free.
// prepare() lets no failure out: a thread that could not prepare loads what it needs when its work comes.
template <typename Prepare>
void prepareThreads(QThreadPool *pool, int threads, Prepare prepare)
{
    struct Gathering {
        Gathering(int count, Prepare prepare) : count(count), prepare(std::move(prepare)) {}
        std::mutex lock;
        std::condition_variable arrived;
        int waiting = 0;
        const int count;
        Prepare prepare;
    };
    const int count = std::min(threads, pool->maxThreadCount());
    if (count <= 0)
        return;
    auto gathering = std::make_shared<Gathering>(count, std::move(prepare));
    for (int at = 0; at < count; ++at) {
        pool->start([gathering] {
            {
                // Bounded: a pool busy with other work prepares the threads it has rather than waiting on it.
                constexpr auto kMostGathering = std::chrono::milliseconds(200);
                std::unique_lock held(gathering->lock);
                ++gathering->waiting;
                gathering->arrived.notify_all();
                gathering->arrived.wait_for(held, kMostGathering,
                                            [&] { return gathering->waiting == gathering->count; });
            }
            gathering->prepare();
        });
    }
}

// Lets value go on a pool thread, for a value whose end takes time (a helper program to stop, buffers to free)
// that the caller must not wait for; nothing comes back.
template <typename T>
void letGoOnPool(QThreadPool *pool, T value)
{
    auto held = std::make_shared<T>(std::move(value));
    pool->start([held = std::move(held)]() mutable { held.reset(); });
}
