// The printer dialog's views, each built from the values it is given and keeping no state: the current
// printer bar, the tab bar, the driver list, the Bluetooth list with its search line, and one printer row.
#pragma once

#include "app/bean/device_bean.h"
#include "views/device/device_bluetooth_util.h"

#include <QStringList>
#include <QWidget>

#include <functional>

class BNClick;
class CurrentPrinter;
class QLabel;

class DeviceCell : public QWidget {
    Q_OBJECT
public:
    DeviceCell(const QString &name, bool current, bool available, std::function<void()> onTap, QWidget *parent = nullptr);
    BNClick *click() const { return click_; }
    QLabel *title() const { return title_; }

private:
    BNClick *click_;
    QLabel *title_;
};

class DeviceTopBar : public QWidget {
    Q_OBJECT
public:
    DeviceTopBar(const CurrentPrinter &printer, std::function<void()> onDisconnect, std::function<void()> onRefresh,
                 QWidget *parent = nullptr);
    // The disconnect button; null unless a Bluetooth printer is connected.
    QWidget *disconnectButton() const { return disconnect_; }

private:
    QWidget *disconnect_ = nullptr;
};

class DeviceTabBar : public QWidget {
    Q_OBJECT
public:
    DeviceTabBar(const QStringList &titles, int current, std::function<void(int)> onTab, QWidget *parent = nullptr);
};

class DeviceListWidget : public QWidget {
    Q_OBJECT
public:
    DeviceListWidget(const QList<DeviceBean> &printers, std::function<void(const DeviceBean &)> onSelect,
                     QWidget *parent = nullptr);
};

class DeviceBluetoothSearchBar : public QWidget {
    Q_OBJECT
public:
    explicit DeviceBluetoothSearchBar(std::function<void()> onStop, QWidget *parent = nullptr);
};

class DeviceBluetoothWidget : public QWidget {
    Q_OBJECT
public:
    // Without an adapter that is switched on, the empty view says so.
    DeviceBluetoothWidget(bool searching, bool adapterOn, const QList<DeviceBluetoothUtil::Device> &devices,
                          std::function<void()> onStop,
                          std::function<void(const DeviceBluetoothUtil::Device &)> onConnect, QWidget *parent = nullptr);
};
