#include "views/fill/fill_scan_listener.h"

#include "design/design_clock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool printable(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isPrint(); });
}

} // namespace

FillScanListener::FillScanListener(std::function<void(const QString &)> onScan, QObject *parent)
    : QObject(parent), onScan_(std::move(onScan))
{
    QCoreApplication::instance()->installEventFilter(this);
}

FillScanListener::~FillScanListener()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
    // The pointer left the pane a moment after a person typed: the keys are theirs.
    release();
}

bool FillScanListener::eventFilter(QObject *watched, QEvent *event)
{
    // A key event reaches the window first and is then passed on to widgets; taking it at the window
    // counts each key once. The press carries the text the key made: a scanner that lets Shift go before
    // the letter sends that letter's release as a small one.
    if (releasing_ || !qobject_cast<QWindow *>(watched)
        || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QObject::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (event->type() == QEvent::KeyRelease) {
        if (endingKey_ != 0 && key->key() == endingKey_) {
            endingKey_ = 0;
            return true;
        }
        // A held character's release follows its press, so that the control sees the key whole.
        const bool pressHeld = std::any_of(held_.cbegin(), held_.cend(), [key](const auto &one) {
            return one->type() == QEvent::KeyPress && one->key() == key->key();
        });
        if (pressHeld)
            held_.push_back(std::unique_ptr<QKeyEvent>(key->clone()));
        return pressHeld;
    }
    if (key->isAutoRepeat())
        return QObject::eventFilter(watched, event);
    if (isEnter(key->key())) {
        // The keyboard focus may sit on any control of the window, far from the pane: the characters and
        // the Enter of a scan would type into it or press it (the copies cell, the new-tab button, a
        // switch), so they stop here. A handed-over scan may end this listener: nothing of it is touched
        // once the scan is out.
        if (!collected_.isEmpty()) {
            held_.clear();
            return keyPressed(key->key(), key->text());
        }
        release();
        keyPressed(key->key(), key->text());
        return QObject::eventFilter(watched, event);
    }
    if (!printable(key->text()))
        return QObject::eventFilter(watched, event);
    keyPressed(key->key(), key->text());
    held_.push_back(std::unique_ptr<QKeyEvent>(key->clone()));
    const quint64 run = ++heldRun_;
    QPointer<FillScanListener> self(this);
    DesignClock::current().singleShot(int(kGapMs) + 1, this, [self, run] {
        if (self && self->heldRun_ == run)
            self->release();
    });
    return true;
}

void FillScanListener::release()
{
    if (held_.empty())
        return;
    std::vector<std::unique_ptr<QKeyEvent>> keys = std::exchange(held_, {});
    releasing_ = true;
    for (const std::unique_ptr<QKeyEvent> &key : keys)
        if (QWidget *focused = QApplication::focusWidget())
            QCoreApplication::sendEvent(focused, key.get());
    releasing_ = false;
}

bool FillScanListener::keyPressed(int key, const QString &text)
{
    if (isEnter(key)) {
        const QString scan = std::exchange(collected_, QString());
        hasLast_ = false;
        endingKey_ = scan.isEmpty() ? 0 : key;
        if (onScan_)
            onScan_(scan);
        return !scan.isEmpty();
    }
    if (!printable(text))
        return false;
    const qint64 now = DesignClock::current().nowMs();
    if (hasLast_ && now - lastAt_ > kGapMs)
        collected_.clear();
    collected_ += text;
    lastAt_ = now;
    hasLast_ = true;
    return false;
}
