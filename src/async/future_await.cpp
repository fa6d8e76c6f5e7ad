/*
 * Tells a cancellation from other failures by rethrowing the stored exception and matching its
 * type.
 */
#include "async/future_await.h"

const char *FutureCanceled::what() const noexcept
{
    return "the awaited work was cancelled";
}

namespace async_detail {

bool isCancellation(const std::exception_ptr &failure)
{
    try {
        // Needs a non-null failure: rethrowing an empty exception_ptr is undefined.
        std::rethrow_exception(failure);
    } catch (const FutureCanceled &) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace async_detail
