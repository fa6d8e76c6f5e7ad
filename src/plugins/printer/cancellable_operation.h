// An awaited piece of work that can be abandoned: whoever awaits a cancelled operation does not go on.
#pragma once

#include <QEventLoop>
#include <QFuture>
#include <QFutureWatcher>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class CancellableOperation {
public:
    bool isCancelled() const { return cancelled_; }
    // Wakes whoever awaits; cancelling a finished operation has no effect on its result.
    void cancel();

    // Spins the event loop until the future finishes; none when the operation was cancelled first.
    template <class T>
    std::optional<T> await(QFuture<T> future);
    bool await(QFuture<void> future);

private:
    bool waitFor(const std::function<bool()> &isFinished, QFutureWatcherBase &watcher);

    bool cancelled_ = false;
    QPointer<QEventLoop> loop_;
};

template <class T>
std::optional<T> CancellableOperation::await(QFuture<T> future)
{
    QFutureWatcher<T> watcher;
    watcher.setFuture(future);
    if (!waitFor([&] { return future.isFinished(); }, watcher))
        return std::nullopt;
    return future.result();
}

inline bool CancellableOperation::await(QFuture<void> future)
{
    QFutureWatcher<void> watcher;
    watcher.setFuture(future);
    if (!waitFor([&] { return future.isFinished(); }, watcher))
        return false;
    future.waitForFinished(); // rethrows the work's exception
    return true;
}
