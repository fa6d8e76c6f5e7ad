/*
 * Forwards the list bars' text, picture and tooltip requests to the shared helpers.
 */
#include "views/scene/scene_style.h"

#include "app/utils/locale_text_util.h"
#include "vevuzevido/views/widgets/fluent_tooltip.h"
#include "views/main/app_images.h"

namespace scene_style {

QString text(const QString &key)
{
    return LocaleTextUtil::text(key);
}

QPixmap picture(const QString &name, int side)
{
    return AppImages::pixmap(name, side);
}

void attachTooltip(QWidget *widget, const QString &key)
{
    FluentTooltipStyle style;
    style.waitDuration = kTooltipWaitMs;
    // The key is captured by value and translated in the callback, not once here.
    FluentTooltip::attachTranslated(widget, [key] { return text(key); }, style);
}

} // namespace scene_style
