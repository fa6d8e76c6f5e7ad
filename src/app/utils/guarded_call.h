// A callback that calls a method of a QObject while the object lives and does nothing after it has gone:
// the controllers that ask screens to rebuild can outlive them.
#pragma once

#include <QPointer>

#include <functional>

template <class T>
std::function<void()> guardedCall(T *object, void (T::*method)())
{
    return [self = QPointer<T>(object), method] {
        if (self)
            (self.data()->*method)();
    };
}
