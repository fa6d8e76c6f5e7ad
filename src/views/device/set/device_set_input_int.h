// A whole-number cell of the printer settings: up to 3 digits, arrows within the bounds, the range kept
// when the cell is left.
#pragma once

#include "views/device/set/device_set_number_cell.h"

class DeviceSetInputInt : public DeviceSetNumberCell {
    Q_OBJECT
public:
    DeviceSetInputInt(BNTextController *controller, int min, int max, const QString &title, QWidget *parent = nullptr);
};
