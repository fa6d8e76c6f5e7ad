// The Bluetooth LE central on Qt Bluetooth. Without an adapter every operation fails with a clear text.
#pragma once

#include "nubo/ble_central.h"

#include <QHash>

#include <memory>

class QBluetoothDeviceDiscoveryAgent;
class QBluetoothLocalDevice;
class QLowEnergyController;
class QBluetoothDeviceInfo;

namespace nubo {

class QtBleCentral : public BleCentral {
    Q_OBJECT
public:
    explicit QtBleCentral(QObject *parent = nullptr);
    ~QtBleCentral() override;

    bool isPoweredOn() const override;
    void startScan() override;
    void stopScan() override;
    void connectPeripheral(const QString &peripheralId, Done done) override;
    void disconnectPeripheral(const QString &peripheralId, Done done) override;
    // Needs a link from connectPeripheral, and must finish before notifications or writes can find
    // their service.
    void discoverServices(const QString &peripheralId, ServicesDone done) override;
    void enableNotifications(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                             Done done) override;
    int mtu(const QString &peripheralId) const override;
    void writeWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                           const QByteArray &value, Done done) override;

    static QString noAdapterText();

private:
    // Defined in the source file, which keeps the Qt Bluetooth headers out of this one.
    struct Link;
    Link *linkOf(const QString &peripheralId) const;

    std::unique_ptr<QBluetoothLocalDevice> adapter_;
    // Null until the first scan with an adapter; owned by this object as its Qt parent.
    QBluetoothDeviceDiscoveryAgent *agent_ = nullptr;
    // Scan results by peripheral id, kept after the scan stops so that a connection can follow.
    QHash<QString, QBluetoothDeviceInfo> seen_;
    // An entry means a connection was requested, not that it is up: it stays after a drop until
    // disconnectPeripheral removes it.
    QHash<QString, std::shared_ptr<Link>> links_;
};

} // namespace nubo
