#include "vevuzevido/views/widgets/scroll_tab_bar.h"

#include "design/bn_icons.h"
#include "design/bn_text_fit.h"
#include "design/design_clock.h"
#include "vevuzevido/views/widgets/kit_painted_widget.h"
#include "vevuzevido/views/widgets/kit_tween.h"
#include "vevuzevido/views/widgets/label_button.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace scroll_tab_bar_detail {

constexpr int kIconSize = 16;
constexpr QRgb kShadowColour = 0x999E9E9E;

// The kit's left-pointing chevron turned by quarter turns clockwise (1 up, 2 right, 3 down).
QPixmap arrowIcon(int quarterTurns)
{
    return BNIcons::chevron(kIconSize, true, QColor::fromRgba(ScrollTabBar::kArrowColor))
        .transformed(QTransform().rotate(90.0 * quarterTurns));
}

} // namespace scroll_tab_bar_detail

// One arrow over an end of the strip: a white box holding an editor button, fading in and out.
class ScrollTabBar::Arrow : public QWidget {
public:
    Arrow(ScrollTabBar *bar, bool end) : QWidget(bar->area_), bar_(bar), end_(end)
    {
        const bool horizontal = bar->direction_ == Qt::Horizontal;
        LabelButtonOptions o;
        o.icon = scroll_tab_bar_detail::arrowIcon(horizontal ? (end ? 2 : 0) : (end ? 3 : 1));
        o.onPressed = [this] {
            if (!longPressed_)
                bar_->scrollPan(end_);
        };
        button_ = new LabelButton(o, this);
        button_->installEventFilter(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(button_);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        fade_ = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(fade_);
        fadeTween_ = new KitTween(this, [this](double value) { applyOpacity(value); });
        applyOpacity(0);
    }

    LabelButton *button() const { return button_; }
    double opacity() const { return opacity_; }

    void setShown(bool shown)
    {
        // A hidden arrow takes no new pointer events; a hold already under way goes on until its release.
        setAttribute(Qt::WA_TransparentForMouseEvents, !shown);
        fadeTween_->start(opacity_, shown ? 1.0 : 0.0,
                          int(std::round(kArrowFadeMs * std::abs((shown ? 1.0 : 0.0) - opacity_))));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every event passes here (the whole application's while holding): only presses and releases are cast.
        const auto type = event->type();
        if ((type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) ||
            static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        if (type == QEvent::MouseButtonRelease) {
            if (watched == button_)
                ++pressGeneration_; // released before the press turned long
            // Seen application-wide while holding: the release ends the hold wherever the pointer is.
            if (holding_) {
                holding_ = false;
                qApp->removeEventFilter(this);
                bar_->timerScrollPan(false, end_);
            }
            return false;
        }
        if (watched == button_) {
            longPressed_ = false;
            const quint64 generation = ++pressGeneration_;
            DesignClock::current().singleShot(kLongPressMs, this, [this, generation] {
                if (generation != pressGeneration_)
                    return;
                // The button's own click at the release is skipped; the flag clears at the next press.
                longPressed_ = true;
                holding_ = true;
                qApp->installEventFilter(this);
                bar_->timerScrollPan(true, end_);
            });
        }
        return false;
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
    }

private:
    void applyOpacity(double value)
    {
        opacity_ = value;
        fade_->setOpacity(value);
        fade_->setEnabled(value < 1.0); // a fully shown arrow draws faster without the effect
        setVisible(value > 0);
        bar_->shadows_->update();
    }

    ScrollTabBar *bar_;
    bool end_;
    LabelButton *button_;
    QGraphicsOpacityEffect *fade_;
    KitTween *fadeTween_;
    double opacity_ = 0;
    quint64 pressGeneration_ = 0;
    bool longPressed_ = false;
    bool holding_ = false;
};

QRect ScrollTabBar::arrowClip(ClipDirection direction, QSize size)
{
    const int w = size.width(), h = size.height(), e = kClipExtension;
    switch (direction) {
    case ClipDirection::Up:
        return QRect(QPoint(0, -e), QPoint(w, h));
    case ClipDirection::Right:
        return QRect(QPoint(0, 0), QPoint(w + e, h));
    case ClipDirection::Down:
        return QRect(QPoint(0, 0), QPoint(w, h + e));
    case ClipDirection::Left:
        return QRect(QPoint(-e, 0), QPoint(w, h));
    }
    return {};
}

ScrollTabBar::ScrollTabBar(Qt::Orientation direction, const QList<QWidget *> &children, QWidget *leading,
                           QWidget *parent)
    : QWidget(parent), direction_(direction), leading_(leading)
{
    if (leading_)
        leading_->setParent(this);
    area_ = new QWidget(this);
    area_->installEventFilter(this);
    viewport_ = new QWidget(area_);
    viewport_->setProperty(BNTextFit::kScrolls, true);
    content_ = new QWidget(viewport_);
    auto *row = new QBoxLayout(direction == Qt::Horizontal ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, content_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    for (QWidget *child : children)
        row->addWidget(child);
    content_->installEventFilter(this);
    watchForDrag(content_);

    shadows_ = new KitPaintedWidget(area_, [this](QPainter &painter) {
        // Each arrow's clip reaches kClipExtension towards the content: only that side shows its shadow.
        const bool horizontal = direction_ == Qt::Horizontal;
        for (const Arrow *arrow : {startArrow_, endArrow_}) {
            if (arrow->opacity() <= 0)
                continue;
            const bool end = arrow == endArrow_;
            const QRect box = arrow->geometry();
            const ClipDirection towards = horizontal ? (end ? ClipDirection::Left : ClipDirection::Right)
                                                     : (end ? ClipDirection::Up : ClipDirection::Down);
            const QRect clip = arrowClip(towards, box.size()).translated(box.topLeft());
            QRect strip;
            QPointF from, to;
            switch (towards) {
            case ClipDirection::Right:
                strip = QRect(box.right() + 1, clip.top(), kClipExtension, clip.height());
                from = strip.topLeft(), to = strip.topRight() + QPoint(1, 0);
                break;
            case ClipDirection::Left:
                strip = QRect(clip.left(), clip.top(), kClipExtension, clip.height());
                from = strip.topRight() + QPoint(1, 0), to = strip.topLeft();
                break;
            case ClipDirection::Down:
                strip = QRect(clip.left(), box.bottom() + 1, clip.width(), kClipExtension);
                from = strip.topLeft(), to = strip.bottomLeft() + QPoint(0, 1);
                break;
            case ClipDirection::Up:
                strip = QRect(clip.left(), clip.top(), clip.width(), kClipExtension);
                from = strip.bottomLeft() + QPoint(0, 1), to = strip.topLeft();
                break;
            }
            painter.setOpacity(arrow->opacity());
            // The strip fades out towards the arrow, so a view half under it does not end in a cut word.
            const QRect fade = edgeFadeRect(end);
            // A start arrow's band lies after it, an end arrow's before it.
            const QPointF atArrow = end ? QPointF(fade.bottomRight()) + QPointF(1, 1) : QPointF(fade.topLeft());
            const QPointF away = horizontal ? QPointF(end ? fade.left() : fade.right() + 1, atArrow.y())
                                            : QPointF(atArrow.x(), end ? fade.top() : fade.bottom() + 1);
            QLinearGradient veil(atArrow, away);
            veil.setColorAt(0, Qt::white);
            veil.setColorAt(0.4, QColor(255, 255, 255, 200));
            veil.setColorAt(1, QColor(255, 255, 255, 0));
            painter.fillRect(fade, veil);
            QLinearGradient gradient(from, to);
            gradient.setColorAt(0, QColor::fromRgba(scroll_tab_bar_detail::kShadowColour));
            gradient.setColorAt(1, Qt::transparent);
            painter.fillRect(strip, gradient);
        }
    });
    shadows_->setAttribute(Qt::WA_TransparentForMouseEvents);
    startArrow_ = new Arrow(this, false);
    endArrow_ = new Arrow(this, true);
    panTween_ = new KitTween(this, [this](double offset) { jumpTo(offset); });

    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusListener(now); });
}

ScrollTabBar::~ScrollTabBar()
{
    // Children going away move the focus: stop listening before they do.
    disconnect(qApp, nullptr, this, nullptr);
    ++panGeneration_;
}

QWidget *ScrollTabBar::startArrow() const
{
    return startArrow_;
}

QWidget *ScrollTabBar::endArrow() const
{
    return endArrow_;
}

LabelButton *ScrollTabBar::arrowButton(bool end) const
{
    return (end ? endArrow_ : startArrow_)->button();
}

double ScrollTabBar::arrowOpacity(bool end) const
{
    return (end ? endArrow_ : startArrow_)->opacity();
}

QRect ScrollTabBar::edgeFadeRect(bool end) const
{
    const Arrow *arrow = end ? endArrow_ : startArrow_;
    if (arrow->opacity() <= 0)
        return {};
    const QRect box = arrow->geometry();
    if (direction_ == Qt::Horizontal)
        return QRect(end ? box.left() - kEdgeFade : box.right() + 1, box.top(), kEdgeFade, box.height());
    return QRect(box.left(), end ? box.top() - kEdgeFade : box.bottom() + 1, box.width(), kEdgeFade);
}

double ScrollTabBar::maxScrollOffset() const
{
    return std::max(0, contentLength_ - viewLength_);
}

void ScrollTabBar::watchForDrag(QWidget *widget)
{
    widget->installEventFilter(this);
    for (QWidget *child : widget->findChildren<QWidget *>())
        child->installEventFilter(this);
}

QSize ScrollTabBar::leadingSize() const
{
    return leading_ ? leading_->sizeHint().expandedTo(leading_->minimumSize()).expandedTo(QSize(0, 0)) : QSize(0, 0);
}

QSize ScrollTabBar::sizeHint() const
{
    const QSize content = content_->layout()->sizeHint();
    const QSize lead = leadingSize();
    if (direction_ == Qt::Horizontal)
        return {lead.width() + content.width(), std::max(lead.height(), content.height())};
    return {std::max(lead.width(), content.width()), lead.height() + content.height()};
}

QSize ScrollTabBar::minimumSizeHint() const
{
    // The strip itself may shrink to nothing.
    const QSize hint = sizeHint();
    const QSize lead = leadingSize();
    return direction_ == Qt::Horizontal ? QSize(lead.width(), hint.height()) : QSize(hint.width(), lead.height());
}

void ScrollTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int lead = along(leadingSize());
    if (direction_ == Qt::Horizontal) {
        if (leading_)
            leading_->setGeometry(0, 0, lead, height());
        area_->setGeometry(lead, 0, std::max(0, width() - lead), height());
    } else {
        if (leading_)
            leading_->setGeometry(0, 0, width(), lead);
        area_->setGeometry(0, lead, width(), std::max(0, height() - lead));
    }
}

void ScrollTabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
}

void ScrollTabBar::layoutStrip()
{
    const int length = along(content_->layout()->sizeHint());
    if (length != contentLength_)
        updateGeometry();
    contentLength_ = length;
    const int cross = across(area_->size());
    viewLength_ = std::min(contentLength_, along(area_->size()));
    const bool horizontal = direction_ == Qt::Horizontal;
    const QRect view = horizontal ? QRect(0, 0, viewLength_, cross) : QRect(0, 0, cross, viewLength_);
    viewport_->setGeometry(view);
    shadows_->setGeometry(view);
    if (horizontal) {
        startArrow_->setGeometry(0, 0, kArrowThickness, cross);
        endArrow_->setGeometry(viewLength_ - kArrowThickness, 0, kArrowThickness, cross);
    } else {
        startArrow_->setGeometry(0, 0, cross, kArrowThickness);
        endArrow_->setGeometry(0, viewLength_ - kArrowThickness, cross, kArrowThickness);
    }
    shadows_->raise();
    startArrow_->raise();
    endArrow_->raise();
    offset_ = std::clamp(offset_, 0.0, maxScrollOffset());
    placeContent();
}

void ScrollTabBar::placeContent()
{
    const int shift = -int(std::round(offset_));
    const int cross = across(viewport_->size());
    if (direction_ == Qt::Horizontal)
        content_->setGeometry(shift, 0, contentLength_, cross);
    else
        content_->setGeometry(0, shift, cross, contentLength_);
    scrollListener();
}

void ScrollTabBar::jumpTo(double offset)
{
    offset_ = std::clamp(offset, 0.0, maxScrollOffset());
    placeContent();
}

void ScrollTabBar::wheelEvent(QWheelEvent *event)
{
    if (maxScrollOffset() <= 0) {
        event->ignore();
        return;
    }
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    const auto main = [](QPoint delta) { return delta.y() != 0 ? delta.y() : delta.x(); };
    const double delta = !pixels.isNull() ? main(pixels) : main(angle) / double(QWheelEvent::DefaultDeltasPerStep) * kWheelStep;
    panTween_->stop();
    // Turning the wheel towards the user (a negative delta) shows what lies further on.
    jumpTo(offset_ - delta);
    event->accept();
}

void ScrollTabBar::scrollListener()
{
    // Exactly the threshold changes nothing either way.
    if (offset_ > kArrowThreshold && !showStart_)
        setArrowShown(false, true);
    else if (offset_ < kArrowThreshold && showStart_)
        setArrowShown(false, false);
    const double rest = maxScrollOffset() - offset_;
    if (rest > kArrowThreshold && !showEnd_)
        setArrowShown(true, true);
    else if (rest < kArrowThreshold && showEnd_)
        setArrowShown(true, false);
}

void ScrollTabBar::setArrowShown(bool end, bool shown)
{
    (end ? showEnd_ : showStart_) = shown;
    (end ? endArrow_ : startArrow_)->setShown(shown);
}

void ScrollTabBar::focusListener(QWidget *now)
{
    // Dragging inside a focused view (selecting in a number box) must not move the strip.
    dragEnabled_ = !(now && isAncestorOf(now));
}

void ScrollTabBar::scrollPan(bool forward)
{
    // A step taken while the last one is still on its way starts from where that one is going, so that
    // held arrows move whole steps.
    const double from = panTween_->isRunning() ? panTween_->end() : offset_;
    const double target = std::clamp(from + (forward ? kPanStep : -kPanStep), 0.0, maxScrollOffset());
    panTween_->start(offset_, target, kPanAnimationMs);
}

void ScrollTabBar::timerScrollPan(bool start, bool forward)
{
    const quint64 generation = ++panGeneration_;
    panning_ = start;
    if (start)
        schedulePan(generation, forward);
}

void ScrollTabBar::schedulePan(quint64 generation, bool forward)
{
    DesignClock::current().singleShot(kPanRepeatMs, this, [this, generation, forward] {
        if (generation != panGeneration_)
            return;
        scrollPan(forward);
        schedulePan(generation, forward);
    });
}

bool ScrollTabBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == area_ && event->type() == QEvent::Resize) {
        layoutStrip();
        return false;
    }
    if (watched == content_ && event->type() == QEvent::LayoutRequest) {
        layoutStrip();
        return false;
    }
    if (sendingCancel_ || !watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::Wheel: {
        // Over any view of the strip: the first that sees it moves the strip, so it moves once.
        auto *wheel = static_cast<QWheelEvent *>(event);
        wheelEvent(wheel);
        return wheel->isAccepted();
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The same press reaches the parents of a view that ignores it.
        if (mouse->button() == Qt::LeftButton && (!dragTarget_ || mouse->timestamp() != pressTime_)) {
            dragTarget_ = static_cast<QWidget *>(watched);
            pressTime_ = mouse->timestamp();
            dragPress_ = along(mouse->globalPosition());
            dragStartOffset_ = offset_;
            dragging_ = false;
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!dragTarget_ || !(mouse->buttons() & Qt::LeftButton))
            break;
        const double delta = dragPress_ - along(mouse->globalPosition());
        if (!dragging_ && dragEnabled_ && std::abs(delta) >= QApplication::startDragDistance()) {
            dragging_ = true;
            panTween_->stop();
            // The view under the press lets go without acting on it.
            sendingCancel_ = true;
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6), Qt::LeftButton,
                               Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(dragTarget_, &cancel);
            sendingCancel_ = false;
        }
        if (dragging_) {
            jumpTo(dragStartOffset_ + delta);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            break;
        const bool wasDragging = dragging_;
        dragging_ = false;
        dragTarget_ = nullptr;
        if (wasDragging)
            return true;
        break;
    }
    default:
        break;
    }
    return false;
}
