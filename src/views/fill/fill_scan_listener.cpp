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

// Shift and the other modifiers come between a scanner's characters: they edit nothing.
bool modifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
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
        // switch), so they stop here. An Enter that follows its characters no faster than a person types is
        // the person's and goes on. A handed-over scan may end this listener: nothing of it is touched once
        // the scan is out.
        if (scannersEnter()) {
            held_.clear();
            return keyPressed(key->key(), key->text());
        }
        release();
        keyPressed(key->key(), key->text());
        return QObject::eventFilter(watched, event);
    }
    if (!printable(key->text())) {
        // A key that edits (Backspace, an arrow) acts after the characters typed before it.
        if (!modifier(key->key()))
            release();
        return QObject::eventFilter(watched, event);
    }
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

bool FillScanListener::scannersEnter() const
{
    return !collected_.isEmpty() && DesignClock::current().nowMs() - lastAt_ <= kGapMs;
}

bool FillScanListener::keyPressed(int key, const QString &text)
{
    if (isEnter(key)) {
        const bool scanner = scannersEnter();
        const QString scan = std::exchange(collected_, QString());
        hasLast_ = false;
        endingKey_ = scanner ? key : 0;
        if (onScan_)
            onScan_(scan);
        return scanner;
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
