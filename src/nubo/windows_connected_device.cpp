#include "nubo/windows_connected_device.h"

#include "nubo/nubo_exception.h"

#include <algorithm>

namespace nubo {

namespace {
const char *const noPairText = "[bluetooth-ble] failed to get characteristic, may not connect printer?";

QFuture<void> failedFuture(const QString &text)
{
    return QtFuture::makeExceptionalFuture(std::make_exception_ptr(NuboException(text.toStdString())));
}
} // namespace

QString connectionStateText(ConnectionState state)
{
    return state == ConnectionState::connected ? QStringLiteral("ConnectionState.connected")
                                               : QStringLiteral("ConnectionState.disconnected");
}

WindowsConnectedDevice::WindowsConnectedDevice(BleCentral *central, WindowsBluetoothDevice device,
                                               ServiceCharacteristicPair pair)
    : central_(central), device_(std::move(device)), pair_(std::move(pair))
{
    const QString id = device_->mac();
    // Another printer's state changes say nothing about this one.
    stateSubscription_ = connect(central, &BleCentral::connectionStateChanged, this,
                                 [this, id](const QString &peripheralId, bool connected) {
                                     if (peripheralId == id)
                                         state_ = connected ? ConnectionState::connected
                                                            : ConnectionState::disconnected;
                                 });
    connect(central, &BleCentral::notified, this,
            [this, id](const QString &peripheralId, const BleCharacteristicRef &c, const QByteArray &value) {
                if (pair_ && peripheralId == id && c == pair_->notify)
                    emit replies_->received(value);
            });
    central->enableNotifications(id, pair_->notify, [id](const QString &error) {
        if (!error.isEmpty())
            qWarning().noquote() << "[bluetooth-ble] notifications of" << id << "not enabled:" << error;
    });
}

WindowsConnectedDevice::~WindowsConnectedDevice()
{
    while (!writes_.empty())
        failFront(QString::fromLatin1(noPairText));
}

int WindowsConnectedDevice::writeLength() const
{
    const int mtu = central_ && device_ ? central_->mtu(device_->mac()) : 0;
    return std::clamp(mtu - 3, minimumWriteLength, maximumWriteLength);
}

QFuture<void> WindowsConnectedDevice::write(const QByteArray &bytes)
{
    if (!pair_ || !central_)
        return failedFuture(QString::fromLatin1(noPairText));
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // Calls queue behind each other so that two jobs' chunks never interleave on the printer.
    writes_.push_back(PendingWrite{bytes, 0, promise});
    if (!chunkInFlight_)
        writeNextChunk();
    return future;
}

void WindowsConnectedDevice::failFront(const QString &error)
{
    PendingWrite front = std::move(writes_.front());
    writes_.pop_front();
    front.promise->setException(std::make_exception_ptr(NuboException(error.toStdString())));
    front.promise->finish();
}

void WindowsConnectedDevice::writeNextChunk()
{
    while (!writes_.empty()) {
        PendingWrite &front = writes_.front();
        if (front.offset >= front.bytes.size()) {
            auto promise = front.promise;
            writes_.pop_front();
            promise->finish();
            continue;
        }
        if (!pair_ || !central_) {
            failFront(QString::fromLatin1(noPairText));
            continue;
        }
        const QByteArray chunk = front.bytes.mid(front.offset, writeLength());
        front.offset += chunk.size();
        chunkInFlight_ = true;
        central_->writeWithResponse(device_->mac(), pair_->write, chunk,
                                    [self = QPointer(this)](const QString &error) {
                                        if (!self)
                                            return;
                                        self->chunkInFlight_ = false;
                                        if (!error.isEmpty())
                                            self->failFront(error);
                                        self->writeNextChunk();
                                    });
        return;
    }
}

QFuture<void> WindowsConnectedDevice::disconnect()
{
    if (!device_ || disconnecting_ || !central_)
        return QtFuture::makeReadyFuture();
    disconnecting_ = true;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    central_->disconnectPeripheral(device_->mac(), [self = QPointer(this), promise](const QString &error) {
        if (self) {
            self->pair_.reset();
            self->device_.reset();
            self->state_ = ConnectionState::disconnected;
            QObject::disconnect(self->stateSubscription_);
            self->disconnecting_ = false;
        }
        if (!error.isEmpty())
            promise->setException(std::make_exception_ptr(NuboException(error.toStdString())));
        promise->finish();
    });
    return future;
}

} // namespace nubo
