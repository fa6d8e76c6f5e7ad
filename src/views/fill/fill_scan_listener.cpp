#include "views/fill/fill_scan_listener.h"

#include "design/design_clock.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <algorithm>
#include <utility>

FillScanListener::FillScanListener(std::function<void(const QString &)> onScan, QObject *parent)
    : QObject(parent), onScan_(std::move(onScan))
{
    QCoreApplication::instance()->installEventFilter(this);
}

FillScanListener::~FillScanListener()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool FillScanListener::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window first and is then passed on to widgets; taking it at the window
    // counts each key once. The press carries the text the key made: a scanner that lets Shift go before
    // the letter sends that letter's release as a small one.
    if (event->type() == QEvent::KeyPress && qobject_cast<QWindow *>(watched)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            keyPressed(key->key(), key->text());
    }
    return QObject::eventFilter(watched, event);
}

void FillScanListener::keyPressed(int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString scan = std::exchange(collected_, QString());
        hasLast_ = false;
        if (onScan_)
            onScan_(scan);
        return;
    }
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
        return;
    const qint64 now = DesignClock::current().nowMs();
    if (hasLast_ && now - lastAt_ > kGapMs)
        collected_.clear();
    collected_ += text;
    lastAt_ = now;
    hasLast_ = true;
}
