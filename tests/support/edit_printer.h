// Changes one field of the current printer the way a test sets it up, through the printer's own setter.
#pragma once

#include "app/utils/current_printer.h"

template <class Change>
void editPrinter(Change change)
{
    DeviceBean device = CurrentPrinter::instance().device();
    change(device);
    CurrentPrinter::instance().set(device);
}
