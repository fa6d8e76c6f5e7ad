/*
 * Carries bytes to one connected printer and passes its replies on. Each write() call joins a
 * queue; the front entry is cut into chunks and handed to the central as one run, and the run's
 * callback settles that entry and starts the next. pair_ and device_ are set together and cleared
 * together by disconnect(), after which queued and new writes fail and replies are ignored.
 * Callbacks hold the object through a QPointer, since it may be gone when they arrive.
 */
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
    // Copied because disconnect() clears device_, while the reply handler below stays connected
    // and still compares the id.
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
    // A failure here is only logged: the printer can still be written to, but its replies may not
    // arrive.
    central->enableNotifications(id, pair_->notify, [id](const QString &error) {
        if (!error.isEmpty())
            qWarning().noquote() << "[bluetooth-ble] notifications of" << id << "not enabled:" << error;
    });
}

// Whoever still waits on a queued write gets an error instead of a future that is never settled.
WindowsConnectedDevice::~WindowsConnectedDevice()
{
    while (!writes_.empty())
        failFront(QString::fromLatin1(noPairText));
}

int WindowsConnectedDevice::writeLength() const
{
    const int mtu = central_ && device_ ? central_->mtu(device_->mac()) : 0;
    // Three bytes of each packet are the ATT header, so an MTU of 247 leaves 244. An unknown MTU
    // of 0 gives -3, raised to 20, and 517 gives 514, cut to 512.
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
    writes_.push_back(PendingWrite{bytes, promise});
    // While a run is under way its callback picks up the new entry, so nothing is started here.
    if (!runInFlight_)
        writeNextRun();
    return future;
}

// The entry leaves the queue before its promise is settled, because settling may run the waiter's
// code, which may call write() and change the queue. The queue must not be empty.
void WindowsConnectedDevice::failFront(const QString &error)
{
    PendingWrite front = std::move(writes_.front());
    writes_.pop_front();
    front.promise->setException(std::make_exception_ptr(NuboException(error.toStdString())));
    front.promise->finish();
}

void WindowsConnectedDevice::writeNextRun()
{
    // A write finished or failed here may be followed at once by a new one, which starts its run itself.
    while (!writes_.empty() && !runInFlight_) {
        PendingWrite &front = writes_.front();
        if (front.bytes.isEmpty()) {
            // The promise is copied first, since pop_front() destroys the entry that front refers
            // to. An empty write sends nothing and succeeds in its turn.
            auto promise = front.promise;
            writes_.pop_front();
            promise->finish();
            continue;
        }
        // Writes still queued when disconnect() cleared the pair fail here one after the other. A
        // pair that is set also means device_ is set, which the call below relies on.
        if (!pair_ || !central_) {
            failFront(QString::fromLatin1(noPairText));
            continue;
        }
        // The whole write goes to the central as one run of chunks, so that its acknowledgements come back
        // together rather than each by a turn of the event loop here.
        const qsizetype length = writeLength();
        QList<QByteArray> chunks;
        // Rounded up to count a short last chunk: 500 bytes at length 244 give (500 + 243) / 244 =
        // 3 chunks of 244, 244 and 12.
        chunks.reserve((front.bytes.size() + length - 1) / length);
        for (qsizetype at = 0; at < front.bytes.size(); at += length)
            chunks.append(front.bytes.mid(at, length));
        // Set before the call, so that a callback arriving at once can clear it. The entry stays
        // at the front until then, which is what finishFront() and failFront() count on.
        runInFlight_ = true;
        central_->writeRunWithResponse(device_->mac(), pair_->write, std::move(chunks),
                                       [self = QPointer(this)](const QString &error) {
                                           if (!self)
                                               return;
                                           self->runInFlight_ = false;
                                           // Whoever awaited the write may go on inside this call and
                                           // write again: the queue is settled first, and a run it
                                           // started is not started twice.
                                           if (error.isEmpty())
                                               self->finishFront();
                                           else
                                               self->failFront(error);
                                           // Checked again because the code that awaited the write
                                           // may have destroyed this object.
                                           if (self && !self->runInFlight_)
                                               self->writeNextRun();
                                       });
        return;
    }
}

void WindowsConnectedDevice::finishFront()
{
    PendingWrite front = std::move(writes_.front());
    writes_.pop_front();
    front.promise->finish();
}

QFuture<void> WindowsConnectedDevice::disconnect()
{
    // With no device left there is nothing to do. A call made during a running disconnect also
    // returns a finished future at once and does not wait for the first.
    if (!device_ || disconnecting_ || !central_)
        return QtFuture::makeReadyFuture();
    disconnecting_ = true;
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    // The promise is captured by itself, so the future completes even when the object is gone.
    central_->disconnectPeripheral(device_->mac(), [self = QPointer(this), promise](const QString &error) {
        if (self) {
            // The state is cleared even when the central reports an error; the error still reaches
            // the caller.
            self->pair_.reset();
            self->device_.reset();
            self->state_ = ConnectionState::disconnected;
            // Dropped so that a late state report cannot set this object back to connected.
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
