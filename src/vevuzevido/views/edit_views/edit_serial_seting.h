// The serial-number section: alphabet, start value, increment, prefix and suffix of the selected serial
// nodes or serial barcodes.
#pragma once

#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_general_serial.h"

class EditSerialSeting : public EditBaseView<MvBaseAdapter, MvGeneralSerial> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kColumnGap = 10;

    explicit EditSerialSeting(QWidget *parent = nullptr) : EditBaseView(parent) {}

    void setTopGap(int gap) { topGap_ = gap; }
    QMargins padding() const override { return {}; }
    bool isPanel() const override { return false; }

    // The top-most node's alphabet, none without a node.
    std::optional<LvSerialNumberTypeWrapper> wrapper() const;

protected:
    void buildChildren(EditRows &rows) override;

private:
    int topGap_ = 0;
};
