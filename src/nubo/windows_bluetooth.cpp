/*
 * Runs scanning and connecting on top of a BLE central and publishes the adapter's state by a
 * timer that renews itself. A connection request first drops a connected printer, then connects,
 * waits for the link to settle, discovers services and picks a characteristic pair. All these
 * steps are asynchronous and share one Attempt, whose flag lets only the first outcome, success,
 * failure or time-out, complete the caller's future.
 */
#include "nubo/windows_bluetooth.h"

#include "nubo/nubo_exception.h"
#include "nubo/qt_ble_central.h"

#include <QPromise>

namespace nubo {

namespace {
// Returned by reference so that instance() can fill it and install() can replace it. The static
// inside a function is created at first use, whatever the start-up order of other globals.
std::unique_ptr<WindowsBluetooth> &slot()
{
    static std::unique_ptr<WindowsBluetooth> instance;
    return instance;
}
} // namespace

// Held by the timer and the callbacks together, so it lives until the last of them is gone. Once
// over is true the promise is finished and must not be touched again.
struct WindowsBluetooth::Attempt {
    WindowsBluetoothDevice device;
    QPromise<std::shared_ptr<WindowsConnectedDevice>> promise;
    bool over = false;
};

WindowsBluetooth::WindowsBluetooth(std::shared_ptr<BleCentral> central, std::shared_ptr<BleClock> clock)
    : central_(std::move(central)), clock_(std::move(clock))
{
    QObject::connect(central_.get(), &BleCentral::scanFailed, this, &WindowsBluetooth::scanError);
    clock_->after(pollMs, this, [this] { poll(); });
}

WindowsBluetooth::~WindowsBluetooth() = default;

WindowsBluetooth &WindowsBluetooth::instance()
{
    if (!slot())
        slot() = std::make_unique<WindowsBluetooth>(std::make_shared<QtBleCentral>(), BleClock::system());
    return *slot();
}

void WindowsBluetooth::install(std::unique_ptr<WindowsBluetooth> central)
{
    slot() = std::move(central);
}

void WindowsBluetooth::poll()
{
    emit connectedChanged(isConnected());
    emit enabledChanged(bluetoothIsEnabled());
    emit discoveringChanged(isDiscovery());
    // Each round books the next one, and only after its signals have been handled, so rounds do
    // not pile up behind slow listeners.
    clock_->after(pollMs, this, [this] { poll(); });
}

void WindowsBluetooth::startDiscovery()
{
    // Without this a second start would leave two subscriptions, and each advertisement would be
    // reported twice.
    QObject::disconnect(discoverySubscription_);
    discoverySubscription_ = QObject::connect(central_.get(), &BleCentral::discovered, this,
                                              [this](const BleAdvertisement &advertisement) {
                                                  emit scanResult(std::make_shared<WindowsBluetoothDevice>(advertisement));
                                              });
    central_->startScan();
    discovering_ = true;
}

void WindowsBluetooth::stopDiscovery()
{
    central_->stopScan();
    discovering_ = false;
}

bool WindowsBluetooth::isConnected() const
{
    return connectedDevice_ && connectedDevice_->state() == ConnectionState::connected;
}

QFuture<std::shared_ptr<WindowsConnectedDevice>> WindowsBluetooth::connect(const WindowsBluetoothDevice &device)
{
    std::shared_ptr<Attempt> attempt(new Attempt{device, {}, false});
    attempt->promise.start();
    QFuture<std::shared_ptr<WindowsConnectedDevice>> future = attempt->promise.future();
    if (isConnected()) {
        QFuture<void> dropped = connectedDevice_->disconnect();
        // A failed disconnect is only logged and the new connection is still tried. The pause of
        // settleMs comes before it in both cases.
        dropped.then(this, [this, attempt](QFuture<void> done) {
            try {
                done.waitForFinished();
            } catch (const std::exception &e) {
                qWarning().noquote() << "[bluetooth-windows] previous printer did not disconnect:" << e.what();
            }
            clock_->after(settleMs, this, [this, attempt] { connectPeripheral(attempt); });
        });
    } else {
        connectPeripheral(attempt);
    }
    return future;
}

void WindowsBluetooth::failAttempt(const std::shared_ptr<Attempt> &attempt, const QString &text, bool dropPeripheral)
{
    if (attempt->over)
        return;
    // Set before the calls below, so that anything they trigger finds the attempt closed.
    attempt->over = true;
    // A peripheral we will not use is let go, so it is free for the next attempt.
    if (dropPeripheral)
        central_->disconnectPeripheral(attempt->device.mac(), [](const QString &) {});
    attempt->promise.setException(std::make_exception_ptr(NuboException(text.toStdString())));
    attempt->promise.finish();
}

void WindowsBluetooth::connectPeripheral(std::shared_ptr<Attempt> attempt)
{
    const QString id = attempt->device.mac();
    // The limit spans connecting, settling and discovery together, not the earlier drop of another
    // printer. A link that is up after 14500 ms would settle at 15500 ms, so it fails at 15000 ms.
    // The timer is not cancelled on success; it then finds over set and does nothing.
    clock_->after(connectTimeoutMs, this, [this, attempt] {
        failAttempt(attempt, QStringLiteral("[bluetooth-windows] connect timed out"), true);
    });
    central_->connectPeripheral(id, [this, attempt, id](const QString &error) {
        if (attempt->over)
            return;
        // No link came up, so there is no peripheral to let go; the later failures pass true.
        if (!error.isEmpty())
            return failAttempt(attempt, error, false);
        clock_->after(settleMs, this, [this, attempt, id] {
            if (attempt->over)
                return;
            central_->discoverServices(id, [this, attempt](const QList<BleService> &services, const QString &error) {
                if (attempt->over)
                    return;
                if (!error.isEmpty())
                    return failAttempt(attempt, error, true);
                const std::optional<ServiceCharacteristicPair> pair = ServiceCharacteristicPair::choose(services);
                if (!pair)
                    return failAttempt(attempt, QStringLiteral("[bluetooth-windows] failed to get connect info"), true);
                attempt->over = true;
                // Stored before the promise finishes, so whoever awaits the future already finds
                // the new printer in connectedDevice().
                connectedDevice_ = std::make_shared<WindowsConnectedDevice>(central_.get(), attempt->device, *pair);
                attempt->promise.addResult(connectedDevice_);
                attempt->promise.finish();
            });
        });
    });
}

} // namespace nubo
