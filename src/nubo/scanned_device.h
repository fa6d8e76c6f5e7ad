// A printer seen by a scan: its name, its identity and how strongly it was heard.
#pragma once

#include "nubo/ble_central.h"

#include <QString>

#include <optional>

namespace nubo {

class ScannedDevice {
public:
    virtual ~ScannedDevice() = default;
    virtual std::optional<QString> name() const = 0;
    virtual QString mac() const = 0;
    virtual int rssi() const = 0;
};

// One advertisement as the central reported it; kept for connecting.
class WindowsBluetoothDevice : public ScannedDevice {
public:
    explicit WindowsBluetoothDevice(BleAdvertisement advertisement) : record_(std::move(advertisement)) {}
    std::optional<QString> name() const override { return record_.name; }
    QString mac() const override { return record_.peripheralId; }
    int rssi() const override { return record_.rssi; }
    const BleAdvertisement &record() const { return record_; }

private:
    BleAdvertisement record_;
};

// The characteristics a connection writes to and hears from; flow control is never chosen.
struct ServiceCharacteristicPair {
    BleCharacteristicRef write;
    BleCharacteristicRef notify;
    std::optional<BleCharacteristicRef> flowControl;
    bool operator==(const ServiceCharacteristicPair &) const = default;

    static constexpr const char *writeUuid = "49535343-8841-43F4-A8D4-ECBE34729BB3";
    static constexpr const char *notifyUuid = "49535343-1E4D-4BD9-BA61-23C647249616";
    // The fixed pair in one service, else one characteristic that writes and notifies, else the first
    // writer and first notifier of one service.
    static std::optional<ServiceCharacteristicPair> choose(const QList<BleService> &services);
};

} // namespace nubo
