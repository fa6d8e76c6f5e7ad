// The panels' text style bar: bold, italic, underline, strike-through and optionally reverse as
// toggles, 8 apart; a click calls back with the button's index.
#pragma once

#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <functional>

struct EditTextDecorationArgs {
    bool bold = false;
    bool italic = false;
    bool through = false;
    std::function<void(int index)> onTap;
    bool underline = false;
    bool invert = true;
    bool showInvert = true;
};

class EditTextDecoration : public EditContentRow {
    Q_OBJECT
public:
    enum Button { bold = 0, italic = 1, underline = 2, through = 3, reverse = 4 };
    static constexpr int kBarHeight = 32;
    static constexpr int kIconSize = 20;
    static constexpr int kGap = 8;

    explicit EditTextDecoration(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(EditTextDecorationArgs args);
    void tap(int index);

private:
    EditTextDecorationArgs args_;
};
