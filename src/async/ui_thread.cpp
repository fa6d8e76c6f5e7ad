#include "async/ui_thread.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>

namespace {
std::atomic<bool> checksFatal{false};
}

void requireUiThread(const char *where)
{
    // Without an application (before it starts, or while it tears down its children) there are no widgets
    // shown and no UI thread to keep to.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread())
        return;
    if (checksFatal.load())
        qFatal("%s called off the UI thread", where);
    qCritical("%s called off the UI thread", where);
}

void setUiThreadChecksFatal(bool fatal)
{
    checksFatal.store(fatal);
}
