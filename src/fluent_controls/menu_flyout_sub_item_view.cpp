#include "fluent_controls/menu_flyout_sub_item_view.h"

#include "fluent_controls/flyout_overlay.h"
#include "fluent_controls/flyout_placement.h"
#include "fluent_controls/fluent_menu_flyout.h"

#include "design/design_clock.h"

MenuFlyoutSubItemView::MenuFlyoutSubItemView(std::shared_ptr<FluentMenuFlyoutSubItem> item, FluentMenuFlyout *menu)
    : m_item(std::move(item)), m_menu(menu)
{
    setText(m_item->text);
    setLabelStyle(m_item->textColor, m_item->textPixelSize);
    setLeading(m_item->leading, false);
    setTrailing(QString(), m_item->trailing, m_item->trailing.isNull());
    setPadding(QMargins(8, 8, 8, 8));
    connect(this, &QAbstractButton::clicked, this, [this] {
        cancelHover();
        showSubMenu();
    });
    connect(this, &FluentFlyoutListTitle::hoverEntered, this, [this] {
        cancelHover();
        m_hoverTicket = new QObject(this);
        DesignClock::current().singleShot(FluentMenuFlyoutSubItem::hoverDelayMs, m_hoverTicket, [this] {
            cancelHover();
            showSubMenu();
        });
    });
    // Leaving only cancels a pending open; an open sub-menu is closed by its parent menu.
    connect(this, &FluentFlyoutListTitle::hoverLeft, this, [this] { cancelHover(); });
}

FluentMenuFlyout *MenuFlyoutSubItemView::subMenu() const
{
    auto *overlay = FlyoutOverlay::of(this);
    return overlay ? qobject_cast<FluentMenuFlyout *>(overlay->layer(this)) : nullptr;
}

bool MenuFlyoutSubItemView::isShowing() const
{
    return subMenu() != nullptr;
}

void MenuFlyoutSubItemView::showSubMenu()
{
    auto *overlay = FlyoutOverlay::of(this);
    if (!overlay || overlay->isClosing() || isShowing())
        return;
    FluentMenuFlyoutOptions options;
    options.color = m_menu->options().color;
    options.constraints = m_menu->options().constraints;
    options.padding = m_menu->options().padding;
    options.elevation = m_menu->options().elevation;
    options.theme = m_menu->options().theme;
    options.selectedAlways = false;
    auto *sub = new FluentMenuFlyout(m_item->items ? m_item->items() : FluentMenuRows(), options, overlay);
    sub->adjustSize();
    const QRectF row(QPointF(mapTo(overlay, QPoint(0, 0))), QSizeF(size()));
    const QMargins pad = m_menu->padding();
    const QPointF pos =
        FlyoutPlacement::subMenu(overlay->size(), sub->size(), row, pad.left() + pad.right(), overlay->margin());
    sub->move(pos.toPoint());
    overlay->addLayer(this, sub);
    setSelected(true);
}

void MenuFlyoutSubItemView::cancelHover()
{
    if (m_hoverTicket)
        m_hoverTicket->deleteLater();
    m_hoverTicket = nullptr;
}

void MenuFlyoutSubItemView::closeSubMenu()
{
    cancelHover();
    auto *overlay = FlyoutOverlay::of(this);
    FluentMenuFlyout *sub = subMenu();
    if (!overlay || !sub)
        return;
    for (MenuFlyoutSubItemView *nested : sub->subItemViews())
        nested->closeSubMenu();
    overlay->removeLayer(this);
    setSelected(false);
}
