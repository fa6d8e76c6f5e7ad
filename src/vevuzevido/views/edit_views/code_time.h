// The barcode panel's time tab: the date/time section for the selected barcodes.
#pragma once

#include "vevuzevido/views/edit_views/edit_time_seting.h"

class CodeTime : public EditTimeSeting {
public:
    static constexpr int kTopGap = 12;

    explicit CodeTime(QWidget *parent = nullptr) : EditTimeSeting(parent) { setup(kTopGap, kMenuWidth); }
};
