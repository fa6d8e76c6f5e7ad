// The editor's radio buttons: a Fluent radio button in fixed blue and grey, and the form the panels place.
#pragma once

#include "design/fluent_radio_button.h"

class CustomRadioButton : public FluentRadioButton {
    Q_OBJECT
public:
    static constexpr QRgb kCheckedColor = 0xFF3370FF;
    static constexpr QRgb kUncheckedColor = 0xFF999999;

    CustomRadioButton(bool checked, Callback onChanged, QString text, std::optional<BNTextStyle> style = {},
                      QWidget *parent = nullptr);

    // Checked: a blue ring, 5 wide at rest and pressed, 3.4 on hover, 4 disabled. Unchecked: a thin grey ring
    // that turns into a blue one 4.5 wide while pressed.
    static FluentRadioButtonTheme defStyle();
};

// The radio button of the property panels (label settings' two-way choices).
class LabelRadioButton : public CustomRadioButton {
    Q_OBJECT
public:
    using CustomRadioButton::CustomRadioButton;
};
