#include "views/device/set/device_set_input_int.h"

#include "views/device/set/device_set_input_rules.h"

DeviceSetInputInt::DeviceSetInputInt(BNTextController *controller, int min, int max, const QString &title,
                                     QWidget *parent)
    : DeviceSetNumberCell(controller, title,
                          {&DeviceSetInputRules::typeInt, [max](const QString &t) { return DeviceSetInputRules::upInt(t, max); },
                           [min](const QString &t) { return DeviceSetInputRules::downInt(t, min); },
                           [min, max](const QString &t) { return DeviceSetInputRules::leaveInt(t, min, max); }, false},
                          parent)
{
}
