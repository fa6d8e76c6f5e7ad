// Runs a handler once a future has ended, however it ended: with a value, with a failure or cancelled.
// QFuture::then skips its continuation when the future was cancelled (Qt cancels a future whose `.then`
// context died, and a promise dropped unfinished), so state that must be cleared, or an overlay that must
// close, on every ending is handled through whenFinished instead.
#pragma once

#include <QFuture>
#include <QObject>

#include <memory>
#include <utility>

// Calls handler(future) on context's thread once future has finished (at once when it finishes there);
// never if context is destroyed first. It continues the future, so the future must not be one another thread
// may be finishing meanwhile (async/handed_back.h says why, and how to hand pool work back first).
template <class T, class Handler>
void whenFinished(QFuture<T> future, QObject *context, Handler handler)
{
    auto shared = std::make_shared<Handler>(std::move(handler));
    future.then(context, [shared](QFuture<T> done) { (*shared)(done); })
        .onCanceled(context, [shared, future] { (*shared)(future); });
}
