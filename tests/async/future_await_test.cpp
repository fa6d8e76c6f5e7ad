// A coroutine awaits futures that give a value, fail or are cancelled; each ending is one it can handle.
#include "async/future_await.h"

#include "support/wait_until.h"

#include <QObject>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <memory>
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

// A future awaited directly resumes its coroutine inside the call that finishes it when that call runs on the
// coroutine's thread, with its value, its failure or its cancellation; finished on another thread, it
// resumes on the coroutine's own thread all the same.
TEST(FutureAwait, AFutureAwaitedDirectlyResumesInsideTheCallThatEndsItOnItsOwnThread)
{
    enum class Ending { value, failure, cancellation };
    for (const Ending ending : {Ending::value, Ending::failure, Ending::cancellation}) {
        SCOPED_TRACE(int(ending));
        auto promise = std::make_shared<QPromise<int>>();
        promise->start();
        QThread *resumedOn = nullptr;
        const auto awaiting = [](QFuture<int> future, QThread **on) -> QFuture<QString> {
            QString said;
            try {
                said = QString::number(co_await directly(future));
            } catch (const FutureCanceled &) {
                said = QStringLiteral("cancelled");
            } catch (const std::exception &error) {
                said = QString::fromUtf8(error.what());
            }
            *on = QThread::currentThread();
            co_return said;
        };
        const QFuture<QString> said = awaiting(promise->future(), &resumedOn);
        EXPECT_FALSE(said.isFinished());
        if (ending == Ending::value)
            promise->addResult(7);
        else if (ending == Ending::failure)
            promise->setException(std::make_exception_ptr(std::runtime_error("no answer")));
        if (ending == Ending::cancellation)
            promise.reset(); // dropped unfinished
        else
            promise->finish();
        // No turn of the event loop in between.
        ASSERT_TRUE(said.isFinished());
        EXPECT_EQ(said.result(), ending == Ending::value     ? QStringLiteral("7")
                                 : ending == Ending::failure ? QStringLiteral("no answer")
                                                             : QStringLiteral("cancelled"));
        EXPECT_EQ(resumedOn, QThread::currentThread());
    }

    QPromise<int> elsewhere;
    elsewhere.start();
    QThread *resumedOn = nullptr;
    const auto awaiting = [](QFuture<int> future, QThread **on) -> QFuture<int> {
        const int value = co_await directly(future);
        *on = QThread::currentThread();
        co_return value;
    };
    const QFuture<int> value = awaiting(elsewhere.future(), &resumedOn);
    std::unique_ptr<QThread> finisher(QThread::create([&] {
        elsewhere.addResult(3);
        elsewhere.finish();
    }));
    finisher->start();
    finisher->wait();
    EXPECT_FALSE(value.isFinished()) << "resumed on the thread that finished the future";
    ASSERT_TRUE(waitUntil([&] { return value.isFinished(); }));
    EXPECT_EQ(value.result(), 3);
    EXPECT_EQ(resumedOn, QThread::currentThread());
}
