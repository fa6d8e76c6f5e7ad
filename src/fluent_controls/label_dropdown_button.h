// The drop-down of the editor's panels: a titled list of texts with the panels' fixed look.
#pragma once

#include "fluent_controls/custom_dropdown_button.h"

class LabelDropdownButton : public CustomDropdownButton {
    Q_OBJECT
public:
    LabelDropdownButton(QString title, BNTextStyle style, QStringList items,
                        std::optional<BoxConstraints> menuConstraints, std::function<void(int index)> onChanged,
                        QWidget *parent = nullptr);

private:
    static Options panelOptions(QString title, BNTextStyle style, QStringList items,
                                std::optional<BoxConstraints> menuConstraints, std::function<void(int)> onChanged);
};
