// The barcode's human-readable text position: below the bars, above them, or none.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <functional>

class LabelButton;

class CodeTextPosition : public EditContentRow {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;
    static constexpr int kIconSize = 20;

    explicit CodeTextPosition(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(LvBarcodeTextPosition position, std::function<void(LvBarcodeTextPosition)> onChanged);
    // Every tap writes, the current position included.
    void tap(LvBarcodeTextPosition position);
    // One segment: icon, tap action, selected icon and state.
    LabelButton *buildButton(const QString &icon, std::function<void()> onTap, const QString &selectedIcon,
                             bool selected);

private:
    std::optional<LvBarcodeTextPosition> position_;
    std::function<void(LvBarcodeTextPosition)> onChanged_;
};
