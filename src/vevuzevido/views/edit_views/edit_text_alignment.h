// The panels' alignment bar: left, centre, right and optionally justify and tiling as equal buttons;
// clicking an alignment that is not current calls back with it.
#pragma once

#include "ostrel/lv_enums.h"
#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <functional>

struct EditTextAlignmentArgs {
    NodeTextAlign value = NodeTextAlign::left;
    std::function<void(NodeTextAlign)> onChanged;
    bool showJustify = true;
    bool showTiling = true;
};

class EditTextAlignment : public EditContentRow {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 32;
    static constexpr int kIconSize = 20;

    explicit EditTextAlignment(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(EditTextAlignmentArgs args);
    // The alignments the bar offers, in order.
    QList<NodeTextAlign> offered() const;
    void click(NodeTextAlign align);

private:
    EditTextAlignmentArgs args_;
};
