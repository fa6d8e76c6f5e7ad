/*
 * Supplies a fixed set of looks to CustomDropdownButton and adds no behaviour of its own: the
 * constructor packs its arguments into the base's options and hands them on.
 */
#include "fluent_controls/label_dropdown_button.h"

LabelDropdownButton::LabelDropdownButton(QString title, BNTextStyle style, QStringList items,
                                         std::optional<BoxConstraints> menuConstraints,
                                         std::function<void(int index)> onChanged, QWidget *parent)
    : CustomDropdownButton(panelOptions(std::move(title), std::move(style), std::move(items),
                                        std::move(menuConstraints), std::move(onChanged)),
                           parent)
{
}

// Static because it runs while the base class is still waiting to be constructed, when no member
// may be touched. Options not assigned here keep the defaults of the base's struct.
CustomDropdownButton::Options LabelDropdownButton::panelOptions(QString title, BNTextStyle style, QStringList items,
                                                                std::optional<BoxConstraints> menuConstraints,
                                                                std::function<void(int)> onChanged)
{
    Options options;
    options.height = 32;
    options.buttonInsets = QMargins(10, 0, 6, 0);
    options.title = std::move(title);
    options.style = std::move(style);
    options.items = std::move(items);
    options.menuConstraints = std::move(menuConstraints);
    options.onChanged = std::move(onChanged);
    options.menuPadding = QMargins(8, 8, 8, 8);
    options.menuSelectedAlways = true;
    // The constructor takes no enabled flag, so the button starts out enabled.
    options.disabled = false;
    return options;
}
