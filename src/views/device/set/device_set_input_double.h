// A decimal cell of the printer settings (inches): up to 4 characters, steps of 0.01, two decimals.
#pragma once

#include "views/device/set/device_set_number_cell.h"

class DeviceSetInputDouble : public DeviceSetNumberCell {
    Q_OBJECT
public:
    DeviceSetInputDouble(BNTextController *controller, double min, double max, const QString &title,
                         QWidget *parent = nullptr);
};
