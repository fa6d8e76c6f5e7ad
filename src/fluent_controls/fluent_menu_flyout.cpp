/*
 * Turns a list of row descriptions into a scrollable column of widgets inside a rounded, shadowed
 * box. The constructor builds the views once, and m_rowViews keeps the same indexes as m_items,
 * which the highlight code relies on. A click on an item closes the surrounding flyout if the item
 * asks for that, then runs its handler. Menus with sub-menu rows also filter mouse moves on their
 * own widgets and close an open sub-menu when the pointer leaves its row.
 */
#include "fluent_controls/fluent_menu_flyout.h"

#include "design/bn_style.h"
#include "design/bn_text_fit.h"
#include "fluent_controls/flyout_overlay.h"
#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/fluent_menu_flyout_separator.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "fluent_controls/menu_flyout_sub_item_view.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace fluent_menu_detail {

// Draws a separator line as wide as the menu.
class SeparatorView : public QWidget {
public:
    explicit SeparatorView(std::shared_ptr<FluentMenuFlyoutSeparator> separator)
        : m_separator(std::move(separator))
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Padding of 4 above and below a 1-pixel line would give a height of 9, with the line
        // drawn at y 4.
        setFixedHeight(m_separator->padding.top() + m_separator->thickness + m_separator->padding.bottom());
    }
    // Zero width, so a separator never widens the menu; the expanding policy stretches it to the
    // column.
    QSize sizeHint() const override { return {0, height()}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, m_separator->padding.top(), width(), m_separator->thickness), m_separator->color);
    }

private:
    std::shared_ptr<FluentMenuFlyoutSeparator> m_separator;
};

} // namespace fluent_menu_detail

FluentMenuFlyout::FluentMenuFlyout(FluentMenuRows items, FluentMenuFlyoutOptions options, QWidget *parent)
    : QWidget(parent), m_items(std::move(items)), m_options(std::move(options))
{
    setObjectName(m_options.key);
    setProperty(BNTextFit::kOneLine, true);
    for (const auto &row : m_items) {
        if (std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(row))
            m_tracksHover = true;
    }
    // Needs its own pass before any row is built: a single item with an icon makes all item rows
    // reserve the icon slot, so that their labels line up.
    bool hasLeading = false;
    for (const auto &row : m_items) {
        if (auto item = std::dynamic_pointer_cast<FluentMenuFlyoutItem>(row); item && !item->leading.isNull())
            hasLeading = true;
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // Lets the column fill the viewport, so rows span the menu's width; scrolling starts only when
    // they need more height than there is.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->verticalScrollBar()->setStyleSheet(BNScrollBars::styleSheet());
    // Created without a parent because setWidget() below hands it to the scroll area.
    m_column = new QWidget;
    auto *column = new QVBoxLayout(m_column);
    column->setContentsMargins(padding());
    column->setSpacing(0);
    for (const auto &row : m_items) {
        QWidget *view = buildRow(row, hasLeading);
        const auto *title = qobject_cast<FluentFlyoutListTitle *>(view);
        // A constrained row is aligned left to keep its own width; without an alignment the layout
        // stretches the row across the column.
        column->addWidget(view, 0, title && title->constraints() ? Qt::AlignLeft : Qt::Alignment());
        m_rowViews.append(view);
    }
    // Takes up spare height, so the rows stay packed at the top in a menu taller than they need.
    column->addStretch(1);
    m_scroll->setWidget(m_column);
    outer->addWidget(m_scroll);

    if (m_tracksHover) {
        // Qt sends a mouse move to the widget under the pointer, and without a pressed button only
        // if that widget tracks the mouse. Hence both the tracking and a filter on each layer,
        // with the row views added below.
        for (QWidget *w : {static_cast<QWidget *>(this), m_scroll->viewport(), m_column}) {
            w->setMouseTracking(true);
            w->installEventFilter(this);
        }
        for (QWidget *view : m_rowViews)
            view->installEventFilter(this);
    }

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 0x40));
    // An elevation of 5 gives a blur of 10 and a downward offset of 2.5.
    shadow->setBlurRadius(m_options.elevation * 2);
    shadow->setOffset(0, m_options.elevation / 2);
    setGraphicsEffect(shadow);
}

FluentMenuFlyout *FluentMenuFlyout::of(const QWidget *widget)
{
    // The search starts at the parent, so a menu passed in yields the menu around it, not itself.
    // A null widget, or one outside any menu, gives null.
    for (QObject *o = widget ? widget->parent() : nullptr; o; o = o->parent()) {
        if (auto *menu = qobject_cast<FluentMenuFlyout *>(o))
            return menu;
    }
    return nullptr;
}

QWidget *FluentMenuFlyout::buildRow(const FluentMenuRow &row, bool hasLeading)
{
    if (auto sub = std::dynamic_pointer_cast<FluentMenuFlyoutSubItem>(row)) {
        auto *view = new MenuFlyoutSubItemView(sub, this);
        view->setTheme(m_options.theme);
        return view;
    }
    if (auto separator = std::dynamic_pointer_cast<FluentMenuFlyoutSeparator>(row))
        return new fluent_menu_detail::SeparatorView(separator);

    auto item = std::dynamic_pointer_cast<FluentMenuFlyoutItem>(row);
    // An unknown kind of row still gets an empty widget, which keeps m_rowViews in step with
    // m_items.
    if (!item)
        return new QWidget;
    item->useIconPlaceholder = hasLeading;
    auto *view = new FluentFlyoutListTitle;
    view->setText(item->text);
    view->setLabelStyle(item->textColor, item->textPixelSize);
    view->setLeading(item->leading, item->useIconPlaceholder);
    view->setTrailing(item->trailingText, item->trailingIcon, false);
    view->setSelected(item->selected);
    view->setPadding(item->padding);
    view->setConstraints(item->constraints);
    view->setTheme(m_options.theme);
    // Must follow setLeading() and setPadding(), whose values it turns into layout margins. One
    // custom view is enough to replace both painted parts: with only a trailing view the label
    // text isn't drawn.
    if (item->textView || item->trailingView)
        view->setViews(item->textView ? item->textView() : nullptr,
                       item->trailingView ? item->trailingView() : nullptr);
    // An item without a handler can't be clicked, so it doesn't dismiss the menu either.
    view->setEnabled(bool(item->onPressed));
    connect(view, &QAbstractButton::clicked, this, [this, item] {
        // A local copy, so the call at the end needs neither this menu nor the item once close()
        // has run.
        auto handler = item->onPressed;
        if (item->clickDismiss) {
            if (auto *overlay = FlyoutOverlay::of(this))
                overlay->close();
        }
        if (handler)
            handler();
    });
    if (m_options.selectedAlways) {
        // A raw pointer will do, as m_items holds the item for as long as the menu exists.
        connect(view, &FluentFlyoutListTitle::hoverEntered, this, [this, raw = item.get()] { followPointer(raw); });
    }
    return view;
}

// Marks the entered item and clears the other items, in both the data and the views. Nothing
// clears the mark when the pointer leaves, so it stays on the last item entered; sub-menu and
// separator rows are passed over.
void FluentMenuFlyout::followPointer(FluentMenuFlyoutItem *entered)
{
    for (int i = 0; i < m_items.size(); ++i) {
        auto *item = dynamic_cast<FluentMenuFlyoutItem *>(m_items[i].get());
        if (!item)
            continue;
        item->selected = item == entered;
        if (auto *view = qobject_cast<FluentFlyoutListTitle *>(m_rowViews[i]))
            view->setSelected(item->selected);
    }
}

QList<MenuFlyoutSubItemView *> FluentMenuFlyout::subItemViews() const
{
    QList<MenuFlyoutSubItemView *> views;
    for (QWidget *view : m_rowViews) {
        if (auto *sub = qobject_cast<MenuFlyoutSubItemView *>(view))
            views.append(sub);
    }
    return views;
}

QSize FluentMenuFlyout::sizeHint() const
{
    // Asks the column rather than the scroll area, whose own hint is capped and could make a long
    // menu scroll too early.
    QSizeF natural = m_column->layout()->sizeHint();
    if (m_options.constraints)
        natural = m_options.constraints->constrain(natural);
    return natural.toSize();
}

void FluentMenuFlyout::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    p.fillPath(box, m_options.color);
    p.setPen(QPen(QColor(0, 0, 0, 0x0F), 1));
    p.drawPath(box);
}

bool FluentMenuFlyout::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove) {
        auto *widget = static_cast<QWidget *>(watched);
        if (auto *overlay = FlyoutOverlay::of(this)) {
            // Moves arrive in the coordinates of whichever widget got them; mapping to the overlay
            // gives one common system for comparing with the rows.
            const QPoint pos = widget->mapTo(overlay, static_cast<QMouseEvent *>(event)->position().toPoint());
            update();
            closeSubMenusAway(pos);
        }
    }
    // The move is only observed, never consumed, so the rows still get it.
    return QWidget::eventFilter(watched, event);
}

// Expects the menu to be inside an overlay, which eventFilter() checks before calling.
void FluentMenuFlyout::closeSubMenusAway(const QPoint &overlayPos)
{
    auto *overlay = FlyoutOverlay::of(this);
    const QMargins pad = padding();
    for (MenuFlyoutSubItemView *view : subItemViews()) {
        if (!view->isShowing())
            continue;
        const QPoint topLeft = view->mapTo(overlay, QPoint(0, 0));
        // The row's area is widened by the menu's side padding, so crossing that strip towards a
        // sub-menu doesn't close it. A 200 by 32 row at (8, 40) with padding 8 covers x 0 to 215
        // and y 40 to 71; a pointer at y 72 is already outside and closes the sub-menu.
        const int left = topLeft.x() - pad.left();
        const int right = topLeft.x() + view->width() + pad.right();
        const int top = topLeft.y();
        const int bottom = topLeft.y() + view->height();
        const bool inside = overlayPos.x() >= left && overlayPos.x() < right && overlayPos.y() >= top &&
                            overlayPos.y() < bottom;
        if (!inside)
            view->closeSubMenu();
    }
}
