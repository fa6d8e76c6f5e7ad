// Waiting on a condition sleeps between polls: a test that waits leaves the cores to the work it waits for.
#include "support/wait_until.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <thread>

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000 + double(now.tv_nsec) / 1e6;
}

TEST(WaitUntil, SleepsBetweenPollsAndSeesWhatAnEventOrAWorkerChanged)
{
    const double before = threadCpuMs();
    EXPECT_FALSE(waitUntil([] { return false; }, 500));
    EXPECT_LT(threadCpuMs() - before, 150) << "half a second of waiting must not keep a core busy";

    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }));

    std::atomic<bool> set{false};
    std::thread worker([&] { set = true; });
    EXPECT_TRUE(waitUntil([&] { return set.load(); }));
    worker.join();
}

} // namespace
