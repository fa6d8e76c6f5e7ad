// The driver tab of the printer dialog: the system printers and the choice of one of them.
#pragma once

#include "app/bean/device_bean.h"

#include <QList>

#include <functional>

class CurrentPrinter;
class EventBus;

class DeviceUtil {
public:
    DeviceUtil(CurrentPrinter &printer, EventBus &bus) : printer_(printer), bus_(bus) {}

    QList<DeviceBean> printers;
    std::function<void()> refreshCallback;

    // Lists the system printers again, the current one marked.
    void loadData();
    // Makes the printer current, tells the application and closes the dialog.
    void onDriver(const DeviceBean &device);
    void updateUI();

private:
    CurrentPrinter &printer_;
    EventBus &bus_;
};
