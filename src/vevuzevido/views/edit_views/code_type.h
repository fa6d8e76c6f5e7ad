// The three content tabs of the barcode panel: fixed text, serial number, date/time.
#pragma once

#include "vevuzevido/views/edit_views/edit_content_row.h"

#include <functional>

class CodeType : public EditContentRow {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit CodeType(QWidget *parent = nullptr) : EditContentRow(parent) {}
    void configure(int index, std::function<void(int index)> onChange);
    int index() const { return index_; }
    // A tap on tab `index`: the selected tab does nothing.
    void tap(int index);

private:
    int index_ = -1;
    std::function<void(int)> onChange_;
};
