/*
 * Drives Bluetooth LE printers through Qt's asynchronous signals and turns each request into one
 * callback, where an empty text means success. A scan records the devices it finds in seen_, and
 * connecting needs such a record. Connecting stores a Link in links_, service discovery fills that
 * link's service table, and notifications and writes look their service up there, so the calls
 * have to come in that order. Handlers are connected before the Qt operation is started.
 */
#include "nubo/qt_ble_central.h"

#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothDeviceInfo>
#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>

namespace nubo {

namespace {
// The connections of one operation: the first signal among them to arrive takes it, the rest are cut.
class OneShot {
public:
    // The context object is the receiver of the operation's connections, so deleting it cuts them
    // together; as a child of the central it also goes when the central does.
    explicit OneShot(QObject *parent) : context(new QObject(parent)) {}
    bool take()
    {
        // The context is deleted later, from the event loop, so a second signal can still arrive
        // before that; the flag turns it away.
        if (fired)
            return false;
        fired = true;
        context->deleteLater();
        return true;
    }
    QObject *context;
    bool fired = false;
};

std::shared_ptr<OneShot> guard(QObject *parent)
{
    return std::make_shared<OneShot>(parent);
}


// A service answers a write with its written signal or an error, whichever comes first; failure holds %1
// for the error code.
template <class Written>
void whenWritten(QLowEnergyService *service, Written written, const std::shared_ptr<OneShot> &once,
                 const QString &failure, BleCentral::Done done)
{
    // The caller starts the write after these connections exist, so an answer cannot come before
    // someone listens. The shared guard is captured by both handlers, which keeps it alive until
    // the connections are gone.
    QObject::connect(service, written, once->context, [once, done]() {
        if (once->take())
            done(QString());
    });
    QObject::connect(service, &QLowEnergyService::errorOccurred, once->context,
                     [once, done, failure](QLowEnergyService::ServiceError error) {
                         if (once->take())
                             done(failure.arg(int(error)));
                     });
}

// The one spelling of a UUID used here, lower case without braces. It is the key of a link's
// service table and goes out in the service records, so callers must hand the same text back for a
// lookup to succeed.
QString uuidText(const QBluetoothUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toLower();
}
} // namespace

// Controllers are dropped from inside their own signals, so they go through the event loop.
struct QtBleDeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// What is kept for one peripheral. The service pointers do not own: each service is a child of the
// controller and is deleted with it.
struct QtBleCentral::Link {
    std::unique_ptr<QLowEnergyController, QtBleDeleteLater> controller;
    QHash<QString, QLowEnergyService *> services;
};

QtBleCentral::QtBleCentral(QObject *parent) : BleCentral(parent), adapter_(std::make_unique<QBluetoothLocalDevice>())
{
}

// Defined here because destroying the adapter's unique_ptr needs the complete type, which the
// header only declares.
QtBleCentral::~QtBleCentral() = default;

QString QtBleCentral::noAdapterText()
{
    return QStringLiteral("[bluetooth-windows] no Bluetooth adapter on this machine");
}

bool QtBleCentral::isPoweredOn() const
{
    return adapter_->isValid() && adapter_->hostMode() != QBluetoothLocalDevice::HostPoweredOff;
}

void QtBleCentral::startScan()
{
    if (!adapter_->isValid()) {
        emit scanFailed(noAdapterText());
        return;
    }
    // The agent is made on the first scan and reused, so its signals are connected once and a
    // later scan does not report each device twice.
    if (!agent_) {
        agent_ = new QBluetoothDeviceDiscoveryAgent(this);
        agent_->setLowEnergyDiscoveryTimeout(0);  // runs until stopped
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::deviceDiscovered, this,
                [this](const QBluetoothDeviceInfo &info) {
                    // A bit test, so a device offering both classic and low energy passes and a
                    // classic-only one is dropped.
                    if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
                        return;
                    // Some platforms hide the hardware address and give a device UUID instead; the
                    // id is whichever one is there.
                    const QString id = info.address().isNull() ? uuidText(info.deviceUuid()) : info.address().toString();
                    // A device found again replaces its earlier record, so connecting uses the
                    // latest one.
                    seen_.insert(id, info);
                    BleAdvertisement advertisement{id, std::nullopt, info.rssi()};
                    // An empty name is left as no name, so a listener can tell it from a real one.
                    if (!info.name().isEmpty())
                        advertisement.name = info.name();
                    emit discovered(advertisement);
                });
        connect(agent_, &QBluetoothDeviceDiscoveryAgent::errorOccurred, this,
                [this] { emit scanFailed(QStringLiteral("[bluetooth-windows] ") + agent_->errorString()); });
    }
    agent_->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
}

void QtBleCentral::stopScan()
{
    if (agent_)
        agent_->stop();
}

// The pointer is borrowed from links_ and is null for an unknown id; it must not be kept past the
// removal or replacement of the entry.
QtBleCentral::Link *QtBleCentral::linkOf(const QString &peripheralId) const
{
    const auto found = links_.find(peripheralId);
    return found == links_.end() ? nullptr : found->get();
}

void QtBleCentral::connectPeripheral(const QString &peripheralId, Done done)
{
    if (!adapter_->isValid())
        return done(noAdapterText());
    if (!seen_.contains(peripheralId))
        return done(QStringLiteral("[bluetooth-windows] printer %1 was not seen by a scan").arg(peripheralId));
    auto link = std::make_shared<Link>();
    link->controller.reset(QLowEnergyController::createCentral(seen_.value(peripheralId)));
    QLowEnergyController *controller = link->controller.get();
    // Stored before the connection is up, so the link keeps the controller alive while it
    // connects. A previous link under the same id is replaced.
    links_.insert(peripheralId, link);
    auto once = guard(this);
    connect(controller, &QLowEnergyController::connected, once->context, [this, once, done, peripheralId]() {
        if (!once->take())
            return;
        // Listeners hear of the new state before the caller's callback runs.
        emit connectionStateChanged(peripheralId, true);
        done(QString());
    });
    connect(controller, &QLowEnergyController::errorOccurred, once->context,
            [once, done, controller]() {
                if (!once->take())
            return;
                done(QStringLiteral("[bluetooth-windows] ") + controller->errorString());
            });
    // Not tied to the guard: it lasts as long as the controller and so also reports a connection
    // that drops much later.
    connect(controller, &QLowEnergyController::disconnected, this,
            [this, peripheralId] { emit connectionStateChanged(peripheralId, false); });
    controller->connectToDevice();
}

void QtBleCentral::disconnectPeripheral(const QString &peripheralId, Done done)
{
    Link *link = linkOf(peripheralId);
    // With no link, or a controller already unconnected, no disconnected signal would follow, so
    // the callback runs at once and reports success.
    if (!link || link->controller->state() == QLowEnergyController::UnconnectedState) {
        links_.remove(peripheralId);
        return done(QString());
    }
    auto once = guard(this);
    connect(link->controller.get(), &QLowEnergyController::disconnected, once->context,
            [this, once, done, peripheralId]() {
                if (!once->take())
            return;
                // The link goes only when the controller confirms. The handler made at connect
                // time was connected first, so the state change is announced before this callback.
                links_.remove(peripheralId);
                done(QString());
            });
    link->controller->disconnectFromDevice();
}

void QtBleCentral::discoverServices(const QString &peripheralId, ServicesDone done)
{
    Link *link = linkOf(peripheralId);
    if (!link)
        return done({}, QStringLiteral("[bluetooth-windows] printer %1 is not connected").arg(peripheralId));
    QLowEnergyController *controller = link->controller.get();
    auto once = guard(this);
    // Finding the services is the first stage; each one then has its details read, and the
    // callback waits for the last of them.
    connect(controller, &QLowEnergyController::discoveryFinished, once->context, [this, once, done, link, controller]() {
        if (!once->take())
            return;
        // Services whose details are still being read, shared by their handlers: with three
        // services it goes 3, 2, 1, 0, and the step to 0 delivers the list.
        auto pending = std::make_shared<int>(0);
        auto finish = [link, done, controller] {
            QList<BleService> services;
            for (const QBluetoothUuid &serviceUuid : controller->services()) {
                QLowEnergyService *service = link->services.value(uuidText(serviceUuid));
                // Services for which Qt gave no object were not stored, so they are left out of
                // the list.
                if (!service)
                    continue;
                BleService record{uuidText(serviceUuid), {}};
                for (const QLowEnergyCharacteristic &c : service->characteristics()) {
                    // Write here is the flag for writes with response, the kind writeWithResponse
                    // sends; a characteristic offering only writes without response is recorded as
                    // not writable.
                    const auto properties = c.properties();
                    record.characteristics.append(BleCharacteristic{uuidText(c.uuid()),
                                                                    bool(properties & QLowEnergyCharacteristic::Write),
                                                                    bool(properties & QLowEnergyCharacteristic::Notify)});
                }
                services.append(record);
            }
            done(services, QString());
        };
        for (const QBluetoothUuid &serviceUuid : controller->services()) {
            // The controller as parent ties the service's life to the link.
            QLowEnergyService *service = controller->createServiceObject(serviceUuid, controller);
            if (!service)
                continue;
            link->services.insert(uuidText(serviceUuid), service);
            ++*pending;
            connect(service, &QLowEnergyService::stateChanged, service, [pending, finish, service](QLowEnergyService::ServiceState state) {
                // The state also passes through discovery in progress, which must not count as
                // finished.
                if (state != QLowEnergyService::RemoteServiceDiscovered)
                    return;
                // Disconnected first, so one service cannot lower the count twice.
                QObject::disconnect(service, &QLowEnergyService::stateChanged, service, nullptr);
                if (--*pending == 0)
                    finish();
            });
            connect(service, &QLowEnergyService::characteristicChanged, this,
                    [this, service](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                        // The signal does not name the peripheral, so the id is found by looking
                        // for the link holding this very object; a service whose link was removed
                        // or replaced matches none and its value is not passed on.
                        for (auto it = links_.cbegin(); it != links_.cend(); ++it) {
                            if (it.value()->services.value(uuidText(service->serviceUuid())) == service)
                                emit notified(it.key(), BleCharacteristicRef{uuidText(service->serviceUuid()), uuidText(c.uuid())}, value);
                        }
                    });
            service->discoverDetails();
        }
        // With no service object there is no handler to reach zero, so the empty list is delivered
        // here.
        if (*pending == 0)
            finish();
    });
    connect(controller, &QLowEnergyController::errorOccurred, once->context, [once, done, controller]() {
        if (!once->take())
            return;
        done({}, QStringLiteral("[bluetooth-windows] ") + controller->errorString());
    });
    controller->discoverServices();
}

void QtBleCentral::enableNotifications(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                       Done done)
{
    Link *link = linkOf(peripheralId);
    // The table is empty until discoverServices has run, so an undiscovered service ends in the
    // error below.
    QLowEnergyService *service = link ? link->services.value(characteristic.serviceUuid) : nullptr;
    if (!service)
        return done(QStringLiteral("[bluetooth-windows] service %1 is not known").arg(characteristic.serviceUuid));
    const QLowEnergyCharacteristic c = service->characteristic(QBluetoothUuid(characteristic.uuid));
    // Notifications are switched on by writing this descriptor; it is invalid when the
    // characteristic is missing or does not have one.
    const QLowEnergyDescriptor config = c.clientCharacteristicConfiguration();
    if (!config.isValid())
        return done(QStringLiteral("[bluetooth-windows] characteristic %1 cannot notify").arg(characteristic.uuid));
    whenWritten(service, &QLowEnergyService::descriptorWritten, guard(this),
                QStringLiteral("[bluetooth-windows] notifications refused (%1)"), std::move(done));
    service->writeDescriptor(config, QLowEnergyCharacteristic::CCCDEnableNotification);
}

int QtBleCentral::mtu(const QString &peripheralId) const
{
    const Link *link = linkOf(peripheralId);
    // 0 stands for a peripheral without a link; otherwise the controller's own value is passed on.
    return link ? link->controller->mtu() : 0;
}

void QtBleCentral::writeWithResponse(const QString &peripheralId, const BleCharacteristicRef &characteristic,
                                     const QByteArray &value, Done done)
{
    Link *link = linkOf(peripheralId);
    QLowEnergyService *service = link ? link->services.value(characteristic.serviceUuid) : nullptr;
    // A null link leaves service null too, so the first test keeps the second from dereferencing
    // it. The state is checked because a dropped connection leaves its link and services in place.
    if (!service || link->controller->state() == QLowEnergyController::UnconnectedState)
        return done(QStringLiteral("[bluetooth-windows] printer %1 is not connected").arg(peripheralId));
    whenWritten(service, &QLowEnergyService::characteristicWritten, guard(this),
                QStringLiteral("[bluetooth-windows] write failed (%1)"), std::move(done));
    service->writeCharacteristic(service->characteristic(QBluetoothUuid(characteristic.uuid)), value,
                                 QLowEnergyService::WriteWithResponse);
}

} // namespace nubo
