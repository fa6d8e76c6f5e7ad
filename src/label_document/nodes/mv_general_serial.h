// What the serial-number panel edits on serial-number nodes and serial barcodes alike.
#pragma once

#include "ostrel/lv_serial_number_type_wrapper.h"

#include <QString>

#include <optional>

class MvGeneralSerial {
public:
    virtual ~MvGeneralSerial() = default;

    // The start value, written in the kind's alphabet.
    virtual QString getSerial() const = 0;
    virtual void setSerial(const QString &serial) = 0;
    virtual LvSerialNumberTypeWrapper getSerialTypeWrapper() const = 0;
    virtual void setSerialTypeWrapper(const LvSerialNumberTypeWrapper &wrapper) = 0;
    virtual int getInterval() const = 0;
    virtual void setInterval(int interval) = 0;
    virtual std::optional<QString> getPrefix() const = 0;
    virtual void setPrefix(const std::optional<QString> &prefix) = 0;
    virtual std::optional<QString> getSuffix() const = 0;
    virtual void setSuffix(const std::optional<QString> &suffix) = 0;
};
