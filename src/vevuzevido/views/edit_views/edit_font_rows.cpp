/*
 * Declares the family and size boxes as keyed rows between begin and end, so a later build can
 * reuse them and only hand them new options.
 */
#include "vevuzevido/views/edit_views/edit_font_rows.h"

void EditFontRows::build(EditRowGroup &group, LabelFontFamilyDropdownOptions family, int familyStretch,
                         LabelFontSizeDropdownOptions size, int sizeStretch)
{
    const BoxConstraints menu{0, BoxConstraints::unbounded, 0, kMenuHeight};
    family.margin = {};
    family.menuConstraints = menu;
    size.menuConstraints = menu;
    EditRows &rows = group.rows();
    rows.begin();
    // Set by the factory when it runs. A box just made already has its options; a kept one needs
    // them set.
    bool made = false;
    auto *familyBox = rows.row<LabelFontFamilyDropdown>(QStringLiteral("family"), 0, familyStretch, [&] {
        made = true;
        return new LabelFontFamilyDropdown(family);
    });
    if (!made)
        familyBox->setOptions(family);
    familyBox->setFixedHeight(int(family.height));
    // Reset so that a newly made family box does not make a kept size box miss its update.
    made = false;
    auto *sizeBox = rows.row<LabelFontSizeDropdown>(QStringLiteral("size"), kGap, sizeStretch, [&] {
        made = true;
        return new LabelFontSizeDropdown(size);
    });
    if (!made)
        sizeBox->setSizeOptions(size);
    rows.end();
}
