// Items made in parallel by pool threads that take them themselves, handed to the starting thread in order.
#include "async/ordered_mill.h"

#include "support/wait_until.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// What the spins write, so that the compiler keeps them.
std::atomic<int> spun;

// The next item, waiting for it on the event loop when it is not made yet.
template <typename T>
T takeNext(OrderedMill<T> &mill)
{
    if (std::optional<T> item = mill.take())
        return std::move(*item);
    const QFuture<void> made = mill.whenNextMade();
    EXPECT_TRUE(waitUntil([&] { return made.isFinished(); }));
    std::optional<T> item = mill.take();
    EXPECT_TRUE(item.has_value());
    return item.value_or(T{});
}

} // namespace

TEST(OrderedMill, ItemsComeInOrderEachMadeOnceAndNeverFurtherAheadThanTheReach)
{
    QThreadPool pool;
    constexpr int kCount = 300;
    constexpr int kReach = 8;
    std::vector<std::atomic<int>> made(kCount);
    std::atomic<int> taken{0};
    std::atomic<int> furthest{0};
    std::atomic<int> madeElsewhere{0};
    OrderedMill<int>::Options options;
    options.pool = &pool;
    options.threads = 4;
    options.count = kCount;
    options.reach = kReach;
    options.make = [&](int index) {
        ++made[std::size_t(index)];
        int ahead = index - taken.load();
        int seen = furthest.load();
        while (ahead > seen && !furthest.compare_exchange_weak(seen, ahead)) {
        }
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            ++madeElsewhere;
        // Items of varying work, so that they end out of order.
        for (int spin = 0; spin < (index * 7919) % 20000; ++spin)
            spun.store(spin, std::memory_order_relaxed);
        return 2 * index;
    };
    const std::shared_ptr<OrderedMill<int>> mill = OrderedMill<int>::start(options);
    for (int index = 0; index < kCount; ++index) {
        ASSERT_EQ(takeNext(*mill), 2 * index);
        taken.store(index + 1);
    }
    EXPECT_FALSE(mill->take()) << "nothing after the last item";
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](const std::atomic<int> &n) { return n.load() == 1; }));
    // The taker counts an item once take() returned it, one behind the mill.
    EXPECT_LE(furthest.load(), kReach);
    EXPECT_EQ(madeElsewhere.load(), kCount) << "every item is made on the pool";
}

// A taker slower than the threads finds its items made; threads that ran out of items within reach are
// started again only once half the reach is free, not for every item taken.
TEST(OrderedMill, ThreadsThatRanAheadAreStartedAgainOncePerHalfTheReach)
{
    QThreadPool pool;
    constexpr int kCount = 400;
    constexpr int kReach = 16;
    constexpr int kThreads = 4;
    std::atomic<int> arrivals{0};
    OrderedMill<int>::Options options;
    options.pool = &pool;
    options.threads = kThreads;
    options.count = kCount;
    options.reach = kReach;
    options.make = [](int index) { return index; };
    options.onThreadStart = [&] { ++arrivals; };
    const std::shared_ptr<OrderedMill<int>> mill = OrderedMill<int>::start(options);
    for (int index = 0; index < kCount; ++index) {
        // Slower than the threads: they have made what they could and left before the next item is taken.
        ASSERT_TRUE(waitUntil([&] { return pool.activeThreadCount() == 0; }));
        const std::optional<int> item = mill->take();
        ASSERT_TRUE(item.has_value()) << "an item made ahead is taken at once";
        ASSERT_EQ(*item, index);
    }
    EXPECT_LE(arrivals.load(), kThreads + kCount / (kReach / 2) * kThreads);
}

TEST(OrderedMill, AFailedItemIsThrownByItsOwnTakeAndTheOthersStillCome)
{
    QThreadPool pool;
    OrderedMill<int>::Options options;
    options.pool = &pool;
    options.threads = 3;
    options.count = 6;
    options.reach = 4;
    options.make = [](int index) {
        if (index == 3)
            throw std::runtime_error("no page");
        return index;
    };
    const std::shared_ptr<OrderedMill<int>> mill = OrderedMill<int>::start(options);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(takeNext(*mill), index);
    const QFuture<void> failed = mill->whenNextMade();
    ASSERT_TRUE(waitUntil([&] { return failed.isFinished(); }));
    EXPECT_THROW(mill->take(), std::runtime_error);
    EXPECT_EQ(takeNext(*mill), 4);
    EXPECT_EQ(takeNext(*mill), 5);
}

TEST(OrderedMill, AStoppedMillMakesNothingMoreAndLetsWhatIsBeingMadeEnd)
{
    QThreadPool pool;
    QSemaphore going;
    std::atomic<int> started{0};
    OrderedMill<int>::Options options;
    options.pool = &pool;
    options.threads = 2;
    options.count = 1000;
    options.reach = 8;
    options.make = [&](int index) {
        ++started;
        going.acquire();
        return index;
    };
    std::shared_ptr<OrderedMill<int>> mill = OrderedMill<int>::start(options);
    ASSERT_TRUE(waitUntil([&] { return started.load() == 2; }));
    mill->stop();
    EXPECT_FALSE(mill->take());
    mill.reset(); // the threads still making an item hold the mill
    going.release(2);
    ASSERT_TRUE(pool.waitForDone(60000));
    EXPECT_EQ(started.load(), 2) << "nothing is made once the mill stopped";
}

// The last items, fewer than half the reach, are made as soon as the taker comes to them: with nothing made or
// being made for its next take, a thread starts at once, since the room the threads wait for never comes.
TEST(OrderedMill, ATailShorterThanHalfTheReachIsStartedAtOnce)
{
    QThreadPool pool;
    constexpr int kCount = 10;
    constexpr int kReach = 8;
    std::atomic<int> made{0};
    OrderedMill<int>::Options options;
    options.pool = &pool;
    options.threads = 1;
    options.count = kCount;
    options.reach = kReach;
    options.make = [&](int index) {
        ++made;
        return index;
    };
    const std::shared_ptr<OrderedMill<int>> mill = OrderedMill<int>::start(options);
    for (int index = 0; index < kCount; ++index) {
        // The threads have made what they could and left before the next item is asked for.
        ASSERT_TRUE(waitUntil([&] { return pool.activeThreadCount() == 0; }));
        std::optional<int> item = mill->take();
        if (!item) {
            const int before = made.load();
            const QFuture<void> next = mill->whenNextMade();
            // Asked now: a thread is at work on it, or has made it already.
            ASSERT_TRUE(next.isFinished() || pool.activeThreadCount() > 0 || made.load() > before)
                << "nothing is started for item " << index;
            ASSERT_TRUE(waitUntil([&] { return next.isFinished(); }));
            item = mill->take();
        }
        ASSERT_EQ(item, std::optional<int>(index));
    }
    EXPECT_EQ(made.load(), kCount);
}
