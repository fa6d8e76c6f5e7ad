#include "views/device/device_bluetooth_util.h"

#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/locale_text_util.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "views/dialog/dialog_registry.h"

#include <algorithm>

DeviceBluetoothUtil::DeviceBluetoothUtil(std::shared_ptr<nubo::BleClock> clock) : clock_(std::move(clock)) {}

DeviceBluetoothUtil::~DeviceBluetoothUtil()
{
    Close();
}

void DeviceBluetoothUtil::loadData()
{
    Bluetooth::instance().init();
    QObject::disconnect(discovering_);
    QObject::disconnect(adapter_);
    nubo::WindowsBluetooth &central = nubo::WindowsBluetooth::instance();
    discovering_ = connect(&central, &nubo::BluetoothCentral::discoveringChanged, this, [this](bool discovering) {
        searching = discovering;
        updateUI();
    });
    adapterOn = Bluetooth::instance().isEnable();
    adapter_ = connect(&central, &nubo::BluetoothCentral::enabledChanged, this, [this](bool on) {
        if (on == adapterOn)
            return;
        adapterOn = on;
        updateUI();
    });
    addFirstTimer();
}

void DeviceBluetoothUtil::addFirstTimer()
{
    if (Bluetooth::instance().isEnable()) {
        restartDiscovery();
        return;
    }
    adapterWait_ = std::make_unique<QObject>();
    clock_->after(adapterWaitMs, adapterWait_.get(), [this] { firstCheck(); });
}

void DeviceBluetoothUtil::firstCheck()
{
    if (closed_)
        return;
    if (Bluetooth::instance().isEnable()) {
        adapterWait_.reset();
        restartDiscovery();
        return;
    }
    clock_->after(adapterWaitMs, adapterWait_.get(), [this] { firstCheck(); });
}

void DeviceBluetoothUtil::restartDiscovery()
{
    if (closed_ || !Bluetooth::instance().isEnable())
        return;
    devices.clear();
    updateUI();
    nubo::WindowsBluetooth &central = nubo::WindowsBluetooth::instance();
    QObject::disconnect(Bluetooth::instance().scanSubscription);
    Bluetooth::instance().scanSubscription =
        connect(&central, &nubo::WindowsBluetooth::scanResult, this, [this](const Device &device) { onScanResult(device); });
    if (central.isDiscovery())
        central.stopDiscovery();
    central.startDiscovery();
}

bool DeviceBluetoothUtil::before(const Device &a, const Device &b)
{
    const bool knownA = AttributeTool::include(a->name().value_or(QString()));
    const bool knownB = AttributeTool::include(b->name().value_or(QString()));
    if (knownA != knownB)
        return knownA;
    return a->rssi() > b->rssi();
}

QString DeviceBluetoothUtil::listedName(const QList<Device> &listed, const Device &device)
{
    const QString name = device->name().value_or(QString());
    const bool named = std::any_of(listed.cbegin(), listed.cend(), [&](const Device &other) {
        return other != device && other->mac() != device->mac() && other->name().value_or(QString()) == name;
    });
    if (!named)
        return name;
    // The last two bytes of a Bluetooth address; the last five characters of an address of another form.
    const QStringList bytes = device->mac().split(QLatin1Char(':'));
    const QString end = bytes.size() >= 2 ? bytes.mid(bytes.size() - 2).join(QLatin1Char(':')) : device->mac().right(5);
    return name + QStringLiteral(" · ") + end.toUpper();
}

void DeviceBluetoothUtil::onScanResult(const Device &device)
{
    const QString name = device->name().value_or(QString());
    if (name.isEmpty())
        return;
    for (const Device &listed : std::as_const(devices))
        if (listed->mac() == device->mac())
            return;
    devices.append(device);
    std::stable_sort(devices.begin(), devices.end(), &DeviceBluetoothUtil::before);
    updateUI();
}

void DeviceBluetoothUtil::stopDiscovery()
{
    nubo::WindowsBluetooth::instance().stopDiscovery();
}

QFuture<bool> DeviceBluetoothUtil::connectDevice(const Device &device)
{
    if (Bluetooth::connecting || !device)
        return QtFuture::makeReadyFuture(false);
    // The text is a whole sentence of its own, dots and all.
    return showLoading(Bluetooth::instance().connectDevice(*device),
                       LocaleTextUtil::text(QStringLiteral("print_connecting")))
        .then(this, [](const BNLoadingResult<std::shared_ptr<nubo::WindowsConnectedDevice>> &result) {
            const bool ok = result.hasValue() && *result.value() != nullptr;
            AppOverlay::toastKey(ok ? QStringLiteral("print_connection_success")
                                    : QStringLiteral("print_connection_failed"));
            if (ok)
                dismissPrinterDialog();
            return ok;
        });
}

void DeviceBluetoothUtil::disconnect()
{
    // A scan started while the printer is still being let go would miss it.
    PrinterManager::instance().disconnect().then(this, [this](const QFuture<void> &) { restartDiscovery(); });
}

void DeviceBluetoothUtil::Close()
{
    if (closed_)
        return;
    closed_ = true;
    stopDiscovery();
    QObject::disconnect(Bluetooth::instance().scanSubscription);
    QObject::disconnect(discovering_);
    QObject::disconnect(adapter_);
    adapterWait_.reset();
}

void DeviceBluetoothUtil::updateUI()
{
    if (!closed_ && refreshCallback)
        refreshCallback();
}
