// One serial-number alphabet with its kind and the string key of its label.
#pragma once

#include "ostrel/lv_serial_number_compute.h"
#include "ostrel/lv_enums.h"

#include <QString>

// Instances come from the static factories, since the constructor is private, which keeps kind,
// label key and alphabet matched at creation. The fields are public and mutable, so code that
// changes type must replace compute as well.
class LvSerialNumberTypeWrapper {
public:
    static LvSerialNumberTypeWrapper radix10();
    static LvSerialNumberTypeWrapper radix16();
    static LvSerialNumberTypeWrapper letter();
    static LvSerialNumberTypeWrapper letterExcludeIO();
    static LvSerialNumberTypeWrapper numberLetter();
    static LvSerialNumberTypeWrapper numberLetterExcludeIO();
    static LvSerialNumberTypeWrapper forType(LvSerialNumberType type);

    QString nameKey;
    LvSerialNumberType type;
    LvSerialNumberCompute compute;

private:
    LvSerialNumberTypeWrapper(QString nameKey, LvSerialNumberType type, QString alphabet);
};
