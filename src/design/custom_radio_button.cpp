/*
 * Builds a Fluent radio button whose theme supplies one decoration callback for the checked mark
 * and one for the unchecked, each choosing colour and ring width from the current states.
 */
#include "design/custom_radio_button.h"

CustomRadioButton::CustomRadioButton(bool checked, Callback onChanged, QString text, std::optional<BNTextStyle> style,
                                     QWidget *parent)
    : FluentRadioButton(checked, std::move(onChanged), std::move(text), style.value_or(BNTextStyle{}), defStyle(),
                        parent)
{
}

FluentRadioButtonTheme CustomRadioButton::defStyle()
{
    FluentRadioButtonTheme theme;
    theme.checkedDecoration = [](const FluentRadioStates &s) -> std::optional<RadioMarkDecoration> {
        qreal width = 5;
        // Disabled wins over hover, so a disabled button under the pointer gets 4, not 3.4; hover
        // while pressed keeps 5.
        if (s.disabled)
            width = 4;
        else if (s.hovered && !s.pressed)
            width = 3.4;
        return RadioMarkDecoration{QColor::fromRgba(kCheckedColor), width, Qt::transparent};
    };
    theme.uncheckedDecoration = [](const FluentRadioStates &s) -> std::optional<RadioMarkDecoration> {
        if (s.pressed)
            return RadioMarkDecoration{QColor::fromRgba(kCheckedColor), 4.5, Qt::transparent};
        return RadioMarkDecoration{QColor::fromRgba(kUncheckedColor), 1, Qt::transparent};
    };
    return theme;
}
