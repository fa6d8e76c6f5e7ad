// What a failure says. A future's failure can be of any type: a continuation stores whatever it threw, not
// only a std::exception, so a handler that must see every failure (an onFailed without an argument, a
// catch (...)) reads its text through failureText instead of catching std::exception alone.
#pragma once

#include <QString>

#include <exception>

// The text of a std::exception (for a QUnhandledException, of the failure it wraps), else a plain line that
// the failure gave no reason. Without an argument it reads the failure being handled.
QString failureText(const std::exception_ptr &failure = std::current_exception());
