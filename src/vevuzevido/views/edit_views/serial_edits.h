// What the serial-number section writes into the selected serial nodes and serial barcodes.
#pragma once

#include "fluent_controls/fluent_number_box.h"
#include "vevuzevido/views/edit_views/edit_selection.h"
#include "label_document/nodes/mv_general_serial.h"

class SerialEdits {
public:
    using Selection = EditSelection<MvGeneralSerial>;
    // The largest start value, in decimal.
    static constexpr std::int64_t kMaxSerial = 999999999999999999;
    static constexpr int kMaxInterval = 1000;

    // Picks kind `index` of the editor's list: nodes of another kind take it with the start value for a
    // changed kind (a barcode's or a serial node's); nodes of that kind keep theirs.
    static void chooseKind(const Selection &selection, int index);
    // The largest start value written in the top-most node's alphabet (decimal without a node).
    static QString maxStr(const MvGeneralSerial *node);
    // A typed start value: upper case, stored in every node whose own alphabet reads it; empty changes
    // nothing.
    static void editSerial(const Selection &selection, const QString &text);
    static void commitSerial(const Selection &selection, const QString &text);
    static void setInterval(const Selection &selection, FluentNumberBox::Value value, EditApplyMode mode);
    static void setPrefix(const Selection &selection, const QString &text, EditApplyMode mode);
    static void setSuffix(const Selection &selection, const QString &text, EditApplyMode mode);
};
