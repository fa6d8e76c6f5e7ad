#include "app/utils/locale_text_style.h"

#include "app/utils/locale_util.h"

BNTextStyle LocaleTextStyle::lHeight(const BNTextStyle &style, const LineHeightLocales &locales)
{
    if (!LocaleUtil::isLocale({.isDeDe = locales.isDeDe,
                               .isEsEs = locales.isEsEs,
                               .isIdId = locales.isIdId,
                               .isMsMy = locales.isMsMy,
                               .isPtPt = locales.isPtPt,
                               .isRuRu = locales.isRuRu}))
        return style;
    BNTextStyle tight = style;
    tight.lineHeight = 1.0;
    return tight;
}
