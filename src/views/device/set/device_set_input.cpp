#include "views/device/set/device_set_input.h"

#include "app/utils/unit_util.h"
#include "views/device/set/device_set_input_double.h"
#include "views/device/set/device_set_input_int.h"

#include <QVBoxLayout>

#include <cmath>

DeviceSetInput::DeviceSetInput(double min, double max, BNTextController *controller, const QString &title,
                               QWidget *parent)
    : QWidget(parent)
{
    if (UnitUtil::isInch())
        cell_ = new DeviceSetInputDouble(controller, min, max, title, this);
    else
        cell_ = new DeviceSetInputInt(controller, int(std::trunc(min)), int(std::trunc(max)), title, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cell_);
}
