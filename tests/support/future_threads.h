// Where a future ends, for code that must hand work done on other threads back before it is continued: Qt 6.4
// runs a continuation twice when it is attached while another thread finishes the future.
#pragma once

#include "support/wait_until.h"

#include <QFuture>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <memory>

// Keeps every thread of a pool busy until released, so that work started on the pool meanwhile waits in its
// queue: a test can then start the work, attach its check and only then let the work run, whatever the load.
class HeldPool
{
public:
    explicit HeldPool(QThreadPool *pool = QThreadPool::globalInstance()) : gate_(std::make_shared<QSemaphore>())
    {
        // Queued before anything the test starts, so the pool takes these first.
        held_ = pool->maxThreadCount();
        for (int i = 0; i < held_; ++i)
            pool->start([gate = gate_] { gate->acquire(); });
    }
    HeldPool(const HeldPool &) = delete;
    HeldPool &operator=(const HeldPool &) = delete;
    ~HeldPool() { release(); }

    void release()
    {
        gate_->release(held_);
        held_ = 0;
    }

private:
    std::shared_ptr<QSemaphore> gate_;
    int held_ = 0;
};

// The thread that ends future, as a continuation attached now sees it; none when it was cancelled or did not
// end in time. held keeps the pool the work was started on from running it until the continuation is
// attached, so that a future a pool thread finishes is seen as such however quick the work is. One that has
// ended already, before any pool thread could run, was ended on the asking thread.
template <typename T>
QThread *endedOn(QFuture<T> future, HeldPool &held)
{
    auto seen = std::make_shared<QThread *>(nullptr);
    const QFuture<void> continued = future.then([seen](QFuture<T>) { *seen = QThread::currentThread(); });
    held.release();
    if (!waitUntil([&] { return continued.isFinished(); }))
        return nullptr;
    return *seen;
}
