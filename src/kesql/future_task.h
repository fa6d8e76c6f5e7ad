// Lets a function returning QFuture<T> be written as a coroutine that co_awaits other QFutures.
// Resumption goes through a QFutureWatcher, so it happens on the awaiting thread's event loop.
// Coroutine parameters must be taken by value: references would dangle once the caller returns.
#pragma once

#include <QFuture>
#include <QFutureWatcher>
#include <QMetaObject>
#include <QObject>
#include <QPromise>

#include <coroutine>
#include <memory>

namespace kesql_detail {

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
    void unhandled_exception()
    {
        promise->setException(std::current_exception());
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

template <typename T>
struct FutureAwaiter {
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
    T await_resume()
    {
        if constexpr (std::is_void_v<T>)
            future.waitForFinished(); // rethrows a stored exception
        else
            return future.result();
    }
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
        // touched once the continuation is set, as the coroutine may already be running again.
        QObject *context = resumeContext();
        const auto resume = [context, handle] {
            QMetaObject::invokeMethod(context, [handle] { handle.resume(); }, Qt::QueuedConnection);
        };
        QFuture<T> watched = future;
        watched.then([resume](const QFuture<T> &) { resume(); }).onCanceled([resume] { resume(); });
    }
    T await_resume()
    {
        if constexpr (std::is_void_v<T>)
            future.waitForFinished(); // rethrows a stored exception
        else
            return future.result();
    }
};

} // namespace kesql_detail

// Awaits a future that nothing else awaits or continues, such as the one a coroutine, a write or
// QtConcurrent::run has just returned: through the future's own continuation and one queued call, without
// the watcher a plain co_await makes (whose constructor makes a system call, and which posts five events
// and its own deletion). A future holds a single continuation, so one that others may await or continue
// must be awaited plainly.
template <typename T>
kesql_detail::ExclusiveAwaiter<T> exclusively(QFuture<T> future)
{
    return {std::move(future)};
}

template <typename T, typename... Args>
struct std::coroutine_traits<QFuture<T>, Args...> {
    using promise_type = kesql_detail::FuturePromise<T>;
};

template <typename T>
auto operator co_await(QFuture<T> future)
{
    return kesql_detail::FutureAwaiter<T>{std::move(future)};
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
