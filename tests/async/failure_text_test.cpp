// A failure of any type is read as a text: a handler that reads it through failureText sees a failure that
// is no std::exception, and the reason inside a QUnhandledException.
#include "async/failure_text.h"

#include <QException>
#include <QFuture>
#include <QPromise>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct NoStdFailure {};

TEST(FailureText, ReadsEveryKindOfFailure)
{
    const struct {
        std::exception_ptr failure;
        QString text;
    } cases[] = {
        {std::make_exception_ptr(std::runtime_error("disk full")), "disk full"},
        {std::make_exception_ptr(QUnhandledException(std::make_exception_ptr(std::logic_error("bad row")))), "bad row"},
        {std::make_exception_ptr(QUnhandledException(std::make_exception_ptr(NoStdFailure{}))),
         "a failure that gave no reason"},
        {std::make_exception_ptr(QUnhandledException()), "a failure that gave no reason"},
        {std::make_exception_ptr(NoStdFailure{}), "a failure that gave no reason"},
        {std::make_exception_ptr(42), "a failure that gave no reason"},
        {nullptr, "no failure"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(failureText(c.failure), c.text);
}

TEST(FailureText, AnArgumentlessFailureHandlerReadsTheFailureItHandles)
{
    QPromise<int> promise;
    promise.start();
    QFuture<QString> read = promise.future()
                                .then([](int) { return QStringLiteral("a value"); })
                                .onFailed([] { return failureText(); });
    promise.setException(std::make_exception_ptr(NoStdFailure{}));
    promise.finish();
    EXPECT_EQ(read.result(), "a failure that gave no reason");
}

} // namespace
