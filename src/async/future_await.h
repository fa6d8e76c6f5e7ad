// Lets a function returning QFuture<T> be written as a coroutine that co_awaits other QFutures.
// Resumption goes through a QFutureWatcher, so it happens on the awaiting thread's event loop.
// Coroutine parameters must be taken by value: references would dangle once the caller returns.
//
// A future can end without a value: cancelled (Qt cancels a `.then(context, ...)` future whose context died,
// and a promise dropped unfinished), or failed. Awaiting one gives its value, rethrows its failure, and
// throws FutureCanceled when it was cancelled; a coroutine that lets FutureCanceled out ends cancelled in
// turn, so cancellation passes up a chain of awaits as cancellation. Where a cancelled or empty future has
// a sensible fallback, await whenDone(future) and read resultOf(future, fallback).
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPromise>

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

// What awaiting a future that was cancelled, or ended without a value, throws.
struct FutureCanceled : std::exception {
    const char *what() const noexcept override;
};

namespace async_detail {

// Whether failure is the FutureCanceled of an awaited future that was cancelled.
bool isCancellation(const std::exception_ptr &failure);

template <typename T>
struct FuturePromiseBase {
    std::shared_ptr<QPromise<T>> promise = std::make_shared<QPromise<T>>();

    QFuture<T> get_return_object()
    {
        promise->start();
        return promise->future();
    }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    // A cancellation that reached the top of the coroutine cancels the coroutine's own future; any other
    // failure is stored in it.
    void unhandled_exception()
    {
        const std::exception_ptr failure = std::current_exception();
        if (isCancellation(failure))
            promise->future().cancel();
        else
            promise->setException(failure);
        promise->finish();
    }
};

template <typename T>
struct FuturePromise : FuturePromiseBase<T> {
    void return_value(T value)
    {
        this->promise->addResult(std::move(value));
        this->promise->finish();
    }
};

template <>
struct FuturePromise<void> : FuturePromiseBase<void> {
    void return_void() { this->promise->finish(); }
};

// Resumes the coroutine once future has finished, on the thread that awaits.
template <typename T>
void resumeWhenFinished(const QFuture<T> &future, std::coroutine_handle<> handle)
{
    auto *watcher = new QFutureWatcher<T>();
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, handle] {
        watcher->deleteLater();
        handle.resume();
    });
    watcher->setFuture(future);
}

// The value of a finished future for an awaiting coroutine: its failure rethrown, FutureCanceled without one.
template <typename T>
T awaitedValue(QFuture<T> &future)
{
    future.waitForFinished(); // rethrows a stored failure
    if constexpr (std::is_void_v<T>) {
        if (future.isCanceled())
            throw FutureCanceled();
    } else {
        if (future.isCanceled() || future.resultCount() == 0)
            throw FutureCanceled();
        return future.result();
    }
}

template <typename T>
struct FutureAwaiter {
    QFuture<T> future;

    bool await_ready() const { return future.isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) { resumeWhenFinished(future, handle); }
    T await_resume() { return awaitedValue(future); }
};

// The object a thread's coroutines are resumed through, by a call queued to it.
inline QObject *resumeContext()
{
    thread_local QObject context;
    return &context;
}

template <typename T>
struct ExclusiveAwaiter {
    QFuture<T> future;

    bool await_ready() const { return future.isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // The continuation runs where the future finishes, often inside the stack of whatever finished it:
        // it only queues the resumption. Nothing of this awaiter (which lives in the coroutine's frame) is
        // touched once the continuation is set, as the coroutine may already be running again. A cancelled
        // future skips `then` and resumes through onCanceled.
        QObject *context = resumeContext();
        const auto resume = [context, handle] {
            QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        QFuture<T> watched = future;
        watched.then([resume](const QFuture<T> &) { resume(); }).onCanceled([resume] { resume(); });
    }
    T await_resume() { return awaitedValue(future); }
};

template <typename T>
struct DirectAwaiter {
    QFuture<T> future;

    bool await_ready() const { return future.isFinished(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Resumed inside the call that finishes the future when that runs on this thread; from any other
        // thread the resumption is queued here, as `exclusively` does.
        QObject *context = resumeContext();
        QThread *home = QThread::currentThread();
        const auto resume = [context, home, handle] {
            if (QThread::currentThread() == home)
                handle.resume();
            else
                QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        QFuture<T> watched = future;
        watched.then([resume](const QFuture<T> &) { resume(); }).onCanceled([resume] { resume(); });
    }
    T await_resume() { return awaitedValue(future); }
};

// Awaits the end of a future without reading it: neither copies its value nor throws for a cancellation.
template <typename T>
struct SettledAwaiter {
    QFuture<T> future;

    bool await_ready() const { return future.isFinished(); }
    void await_suspend(std::coroutine_handle<> handle) { resumeWhenFinished(future, handle); }
    void await_resume() { future.waitForFinished(); }
};

} // namespace async_detail

template <typename T, typename... Args>
struct std::coroutine_traits<QFuture<T>, Args...> {
    using promise_type = async_detail::FuturePromise<T>;
};

template <typename T>
auto operator co_await(QFuture<T> future)
{
    return async_detail::FutureAwaiter<T>{std::move(future)};
}

// Awaits a future that nothing else awaits or continues and that ends on this thread, such as the one a
// coroutine, a write or runHandedBack (async/handed_back.h) has just returned: through the future's own
// continuation and one queued call, without the watcher a plain co_await makes (whose constructor makes a
// system call, and which posts five events and its own deletion). A future holds a single continuation, so
// one that others may await or continue must be awaited plainly; and Qt 6.4 can run a continuation twice when
// another thread finishes the future while it is attached, so one that a pool thread finishes (the future of
// QtConcurrent::run) must be awaited plainly too. It ends as a plain co_await does: a value, a rethrown
// failure or FutureCanceled.
template <typename T>
async_detail::ExclusiveAwaiter<T> exclusively(QFuture<T> future)
{
    return {std::move(future)};
}

// Awaits, as `exclusively`, a future that nothing else awaits or continues, and resumes at once inside the
// call that finishes it rather than by a call queued to the event loop. Only for the future of another
// coroutine of this thread that was itself resumed from the event loop (so that what finishes the future is
// that coroutine's own return, with nothing of anyone else's under it on the stack): a chain of such
// coroutines then costs one turn of the loop instead of one for each link. A future finished anywhere else
// (a library's callback, a timer's slot) is awaited with `exclusively`, so that whatever finished it is done
// with its own state before the awaiting side runs.
template <typename T>
async_detail::DirectAwaiter<T> directly(QFuture<T> future)
{
    return {std::move(future)};
}

// The end of future, to co_await when a cancellation is not a failure; read its value with resultOf.
// It also avoids a GCC 12 fault: a lambda written inside the co_await expression
// (co_await QtConcurrent::run([bytes] {...})) has its captures destroyed twice, freeing bytes still in use,
// so such work is started into a named future first and awaited through this. A conditional expression
// inside a co_await expression (co_await ask(taken ? renamed() : title)) has its object destroyed twice too:
// its value is named first (scripts/check_await_conditionals.py refuses the other form).
template <typename T>
async_detail::SettledAwaiter<T> whenDone(QFuture<T> future)
{
    return {std::move(future)};
}

// The value of a finished future, or `fallback` when it was cancelled or ended without one.
template <class T>
T resultOf(const QFuture<T> &future, T fallback = T())
{
    if (future.isCanceled() || future.resultCount() == 0)
        return fallback;
    return future.result();
}

// The value of a finished future, or none when it was cancelled or ended without one; rethrows a failure.
template <class T>
std::optional<T> valueOf(QFuture<T> future)
{
    future.waitForFinished();
    if (future.isCanceled() || future.resultCount() == 0)
        return std::nullopt;
    return future.result();
}

// A finished future holding value (QtFuture::makeReadyFuture needs Qt 6.6 for some types).
template <typename T>
QFuture<T> readyFuture(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}
