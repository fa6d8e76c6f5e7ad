// A menu row that opens a sub-menu beside itself after a hover delay or on a press.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"

class FluentMenuFlyoutSubItem : public FluentMenuFlyoutRow {
public:
    static constexpr int hoverDelayMs = 450;

    FluentMenuFlyoutSubItem(QString text, std::function<FluentMenuRows()> items)
        : text(std::move(text)), items(std::move(items))
    {
    }

    static std::shared_ptr<FluentMenuFlyoutSubItem> create(QString text, std::function<FluentMenuRows()> items)
    {
        return std::make_shared<FluentMenuFlyoutSubItem>(std::move(text), std::move(items));
    }

    QString text;
    std::function<FluentMenuRows()> items; // called each time the sub-menu is built
    QIcon leading;
    QIcon trailing; // a null icon draws the right-pointing chevron
    std::optional<QColor> textColor;  // the theme's foreground when none
    std::optional<int> textPixelSize; // 14 when none
};
