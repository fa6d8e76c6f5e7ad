/*
 * Lays out document tabs of one shared width above a stack of pages, and reports clicks, shortcuts
 * and closes to the owner through callbacks. The owner answers with setOptions, which matches
 * header widgets to tabs by position and pages to tabs by body pointer, and then lays out the
 * strip. layoutHeader works out the target width and whether the tabs overflow; placeStrip turns
 * the width now shown and the scroll offset into geometry. The two tweens feed that width and that
 * offset, so placeStrip runs again at their steps. A close holds the old width for a while before
 * the room is shared out anew.
 */
#include "vevuzevido/views/widgets/fluent_tab_view.h"

#include "design/design_clock.h"
#include "vevuzevido/views/widgets/fluent_tab_header.h"
#include "vevuzevido/views/widgets/fluent_tab_strip_button.h"
#include "vevuzevido/views/widgets/kit_painted_widget.h"
#include "vevuzevido/views/widgets/kit_tween.h"

#include <QPainter>
#include <QShortcut>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace fluent_tab_view_detail {

// Width changes start and end gently, while scrolling starts fast and slows down.
const QEasingCurve kWidthCurve(QEasingCurve::InOutCubic);
const QEasingCurve kScrollCurve(QEasingCurve::OutCubic);

} // namespace fluent_tab_view_detail

// Picks the button labels by language, with English for languages not listed. The braces fill the
// struct by position: add, scroll backward, scroll forward, close. A new language has to keep that
// order.
FluentTabLabels FluentTabLabels::forLocale(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
        // Chinese is split by script, not by territory; scripts other than Traditional get the
        // Simplified texts.
        if (locale.script() == QLocale::TraditionalChineseScript)
            return {QStringLiteral("新增分頁"), QStringLiteral("向後捲動分頁清單"), QStringLiteral("向前捲動分頁清單"),
                    QStringLiteral("關閉分頁")};
        return {QStringLiteral("添加新标签"), QStringLiteral("向后滚动标签列表"), QStringLiteral("向前滚动标签列表"),
                QStringLiteral("关闭标签")};
    case QLocale::German:
        return {QStringLiteral("Neuen Tab hinzufügen"), QStringLiteral("Tab-Liste zurückscrollen"),
                QStringLiteral("Tab-Liste vorwärtsscrollen"), QStringLiteral("Tab schließen")};
    case QLocale::Russian:
        return {QStringLiteral("Добавить вкладку"), QStringLiteral("Прокрутить список вкладок назад"),
                QStringLiteral("Прокрутить список вкладок вперёд"), QStringLiteral("Закрыть вкладку")};
    case QLocale::Japanese:
        return {QStringLiteral("新しいタブを追加"), QStringLiteral("タブ一覧を前へスクロール"),
                QStringLiteral("タブ一覧を次へスクロール"), QStringLiteral("タブを閉じる")};
    case QLocale::Spanish:
        return {QStringLiteral("Añadir pestaña"), QStringLiteral("Desplazar la lista de pestañas hacia atrás"),
                QStringLiteral("Desplazar la lista de pestañas hacia delante"), QStringLiteral("Cerrar pestaña")};
    case QLocale::Portuguese:
        return {QStringLiteral("Adicionar separador"), QStringLiteral("Deslocar a lista de separadores para trás"),
                QStringLiteral("Deslocar a lista de separadores para a frente"), QStringLiteral("Fechar separador")};
    case QLocale::Indonesian:
        return {QStringLiteral("Tambah tab baru"), QStringLiteral("Gulir daftar tab ke belakang"),
                QStringLiteral("Gulir daftar tab ke depan"), QStringLiteral("Tutup tab")};
    case QLocale::Malay:
        return {QStringLiteral("Tambah tab baharu"), QStringLiteral("Tatal senarai tab ke belakang"),
                QStringLiteral("Tatal senarai tab ke hadapan"), QStringLiteral("Tutup tab")};
    case QLocale::Thai:
        return {QStringLiteral("เพิ่มแท็บใหม่"), QStringLiteral("เลื่อนรายการแท็บย้อนกลับ"),
                QStringLiteral("เลื่อนรายการแท็บไปข้างหน้า"), QStringLiteral("ปิดแท็บ")};
    default:
        return {QStringLiteral("Add new tab"), QStringLiteral("Scroll tab list backward"),
                QStringLiteral("Scroll tab list forward"), QStringLiteral("Close tab")};
    }
}

// Builds the fixed widget tree and the tweens first, since setOptions at the end already uses all
// of them.
FluentTabView::FluentTabView(FluentTabViewOptions options, QWidget *parent)
    : QWidget(parent)
{
    // Being focusable lets showEvent and a click put the focus inside the view, which the
    // shortcuts need.
    setFocusPolicy(Qt::ClickFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    header_ = new QWidget(this);
    // The header's width is set by the outer layout, so eventFilter watches its resizes to lay the
    // strip out again.
    header_->installEventFilter(this);
    layout->addWidget(header_);
    pages_ = new QWidget(this);
    pageStack_ = new QStackedLayout(pages_);
    pageStack_->setContentsMargins(0, 0, 0, 0);
    // Added first, so it becomes the stack's current page and bodies added later stay hidden.
    emptyPage_ = new QWidget(pages_);
    pageStack_->addWidget(emptyPage_);
    layout->addWidget(pages_, 1);

    // The viewport clips the row, which may be wider and is moved to a negative x to scroll. The
    // tab headers are children of the row, so what paintRow draws lies beneath them.
    viewport_ = new QWidget(header_);
    viewport_->installEventFilter(this);
    row_ = new KitPaintedWidget(viewport_, [this](QPainter &painter) { paintRow(painter); });
    const auto caret = [](FluentTabStripButton::Glyph g) { return FluentTabStripButton::glyph(g, 8); };
    // Asked each time they are shown or the language changes, so that a language switch reaches them.
    const auto labels = [] { return FluentTabLabels::forLocale(QLocale()); };
    backButton_ = new FluentTabStripButton(caret(FluentTabStripButton::Glyph::CaretLeft),
                                           [labels] { return labels().scrollBackward; },
                                           [this] { scrollByTab(false); }, header_);
    forwardButton_ = new FluentTabStripButton(caret(FluentTabStripButton::Glyph::CaretRight),
                                              [labels] { return labels().scrollForward; },
                                              [this] { scrollByTab(true); }, header_);
    addButton_ = new FluentTabStripButton(FluentTabStripButton::glyph(FluentTabStripButton::Glyph::Plus, 12),
                                          [labels] { return labels().addTab; }, [this] { askForNewTab(); }, header_);

    // Each step stores the width and places the whole strip, so headers, scroll buttons and add
    // button move together.
    widthTween_ = new KitTween(this, [this](double width) {
        shownWidth_ = width;
        placeStrip();
    });
    scrollTween_ = new KitTween(this, [this](double offset) { setOffset(offset); });

    // Shortcuts answer while the focus is anywhere inside the view.
    const auto shortcut = [this](const QKeySequence &keys, std::function<void()> action) {
        auto *s = new QShortcut(keys, this);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    // The index is read when the keys are pressed, not now; close ignores one that is out of
    // range.
    const auto closeCurrent = [this] { close(options_.currentIndex); };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_W), closeCurrent);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_F4), closeCurrent);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_N), [this] { askForNewTab(); });
    // Ctrl+1 to Ctrl+8 select by position: Ctrl+3 asks for index 2 and does nothing with fewer
    // than three tabs. Ctrl+9 below asks for the last tab, however many there are.
    for (int digit = 1; digit <= 8; ++digit) {
        shortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + digit)), [this, digit] {
            if (int(options_.tabs.size()) >= digit)
                select(digit - 1);
        });
    }
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_9), [this] {
        if (!options_.tabs.empty())
            select(int(options_.tabs.size()) - 1);
    });

    setOptions(std::move(options));
}

// Takes over the new state in a fixed order: headers must match the tabs before layoutHeader
// places them, and the widths must be known before ensureCurrentVisible can scroll.
void FluentTabView::setOptions(FluentTabViewOptions options)
{
    // Kept because options_ is overwritten below. The strip scrolls to the selected tab just when
    // the index changed, so other rebuilds leave the user's scroll position alone.
    const int oldIndex = options_.currentIndex;
    // The view owns the footer. One that is replaced is deleted later, while the same pointer
    // passed again is kept.
    if (options_.footer != options.footer && options_.footer)
        options_.footer->deleteLater();
    options_ = std::move(options);
    header_->setFixedHeight(options_.headerHeight);
    if (options_.footer) {
        options_.footer->setParent(header_);
        options_.footer->show();
    }
    // Set before the layout, since placeStrip reserves room for this button by its visibility.
    addButton_->setVisible(bool(options_.onNewPressed));
    syncHeaders();
    syncPages();
    layoutHeader();
    if (oldIndex != options_.currentIndex)
        ensureCurrentVisible();
}

// The owner rebuilds the view from inside its callbacks: they run from copies.
void FluentTabView::select(int index)
{
    // Nothing is selected here; the selection moves when the owner passes options with the new
    // index.
    if (options_.onChanged) {
        const auto action = options_.onChanged;
        action(index);
    }
}

void FluentTabView::askForNewTab()
{
    if (options_.onNewPressed) {
        const auto action = options_.onNewPressed;
        action();
    }
}

// Brings the number of headers to the number of tabs, then gives each header its tab's data.
// Headers are added and removed at the end alone, so the index captured by a header's callbacks
// stays its position. Closing the first of three tabs removes the third header, and the other two
// take over the data of the remaining tabs.
void FluentTabView::syncHeaders()
{
    const int count = int(options_.tabs.size());
    // Headers are kept by position so that hover and focus survive the owner's rebuilds.
    while (int(headers_.size()) > count) {
        FluentTabHeader *extra = headers_.back();
        headers_.pop_back();
        extra->hide();
        extra->deleteLater(); // it may be the header whose click got us here
    }
    while (int(headers_.size()) < count) {
        auto *header = new FluentTabHeader(row_);
        const int index = int(headers_.size());
        header->onSelect = [this, index] { select(index); };
        header->onClose = [this, index] { close(index); };
        // A child created after its parent was shown stays hidden until it is shown itself.
        header->show();
        headers_.push_back(header);
    }
    const QColor hover = options_.hoverColor.value_or(QColor::fromRgba(FluentTabColors::kSubtleHover));
    const auto closeTooltip = [] {
        return FluentTabLabels::forLocale(QLocale()).closeTab + QStringLiteral(" (Ctrl+F4)");
    };
    for (int i = 0; i < count; ++i)
        headers_[i]->setTab(options_.tabs[i], i == options_.currentIndex, hover, closeTooltip);
}

// Pages are matched by body pointer, so a tab that changes position keeps its page and the state
// in it.
void FluentTabView::syncPages()
{
    std::vector<QPointer<QWidget>> bodies;
    for (const FluentTab &tab : options_.tabs)
        bodies.push_back(tab.body);
    // Pages whose tab is gone go with it.
    for (const QPointer<QWidget> &old : bodies_) {
        // Bodies already destroyed elsewhere read as null here and are skipped.
        if (old && std::find(bodies.begin(), bodies.end(), old) == bodies.end()) {
            pageStack_->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    for (const QPointer<QWidget> &body : bodies) {
        if (body && pageStack_->indexOf(body) < 0)
            pageStack_->addWidget(body); // hidden, so out of keyboard focus, until selected
    }
    bodies_ = std::move(bodies);
    const int index = options_.currentIndex;
    // An index out of range, or a tab whose body is null, shows the empty page.
    QWidget *shown = index >= 0 && index < int(bodies_.size()) && bodies_[index] ? bodies_[index].data() : emptyPage_;
    if (pageStack_->currentWidget() != shown)
        pageStack_->setCurrentWidget(shown);
    pages_->setVisible(!options_.tabs.empty());
}

QWidget *FluentTabView::currentPage() const
{
    // The empty page counts as none. isVisibleTo asks whether the page area is hidden within this
    // view, so the answer also holds before the window is shown.
    QWidget *shown = pageStack_->currentWidget();
    return shown == emptyPage_ || !pages_->isVisibleTo(const_cast<FluentTabView *>(this)) ? nullptr : shown;
}

FluentTabHeader *FluentTabView::tabHeader(int index) const
{
    return index >= 0 && index < int(headers_.size()) ? headers_[index] : nullptr;
}

double FluentTabView::maxScrollOffset() const
{
    // Ten tabs of 80 in a viewport of 536 give 800 - 536 = 264; tabs that fit give 0.
    const double content = shownWidth_ * double(headers_.size());
    return std::max(0.0, content - viewportWidth_);
}

bool FluentTabView::isDividerVisible(int index) const
{
    // Hidden where it touches the selected tab.
    return index != options_.currentIndex - 1 && index != options_.currentIndex;
}

// Works out the shared width and the overflow, then moves the strip to that width by animation or
// at once. The overflow is judged by the preferred width, not by the held or animated one.
void FluentTabView::layoutHeader(bool animated)
{
    const int footerWidth = options_.footer ? options_.footer->sizeHint().width() : 0;
    const int footerRoom = options_.footer ? kFooterPadding + footerWidth : 0;
    const double available = header_->width() - kStartPadding - footerRoom;
    const int count = int(options_.tabs.size());
    if (count > 0) {
        // With a header 640 wide and no footer, 632 is available and 600 is left for tabs. Four
        // tabs get 150 each and fit exactly; ten would get 60, are raised to the default minimum
        // of 80, need 800 and overflow. The minimum must not exceed the maximum, as std::clamp
        // requires.
        const double share = (available - kAddRoom) / count;
        preferredWidth_ = std::clamp(share, double(options_.minTabWidth), double(options_.maxTabWidth));
        overflow_ = preferredWidth_ * count > available - kAddRoom;
    } else {
        // preferredWidth_ keeps its last value when there are no tabs.
        overflow_ = false;
    }
    // During the hold after a close the held width wins, though preferredWidth_ is already up to
    // date.
    const double target = heldWidth_.value_or(preferredWidth_);
    if (!laidOut_ || !animated) {
        // Nothing to animate from before the strip first has a width; a resized window follows at once.
        laidOut_ = header_->width() > 0;
        widthTween_->stop();
        shownWidth_ = target;
    } else if (widthTween_->isRunning() ? widthTween_->end() != target : shownWidth_ != target) {
        // Reached when the strip is not already at the target or on its way there, so that
        // repeated layouts do not restart a running animation.
        widthTween_->start(shownWidth_, target, kWidthAnimationMs, fluent_tab_view_detail::kWidthCurve);
        return; // the first frame placed the strip
    }
    placeStrip();
}

double FluentTabView::tabLeft(int index, double width) const
{
    return std::round(index * width);
}

// Places everything from left to right, with x as the running edge: back button, viewport, forward
// button, add button. It reads overflow_ from the last layoutHeader and may run at any animation
// step.
void FluentTabView::placeStrip()
{
    const int h = options_.headerHeight;
    const int footerWidth = options_.footer ? options_.footer->sizeHint().width() : 0;
    const int footerRoom = options_.footer ? kFooterPadding + footerWidth : 0;
    const int available = header_->width() - kStartPadding - footerRoom;
    const int count = int(headers_.size());
    const int content = int(tabLeft(count, shownWidth_));
    const int buttonY = (h - FluentTabStripButton::kHeight) / 2;
    int x = kStartPadding;
    // Judged relative to this view, so it also works before the window is shown.
    const int addRoom = addButton_->isVisibleTo(this) ? FluentTabStripButton::kWidth : 0;
    backButton_->setVisible(overflow_);
    forwardButton_->setVisible(overflow_);
    if (overflow_) {
        backButton_->move(x, buttonY);
        x += FluentTabStripButton::kWidth;
        // The 632 of the example in layoutHeader leaves 632 - 32 - 64 = 536 for the tabs between
        // the scroll buttons.
        viewportWidth_ = std::max(0, available - addRoom - 2 * FluentTabStripButton::kWidth);
    } else {
        // Tabs that fit get a viewport just as wide as they are, so the add button follows the
        // last tab directly.
        viewportWidth_ = std::clamp(content, 0, std::max(0, available - addRoom));
    }
    viewport_->setGeometry(x, 0, viewportWidth_, h);
    x += viewportWidth_;
    if (overflow_) {
        forwardButton_->move(x, buttonY);
        x += FluentTabStripButton::kWidth;
    }
    addButton_->move(x, buttonY);
    if (options_.footer)
        options_.footer->setGeometry(header_->width() - footerWidth, 0, footerWidth, h);

    // A header's width is the distance to the next rounded edge, so neighbours neither overlap nor
    // leave gaps.
    for (int i = 0; i < count; ++i) {
        const int left = int(tabLeft(i, shownWidth_));
        headers_[i]->setGeometry(left, 0, int(tabLeft(i + 1, shownWidth_)) - left, h);
    }
    // Must follow the new viewport width, on which the limit depends. This pulls the row back when
    // tabs shrink or go away.
    offset_ = std::clamp(offset_, 0.0, maxScrollOffset());
    row_->setGeometry(-int(std::round(offset_)), 0, content, h);
    // Each scroll button is disabled at its end of the range.
    backButton_->setEnabled(offset_ > 0);
    forwardButton_->setEnabled(offset_ < maxScrollOffset());
    row_->update();
}

void FluentTabView::paintRow(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const int count = int(headers_.size());
    const int h = options_.headerHeight;
    // The divider's nominal height includes its margins: a header of 40 gives top 3 + 8 = 11 and
    // bottom 11 + 34 - 16 = 29.
    const qreal top = (h - kDividerHeight) / 2.0 + kDividerMargin;
    const qreal bottom = top + kDividerHeight - 2 * kDividerMargin;
    painter.setPen(QPen(QColor::fromRgba(FluentTabColors::kDivider), 1));
    for (int i = 0; i < count; ++i) {
        if (!isDividerVisible(i))
            continue;
        // right() is the header's last pixel column, and the added half centres the one-wide line
        // on it.
        const qreal x = headers_[i]->geometry().right() + 0.5;
        painter.drawLine(QPointF(x, top), QPointF(x, bottom));
    }
    // Drawn last, since the translation would shift the dividers too.
    if (FluentTabHeader *selected = tabHeader(options_.currentIndex)) {
        painter.translate(selected->pos());
        FluentTabHeader::paintSelected(painter, QSizeF(selected->size()), selected->backgroundColor());
    }
}

void FluentTabView::setOffset(double offset)
{
    // Clamped at each step, because the limit can change while a scroll is running.
    offset_ = std::clamp(offset, 0.0, maxScrollOffset());
    placeStrip();
}

void FluentTabView::scrollTo(double offset, bool animated)
{
    offset = std::clamp(offset, 0.0, maxScrollOffset());
    if (animated) {
        scrollTween_->start(offset_, offset, kScrollAnimationMs, fluent_tab_view_detail::kScrollCurve);
    } else {
        // A running animation would otherwise overwrite the new offset at its next step.
        scrollTween_->stop();
        setOffset(offset);
    }
}

void FluentTabView::scrollByTab(bool forward, bool animated)
{
    if (headers_.empty())
        return;
    // One step is the average laid-out tab width. With tabs of 80 and a limit of 264, steps
    // forward from 0 reach 80, 160, 240 and then 264.
    const double step = tabLeft(int(headers_.size()), shownWidth_) / double(headers_.size());
    scrollTo(offset_ + (forward ? step : -step), animated);
}

void FluentTabView::ensureCurrentVisible()
{
    const int index = options_.currentIndex;
    if (index < 0 || index >= int(headers_.size()))
        return;
    // Where the tab ends up once the widths settle.
    const double width = heldWidth_.value_or(preferredWidth_);
    // Scrolls no further than needed: with a viewport of 536 at offset 0, the tab at index 7 and
    // width 80 ends at 640, so the offset becomes 104. A tab already in full view causes no
    // scroll.
    const double left = tabLeft(index, width);
    const double right = tabLeft(index + 1, width);
    if (right > offset_ + viewportWidth_)
        scrollTo(right - viewportWidth_, true);
    else if (left < offset_)
        scrollTo(left, true);
}

void FluentTabView::close(int index)
{
    if (index < 0 || index >= int(options_.tabs.size()))
        return;
    // The width the tabs have now, before the owner's rebuild shares out the room again.
    const double preferred = preferredWidth_;
    // Copied, because the owner may call setOptions from inside it and so replace the tab list.
    const auto onClosed = options_.tabs[index].onClosed;
    if (onClosed)
        onClosed();
    // Each close starts a new hold; timers of earlier closes then find another generation and do
    // nothing.
    const quint64 generation = ++holdGeneration_;
    heldWidth_ = preferred;
    // Sends the strip back to the held width if the owner's rebuild has started it towards a new
    // one. With four tabs of 150, closing one would allow 200 each; they stay at 150 for the delay
    // and then grow.
    layoutHeader();
    DesignClock::current().singleShot(options_.closeDelayMs, this, [this, generation] {
        if (generation != holdGeneration_)
            return;
        heldWidth_.reset();
        layoutHeader();
    });
}

bool FluentTabView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == header_ && event->type() == QEvent::Resize) {
        layoutHeader(false);
    } else if (watched == viewport_ && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPoint pixels = wheel->pixelDelta();
        // Pixel deltas, where the device gives them, are preferred to angle steps.
        const int sideways = pixels.isNull() ? wheel->angleDelta().x() : pixels.x();
        // A positive delta moves the content to the right, which means a smaller offset, hence the
        // subtraction.
        if (sideways != 0) {
            // The strip's own scrolling takes sideways movement.
            scrollTo(offset_ - sideways, false);
        } else if (wheel->angleDelta().y() != 0) {
            // Turning the wheel towards the user moves one tab on.
            scrollByTab(wheel->angleDelta().y() < 0, false);
        }
        // Wheel events over the strip end here, even when there is nothing left to scroll.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FluentTabView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the focus on the first show so that the shortcuts work without a click; later shows
    // leave it where it is.
    if (!shownOnce_) {
        shownOnce_ = true;
        setFocus(Qt::OtherFocusReason);
    }
}
