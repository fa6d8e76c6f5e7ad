// Caption styles that would overflow their buttons in Russian get a tight line height there.
#pragma once

#include "design/bn_style.h"

class MvLocaleTextStyle {
public:
    // Line height 1.0 while the editor's strings are Russian, else the style unchanged.
    static BNTextStyle mvHeight(BNTextStyle style);
};
