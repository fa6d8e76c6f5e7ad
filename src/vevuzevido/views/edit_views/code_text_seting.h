// The code settings of the barcode panel: symbology and zoom mode; for linear barcodes the text position,
// font, size and alignment of the readable text; the colour.
#pragma once

#include "vevuzevido/entity/mv_barcode_adapter.h"
#include "vevuzevido/views/edit_views/edit_base_view.h"
#include "label_document/nodes/mv_barcode_node.h"


class CodeTextSeting : public EditBaseView<MvBarcodeAdapter, MvBarcodeNode> {
    Q_OBJECT
public:
    static constexpr int kRowGap = 18;
    static constexpr int kFamilyShare = 146;
    static constexpr int kSizeShare = 86;

    explicit CodeTextSeting(QWidget *parent = nullptr) : EditBaseView(parent) {}
    QMargins padding() const override { return {}; }
    bool isPanel() const override { return false; }
    // The top-most code's text alignment as the alignment bar shows it.
    NodeTextAlign textAlign() const;

protected:
    void buildChildren(EditRows &rows) override;
};
