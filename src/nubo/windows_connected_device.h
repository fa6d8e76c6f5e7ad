// One printer connected over Bluetooth LE: writes in chunks of the maximum write length, each with
// response, one write call after the other; replies come from the notify characteristic.
#pragma once

#include "nubo/ble_central.h"
#include "nubo/connected_device.h"
#include "nubo/scanned_device.h"

#include <QPointer>
#include <QPromise>

#include <deque>

namespace nubo {

enum class ConnectionState { connected, disconnected };
QString connectionStateText(ConnectionState state);

class WindowsConnectedDevice : public QObject, public ConnectedDevice {
    Q_OBJECT
public:
    static constexpr int minimumWriteLength = 20;
    static constexpr int maximumWriteLength = 512;

    // Starts listening to the peripheral's state and replies and enables its notifications.
    WindowsConnectedDevice(BleCentral *central, WindowsBluetoothDevice device, ServiceCharacteristicPair pair);
    ~WindowsConnectedDevice() override;

    QFuture<void> write(const QByteArray &bytes) override;
    std::shared_ptr<ReplyStream> read() override { return replies_; }
    QFuture<void> disconnect() override;

    ConnectionState state() const { return state_; }
    const std::optional<ServiceCharacteristicPair> &pair() const { return pair_; }
    const std::optional<WindowsBluetoothDevice> &device() const { return device_; }
    // The negotiated MTU less the ATT header, kept within 20..512.
    int writeLength() const;

private:
    struct PendingWrite {
        QByteArray bytes;
        std::shared_ptr<QPromise<void>> promise;
    };
    void writeNextRun();
    void finishFront();
    void failFront(const QString &error);

    QPointer<BleCentral> central_;
    std::optional<WindowsBluetoothDevice> device_;
    std::optional<ServiceCharacteristicPair> pair_;
    ConnectionState state_ = ConnectionState::connected;
    QMetaObject::Connection stateSubscription_;
    std::shared_ptr<ReplyStream> replies_ = std::make_shared<ReplyStream>();
    std::deque<PendingWrite> writes_;
    bool runInFlight_ = false;
    bool disconnecting_ = false;
};

} // namespace nubo
