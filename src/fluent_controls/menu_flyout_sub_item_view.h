// The row of a sub-menu item: opens its sub-menu beside itself after a hover delay or on a press.
#pragma once

#include "fluent_controls/fluent_flyout_list_title.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"

#include <QPointer>

class FluentMenuFlyout;

class MenuFlyoutSubItemView : public FluentFlyoutListTitle {
    Q_OBJECT
public:
    MenuFlyoutSubItemView(std::shared_ptr<FluentMenuFlyoutSubItem> item, FluentMenuFlyout *menu);

    const std::shared_ptr<FluentMenuFlyoutSubItem> &item() const { return m_item; }

    // Opens the sub-menu in the flyout's menu layer, beside this row.
    void showSubMenu();
    // Closes the sub-menu and every sub-menu opened from it.
    void closeSubMenu();
    bool isShowing() const;
    FluentMenuFlyout *subMenu() const;
    bool hoverPending() const { return m_hoverTicket != nullptr; }

private:
    std::shared_ptr<FluentMenuFlyoutSubItem> m_item;
    FluentMenuFlyout *m_menu;
    void cancelHover();

    // Context of the pending hover delay; deleting it cancels the delay.
    QPointer<QObject> m_hoverTicket;
};
