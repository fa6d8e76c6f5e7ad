// The Bluetooth Low Energy central the printer transport stands on: adapter state, scan, connect,
// GATT tree, notifications, maximum write length and writes with response. Every operation completes
// through a callback on the event loop; an empty error text means success.
#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace nubo {

struct BleAdvertisement {
    QString peripheralId;         // stable for one printer across scans and connections
    std::optional<QString> name;  // absent when the printer advertises none
    int rssi = 0;
};

struct BleCharacteristic {
    QString uuid;
    bool canWrite = false;
    bool canNotify = false;
};

struct BleService {
    QString uuid;
    QList<BleCharacteristic> characteristics;
};

// One characteristic of a peripheral, as the central addresses it.
struct BleCharacteristicRef {
    QString serviceUuid;
    QString uuid;
    bool operator==(const BleCharacteristicRef &) const = default;
};

class BleCentral : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(const QString &error)>;
    using ServicesDone = std::function<void(const QList<BleService> &services, const QString &error)>;

    using QObject::QObject;
    // True when an adapter exists and is switched on.
    virtual bool isPoweredOn() const = 0;
    // Fails (through scanFailed) when there is no adapter to scan with.
    virtual void startScan() = 0;
    virtual void stopScan() = 0;
    virtual void connectPeripheral(const QString &peripheralId, Done done) = 0;
    virtual void disconnectPeripheral(const QString &peripheralId, Done done) = 0;
    virtual void discoverServices(const QString &peripheralId, ServicesDone done) = 0;
    virtual void enableNotifications(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                     Done done) = 0;
    // The negotiated ATT MTU of a connected peripheral.
    virtual int mtu(const QString &peripheralId) const = 0;
    virtual void writeWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                   const QByteArray &value, Done done) = 0;
    // Writes chunks one after the other, each with response and each once the one before it was
    // acknowledged; `done` once, after the last acknowledgement or at the first failure, after which no
    // chunk goes out. Here each acknowledgement starts the next write; a central that can hand the whole run
    // to its stack answers it at once, so that a page's acknowledgements cost its caller one turn of the
    // event loop instead of one a chunk.
    virtual void writeRunWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                      QList<QByteArray> chunks, Done done);

signals:
    void discovered(const nubo::BleAdvertisement &advertisement);
    void scanFailed(const QString &error);
    void notified(const QString &peripheralId, const nubo::BleCharacteristicRef &characteristic,
                  const QByteArray &value);
    void connectionStateChanged(const QString &peripheralId, bool connected);
};

} // namespace nubo
