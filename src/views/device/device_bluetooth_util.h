// The Bluetooth tab of the printer dialog: discovery while the dialog is open, the list of printers
// found (each once, catalogue models first, stronger signal first) and connecting one of them.
#pragma once

#include "nubo/ble_clock.h"
#include "nubo/scanned_device.h"

#include <QFuture>
#include <QList>
#include <QObject>

#include <functional>
#include <memory>

class DeviceBluetoothUtil : public QObject {
    Q_OBJECT
public:
    using Device = std::shared_ptr<nubo::WindowsBluetoothDevice>;

    explicit DeviceBluetoothUtil(std::shared_ptr<nubo::BleClock> clock = nubo::BleClock::system());
    ~DeviceBluetoothUtil() override;

    static constexpr int adapterWaitMs = 2000;

    bool searching = true;
    // The adapter is there and switched on; followed while the dialog is open.
    bool adapterOn = true;
    QList<Device> devices;
    std::function<void()> refreshCallback;

    void loadData();
    // Discovery now when the adapter is on, else a check every 2 seconds until it is.
    void addFirstTimer();
    void firstCheck();
    void restartDiscovery();
    void stopDiscovery();
    // Ignored while a connection is being made; true once connected (the dialog then closes).
    QFuture<bool> connectDevice(const Device &device);
    void disconnect();
    // Stops discovery, the subscriptions and the adapter wait; nothing of the dialog polls afterwards.
    void Close();
    void updateUI();

    bool adapterWaiting() const { return adapterWait_ != nullptr; }

    // Adds a scan result unless it has no name or its printer (by address) is listed already; keeps the
    // order. Two printers advertising the same name are both listed.
    void onScanResult(const Device &device);
    // Catalogue models first, then the stronger signal.
    static bool before(const Device &a, const Device &b);
    // The name a row shows: the advertised name, and when another listed printer has the same name, the
    // end of the address after it ("Tagwell Fake · 3A:7F"), so the two can be told apart.
    static QString listedName(const QList<Device> &listed, const Device &device);

private:
    std::shared_ptr<nubo::BleClock> clock_;
    QMetaObject::Connection discovering_;
    QMetaObject::Connection adapter_;
    // The context of the pending adapter check; dropping it cancels the check.
    std::unique_ptr<QObject> adapterWait_;
    bool closed_ = false;
};
