// A thin line between groups of menu rows.
#pragma once

#include "fluent_controls/fluent_menu_flyout_item.h"

#include <QColor>

class FluentMenuFlyoutSeparator : public FluentMenuFlyoutRow {
public:
    static std::shared_ptr<FluentMenuFlyoutSeparator> create() { return std::make_shared<FluentMenuFlyoutSeparator>(); }

    QColor color = QColor::fromRgba(0xFFD8D8D8);
    int thickness = 1;
    QMargins padding{0, 2, 0, 2};
};
