// Work done on a pool comes back to the thread that started it, where it is continued and awaited safely.
#include "async/handed_back.h"

#include "support/future_threads.h"
#include "support/wait_until.h"

#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <QSet>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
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

// Work without a value, and a map over many items, end on the starting thread as a single piece of work does:
// held on the pool until the check is attached, so that quick work cannot end before anyone looks.
TEST(HandedBack, WorkWithoutAValueAndAMapEndOnTheStartingThread)
{
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    {
        HeldPool held(&pool);
        QThread *workedOn = nullptr;
        QFuture<void> done = runHandedBack(&pool, [&] { workedOn = QThread::currentThread(); });
        EXPECT_EQ(endedOn(done, held), QThread::currentThread());
        EXPECT_NE(workedOn, QThread::currentThread());
    }
    {
        HeldPool held(&pool);
        QFuture<void> failed = runHandedBack(&pool, [] { throw std::runtime_error("no printer"); });
        EXPECT_EQ(endedOn(failed, held), QThread::currentThread());
        EXPECT_THROW(failed.waitForFinished(), std::runtime_error);
    }
    {
        HeldPool held(&pool);
        std::mutex lock;
        QSet<QThread *> mappedOn;
        QList<int> items;
        for (int item = 0; item < 200; ++item)
            items.append(item);
        QFuture<QList<int>> squares = mapHandedBack(&pool, items, [&](int item) {
            {
                const std::lock_guard guard(lock);
                mappedOn.insert(QThread::currentThread());
            }
            return item * item;
        });
        EXPECT_EQ(endedOn(squares, held), QThread::currentThread());
        ASSERT_EQ(squares.resultCount(), 1);
        const QList<int> values = squares.result();
        ASSERT_EQ(values.size(), items.size());
        for (int item : items)
            EXPECT_EQ(values[item], item * item) << "in the items' order";
        EXPECT_FALSE(mappedOn.contains(QThread::currentThread()));
    }
}

// A map fails with an item's failure once every item has ended; a map of nothing ends empty, on the event
// loop as any other, never before its caller has returned.
TEST(HandedBack, AMapFailsWithAnItemsFailureAndAMapOfNothingEndsEmpty)
{
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    std::atomic<int> ran = 0;
    QFuture<QList<int>> failed = mapHandedBack(&pool, QList<int>{1, 2, 3, 4, 5}, [&](int item) {
        ++ran;
        if (item == 3)
            throw std::runtime_error("row 3 unreadable");
        return item;
    });
    ASSERT_TRUE(waitUntil([&] { return failed.isFinished(); }));
    EXPECT_EQ(ran, 5) << "the others still ran";
    EXPECT_THROW(failed.waitForFinished(), std::runtime_error);

    QFuture<QList<int>> none = mapHandedBack(&pool, QList<int>(), [](int item) { return item; });
    EXPECT_FALSE(none.isFinished());
    ASSERT_TRUE(waitUntil([&] { return none.isFinished(); }));
    EXPECT_TRUE(none.result().isEmpty());
}

// What is let go on the pool ends there, not on the caller's thread.
TEST(HandedBack, AValueLetGoOnThePoolEndsThere)
{
    struct Ending {
        std::shared_ptr<std::atomic<QThread *>> endedOn;
        ~Ending()
        {
            if (endedOn)
                endedOn->store(QThread::currentThread());
        }
        Ending(std::shared_ptr<std::atomic<QThread *>> seen) : endedOn(std::move(seen)) {}
        Ending(Ending &&other) noexcept : endedOn(std::move(other.endedOn)) {}
    };
    QThreadPool pool;
    auto seen = std::make_shared<std::atomic<QThread *>>(nullptr);
    letGoOnPool(&pool, Ending(seen));
    ASSERT_TRUE(waitUntil([&] { return seen->load() != nullptr; }));
    EXPECT_NE(seen->load(), QThread::currentThread());
}

// Threads prepared for later work are prepared one each, never the same thread twice while others stay
// cold, and never more than the pool holds; the caller is not held meanwhile.
TEST(HandedBack, ThreadsArePreparedEachOnceAndNeverMoreThanThePoolHolds)
{
    struct Case {
        int asked;
        int most;
        int prepared;
    };
    for (const Case c : {Case{1, 4, 1}, Case{3, 4, 3}, Case{6, 4, 4}, Case{0, 4, 0}}) {
        SCOPED_TRACE(c.asked);
        QThreadPool pool;
        pool.setMaxThreadCount(c.most);
        auto lock = std::make_shared<std::mutex>();
        auto threads = std::make_shared<QList<QThread *>>();
        // Quick enough that one free thread could take every piece if they were not gathered first.
        prepareThreads(&pool, c.asked, [lock, threads] {
            const std::lock_guard held(*lock);
            threads->append(QThread::currentThread());
        });
        ASSERT_TRUE(pool.waitForDone(60000));
        const std::lock_guard held(*lock);
        EXPECT_EQ(threads->size(), c.prepared);
        EXPECT_EQ(QSet<QThread *>(threads->cbegin(), threads->cend()).size(), c.prepared);
        EXPECT_FALSE(threads->contains(QThread::currentThread()));
    }
}

// Pieces of batched work that end while their thread is busy are handed back by one call queued to it, however
// many they are: the calls are counted as they are made, not by the pieces that ended in them.
TEST(HandedBack, PiecesThatEndWhileTheThreadIsBusyComeBackInOneQueuedCall)
{
    constexpr int kPieces = 12;
    struct Calls : QObject {
        std::atomic<int> count{0};
        bool eventFilter(QObject *target, QEvent *event) override
        {
            if (event->type() == QEvent::MetaCall && target == async_detail::resumeContext())
                ++count;
            return false;
        }
    } calls;
    QThreadPool pool;
    qApp->installEventFilter(&calls);
    QList<QFuture<int>> pieces;
    for (int i = 0; i < kPieces; ++i)
        pieces.append(runHandedBackBatched(&pool, [i] { return 2 * i; }));
    // Busy: the thread takes no event until every piece has ended.
    ASSERT_TRUE(pool.waitForDone(60000));
    EXPECT_TRUE(std::none_of(pieces.cbegin(), pieces.cend(), [](const auto &piece) { return piece.isFinished(); }));
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(pieces.cbegin(), pieces.cend(), [](const auto &piece) { return piece.isFinished(); });
    }));
    // Whatever was queued has been delivered by now: a second call for the same pieces would be counted.
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&calls);
    EXPECT_EQ(calls.count.load(), 1);
    for (int i = 0; i < kPieces; ++i)
        EXPECT_EQ(pieces[i].result(), 2 * i);
}
