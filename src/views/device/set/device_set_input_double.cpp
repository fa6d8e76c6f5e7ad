#include "views/device/set/device_set_input_double.h"

#include "views/device/set/device_set_input_rules.h"

DeviceSetInputDouble::DeviceSetInputDouble(BNTextController *controller, double min, double max,
                                           const QString &title, QWidget *parent)
    : DeviceSetNumberCell(
          controller, title,
          {&DeviceSetInputRules::typeDouble, [max](const QString &t) { return DeviceSetInputRules::upDouble(t, max); },
           [min](const QString &t) { return DeviceSetInputRules::downDouble(t, min); },
           [min, max](const QString &t) { return DeviceSetInputRules::leaveDouble(t, min, max); }, true},
          parent)
{
}
