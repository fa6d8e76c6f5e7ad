/*
 * Tightens a by-value copy of the style, depending on the locale.
 */
#include "vevuzevido/views/edit_views/mv_locale_text_style.h"

#include "vevuzevido/state/mv_utils.h"

BNTextStyle MvLocaleTextStyle::mvHeight(BNTextStyle style)
{
    if (MvLocaleTextUtil::isLocale())
        style.lineHeight = 1.0;
    return style;
}
