/*
 * Turns a stored failure into text by throwing it again and seeing which handler catches it.
 */
#include "async/failure_text.h"

#include <QException>

QString failureText(const std::exception_ptr &failure)
{
    if (!failure)
        return QStringLiteral("no failure");
    // The wrapper's handler has to come first: QUnhandledException is itself a std::exception, and
    // the next handler would catch it.
    try {
        std::rethrow_exception(failure);
    } catch (const QUnhandledException &wrapper) {
        // Its own what() only says it wraps something.
        if (wrapper.exception())
            return failureText(wrapper.exception());
        return QStringLiteral("a failure that gave no reason");
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return QStringLiteral("a failure that gave no reason");
    }
}
