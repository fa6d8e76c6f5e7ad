#include "plugins/printer/printer_manager.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/setting_write.h"
#include "async/future_await.h"
#include "nubo/fake_connected_device.h"
#include "nubo/nubo_exception.h"
#include "nubo/windows_bluetooth.h"
#include "nubo/windows_connected_device.h"
#include "plugins/bluetooth/bluetooth.h"

#include <QDebug>
#include <QTimer>

PrinterManager &PrinterManager::instance()
{
    static PrinterManager manager;
    return manager;
}

PrinterManager::PrinterManager()
{
    setClock(nubo::BleClock::system());
}

void PrinterManager::setRowRenderer(RowRenderer renderer)
{
    rowRenderer_ = std::move(renderer);
}

void PrinterManager::setClock(std::shared_ptr<nubo::BleClock> clock)
{
    clock_ = std::move(clock);
    packetHandler_ = std::make_unique<plugins::BluetoothPacketHandler>(
        replyQuietMs, [this](const QByteArray &reply) { handlerPrinterData(reply); }, clock_);
}

nubo::GenericTSPL PrinterManager::rawTSPL()
{
    return nubo::TSPL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
}

nubo::GenericESC PrinterManager::rawESC()
{
    return nubo::ESC::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
}

nubo::GenericCPCL PrinterManager::rawCPCL()
{
    return nubo::CPCL::genericWithConnectedDevice(std::make_shared<nubo::FakeConnectedDevice>());
}

nubo::GenericTSPL &PrinterManager::tspl()
{
    if (!tsplSet_)
        throw nubo::NuboException("The device is not connected");
    return *tsplSet_;
}

nubo::GenericESC &PrinterManager::esc()
{
    if (!escSet_)
        throw nubo::NuboException("The device is not connected");
    return *escSet_;
}

void PrinterManager::init(std::shared_ptr<nubo::ConnectedDevice> connected)
{
    device_ = std::move(connected);
    tsplSet_ = nubo::TSPL::genericWithConnectedDevice(device_);
    escSet_ = nubo::ESC::genericWithConnectedDevice(device_);
    startRead();

    QString name, address;
    if (const auto *ble = dynamic_cast<const nubo::WindowsConnectedDevice *>(device_.get()); ble && ble->device()) {
        name = ble->device()->name().value_or(QString());
        address = ble->device()->mac();
    } else if (dynamic_cast<const nubo::FakeConnectedDevice *>(device_.get())) {
        name = address = QStringLiteral("NONE");
    }
    const DeviceConfigBean config = AttributeTool::getAttribute(name);
    const bool supported = AttributeTool::include(name);

    const QString key = AttributeTool::generateKey(address);
    DeviceBean current;
    if (const std::optional<DeviceBean> stored = CacheUtil::readDeviceByKey(key)) {
        current = *stored;
        DeviceConfigBean &attribute = current.attribute;
        if (!attribute.cmd_changed)
            attribute.command = config.command;
        if (!attribute.compress_changed)
            attribute.enable_compress = config.enable_compress;
        attribute.is_640b_model = config.is_640b_model;
        attribute.enable_red_black_print = config.enable_red_black_print;
        current.bluetooth = true;
        SettingWrite::logged(CurrentPrinter::instance().remember(current, true), "the connected printer");
    } else {
        current = DeviceBean(name, address);
        current.localName = name;
        current.attribute = config;
        current.bluetooth = true;
        SettingWrite::logged(CurrentPrinter::instance().remember(current, true), "the connected printer");
        if (!supported)
            eventBus().fire(PrinterConnectedEvent{std::make_shared<const DeviceBean>(current)});
    }
    if (current.attribute.isQueryVision && supported)
        QTimer::singleShot(0, this, [this] { version(); });
}

QFuture<void> PrinterManager::disconnect()
{
    if (device_)
        return device_->disconnect();
    return QtFuture::makeReadyFuture();
}

void PrinterManager::startRead()
{
    QObject::disconnect(readSubscription_);
    replies_ = tsplSet_ ? tsplSet_->read() : nullptr;
    if (replies_)
        readSubscription_ = connect(replies_.get(), &nubo::ReplyStream::received, this,
                                     [this](const QByteArray &chunk) { packetHandler_->handlePacket(chunk); });
}

bool PrinterManager::cannotPrint()
{
    if (!isRendering_)
        return false;
    toast("dialog_waiting");
    return true;
}

void PrinterManager::toast(const QString &key)
{
    AppOverlay::toastKey(key);
}

bool PrinterManager::connected() const
{
    return connectionTest_ ? connectionTest_() : Bluetooth::connected;
}

QFuture<nubo::WroteReporter> PrinterManager::send(QByteArray bytes)
{
    tsplSet_->clear();
    tsplSet_->raw(nubo::Raw::binary(bytes, false));
    return tsplSet_->write(nubo::WriteOptions{false, 512});
}

bool PrinterManager::wrote(const nubo::WroteReporter &report, const QString &errorPrefix, bool showFailure)
{
    if (report.ok)
        return true;
    if (showFailure)
        toast("failure_command_send");
    ErrorLog::write(errorPrefix + report.error);
    return false;
}

QFuture<bool> PrinterManager::write(QByteArray bytes, QString errorPrefix, bool showFailure)
{
    const QFuture<nubo::WroteReporter> writing = send(std::move(bytes));
    const nubo::WroteReporter report = co_await exclusively(writing);
    co_return wrote(report, errorPrefix, showFailure);
}

QFuture<bool> PrinterManager::safeWrite(QByteArray bytes)
{
    if (!connected() || !tsplSet_)
        return readyFuture(false);
    return write(std::move(bytes), QString::fromUtf8(dataSendErrorPrefix), true);
}

QFuture<bool> PrinterManager::unSafeWrite(QByteArray bytes)
{
    if (!tsplSet_) {
        ErrorLog::write(QString::fromUtf8(queryErrorPrefix) + QStringLiteral("The device is not connected"));
        return readyFuture(false);
    }
    return write(std::move(bytes), QString::fromUtf8(queryErrorPrefix), false);
}

namespace {

// One status query in the printer's language for it: CPCL, ESC, or TSPL for anything else.
QByteArray queryBytes(const QString &language, nubo::BasicCPCL &(nubo::BasicCPCL::*cpcl)(),
                      nubo::BasicESC &(nubo::BasicESC::*esc)(), nubo::BasicTSPL &(nubo::BasicTSPL::*tspl)())
{
    if (language == QLatin1String("CPCL")) {
        auto set = PrinterManager::rawCPCL();
        return (set.*cpcl)().command().bytes();
    }
    if (language == QLatin1String("ESC")) {
        auto set = PrinterManager::rawESC();
        return (set.*esc)().command().bytes();
    }
    auto set = PrinterManager::rawTSPL();
    return (set.*tspl)().command().bytes();
}

} // namespace

void PrinterManager::version()
{
    const QByteArray bytes = queryBytes(CurrentPrinter::instance().device().attribute.queryCommand,
                                        &nubo::BasicCPCL::version,
                                        &nubo::BasicESC::printerVersion, &nubo::BasicTSPL::version);
    readMark_ = ReadMark::OPERATE_PRINTERVER;
    unSafeWrite(bytes);
}

void PrinterManager::sn()
{
    const QByteArray bytes = queryBytes(CurrentPrinter::instance().device().attribute.command, &nubo::BasicCPCL::sn,
                                        &nubo::BasicESC::sn, &nubo::BasicTSPL::sn);
    readMark_ = ReadMark::OPERATE_SN;
    unSafeWrite(bytes);
}

void PrinterManager::model()
{
    const QByteArray bytes = queryBytes(CurrentPrinter::instance().device().attribute.command, &nubo::BasicCPCL::model,
                                        &nubo::BasicESC::model, &nubo::BasicTSPL::mddle);
    readMark_ = ReadMark::OPERATE_MODEL;
    unSafeWrite(bytes);
}

QFuture<bool> PrinterManager::learnLabelGap()
{
    readMark_ = ReadMark::OPERATE_LEARN_GAP;
    nubo::GenericESC command = rawESC();
    command.learnLabelGap();
    return safeWrite(command.command().bytes());
}

void PrinterManager::handlerPrinterData(const QByteArray &bytes)
{
    const QString reply = QString::fromLatin1(bytes);
    qDebug().noquote() << "printer reply:" << reply;
    const auto storeCurrent = [](const std::function<void(DeviceBean &)> &change) {
        DeviceBean device = CurrentPrinter::instance().device();
        change(device);
        SettingWrite::logged(CurrentPrinter::instance().remember(device), "the current printer");
    };
    switch (readMark_) {
    case ReadMark::OPERATE_PRINTERVER:
        readMark_ = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerVersion = reply; });
        sn();
        break;
    case ReadMark::OPERATE_SN:
        readMark_ = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerSn = reply; });
        model();
        break;
    case ReadMark::OPERATE_MODEL:
        readMark_ = ReadMark::NONE;
        storeCurrent([&](DeviceBean &device) { device.printerModel = reply; });
        break;
    case ReadMark::OPERATE_LEARN_GAP:
        readMark_ = ReadMark::NONE;
        if (reply.toLower() == QLatin1String("ok") && escSet_) {
            readMark_ = ReadMark::OPERATE_POSITION;
            escSet_->enable().lineDot(10).position().stopJob();
            escSet_->write();
        }
        break;
    case ReadMark::OPERATE_POSITION:
        readMark_ = ReadMark::NONE;
        break;
    case ReadMark::NONE:
    case ReadMark::OPERATE_PRINT:
        eventBus().fire(PrinterNotifyRefreshEvent{bytes});
        break;
    }
}
