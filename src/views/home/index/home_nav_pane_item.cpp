#include "views/home/index/home_nav_pane_item.h"

#include "design/bn_button.h"
#include "views/main/app_images.h"

QWidget *HomeNavPaneItem::build(bool selected, std::function<void()> onPressed) const
{
    BNButtonOptions o;
    o.onTap = std::move(onPressed);
    o.selected = selected;
    o.width = kWidth;
    o.height = kHeight;
    o.cornerRadius = 6;
    o.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    o.contentPadding = QMargins(12, 0, 12, 0);
    o.spacing = 10;
    o.text = title;
    o.textStyle = BNTextStyle{QColor::fromRgba(0xFF1D2129), 14, 400, std::nullopt};
    o.selectedTextStyle = BNTextStyle{QColor::fromRgba(kSelectedText), 14, 400, std::nullopt};
    o.selectedFillColor = QColor::fromRgba(kSelectedFill);
    o.icon = AppImages::pixmap(icon, kIconSide);
    o.selectedIcon = AppImages::pixmap(selectedIcon, kIconSide);
    o.iconSize = QSize(kIconSide, kIconSide);
    o.cursor = Qt::PointingHandCursor;
    auto *button = new BNButton(o);
    button->setObjectName(appFunName(fun));
    return button;
}
