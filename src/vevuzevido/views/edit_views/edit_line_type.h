// The panels' line style row: the "Style" title over a drop-down of the five line pictures; every pick,
// the current one included, calls back with its index.
#pragma once

#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <functional>

class CustomDropdownButton;

struct EditLineTypeArgs {
    int index = 0;
    std::function<void(int index)> onChanged;
    bool disabled = false;
};

class EditLineType : public EditContentRow {
    Q_OBJECT
public:
    static constexpr int kStyles = 5;
    static constexpr int kPictureWidth = 48;
    static constexpr int kPictureHeight = 16;

    explicit EditLineType(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(EditLineTypeArgs args);
    void pick(int index);
    CustomDropdownButton *dropdown() const { return dropdown_; }

private:
    EditLineTypeArgs args_;
    CustomDropdownButton *dropdown_ = nullptr;
};
