// The panels' drop-down row: a title over a 32-high drop-down showing the current value; picking any
// entry, the current one included, calls back with its index.
#pragma once

#include "fluent_controls/box_constraints.h"
#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <QStringList>

#include <functional>
#include <optional>

class LabelDropdownButton;

struct EditDropdownButtonArgs {
    QString title;
    // none: the first entry.
    std::optional<QString> value;
    QStringList items;
    std::function<void(int index)> onChanged;
    std::optional<BoxConstraints> menuConstraints;
    bool disabled = false;
    bool operator==(const EditDropdownButtonArgs &other) const
    {
        return title == other.title && value == other.value && items == other.items &&
               menuConstraints == other.menuConstraints && disabled == other.disabled;
    }
};

class EditDropdownButton : public EditContentRow {
    Q_OBJECT
public:
    static constexpr int kTitleGap = 4;
    static constexpr int kHeight = 32;

    explicit EditDropdownButton(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(EditDropdownButtonArgs args);
    const EditDropdownButtonArgs &args() const { return args_; }
    LabelDropdownButton *dropdown() const { return dropdown_; }
    // What picking entry index does, as the menu would.
    void pick(int index);

private:
    EditDropdownButtonArgs args_;
    LabelDropdownButton *dropdown_ = nullptr;
};
