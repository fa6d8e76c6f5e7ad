// A coroutine awaits futures that give a value, fail or are cancelled; each ending is one it can handle.
#include "async/future_await.h"

#include "support/wait_until.h"

#include <QObject>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QFuture<int> cancelled()
{
    QPromise<int> promise;
    promise.start();
    return promise.future(); // a promise dropped unfinished cancels its future
}

QFuture<int> failed()
{
    QPromise<int> promise;
    promise.start();
    promise.setException(std::make_exception_ptr(std::runtime_error("no answer")));
    promise.finish();
    return promise.future();
}

QFuture<int> doubled(QFuture<int> future)
{
    co_return 2 * co_await future;
}

QFuture<QString> described(QFuture<int> future)
{
    try {
        co_return QString::number(co_await future);
    } catch (const FutureCanceled &) {
        co_return QStringLiteral("cancelled");
    } catch (const std::exception &error) {
        co_return QString::fromUtf8(error.what());
    }
}

QFuture<int> settledOr(QFuture<int> future, int fallback)
{
    co_await whenDone(future);
    co_return resultOf(future, fallback);
}

template <class T>
QFuture<T> settle(QFuture<T> future)
{
    EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }));
    return future;
}

TEST(FutureAwait, EachEndingOfAnAwaitedFutureIsOneTheCoroutineHandles)
{
    EXPECT_EQ(settle(described(readyFuture(7))).result(), QStringLiteral("7"));
    EXPECT_EQ(settle(described(cancelled())).result(), QStringLiteral("cancelled"));
    EXPECT_EQ(settle(described(failed())).result(), QStringLiteral("no answer"));
    // The same from a worker, the coroutine resuming on this thread.
    EXPECT_EQ(settle(described(QtConcurrent::run([] { return 5; }))).result(), QStringLiteral("5"));
    // QtConcurrent hands on a failure that is not a QException as QUnhandledException: a failure all the same.
    EXPECT_EQ(settle(described(QtConcurrent::run([]() -> int { throw QUnhandledException(); }))).result(),
              QString::fromUtf8(QUnhandledException().what()));
}

TEST(FutureAwait, ACancellationThatIsNotHandledCancelsTheAwaitingCoroutine)
{
    QFuture<int> chain = settle(doubled(doubled(cancelled())));
    EXPECT_TRUE(chain.isCanceled());
    EXPECT_EQ(chain.resultCount(), 0);
    EXPECT_FALSE(valueOf(chain));

    // A `.then` with a context that is gone is cancelled by Qt; awaiting it is the same defined outcome.
    QPromise<int> source;
    source.start();
    QFuture<int> continuation;
    {
        QObject context;
        continuation = source.future().then(&context, [](int value) { return value; });
    }
    source.addResult(1);
    source.finish();
    QFuture<int> awaited = doubled(continuation);
    ASSERT_TRUE(waitUntil([&] { return awaited.isFinished(); }));
    EXPECT_TRUE(awaited.isCanceled());

    QFuture<int> fails = settle(doubled(failed()));
    EXPECT_THROW(fails.waitForFinished(), std::runtime_error) << "a failure stays a failure";
    EXPECT_EQ(settle(doubled(readyFuture(4))).result(), 8);
}

TEST(FutureAwait, WhenDoneTakesACancellationAsAnEndWithAFallback)
{
    EXPECT_EQ(settle(settledOr(cancelled(), -1)).result(), -1);
    EXPECT_EQ(settle(settledOr(readyFuture(3), -1)).result(), 3);
    EXPECT_EQ(valueOf(readyFuture(3)), std::optional<int>(3));
    EXPECT_FALSE(valueOf(cancelled()));
}

} // namespace
