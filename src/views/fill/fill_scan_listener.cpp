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
    if (!qobject_cast<QWindow *>(watched))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat()) {
        // The keyboard focus may sit on any control of the window, far from the pane: the scan's Enter
        // would press it (the new-tab button, a switch), so it stops here. A handed-over scan may end this
        // listener, so nothing of it is touched once the scan is out.
        if (keyPressed(key->key(), key->text()))
            return true;
    } else if (event->type() == QEvent::KeyRelease && endingKey_ != 0 && key->key() == endingKey_) {
        endingKey_ = 0;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool FillScanListener::keyPressed(int key, const QString &text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        const QString scan = std::exchange(collected_, QString());
        hasLast_ = false;
        endingKey_ = scan.isEmpty() ? 0 : key;
        if (onScan_)
            onScan_(scan);
        return !scan.isEmpty();
    }
    if (text.isEmpty() || !std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); }))
        return false;
    const qint64 now = DesignClock::current().nowMs();
    if (hasLast_ && now - lastAt_ > kGapMs)
        collected_.clear();
    collected_ += text;
    lastAt_ = now;
    hasLast_ = true;
    return false;
}
