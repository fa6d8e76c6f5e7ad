// The driver tab of the printer dialog: the system printers and the choice of one of them.
#pragma once

#include "app/bean/device_bean.h"

#include <QList>

#include <functional>

class CurrentPrinter;

class DeviceUtil {
public:
    explicit DeviceUtil(CurrentPrinter &printer) : printer_(printer) {}

    QList<DeviceBean> printers;
    std::function<void()> refreshCallback;

    // Lists the system printers again, the current one marked.
    void loadData();
    // Makes the printer current, tells the application and closes the dialog.
    void onDriver(const DeviceBean &device);
    void updateUI();

private:
    CurrentPrinter &printer_;
};
