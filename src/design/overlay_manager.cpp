/*
 * Stacks dialogs, attached pop-ups, a loading layer and a toast over a host window. showDialog and
 * showAttached push an Entry onto m_entries, whose back is the top, and return a future;
 * closeEntry takes the entry out, gives the keyboard back and completes that future. The loading
 * layer and the toast live outside the list and are raised again after a new entry, the toast
 * last. While a modal layer is open, the manager also filters the application's events to keep
 * keys from the screen beneath. Animations, debouncing and the toast's timer run on DesignClock.
 */
#include "design/overlay_manager.h"

#include "async/ui_thread.h"
#include "design/bn_loading_widget.h"
#include "design/bn_toast_widget.h"
#include "design/design_clock.h"
#include "design/dialog_keys.h"

#include <QAction>
#include <QApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace overlay_detail {

// A full-window layer above the screen: paints its mask and reports clicks that land outside its view.
class OverlayLayer : public QWidget {
public:
    OverlayLayer(QWidget *host, QColor mask) : QWidget(host), m_mask(mask)
    {
        // Without a system background the screen shows through wherever paintEvent draws nothing.
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(host->rect());
    }
    void setView(QWidget *view) { m_view = view; }
    void setOnOutsideClick(std::function<void()> fn) { m_onOutsideClick = std::move(fn); }

    // A modal layer holds the keyboard: Tab stays among its own controls, and no key goes past it to the
    // screen beneath. onKey answers the keys its controls leave (Escape, Enter).
    void holdKeys(std::function<void(QKeyEvent *)> onKey, QWidget *focusBefore)
    {
        m_onKey = std::move(onKey);
        m_focusBefore = focusBefore;
    }
    // The stored handler doubles as the flag: a layer that was not given one, such as the loading
    // layer, treats keys like a plain widget.
    bool holdsKeys() const { return bool(m_onKey); }
    QWidget *focusBefore() const { return m_focusBefore; }

    // The controls Tab visits, in the window's focus order.
    QList<QWidget *> focusables() const
    {
        QList<QWidget *> found;
        // The focus chain is a ring through the whole window, so the walk starts behind this layer
        // and ends on coming back to it; isAncestorOf drops the widgets of the screen. One with a
        // focus proxy is left out, because focus set on it lands on another widget.
        for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
            if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) &&
                !w->focusProxy())
                found << w;
        }
        return found;
    }
    // Focus on its first control, or on itself when it has none, unless it holds the focus already.
    void takeFocus()
    {
        QWidget *focus = QApplication::focusWidget();
        if (focus && (focus == this || isAncestorOf(focus)))
            return;
        const QList<QWidget *> controls = focusables();
        if (controls.isEmpty())
            setFocus(Qt::OtherFocusReason);
        else
            controls.first()->setFocus(Qt::TabFocusReason);
    }

protected:
    // QWidget's own version passes the request up to the parent, which is how Tab pressed in a
    // control of the dialog arrives here.
    bool focusNextPrevChild(bool next) override
    {
        if (!holdsKeys())
            return QWidget::focusNextPrevChild(next);
        const QList<QWidget *> controls = focusables();
        if (controls.isEmpty()) {
            setFocus(Qt::OtherFocusReason);
            // True although nothing moved on, so Tab counts as used and is not tried elsewhere.
            return true;
        }
        const qsizetype at = controls.indexOf(QApplication::focusWidget());
        const qsizetype count = controls.size();
        // Stepping back adds count - 1 so that the remainder cannot be negative. With 3 controls,
        // forward from 2 gives 3 % 3 = 0 and back from 0 gives 2 % 3 = 2. Focus outside the list
        // gives -1 and enters at the first control, or at the last when going back.
        const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
        controls[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!holdsKeys()) {
            QWidget::keyPressEvent(event);
            return;
        }
        // Whatever its controls leave ends here, never at the screen beneath.
        event->accept();
        // A copy answers: the answer may close the dialog and this layer with it.
        const auto onKey = m_onKey;
        onKey(event);
    }
    // A release ends here like its press, so the screen beneath does not see half a keystroke.
    void keyReleaseEvent(QKeyEvent *event) override
    {
        if (holdsKeys())
            event->accept();
        else
            QWidget::keyReleaseEvent(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (m_mask.alpha() == 0)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), m_mask);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // Accepted inside the view too: a press that the view's widgets ignore comes up to this
        // layer and would otherwise go on to the host.
        event->accept();
        if (m_view && m_view->geometry().contains(event->position().toPoint()))
            return;
        if (m_onOutsideClick)
            m_onOutsideClick();
    }

private:
    QColor m_mask;
    std::function<void()> m_onOutsideClick;
    // Becomes null when the view is deleted on its own; a press anywhere then counts as outside.
    QPointer<QWidget> m_view;
    std::function<void(QKeyEvent *)> m_onKey;
    // The widget that had the focus may be deleted while the dialog is open, so closeEntry has to
    // check this for null.
    QPointer<QWidget> m_focusBefore;
};

// Whether w stands in front of layer: inside it, stacked above it (a menu or a word opened over the dialog,
// the loading overlay, a toast) or in another window.
bool inFront(const QWidget *w, const QWidget *layer)
{
    // Holds the layer and its ancestors, up[0] being the layer itself. The climb from w stops at
    // the first widget also in here; below is then the child on w's side and up[at - 1] the child
    // on the layer's side.
    QList<const QWidget *> up;
    for (const QWidget *p = layer; p; p = p->parentWidget())
        up << p;
    const QWidget *below = nullptr;
    for (const QWidget *a = w; a; below = a, a = a->parentWidget()) {
        const qsizetype at = up.indexOf(a);
        if (at < 0)
            continue;
        if (a == layer)
            return true;
        if (!below)
            return false; // one of the layer's own ancestors: the screen beneath
        const QObjectList &order = a->children();
        // Qt keeps siblings in stacking order, and raise moves one to the end. With the children
        // page, layer, toast, a widget in the toast compares 2 > 1 and is in front, while one in
        // the page compares 0 > 1 and is not.
        return order.indexOf(const_cast<QWidget *>(below)) > order.indexOf(const_cast<QWidget *>(up[at - 1]));
    }
    // No common ancestor, so w belongs to a separate window.
    return true;
}

// The widget a key event or a shortcut acts in: the receiver itself, a shortcut's widget, an action's first.
QWidget *keyTarget(QObject *watched, QEvent::Type type)
{
    if (auto *widget = qobject_cast<QWidget *>(watched))
        return widget;
    // An application filter also sees keys sent to objects that are no widgets, such as a QWindow.
    // Those give null and pass; the widget that gets the key next is checked in its turn.
    if (type != QEvent::Shortcut)
        return nullptr;
    if (auto *action = qobject_cast<QAction *>(watched)) {
        for (QObject *object : action->associatedObjects())
            if (auto *widget = qobject_cast<QWidget *>(object))
                return widget;
        return nullptr;
    }
    return qobject_cast<QWidget *>(watched->parent());
}

// Paints its widget faded and scaled about its centre without touching the widget's geometry, so layouts,
// hit tests and callers see the final place while the picture is still coming in.
class TransitionEffect : public QGraphicsOpacityEffect {
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;
    void setScale(qreal scale)
    {
        if (!qFuzzyCompare(m_scale, scale)) {
            m_scale = scale;
            update();
        }
    }

protected:
    void draw(QPainter *painter) override
    {
        // At full scale the base class can do the fade alone.
        if (qFuzzyCompare(m_scale, 1.0)) {
            QGraphicsOpacityEffect::draw(painter);
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
        if (pixmap.isNull())
            return;
        painter->save();
        // The pixmap is the widget unfaded, so the fade is applied here, multiplied into the
        // painter's own: 0.5 on top of 0.5 draws at 0.25.
        painter->setOpacity(painter->opacity() * opacity());
        const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
        // The picture meets these three in reverse order: centre to origin, scale, back again.
        // With the centre at (100, 50) and scale 0.5 the corner (0, 0) goes to (-100, -50), (-50,
        // -25) and at last (50, 25).
        painter->translate(centre);
        painter->scale(m_scale, m_scale);
        painter->translate(-centre);
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_scale = 1;
};

// One opacity and scale change of a widget, stepped on the kit's clock so tests move it without waiting.
// It lives as the widget's child, so a widget that goes away takes its pending steps along.
class Transition : public QObject {
public:
    struct Look {
        qreal opacity = 1;
        qreal scale = 1;
    };
    static constexpr int kFrameMs = 16;

    // done runs when the change has ended, or at once when it is skipped. A change that is taken
    // over is deleted, and its done is not called. The caller supplies from, so one who interrupts
    // a running change has to read the present look first, as releaseToast does.
    static void start(QWidget *widget, Look from, Look to, qint64 startMs, std::function<void()> done = {})
    {
        // A widget can carry one effect only: one with its own (a shadow) keeps it and skips the transition.
        if (widget->graphicsEffect() && !dynamic_cast<TransitionEffect *>(widget->graphicsEffect())) {
            if (done)
                done();
            return;
        }
        // A newer change of the same widget takes over from where the picture stands.
        const QObjectList children = widget->children();
        for (QObject *child : children) {
            if (auto *running = dynamic_cast<Transition *>(child))
                delete running;
        }
        auto *effect = new TransitionEffect(widget);
        // The widget owns its effect and deletes the one it had before, so a Transition may only
        // hold a QPointer to it.
        widget->setGraphicsEffect(effect);
        auto *transition = new Transition(widget, effect, from, to, startMs, std::move(done));
        transition->step();
    }

private:
    Transition(QWidget *widget, TransitionEffect *effect, Look from, Look to, qint64 startMs,
               std::function<void()> done)
        : QObject(widget), m_widget(widget), m_effect(effect), m_from(from), m_to(to), m_startMs(startMs),
          m_done(std::move(done))
    {
    }

    void step()
    {
        // Null once the effect has been removed or replaced; there is nothing left to step.
        if (!m_effect)
            return;
        const qint64 now = DesignClock::current().nowMs();
        // A start that lies ahead gives a negative quotient, clamped to 0, so the widget keeps its
        // from look until then.
        const qreal progress = std::clamp(qreal(now - m_startMs) / OverlayManager::kAnimationMs, 0.0, 1.0);
        const qreal eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(progress);
        m_effect->setOpacity(m_from.opacity + (m_to.opacity - m_from.opacity) * eased);
        m_effect->setScale(m_from.scale + (m_to.scale - m_from.scale) * eased);
        if (progress < 1) {
            const qint64 end = m_startMs + OverlayManager::kAnimationMs;
            // Before the start a single wait covers the whole delay. After it the steps are 16 ms
            // apart, and the last is cut short to land on the end: with 5 ms left it waits 5.
            const qint64 wait = now < m_startMs ? m_startMs - now : std::min<qint64>(kFrameMs, end - now);
            DesignClock::current().singleShot(int(wait), this, [this] { step(); });
            return;
        }
        // A widget at rest paints straight, with no off-screen copy behind it.
        if (qFuzzyCompare(m_to.opacity, 1.0) && qFuzzyCompare(m_to.scale, 1.0))
            m_widget->setGraphicsEffect(nullptr);
        if (m_done)
            m_done();
        // Deferred, because step is still running on this object.
        deleteLater();
    }

    // A plain pointer is enough: the Transition is a child of this widget and does not outlive it.
    QWidget *m_widget;
    QPointer<TransitionEffect> m_effect;
    Look m_from;
    Look m_to;
    qint64 m_startMs;
    std::function<void()> m_done;
};

// With startMs ahead of now the widget stays at opacity 0 until that time, which showToast uses to
// keep two toasts apart.
void fadeIn(QWidget *widget, qint64 startMs = DesignClock::current().nowMs())
{
    Transition::start(widget, {0, 1}, {1, 1}, startMs);
}

// Makes a modal layer hold the keyboard: focus moves into it, Escape and Enter give its answers, and the
// manager keeps every key from the screen beneath while it is open.
void holdKeyboard(OverlayManager &manager, OverlayLayer *layer, QWidget *view, bool escapeCloses)
{
    // The handler is kept by the layer, which can outlast the view, so it must not hold a plain
    // pointer.
    QPointer<QWidget> shown(view);
    layer->holdKeys(
        [&manager, shown, escapeCloses](QKeyEvent *event) {
            if (!shown)
                return;
            const int key = event->key();
            // The order is cancel, then close, then plain dismissal where a click outside would
            // close it too. With none of these Escape is used up without effect.
            if (key == Qt::Key_Escape) {
                std::function<void()> answer = DialogKeys::find(shown, DialogKeys::Key::cancel);
                if (!answer)
                    answer = DialogKeys::find(shown, DialogKeys::Key::close);
                if (answer)
                    answer();
                else if (escapeCloses)
                    manager.dismissContaining(shown);
            } else if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (const std::function<void()> answer = DialogKeys::find(shown, DialogKeys::Key::accept))
                    answer();
            }
        },
        QApplication::focusWidget());
    // Installing the same filter again only moves it to the front, so stacked dialogs share one
    // installation and a single removal in closeEntry ends it.
    qApp->installEventFilter(&manager);
    // Must follow holdKeys, whose last argument records the focus widget before the focus moves.
    layer->takeFocus();
}

} // namespace overlay_detail

using overlay_detail::OverlayLayer;
using overlay_detail::Transition;

OverlayManager::OverlayManager(QObject *parent) : QObject(parent)
{
    m_loadingBuilder = [](const QString &text) { return new BNLoadingWidget(text); };
    m_toastBuilder = [](const QString &text) { return new BNToastWidget(text); };
}

OverlayManager &OverlayManager::instance()
{
    // The application object becomes the parent and deletes the manager, so the first call belongs
    // after QApplication is made.
    static OverlayManager *manager = new OverlayManager(qApp);
    return *manager;
}

void OverlayManager::setHost(QWidget *host)
{
    requireUiThread("OverlayManager::setHost");
    if (m_host == host)
        return;
    // Runs while m_host is still the old window, so futures opened there are completed before the
    // switch.
    closeAll();
    if (m_host) {
        m_host->removeEventFilter(this);
        // Without this the end of the old window would close the overlays of the new one.
        disconnect(m_host, nullptr, this, nullptr);
    }
    m_host = host;
    if (m_host) {
        m_host->installEventFilter(this);
        // A window that goes away takes its overlays along; their callers still get an answer.
        connect(m_host, &QObject::destroyed, this, [this] { closeAll(); });
    }
}

QWidget *OverlayManager::requireHost()
{
    if (!m_host) {
        QWidget *window = QApplication::activeWindow();
        if (!window) {
            // Without any window the overlays still live somewhere, so callers' results still complete.
            m_fallbackHost = std::make_unique<QWidget>();
            m_fallbackHost->resize(800, 600);
            window = m_fallbackHost.get();
        }
        // Going through setHost sets up the resize filter and the destroyed connection for a
        // window found here as well.
        setHost(window);
    }
    return m_host;
}

bool OverlayManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize)
        layoutAll();
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::Shortcut) {
        // A key or shortcut meant for the screen beneath a modal dialog is not delivered; the dialog takes the
        // focus back, so the next key reaches it.
        OverlayLayer *layer = nullptr;
        // The newest entry is at the back, so the reverse walk finds the topmost modal layer. A
        // pop-up shown with penetrate has its view as layer; the cast gives null and it is passed
        // over.
        for (auto it = m_entries.rbegin(); it != m_entries.rend() && !layer; ++it) {
            auto *candidate = dynamic_cast<OverlayLayer *>(it->layer.data());
            if (candidate && candidate->holdsKeys())
                layer = candidate;
        }
        QWidget *target = layer ? overlay_detail::keyTarget(watched, type) : nullptr;
        if (target && !overlay_detail::inFront(target, layer)) {
            // Only a press moves the focus; a release or a shortcut is just dropped.
            if (type == QEvent::KeyPress)
                layer->takeFocus();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}


void OverlayManager::layoutAll()
{
    if (!m_host)
        return;
    for (const auto &entry : m_entries) {
        // A pop-up is placed anew rather than stretched, as its target may have moved with the
        // window.
        if (entry.kind == Kind::Attached)
            placeAttached(entry);
        else if (entry.layer)
            entry.layer->setGeometry(m_host->rect());
    }
    if (m_loadingLayer)
        m_loadingLayer->setGeometry(m_host->rect());
    placeToast();
}

QFuture<QVariant> OverlayManager::showDialog(QWidget *view, bool clickMaskDismiss, const QString &tag,
                                             bool debounce)
{
    requireUiThread("OverlayManager::showDialog");
    QWidget *host = requireHost();
    const qint64 now = DesignClock::current().nowMs();
    // A repeated call within kDebounceMs gets the first call's future, and its own view is
    // deleted, so the caller must not use that view afterwards. Only entries still open are
    // compared: once the first dialog has closed, the same tag opens again at once.
    if (debounce && !tag.isEmpty()) {
        for (const auto &entry : m_entries) {
            if (entry.kind == Kind::Dialog && entry.tag == tag && now - entry.shownAtMs < kDebounceMs) {
                view->deleteLater();
                return entry.promise->future();
            }
        }
    }
    auto promise = std::make_shared<QPromise<QVariant>>();
    // Marks the result as pending until closeEntry adds a value and finishes it.
    promise->start();
    auto *layer = new OverlayLayer(host, QColor::fromRgba(kMaskColor));
    auto *layout = new QGridLayout(layer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view, 0, 0, Qt::AlignCenter);
    layer->setView(view);
    if (clickMaskDismiss) {
        // If the view is gone by the time of the click, dismissContaining gets null and closes
        // nothing.
        QPointer<QWidget> self(view);
        layer->setOnOutsideClick([this, self] { dismissContaining(self); });
    }
    m_entries.push_back({Kind::Dialog, layer, view, nullptr, {}, tag, promise, nullptr, now});
    // Begun before show, so the first paint already has the from look. The effect sits on the view
    // alone; the mask is there in full from the start.
    if (animates())
        Transition::start(view, {0, 0}, {1, 1}, now);
    layer->show();
    layer->raise();
    // Comes after show, because Qt moves the focus at once only to a visible widget.
    overlay_detail::holdKeyboard(*this, layer, view, clickMaskDismiss);
    // The raise above put the dialog over these two; raising loading first and the toast second
    // restores their order.
    if (m_loadingLayer)
        m_loadingLayer->raise();
    if (m_toast)
        m_toast->raise();
    emit overlaysChanged();
    return promise->future();
}

QFuture<QVariant> OverlayManager::showAttached(QWidget *view, QWidget *target, const AttachOptions &options)
{
    requireUiThread("OverlayManager::showAttached");
    QWidget *host = requireHost();
    auto promise = std::make_shared<QPromise<QVariant>>();
    promise->start();
    QWidget *layer = nullptr;
    // With penetrate the view sits on the host itself, so clicks and keys beside it reach the
    // screen. Layer and view are then the same widget, a case that placeAttached and closeEntry
    // test for. Otherwise a transparent barrier fills the window and catches clicks outside.
    if (options.penetrate) {
        view->setParent(host);
        layer = view;
    } else {
        auto *barrier = new OverlayLayer(host, Qt::transparent);
        view->setParent(barrier);
        barrier->setView(view);
        QPointer<QWidget> self(view);
        barrier->setOnOutsideClick([this, self] { dismissContaining(self); });
        layer = barrier;
    }
    m_entries.push_back({Kind::Attached, layer, view, target, options.alignment, options.tag, promise,
                         options.onDismiss, DesignClock::current().nowMs()});
    placeAttached(m_entries.back());
    if (animates())
        overlay_detail::fadeIn(view);
    layer->show();
    view->show();
    layer->raise();
    // The cast holds because without penetrate the layer is the barrier made above. Escape closes
    // the pop-up just as a click outside does.
    if (!options.penetrate)
        overlay_detail::holdKeyboard(*this, static_cast<OverlayLayer *>(layer), view, true);
    if (m_loadingLayer)
        m_loadingLayer->raise();
    if (m_toast)
        m_toast->raise();
    emit overlaysChanged();
    return promise->future();
}

void OverlayManager::placeAttached(const Entry &entry)
{
    if (!m_host || !entry.view)
        return;
    if (entry.layer != entry.view)
        entry.layer->setGeometry(m_host->rect());
    QWidget *frame = entry.layer == entry.view ? m_host.data() : entry.layer.data();
    // The maximum is applied last, so it wins over the hint and the minimum.
    const QSize size = entry.view->sizeHint().expandedTo(entry.view->minimumSize()).boundedTo(entry.view->maximumSize());
    // Stands in for a missing or hidden target: an empty rectangle in the middle. At y 300 with
    // height 0 its bottom is 299, so the pop-up's default top is 300.
    QRect anchor(QPoint(frame->width() / 2, frame->height() / 2), QSize(0, 0));
    // mapTo needs an ancestor, which the host need not be for the target, so both are mapped to
    // the window and subtracted.
    if (entry.target && entry.target->isVisible())
        anchor = QRect(entry.target->mapTo(m_host->window(), QPoint(0, 0)) - m_host->mapTo(m_host->window(), QPoint(0, 0)),
                       entry.target->size());
    const Qt::Alignment align = entry.alignment;
    // For an anchor at 100 of width 80 and a view 120 wide, centred gives 100 - 20 = 80, left
    // gives 100 and right gives 179 + 1 - 120 = 60. The 1 is there because QRect::right is the
    // last column inside.
    int x = anchor.x() + (anchor.width() - size.width()) / 2;
    if (align & Qt::AlignLeft)
        x = anchor.left();
    else if (align & Qt::AlignRight)
        x = anchor.right() + 1 - size.width();
    // Below the target unless the alignment says top or vertical centre.
    int y = anchor.bottom() + 1;
    if (align & Qt::AlignTop)
        y = anchor.top() - size.height();
    else if (align & Qt::AlignVCenter)
        y = anchor.y() + (anchor.height() - size.height()) / 2;
    // Keep the pop-up inside the window.
    x = std::clamp(x, 0, std::max(0, frame->width() - size.width()));
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow. A
    // view taller than the window starts at 0.
    y = std::clamp(y, 0, std::max(0, frame->height() - size.height()));
    entry.view->setGeometry(QRect(QPoint(x, y), size));
}

bool OverlayManager::dismiss(const QVariant &result, const QString &tag)
{
    requireUiThread("OverlayManager::dismiss");
    if (!tag.isEmpty()) {
        // The test comes before the decrement, so the unsigned index visits 2, 1, 0 for three
        // entries and stops without wrapping. The newest entry with the tag is the one closed.
        for (std::size_t i = m_entries.size(); i-- > 0;) {
            if (m_entries[i].tag == tag) {
                closeEntry(i, result);
                return true;
            }
        }
        return false;
    }
    // Without a tag an open loading overlay goes first, and then result reaches nobody and the
    // entries stay as they are.
    if (closeLoading())
        return true;
    if (m_entries.empty())
        return false;
    closeEntry(m_entries.size() - 1, result);
    return true;
}

bool OverlayManager::dismissContaining(const QWidget *widget, const QVariant &result)
{
    requireUiThread("OverlayManager::dismissContaining");
    // Searches from the newest entry down; a null widget matches none.
    for (std::size_t i = m_entries.size(); i-- > 0;) {
        const QWidget *view = m_entries[i].view;
        if (view && widget && (view == widget || view->isAncestorOf(widget))) {
            closeEntry(i, result);
            return true;
        }
    }
    return false;
}

bool OverlayManager::isOpen(const QString &tag) const
{
    // An empty tag matches entries that were opened without one.
    return std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry &entry) { return entry.tag == tag; });
}

QWidget *OverlayManager::topView() const
{
    return m_entries.empty() ? nullptr : m_entries.back().view.data();
}

void OverlayManager::closeEntry(std::size_t index, const QVariant &result)
{
    // Taken out of the list first: the focus change, onDismiss and the future may run code that
    // opens or closes overlays, and index could then mean another entry.
    Entry entry = std::move(m_entries[index]);
    m_entries.erase(m_entries.begin() + std::ptrdiff_t(index));
    // The keyboard goes back where it was before the dialog, or to the modal one still open beneath it.
    if (auto *closing = dynamic_cast<OverlayLayer *>(entry.layer.data()); closing && closing->holdsKeys()) {
        OverlayLayer *beneath = nullptr;
        for (auto it = m_entries.rbegin(); it != m_entries.rend() && !beneath; ++it) {
            auto *candidate = dynamic_cast<OverlayLayer *>(it->layer.data());
            if (candidate && candidate->holdsKeys())
                beneath = candidate;
        }
        QWidget *before = closing->focusBefore();
        closing->hide();
        // With a modal layer beneath, the remembered widget gets the focus only if it lies inside
        // that layer; otherwise the layer picks a control itself.
        if (beneath && !(before && beneath->isAncestorOf(before)))
            beneath->takeFocus();
        else if (before && before->isVisible())
            before->setFocus(Qt::OtherFocusReason);
        // At the program's end the window can outlive the application object that holds the filter.
        if (!beneath && QCoreApplication::instance())
            QCoreApplication::instance()->removeEventFilter(this);
    }
    // Null when the window went first and deleted its children; the caller is still answered
    // below. Deletion is deferred because the call may come from an event handler of the layer or
    // of a button in it.
    if (entry.layer) {
        entry.layer->hide();
        entry.layer->deleteLater();
    }
    if (entry.view && entry.view != entry.layer) {
        entry.view->hide();
        entry.view->deleteLater();
    }
    // Runs before the future finishes, so its effects are in place when the caller gets the
    // result.
    if (entry.onDismiss)
        entry.onDismiss();
    // Must precede finish, since a finished future takes no more results.
    entry.promise->addResult(result);
    entry.promise->finish();
    emit overlaysChanged();
}

void OverlayManager::closeAll()
{
    // Closes from the top down, with an empty result for each caller. The list is asked again on
    // each round because onDismiss may change it.
    while (!m_entries.empty())
        closeEntry(m_entries.size() - 1, {});
    closeLoading();
    if (m_toast) {
        m_toast->deleteLater();
        m_toast = nullptr;
    }
}

void OverlayManager::showLoading(const QString &message)
{
    requireUiThread("OverlayManager::showLoading");
    QWidget *host = requireHost();
    // There is one loading layer at a time; a second call replaces the first.
    closeLoading();
    // It gets no outside-click callback, so presses on it are swallowed and do not close it.
    auto *layer = new OverlayLayer(host, Qt::transparent);
    auto *layout = new QGridLayout(layer);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget *view = m_loadingBuilder(message);
    layout->addWidget(view, 0, 0, Qt::AlignCenter);
    layer->setView(view);
    m_loadingLayer = layer;
    m_loadingView = view;
    if (animates())
        overlay_detail::fadeIn(view);
    layer->show();
    layer->raise();
    if (m_toast)
        m_toast->raise();
    emit overlaysChanged();
}

bool OverlayManager::closeLoading()
{
    requireUiThread("OverlayManager::closeLoading");
    // False tells dismiss that it has to close an entry instead.
    if (!m_loadingLayer)
        return false;
    m_loadingLayer->hide();
    m_loadingLayer->deleteLater();
    m_loadingLayer = nullptr;
    m_loadingView = nullptr;
    emit overlaysChanged();
    return true;
}

void OverlayManager::showToast(const QString &text)
{
    requireUiThread("OverlayManager::showToast");
    QWidget *host = requireHost();
    // Starts the old toast's fade-out and notes the time, which the start of the new one depends
    // on below.
    releaseToast();
    m_toast = m_toastBuilder(text);
    m_toast->setParent(host);
    // Lets clicks through to whatever the toast covers.
    m_toast->setAttribute(Qt::WA_TransparentForMouseEvents);
    placeToast();
    m_toast->show();
    m_toast->raise();
    const qint64 now = DesignClock::current().nowMs();
    // The new toast waits unseen until kToastGapMs after the last one left. When that time has
    // already passed, or there was none, it starts now.
    if (animates())
        overlay_detail::fadeIn(m_toast, m_toastGoneAtMs ? std::max(now, *m_toastGoneAtMs + kToastGapMs) : now);
    // Ties the timer to its own toast: if the first carries 1 and a second raises the count to 2,
    // the first timer finds a mismatch and leaves the second alone.
    const quint64 generation = ++m_toastGeneration;
    DesignClock::current().singleShot(kToastMs, this, [this, generation] {
        if (generation != m_toastGeneration || !m_toast)
            return;
        releaseToast();
        emit overlaysChanged();
    });
    emit overlaysChanged();
}

void OverlayManager::releaseToast()
{
    if (!m_toast)
        return;
    QWidget *leaving = m_toast;
    // Cleared before the fade, so placeToast, raising and the timer no longer touch the leaving
    // toast.
    m_toast = nullptr;
    m_toastGoneAtMs = DesignClock::current().nowMs();
    if (!animates()) {
        leaving->deleteLater();
        return;
    }
    // A toast caught while fading in goes out from where it stands, say from 0.4 to 0. One at rest
    // has had its effect removed by step and starts from 1. This is read before start, which
    // replaces the effect.
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(leaving->graphicsEffect());
    Transition::start(leaving, {effect ? effect->opacity() : 1, 1}, {0, 1}, *m_toastGoneAtMs,
                      [leaving] { leaving->deleteLater(); });
}

void OverlayManager::placeToast()
{
    if (!m_toast || !m_host)
        return;
    // A toast larger than the window is cut to the window's size. One 200 wide in a window of 800
    // gets x 300.
    const QSize size = m_toast->sizeHint().boundedTo(m_host->size());
    m_toast->setGeometry((m_host->width() - size.width()) / 2, m_host->height() - size.height() - kToastBottomOffset,
                         size.width(), size.height());
}
