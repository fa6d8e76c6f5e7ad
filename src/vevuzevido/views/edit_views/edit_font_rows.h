// The font family and font size drop-downs side by side in a row group, kept across builds like any row.
#pragma once

#include "vevuzevido/views/edit_views/edit_rows.h"
#include "vevuzevido/views/widgets/label_font_family_dropdown.h"
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

class EditFontRows {
public:
    static constexpr int kGap = 10;
    static constexpr int kMenuHeight = 250;

    // Fills the group with the two drop-downs; a stretch of 0 keeps the size box at its own width.
    static void build(EditRowGroup &group, LabelFontFamilyDropdownOptions family, int familyStretch,
                      LabelFontSizeDropdownOptions size, int sizeStretch);
};
