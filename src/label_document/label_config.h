// Static data of the editor: the serial kinds its panels offer and their start texts.
#pragma once

#include "ostrel/lv_serial_number_type_wrapper.h"

#include <QList>
#include <QString>

class LabelConfig {
public:
    // Decimal, hexadecimal, letters, letters without I and O, digits and letters, the same without I and O.
    static const QList<LvSerialNumberTypeWrapper> &serialTypeWrappers();
    // Start text of a serial-number node of the kind.
    static QString serialDefault(LvSerialNumberType type);
    // Start text of a barcode that counts as a serial number.
    static QString serialCodeDefault(LvSerialNumberType type);
};
