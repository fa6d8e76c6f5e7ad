/*
 * Maps the font size options onto those of the general number box and adds no behaviour of its
 * own. The constructor and later updates share one mapping, so the range, presets and text styles
 * stay fixed while the owner's value, callbacks and size pass through.
 */
#include "vevuzevido/views/widgets/label_font_size_dropdown.h"

LabelFontSizeDropdown::LabelFontSizeDropdown(const LabelFontSizeDropdownOptions &options, QWidget *parent)
    : LabelDropdownNumberBox(boxOptions(options), parent)
{
}

void LabelFontSizeDropdown::setSizeOptions(const LabelFontSizeDropdownOptions &options)
{
    setOptions(boxOptions(options));
}

LabelDropdownNumberBox::Options LabelFontSizeDropdown::boxOptions(const LabelFontSizeDropdownOptions &options)
{
    LabelDropdownNumberBox::Options box;
    box.value = options.value;
    // Typed sizes may be fractional, though the presets set below are whole.
    box.integer = false;
    box.onChanged = options.onChanged;
    box.onTextChanged = options.onTextChanged;
    box.onFocusLost = options.onFocusLost;
    box.width = options.width;
    box.height = options.height;
    box.min = kMin;
    box.max = kMax;
    box.style = BNTextStyle{QColor::fromRgba(kTextColor), kTextSize, 400, std::nullopt};
    box.disabledStyle = BNTextStyle{QColor::fromRgba(kDisabledTextColor), kTextSize, 400, std::nullopt};
    box.enabled = options.enabled;
    box.borderRadius = 4;
    box.menuConstraints = options.menuConstraints;
    box.presetFirst = kPresetFirst;
    box.presetLast = kPresetLast;
    return box;
}
