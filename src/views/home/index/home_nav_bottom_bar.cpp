#include "views/home/index/home_nav_bottom_bar.h"

#include "app/utils/locale_text_util.h"
#include "design/bn_button.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "views/main/app_images.h"

#include <QHBoxLayout>

namespace {

struct FooterButton {
    const char *icon;
    const char *tooltipKey;
    AppFun fun;
};

constexpr FooterButton kButtons[] = {
    {"home_menu_tutorials.png", "mine_new_course", AppFun::tutorial},
    {"home_menu_keyboard.png", "generic_shortcut_key", AppFun::shortcut_key},
    {"home_menu_help.png", "mine_common_problem", AppFun::help_center},
};

constexpr int kIconSide = 18;

} // namespace

HomeNavBottomBar::HomeNavBottomBar(std::function<void(AppFun)> onTap, QWidget *parent) : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 12);
    for (const FooterButton &entry : kButtons) {
        BNButtonOptions o;
        o.onTap = [onTap, fun = entry.fun] { onTap(fun); };
        o.width = kButtonSide;
        o.height = kButtonSide;
        o.cornerRadius = 4;
        o.icon = AppImages::pixmap(QLatin1String(entry.icon), kIconSide);
        o.iconSize = QSize(kIconSide, kIconSide);
        o.cursor = Qt::PointingHandCursor;
        auto *button = new BNButton(o, this);
        button->setObjectName(appFunName(entry.fun));
        FluentTooltipStyle style;
        style.waitDuration = kTooltipWaitMs;
        FluentTooltip::attachTranslated(
            button, [key = QLatin1String(entry.tooltipKey)] { return LocaleTextUtil::text(key); }, style);
        layout->addWidget(button, 1, Qt::AlignCenter);
    }
}
