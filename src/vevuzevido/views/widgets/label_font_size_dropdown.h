// The font size field of the text panels: a number box from 3 to 300 with the whole sizes 3 to 72 to
// pick from.
#pragma once

#include "fluent_controls/label_dropdown_number_box.h"

struct LabelFontSizeDropdownOptions {
    std::optional<qreal> width = {};
    qreal height = 32;
    FluentNumberBox::Value value = {};
    // Handed unchanged to the number box: a live change, the typed text, and the commit on focus loss
    // (also after a pick from the list, which is a whole edit).
    std::function<void(FluentNumberBox::Value)> onChanged = {};
    std::function<void(const QString &)> onTextChanged = {};
    std::function<FluentNumberBox::Value(FluentNumberBox::Value)> onFocusLost = {};
    std::optional<BoxConstraints> menuConstraints = BoxConstraints{0, BoxConstraints::unbounded, 0, 350};
    bool enabled = true;
};

class LabelFontSizeDropdown : public LabelDropdownNumberBox {
    Q_OBJECT
public:
    static constexpr int kMin = 3;
    static constexpr int kMax = 300;
    static constexpr int kPresetFirst = 3;
    static constexpr int kPresetLast = 72;
    static constexpr QRgb kTextColor = 0xFF333333;
    static constexpr QRgb kDisabledTextColor = 0xFFAAAAAA;
    static constexpr qreal kTextSize = 12;

    explicit LabelFontSizeDropdown(const LabelFontSizeDropdownOptions &options, QWidget *parent = nullptr);

    // The owner's new options; the shown size follows them.
    void setSizeOptions(const LabelFontSizeDropdownOptions &options);

    static LabelDropdownNumberBox::Options boxOptions(const LabelFontSizeDropdownOptions &options);
};
