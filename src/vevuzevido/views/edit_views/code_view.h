// The property panel of barcodes and QR codes (one per adapter): content source, content tabs with the
// fixed text, serial-number or date/time content, and the code settings.
#pragma once

#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_barcode_node.h"


class CodeView : public EditBaseView<MvBarcodeAdapter, MvBarcodeNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;

    explicit CodeView(QWidget *parent = nullptr) : EditBaseView(parent) {}
    std::optional<QString> title() const override;

    // The content tab shown: taken from the top-most node when another node becomes top-most, set by a
    // tab tap, back to 0 when the nodes are bound.
    int tabIndex() const { return tabIndex_; }
    void onTypeChange(int index);

protected:
    bool rebuild() const override { return true; }
    void buildChildren(EditRows &rows) override;

private:
    int tabIndex_ = 0;
    std::optional<QString> shownKey_;
};
