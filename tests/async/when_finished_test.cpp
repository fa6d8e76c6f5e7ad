// A handler attached with whenFinished runs on its context's thread for every ending of the future,
// cancellation included, and not at all once its context is gone.
#include "async/when_finished.h"

#include "support/wait_until.h"

#include <QCoreApplication>
#include <QPromise>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>

namespace {

// Lets futures end with a value, by cancellation and by an exception, and records what the
// attached handler saw each time. seenOf gives one future a context of its own, pumps events until
// the handler has run and returns the record, so the first test only compares fields. The second
// test destroys the context before the future ends and expects no call.
struct Seen {
    int calls = 0;
    bool onUiThread = false;
    bool cancelled = false;
    bool failed = false;
    int value = 0;
};

Seen seenOf(const QFuture<int> &future)
{
    // Declared before context so that it is destroyed after it: the handler writes to seen by
    // reference and is tied to context's life.
    Seen seen;
    QObject context;
    whenFinished(future, &context, [&seen](QFuture<int> done) {
        ++seen.calls;
        seen.onUiThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        seen.cancelled = done.isCanceled();
        try {
            done.waitForFinished();
            // A cancelled future gets past waitForFinished without a result, and result() needs
            // one to exist, so the count is checked first.
            if (done.resultCount() > 0)
                seen.value = done.result();
        } catch (const std::exception &) {
            seen.failed = true;
        }
    });
    EXPECT_TRUE(waitUntil([&] { return seen.calls > 0; }));
    return seen;
}

TEST(WhenFinished, TheHandlerRunsOnTheContextsThreadForEveryEnding)
{
    const Seen fromWorker = seenOf(QtConcurrent::run([] {
        QThread::msleep(20);
        return 5;
    }));
    EXPECT_EQ(fromWorker.calls, 1);
    EXPECT_TRUE(fromWorker.onUiThread);
    EXPECT_EQ(fromWorker.value, 5);

    std::optional<QPromise<int>> dropped(std::in_place);
    dropped->start();
    QFuture<int> cancelled = dropped->future();
    dropped.reset(); // a promise dropped unfinished cancels its future; `.then` would skip its continuation
    const Seen ofCancelled = seenOf(cancelled);
    EXPECT_EQ(ofCancelled.calls, 1);
    EXPECT_TRUE(ofCancelled.cancelled);

    QPromise<int> failing;
    failing.start();
    failing.setException(std::make_exception_ptr(std::runtime_error("no answer")));
    failing.finish();
    const Seen ofFailed = seenOf(failing.future());
    EXPECT_EQ(ofFailed.calls, 1);
    EXPECT_TRUE(ofFailed.failed);
}

TEST(WhenFinished, NothingRunsOnceTheContextIsGone)
{
    QPromise<int> work;
    work.start();
    int calls = 0;
    {
        QObject context;
        whenFinished(work.future(), &context, [&calls](QFuture<int>) { ++calls; });
    }
    work.addResult(1);
    work.finish();
    // Silence can only be shown by giving a handler time to run, so this wait is expected to run
    // out.
    EXPECT_FALSE(waitUntil([&] { return calls > 0; }, 100));
}

} // namespace
