// Work done on a pool comes back to the thread that started it, where it is continued and awaited safely.
#include "async/handed_back.h"

#include "support/wait_until.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace {
// What the spins write, so that the compiler keeps them.
std::atomic<int> busy;
} // namespace

TEST(HandedBack, TheValueOrTheFailureArrivesOnTheStartingThread)
{
    QThreadPool pool;
    QThread *workedOn = nullptr;
    QThread *continuedOn = nullptr;
    QFuture<int> value = runHandedBack(&pool, [&] {
        workedOn = QThread::currentThread();
        return 42;
    });
    QFuture<void> continued = value.then([&](int) { continuedOn = QThread::currentThread(); });
    QFuture<int> failure = runHandedBack(&pool, []() -> int { throw std::runtime_error("no page"); });

    ASSERT_TRUE(waitUntil([&] { return continued.isFinished() && failure.isFinished(); }));
    EXPECT_EQ(value.result(), 42);
    EXPECT_NE(workedOn, QThread::currentThread());
    EXPECT_EQ(continuedOn, QThread::currentThread());
    EXPECT_THROW(failure.waitForFinished(), std::runtime_error);
}

// Continuing a future at the moment a pool thread finishes it runs the continuation twice in Qt 6.4, which
// crashed a long print now and then; handed back, the pool thread never finishes the future itself.
TEST(HandedBack, AContinuationAttachedWhileTheWorkFinishesRunsOnce)
{
    QThreadPool pool;
    pool.setMaxThreadCount(7);
    constexpr int kRounds = 100000;
    constexpr int kBatch = 4096;
    int continued = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int spins = round % 97;
        QFuture<int> work = runHandedBack(&pool, [spins] {
            for (int spin = 0; spin < spins; ++spin)
                busy.store(spin, std::memory_order_relaxed);
            return 1;
        });
        // Attached a varying moment after the start, so that some land as the work finishes.
        for (int spin = 0; spin < round % 89; ++spin)
            busy.store(spin, std::memory_order_relaxed);
        work.then([&continued](int) { ++continued; });
        if ((round + 1) % kBatch == 0 || round + 1 == kRounds) {
            ASSERT_TRUE(waitUntil([&] { return continued == round + 1; })) << continued << " of " << round + 1;
        }
    }
    EXPECT_EQ(continued, kRounds);
}
