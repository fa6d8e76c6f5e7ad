// Items of a sequence made in parallel on a pool and taken in order by the thread that started the work.
//
// The pool threads take the next items themselves, up to a reach ahead of the item taken last; the starting
// thread only takes what is made. A thread that finds nothing within reach leaves, and the starting thread
// starts threads again once half the reach is free (or when nothing at all is made or being made for its next
// take), so that each start is worth several items: starting a thread wakes it, and a wake costs the starting
// thread far more than taking an item does. An item taken as soon as it is made costs no event; one that the
// starting thread waits for is handed back by one call queued to it.
#pragma once

#include "async/future_await.h"

#include <QFutureInterface>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

template <typename T>
class OrderedMill : public std::enable_shared_from_this<OrderedMill<T>> {
public:
    struct Options {
        QThreadPool *pool = nullptr;
        // The most pool threads at work on the items at once.
        int threads = 1;
        int count = 0;
        // How far ahead of the item taken last the threads may make items (each is kept until taken).
        int reach = 1;
        // Makes item `index` on a pool thread; a failure is kept as the item's and thrown by its take().
        std::function<T(int index)> make;
        // Runs first on every pool thread that comes to make items.
        std::function<void()> onThreadStart;
    };

    // Starts making the first items and returns at once. Call it on a thread with an event loop.
    static std::shared_ptr<OrderedMill> start(Options options)
    {
        Q_ASSERT(QThread::currentThread()->eventDispatcher());
        std::shared_ptr<OrderedMill> mill(new OrderedMill(std::move(options)));
        int starting = 0;
        {
            const std::lock_guard held(mill->lock_);
            starting = mill->startingLocked();
        }
        mill->startThreads(starting);
        return mill;
    }

    // A started mill that stops as this goes (at the end of a scope, however the scope ends).
    class Held {
    public:
        explicit Held(std::shared_ptr<OrderedMill> mill) : mill_(std::move(mill)) {}
        ~Held()
        {
            if (mill_)
                mill_->stop();
        }
        Held(const Held &) = delete;
        Held &operator=(const Held &) = delete;
        explicit operator bool() const { return bool(mill_); }
        OrderedMill *operator->() const { return mill_.get(); }

    private:
        std::shared_ptr<OrderedMill> mill_;
    };

    ~OrderedMill() = default;
    OrderedMill(const OrderedMill &) = delete;
    OrderedMill &operator=(const OrderedMill &) = delete;

    // The next item in order when it is made, else none (whenNextMade says when it is); rethrows the failure
    // of an item that failed. On the starting thread.
    std::optional<T> take()
    {
        Made made;
        int starting = 0;
        {
            const std::lock_guard held(lock_);
            if (stopped_ || taken_ >= options_.count)
                return std::nullopt;
            std::optional<Made> &slot = slots_[std::size_t(taken_ % options_.reach)];
            if (!slot)
                return std::nullopt;
            made = std::move(*slot);
            slot.reset();
            ++taken_;
            starting = startingLocked();
        }
        startThreads(starting);
        if (made.failure)
            std::rethrow_exception(made.failure);
        return std::move(made.value);
    }

    // Ends on the starting thread's event loop once the next item is made (at once when it is); one wait at a
    // time.
    QFuture<void> whenNextMade()
    {
        QFutureInterface<void> state;
        state.reportStarted();
        QFuture<void> future = state.future();
        int starting = 0;
        {
            const std::lock_guard held(lock_);
            if (stopped_ || taken_ >= options_.count || slots_[std::size_t(taken_ % options_.reach)]) {
                state.reportFinished();
                return future;
            }
            waiting_ = std::move(state);
            starting = startingLocked();
        }
        startThreads(starting);
        return future;
    }

    // Nothing more is made; items being made are let go when done. On the starting thread, once it takes no
    // more.
    void stop()
    {
        const std::lock_guard held(lock_);
        stopped_ = true;
        for (std::optional<Made> &slot : slots_)
            slot.reset();
    }

private:
    struct Made {
        std::optional<T> value;
        std::exception_ptr failure;
    };

    explicit OrderedMill(Options options)
        : options_(std::move(options)), home_(async_detail::resumeContext())
    {
        options_.threads = std::max(1, options_.threads);
        options_.reach = std::max(1, options_.reach);
        slots_.resize(std::size_t(options_.reach));
    }

    // The first index no thread may take yet.
    int limitLocked() const { return std::min(options_.count, taken_ + options_.reach); }

    // How many threads to start now; they are counted as running from here.
    int startingLocked()
    {
        if (stopped_)
            return 0;
        const int room = limitLocked() - next_;
        const int idle = options_.threads - running_;
        if (room <= 0 || idle <= 0)
            return 0;
        const bool starving = next_ == taken_;
        if (!starving && room < std::max(1, options_.reach / 2))
            return 0;
        const int starting = std::min(idle, room);
        running_ += starting;
        return starting;
    }

    void startThreads(int count)
    {
        for (int at = 0; at < count; ++at)
            options_.pool->start([mill = this->shared_from_this()] { mill->work(); });
    }

    // One pool thread's share: the next items within reach, until there are none.
    void work()
    {
        if (options_.onThreadStart)
            options_.onThreadStart();
        for (;;) {
            int index = 0;
            {
                const std::lock_guard held(lock_);
                if (stopped_ || next_ >= limitLocked()) {
                    --running_;
                    return;
                }
                index = next_++;
            }
            Made made;
            try {
                made.value.emplace(options_.make(index));
            } catch (...) {
                made.failure = std::current_exception();
            }
            std::optional<QFutureInterface<void>> waiting;
            {
                const std::lock_guard held(lock_);
                if (stopped_)
                    continue;
                slots_[std::size_t(index % options_.reach)] = std::move(made);
                if (waiting_ && index == taken_)
                    waiting = std::exchange(waiting_, std::nullopt);
            }
            if (waiting)
                QMetaObject::invokeMethod(
                    home_, [state = std::move(*waiting)]() mutable { state.reportFinished(); },
                    Qt::QueuedConnection);
        }
    }

    Options options_;
    QObject *home_;
    std::mutex lock_;
    // Made items not taken yet, at their index modulo the reach.
    std::vector<std::optional<Made>> slots_;
    // The next index a thread takes to make, and the next the starting thread takes.
    int next_ = 0;
    int taken_ = 0;
    // Threads started or making items.
    int running_ = 0;
    bool stopped_ = false;
    // The starting thread's wait for its next item.
    std::optional<QFutureInterface<void>> waiting_;
};
