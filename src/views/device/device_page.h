// The printer dialog: the current printer, and the system printers and Bluetooth printers in two tabs.
// Picking a system printer makes it current; picking a Bluetooth printer connects it.
#pragma once

#include "views/device/device_bluetooth_util.h"
#include "views/device/device_util.h"

#include <QWidget>

struct AppServices;
class CurrentPrinter;
class EventBus;
class QStackedWidget;
class QVBoxLayout;

class DevicePage : public QWidget {
    Q_OBJECT
public:
    enum Tab { driverTab = 0, bluetoothTab = 1 };

    // Shows `printer` and follows its changes.
    DevicePage(CurrentPrinter &printer, EventBus &bus, std::shared_ptr<nubo::BleClock> clock = nubo::BleClock::system(),
               QWidget *parent = nullptr);
    ~DevicePage() override;

    // Lets the dialog registry open this page under "Printer".
    static void installPage(const AppServices &services);

    DeviceUtil &deviceUtil() { return driver_; }
    DeviceBluetoothUtil &bluetoothUtil() { return bluetooth_; }
    int currentTab() const { return tab_; }
    void setTab(int tab);
    // A tap on a driver-tab row: a connected Bluetooth printer is let go first.
    void onDriver(const DeviceBean &device);

private:
    void rebuild();

    CurrentPrinter &printer_;
    QStringList titles_;
    int tab_;
    DeviceUtil driver_;
    DeviceBluetoothUtil bluetooth_;
    QVBoxLayout *layout_;
    QWidget *body_ = nullptr;
};
