/*
 * Shows a text bubble for a widget after the pointer has rested on it or after a long left press,
 * and takes it away again after a delay or at the next press. An application-wide event filter
 * starts and cancels the steps: wait, show, hide delay, fade, removal. Delayed steps carry the
 * generation they were started with, and raising that counter makes them do nothing. Open tooltips
 * share one list in opening order; with a mouse, a new bubble conceals the others, and removing
 * one reveals the newest that is left.
 */
#include "vevuzevido/views/widgets/fluent_tooltip.h"

#include "design/bn_language_change.h"

#include "design/design_clock.h"
#include "vevuzevido/views/widgets/fluent_tooltip_bubble.h"

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QWidget>

namespace fluent_tooltip_detail {

// Only touched on the UI thread.
QList<QPointer<FluentTooltip>> &opened()
{
    // Appending keeps opening order, which revealLastTooltip relies on. Entries read as null once
    // their tooltip is destroyed.
    static QList<QPointer<FluentTooltip>> list;
    return list;
}

bool &mouseIsConnected()
{
    // One switch for the whole application. While it is off, hover is ignored, long presses still
    // work, and opening a bubble leaves the others alone.
    static bool connected = true;
    return connected;
}

} // namespace fluent_tooltip_detail

// Returns null for a null child or an empty message, so callers must check. The child becomes the
// QObject parent and deletes the tooltip with itself.
FluentTooltip *FluentTooltip::attach(QWidget *child, const QString &message, const FluentTooltipStyle &style)
{
    if (!child || message.isEmpty())
        return nullptr;
    return new FluentTooltip(child, message, style);
}

FluentTooltip *FluentTooltip::attachTranslated(QWidget *child, std::function<QString()> message,
                                               const FluentTooltipStyle &style)
{
    FluentTooltip *tooltip = attach(child, message(), style);
    if (!tooltip)
        return nullptr;
    // The tooltip can be deleted before its child, hence the QPointer. A new language changes the
    // accessible name at once and the text for the next bubble created.
    BNLanguageChange::watch(child, [tooltip = QPointer<FluentTooltip>(tooltip), message = std::move(message)] {
        if (!tooltip)
            return;
        tooltip->message_ = message();
        tooltip->child_->setAccessibleName(tooltip->message_);
    });
    return tooltip;
}

FluentTooltip::FluentTooltip(QWidget *child, const QString &message, const FluentTooltipStyle &style)
    : QObject(child), child_(child), message_(message), style_(style)
{
    child->setAccessibleName(message);
    child->setAttribute(Qt::WA_Hover);
    // Without tracking, moves arrive just while a button is held, and the bubble would be placed
    // where the pointer entered.
    child->setMouseTracking(true);
    // One application-wide filter serves both the child's own events and the global pointer route (a press
    // anywhere removes the bubble); a filter on the child as well would see its events twice.
    qApp->installEventFilter(this);
}

FluentTooltip::~FluentTooltip()
{
    qApp->removeEventFilter(this);
    fluent_tooltip_detail::opened().removeAll(this);
    fluent_tooltip_detail::opened().removeAll(nullptr);
    // The bubble is a child of the window, not of this object, so it has to be deleted here.
    delete bubble_.data();
}

// Returns a copy in opening order, so callers may change the shared list while they iterate.
// Concealed tooltips are included.
QList<FluentTooltip *> FluentTooltip::openedTooltips()
{
    QList<FluentTooltip *> list;
    for (const auto &tooltip : fluent_tooltip_detail::opened()) {
        if (tooltip)
            list.append(tooltip);
    }
    return list;
}

void FluentTooltip::setMouseConnected(bool connected)
{
    fluent_tooltip_detail::mouseIsConnected() = connected;
}

bool FluentTooltip::mouseConnected()
{
    return fluent_tooltip_detail::mouseIsConnected();
}

bool FluentTooltip::isVisible() const
{
    return bubble_ && !concealed_ && bubble_->isVisible();
}

// Watches without consuming: the result is false on every path, so widgets get their events as
// usual.
bool FluentTooltip::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == child_) {
        switch (event->type()) {
        case QEvent::Enter:
            if (mouseConnected()) {
                // Stored at once, because the bubble appears later and is placed by the last known
                // position.
                pointer_ = static_cast<QEnterEvent *>(event)->globalPosition().toPoint();
                showTooltip();
            }
            break;
        case QEvent::MouseMove:
            if (mouseConnected())
                pointer_ = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            break;
        case QEvent::Leave:
            if (mouseConnected())
                handleMouseExit();
            break;
        case QEvent::MouseButtonPress:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                // The press counts as long if no release anywhere, and no further left press on
                // the child, has raised the generation by then.
                const quint64 generation = ++pressGeneration_;
                DesignClock::current().singleShot(kLongPressMs, this, [this, generation] {
                    if (generation == pressGeneration_)
                        handlePress();
                });
            }
            break;
        case QEvent::Hide:
            // Out of the view: the bubble goes at once and nothing waits to show.
            cancelShowTimer();
            if (bubble_)
                dismissTooltip(true);
            break;
        default:
            break;
        }
    }
    // Every pointer event of the application, while a bubble exists.
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease)
        ++pressGeneration_; // a release ends a press before it turned long
    if (bubble_) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            dismissTooltip(true);
        else if (type == QEvent::MouseButtonRelease)
            dismissTooltip(false);
    }
    return false;
}

// Starts the wait, or lets one already running go on. Coming back to the child also stops a
// pending hide, so the bubble stays.
void FluentTooltip::showTooltip()
{
    cancelHideTimer();
    if (showPending_)
        return;
    showPending_ = true;
    const quint64 generation = showGeneration_;
    const int wait = style_.waitDuration.value_or(kWaitMs);
    DesignClock::current().singleShot(wait, this, [this, generation] {
        if (generation == showGeneration_)
            ensureTooltipVisible();
    });
}

void FluentTooltip::handleMouseExit()
{
    pointer_.reset();
    // A concealed bubble is not on screen, so it goes without the delay.
    dismissTooltip(concealed_);
}

void FluentTooltip::handlePress()
{
    // Makes the later dismissal use the long-press duration instead of the hover one.
    longPress_ = true;
    // The platform's long-press feedback has no counterpart on a desktop.
    ensureTooltipVisible();
}

// Handles three states: a concealed bubble is revealed, a missing one is created, and one already
// showing is kept by stopping its hide and fade. False stands for the last case.
bool FluentTooltip::ensureTooltipVisible()
{
    cancelShowTimer();
    // Takes back a dismissal under way, which would otherwise remove the bubble at the end of a
    // fade.
    forceRemoval_ = false;
    if (concealed_) {
        if (mouseConnected()) {
            for (FluentTooltip *other : openedTooltips()) {
                if (other != this)
                    other->concealTooltip();
            }
        }
        revealTooltip();
        return true;
    }
    if (!bubble_) {
        createNewEntry();
        fadeIn();
        return true;
    }
    cancelHideTimer();
    fadeIn();
    return false;
}

void FluentTooltip::createNewEntry()
{
    QWidget *overlay = child_ ? child_->window() : nullptr;
    if (!overlay)
        return;
    bubble_ = new FluentTooltipBubble(message_, style_.padding.value_or(kPadding),
                                      style_.textStyle.value_or(kTextStyle), overlay);
    placeBubble();
    bubble_->show();
    bubble_->raise();
    if (mouseConnected()) {
        // Iterate over a copy: concealing never changes the list, but stay safe against it.
        for (FluentTooltip *other : openedTooltips())
            other->concealTooltip();
    }
    // Appended after the loop above, so that the new tooltip does not conceal itself.
    fluent_tooltip_detail::opened().append(this);
}

void FluentTooltip::placeBubble()
{
    QWidget *overlay = bubble_->parentWidget();
    // Without a mouse, or once the pointer has left, the child's centre is the anchor.
    const QPoint anchorGlobal = mouseConnected() && pointer_ ? *pointer_
                                                             : child_->mapToGlobal(child_->rect().center());
    bubble_->place(overlay->mapFromGlobal(anchorGlobal), style_.verticalOffset.value_or(kVerticalOffset),
                   style_.preferBelow.value_or(false), kScreenMargin);
}

// Ends a pending wait in both cases. Otherwise it either removes the bubble now or starts one hide
// delay, which repeated calls do not extend.
void FluentTooltip::dismissTooltip(bool immediately)
{
    cancelShowTimer();
    if (immediately) {
        removeEntry();
        return;
    }
    // Lets fadeOutDone remove the bubble, and keeps concealTooltip from turning a dismissal into a
    // mere concealment.
    forceRemoval_ = true;
    if (!hidePending_)
        startHideTimer(longPress_ ? style_.showDuration.value_or(kShowMs)
                                  : style_.hoverShowDuration.value_or(kHoverShowMs));
    longPress_ = false;
}

void FluentTooltip::removeEntry()
{
    // Must come before revealLastTooltip, which could otherwise pick this tooltip again.
    fluent_tooltip_detail::opened().removeAll(this);
    cancelShowTimer();
    cancelHideTimer();
    ++fadeGeneration_;
    const bool hadBubble = bubble_;
    if (bubble_) {
        // Qt may be walking the overlay's children (a closing window hides them): delete later.
        bubble_->hide();
        bubble_->deleteLater();
    }
    // Cleared at once, so that a new bubble can be created before the old one is really deleted.
    bubble_ = nullptr;
    concealed_ = false;
    // Another tooltip is revealed just when a bubble really went away, not at calls that found
    // none.
    if (hadBubble && mouseConnected())
        revealLastTooltip();
}

void FluentTooltip::revealLastTooltip()
{
    const QList<FluentTooltip *> open = openedTooltips();
    if (!open.isEmpty())
        open.last()->revealTooltip();
}

// Hides the bubble but keeps it and its place in the list. If a second tooltip opens over the
// first, the first is concealed, and it returns when the second is removed.
void FluentTooltip::concealTooltip()
{
    if (concealed_ || forceRemoval_ || !bubble_)
        return;
    concealed_ = true;
    cancelShowTimer();
    cancelHideTimer();
    bubble_->hide();
    fadeOut();
}

void FluentTooltip::revealTooltip()
{
    if (!concealed_)
        return;
    // Cleared before fadeIn, which skips concealed bubbles.
    concealed_ = false;
    cancelShowTimer();
    cancelHideTimer();
    if (bubble_) {
        // Placed anew, since the pointer or the child may have moved in the meantime.
        placeBubble();
        bubble_->show();
        bubble_->raise();
    }
    fadeIn();
}

void FluentTooltip::fadeIn()
{
    // A running fade-out stops; the bubble shows at full strength.
    ++fadeGeneration_;
    if (bubble_ && !concealed_)
        bubble_->setWindowOpacity(1.0);
}

void FluentTooltip::fadeOut()
{
    if (!bubble_)
        return;
    // The opacity is not lowered here; the fade is a waiting time, after which fadeOutDone decides
    // whether the bubble goes.
    const quint64 generation = ++fadeGeneration_;
    DesignClock::current().singleShot(kFadeOutMs, this, [this, generation] {
        if (generation == fadeGeneration_)
            fadeOutDone();
    });
}

void FluentTooltip::fadeOutDone()
{
    // A concealed tooltip that is not being dismissed survives its fade, ready to be revealed.
    if (forceRemoval_ || !concealed_)
        removeEntry();
}

void FluentTooltip::cancelShowTimer()
{
    // The running timer is not stopped; its callback finds another generation and returns.
    ++showGeneration_;
    showPending_ = false;
}

void FluentTooltip::cancelHideTimer()
{
    ++hideGeneration_;
    hidePending_ = false;
}

// Does not raise the generation itself, so callers check hidePending_ first. When the delay ends,
// the fade time still passes before the bubble is removed.
void FluentTooltip::startHideTimer(int ms)
{
    hidePending_ = true;
    const quint64 generation = hideGeneration_;
    DesignClock::current().singleShot(ms, this, [this, generation] {
        if (generation != hideGeneration_)
            return;
        hidePending_ = false;
        fadeOut();
    });
}
