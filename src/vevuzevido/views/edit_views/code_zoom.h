// The symbology drop-down and, for linear barcodes, the zoom mode beside it.
#pragma once

#include "ostrel/lv_barcode_type.h"
#include "vevuzevido/views/edit_views/code_edits.h"
#include "vevuzevido/views/edit_views/edit_rows.h"

class CodeZoom : public EditRowGroup {
    Q_OBJECT
public:
    static constexpr int kGap = 10;

    explicit CodeZoom(QWidget *parent = nullptr) : EditRowGroup(QBoxLayout::LeftToRight, parent) {}
    // The symbologies the adapter offers; the zoom mode only for linear barcodes.
    void configure(const CodeEdits::Selection &selection, const QList<LvBarcodeType> &types, bool barcode);
};
