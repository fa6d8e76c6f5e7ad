#include "views/main/title_bar_buttons.h"

#include "app/utils/locale_text_util.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/title_bar_icon.h"

namespace {

BNButtonOptions windowButton(const QString &iconFile, std::function<void()> onTap, bool closeLook)
{
    BNButtonOptions o;
    o.onTap = std::move(onTap);
    o.width = TitleBarButton::kSide;
    o.height = TitleBarButton::kSide;
    o.icon = TitleBarIcon::pixmap(iconFile);
    o.iconSize = QSize(TitleBarIcon::kSide, TitleBarIcon::kSide);
    o.cursor = Qt::ArrowCursor;
    if (closeLook) {
        o.hoverColor = QColor::fromRgba(TitleBarButton::kCloseHover);
        o.hoverIcon = TitleBarIcon::pixmap(iconFile, Qt::white);
    } else {
        o.hoverColor = QColor::fromRgba(TitleBarButton::kHover);
    }
    o.pressedColor = o.hoverColor;
    return o;
}

} // namespace

TitleBarButton::TitleBarButton(const QString &iconFile, const QString &tooltipKey, std::function<void()> onTap,
                               QWidget *parent, bool closeLook)
    : BNButton(windowButton(iconFile, std::move(onTap), closeLook), parent)
{
    FluentTooltipStyle style;
    style.waitDuration = kTooltipWaitMs;
    FluentTooltip::attachTranslated(this, [tooltipKey] { return LocaleTextUtil::text(tooltipKey); }, style);
}

TitleBarMenuButton::TitleBarMenuButton(QWidget *parent)
    : TitleBarButton(QStringLiteral("icon_system_options.png"), QStringLiteral("generic_more_setting"),
                     [this] { showTitleBarMoreDialog(this); }, parent)
{
}

TitleBarMinimizeButton::TitleBarMinimizeButton(QWidget *parent)
    : TitleBarButton(QStringLiteral("icon_system_minimality.png"), QStringLiteral("generic_minimize"),
                     [this] { window()->showMinimized(); }, parent)
{
}

TitleBarMaximizeButton::TitleBarMaximizeButton(QWidget *parent)
    : TitleBarButton(QStringLiteral("icon_system_maximization.png"), QStringLiteral("generic_maximize"),
                     [this] { window()->showMaximized(); }, parent)
{
}

TitleBarRestoreButton::TitleBarRestoreButton(QWidget *parent)
    : TitleBarButton(QStringLiteral("icon_system_adapt.png"), QStringLiteral("generic_restore_down"),
                     [this] { window()->showNormal(); }, parent)
{
}

TitleBarCloseButton::TitleBarCloseButton(std::function<void()> onClose, QWidget *parent)
    : TitleBarButton(QStringLiteral("icon_system_close.png"), QStringLiteral("generic_close"), std::move(onClose),
                     parent, true)
{
}
