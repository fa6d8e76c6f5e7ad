/*
 * Keeps the shared connected and connecting flags in step with the Bluetooth central and announces
 * changes. The state reaches them by two paths: connectDevice sets them as an attempt proceeds,
 * and onConnectedState follows the central's signal once init has subscribed. Both refresh the
 * current printer and fire PrinterStateRefreshEvent.
 */
#include "plugins/bluetooth/bluetooth.h"

#include "app/utils/app_events.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/printer/printer_manager.h"

Bluetooth &Bluetooth::instance()
{
    static Bluetooth gateway;
    return gateway;
}

void Bluetooth::init()
{
    nubo::WindowsBluetooth &central = nubo::WindowsBluetooth::instance();
    // A second connection to the same central would run onConnectedState twice for each signal.
    if (central_ == &central && stateSubscription_)
        return;
    central_ = &central;
    stateSubscription_ = connect(&central, &nubo::BluetoothCentral::connectedChanged, this, &Bluetooth::onConnectedState);
}

bool Bluetooth::isEnable() const
{
    return nubo::WindowsBluetooth::instance().bluetoothIsEnabled();
}

void Bluetooth::onConnectedState(bool value)
{
    // Repeated reports stop here, including a report of the connection connectDevice has already
    // recorded.
    if (value == connected)
        return;
    connected = value;
    CurrentPrinter::instance().refresh();
    eventBus().fire(PrinterStateRefreshEvent{value});
    if (!value)
        PrinterManager::instance().onCancelPrint();
}

QFuture<std::shared_ptr<nubo::WindowsConnectedDevice>> Bluetooth::connectDevice(const nubo::WindowsBluetoothDevice &device)
{
    using Device = std::shared_ptr<nubo::WindowsConnectedDevice>;
    // Shared by the synchronous and asynchronous failure paths: logs the error, ends the attempt
    // and yields a null device.
    auto failed = [](const QString &error) {
        ErrorLog::write(QString::fromUtf8(connectErrorPrefix) + error);
        connecting = false;
        return Device();
    };
    if (!isEnable())
        return QtFuture::makeReadyFuture(Device());
    init(); // a printer connected without the state listener would never be noticed going away
    try {
        // The printer in use is let go before the new attempt starts.
        if (connected)
            PrinterManager::instance().disconnect();
        connecting = true;
        // Taking the future rather than its value lets result() rethrow a connection error inside
        // the try; the context argument runs this on the gateway's thread.
        return nubo::WindowsBluetooth::instance().connect(device).then(this, [failed](QFuture<Device> done) {
            try {
                Device printer = done.result();
                // Runs before connected is set, so an exception here does not mark the printer as
                // connected.
                PrinterManager::instance().init(printer);
                connecting = false;
                connected = true;
                CurrentPrinter::instance().refresh();
                eventBus().fire(PrinterStateRefreshEvent{true});
                return printer;
            } catch (const std::exception &error) {
                return failed(QString::fromUtf8(error.what()));
            }
        });
    } catch (const std::exception &error) {
        return QtFuture::makeReadyFuture(failed(QString::fromUtf8(error.what())));
    }
}
