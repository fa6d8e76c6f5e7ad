// The application's gateway to the Bluetooth central: the connected and connecting flags everyone reads,
// the connection procedure, and the connection state turned into PrinterStateRefreshEvent.
#pragma once

#include "nubo/scanned_device.h"
#include "nubo/windows_connected_device.h"

#include <QFuture>
#include <QObject>

#include <memory>

class Bluetooth : public QObject {
    Q_OBJECT
public:
    static Bluetooth &instance();

    // A Bluetooth printer is connected; a connection is being made.
    static inline bool connected = false;
    static inline bool connecting = false;

    // Subscribes to the central's connected state, once per central.
    void init();
    bool isEnable() const;

    // Connects the printer and hands it to the print manager; none when the adapter is off or any step
    // failed (the failure goes to the error log).
    QFuture<std::shared_ptr<nubo::WindowsConnectedDevice>> connectDevice(const nubo::WindowsBluetoothDevice &device);

    // The device list's subscription to scan results.
    QMetaObject::Connection scanSubscription;

    // A change of the polled connection state.
    void onConnectedState(bool value);

    static constexpr const char *connectErrorPrefix = "蓝牙连接异常:";

private:
    Bluetooth() = default;
    // The central listened to; a central installed in its place is listened to afresh.
    QObject *central_ = nullptr;
    QMetaObject::Connection stateSubscription_;
};
