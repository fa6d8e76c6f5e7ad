#include "views/device/device_util.h"

#include "app/utils/app_events.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "utils/printer_util.h"
#include "views/dialog/dialog_registry.h"

void DeviceUtil::loadData()
{
    PrinterUtil::loadData();
    printers = PrinterUtil::printers;
    updateUI();
}

void DeviceUtil::onDriver(const DeviceBean &device)
{
    DeviceBean chosen = device;
    chosen.isCurrent = false;
    SettingWrite::told(printer_.store(chosen), "the current printer");
    bus_.fire(PrinterStateRefreshEvent{});
    dismissPrinterDialog();
}

void DeviceUtil::updateUI()
{
    if (refreshCallback)
        refreshCallback();
}
