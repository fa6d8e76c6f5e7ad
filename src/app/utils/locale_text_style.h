// Text styles whose line height is tightened in the languages whose texts wrap onto more lines.
#pragma once

#include "design/bn_style.h"

// The languages in which a style gets a line height of exactly 1.0.
struct LineHeightLocales {
    bool isDeDe = false;
    bool isEsEs = false;
    bool isIdId = false;
    bool isMsMy = false;
    bool isPtPt = false;
    bool isRuRu = false;
};

class LocaleTextStyle {
public:
    // The style with line height 1.0 when the current locale is one of those asked; otherwise unchanged.
    static BNTextStyle lHeight(const BNTextStyle &style, const LineHeightLocales &locales);
};
