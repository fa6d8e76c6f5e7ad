// The application's one Bluetooth LE central: adapter state, discovery, connection and a 100 ms poll
// that publishes the connected, enabled and discovering states.
#pragma once

#include "nubo/ble_central.h"
#include "nubo/ble_clock.h"
#include "nubo/scanned_device.h"
#include "nubo/windows_connected_device.h"

#include <QFuture>
#include <QObject>

#include <memory>

namespace nubo {

// The three state streams every central publishes; any number of listeners, repeats included.
class BluetoothCentral : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void connectedChanged(bool connected);
    void enabledChanged(bool enabled);
    void discoveringChanged(bool discovering);
};

class WindowsBluetooth : public BluetoothCentral {
    Q_OBJECT
public:
    static constexpr int pollMs = 100;
    static constexpr int settleMs = 1000;
    // A printer that neither connects nor shows its services in this time is given up.
    static constexpr int connectTimeoutMs = 15000;

    WindowsBluetooth(std::shared_ptr<BleCentral> central, std::shared_ptr<BleClock> clock);
    ~WindowsBluetooth() override;

    // The one instance, on Qt Bluetooth and the system clock unless one was installed before.
    static WindowsBluetooth &instance();
    // Replaces the instance (the developer tool's fake printer, tests); the old one is dropped.
    static void install(std::unique_ptr<WindowsBluetooth> central);

    bool bluetoothIsEnabled() const { return central_->isPoweredOn(); }
    void startDiscovery();
    void stopDiscovery();
    bool isDiscovery() const { return discovering_; }
    // Fails with a bracketed text: no pair found, time-out, or the platform's own failure.
    QFuture<std::shared_ptr<WindowsConnectedDevice>> connect(const WindowsBluetoothDevice &device);
    bool isConnected() const;
    std::shared_ptr<WindowsConnectedDevice> connectedDevice() const { return connectedDevice_; }
    BleCentral &central() const { return *central_; }

signals:
    void scanResult(std::shared_ptr<nubo::WindowsBluetoothDevice> device);
    void scanError(const QString &error);

private:
    void poll();
    struct Attempt;
    void connectPeripheral(std::shared_ptr<Attempt> attempt);
    void failAttempt(const std::shared_ptr<Attempt> &attempt, const QString &text, bool dropPeripheral);

    std::shared_ptr<BleCentral> central_;
    std::shared_ptr<BleClock> clock_;
    bool discovering_ = false;
    QMetaObject::Connection discoverySubscription_;
    std::shared_ptr<WindowsConnectedDevice> connectedDevice_;
};

} // namespace nubo
