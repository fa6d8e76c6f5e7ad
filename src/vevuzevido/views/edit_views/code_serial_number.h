// The barcode panel's serial tab: the serial-number section for the selected barcodes.
#pragma once

#include "vevuzevido/views/edit_views/edit_serial_seting.h"

class CodeSerialNumber : public EditSerialSeting {
public:
    static constexpr int kTopGap = 12;

    explicit CodeSerialNumber(QWidget *parent = nullptr) : EditSerialSeting(parent) { setTopGap(kTopGap); }
};
