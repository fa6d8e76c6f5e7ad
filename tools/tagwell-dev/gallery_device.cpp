// Gallery pictures of the printer dialog: the driver tab, and the Bluetooth tab searching and listed,
// on scripted printers.
#include "gallery.h"

#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/manual_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "views/device/device_page.h"
#include "views/device/set/device_set_page.h"

namespace gallery_device {

DeviceBluetoothUtil::Device scanned(const QString &id, const QString &name, int rssi)
{
    return std::make_shared<nubo::WindowsBluetoothDevice>(nubo::BleAdvertisement{id, name, rssi});
}

void devicePictures(gallery_dev::Gallery &g)
{
    // A quiet central: no radio, no scan results of its own, time only when told.
    auto clock = std::make_shared<fakeble::ManualBleClock>();
    nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(
        std::make_shared<fakeble::FakeBleCentral>(clock), clock));
    const DeviceBean saved = CurrentPrinter::instance().device();

    {
        auto *page = new DevicePage(CurrentPrinter::instance(), eventBus(), clock);
        DeviceBean office(QStringLiteral("Office Laser"), QStringLiteral("Office Laser"));
        CurrentPrinter::instance().set(office);
        office.isCurrent = true;
        DeviceBean label(QStringLiteral("Warehouse Label Printer 4x6"), QStringLiteral("Warehouse Label Printer 4x6"));
        page->deviceUtil().printers = {office, label};
        page->setTab(DevicePage::driverTab);
        g.save(QStringLiteral("device_page_driver"), page, {}, gallery_dev::maskedBackdrop());
    }

    DeviceBean bluetooth(QStringLiteral("P1 Label"), QStringLiteral("AA:01"));
    bluetooth.bluetooth = true;
    CurrentPrinter::instance().set(bluetooth);
    for (const bool searching : {true, false}) {
        auto *page = new DevicePage(CurrentPrinter::instance(), eventBus(), clock);
        page->bluetoothUtil().searching = searching;
        // Two printers of one name are told apart by the end of their address.
        page->bluetoothUtil().devices = {scanned("AA:01", "P1 Label", -48), scanned("C4:11:90:00:3A:7F", "Tagwell Fake", -55),
                                         scanned("AA:02", "Shelf printer", -60),
                                         scanned("C4:11:90:00:B2:0E", "Tagwell Fake", -66),
                                         scanned("AA:03", "Kitchen tags", -71)};
        page->setTab(DevicePage::bluetoothTab);
        g.save(searching ? QStringLiteral("device_page_bluetooth_searching") : QStringLiteral("device_page_bluetooth_list"),
               page, {}, gallery_dev::maskedBackdrop());
    }
    {
        // No adapter, or Bluetooth switched off: the tab says so.
        auto *page = new DevicePage(CurrentPrinter::instance(), eventBus(), clock);
        page->bluetoothUtil().searching = false;
        page->bluetoothUtil().adapterOn = false;
        page->setTab(DevicePage::bluetoothTab);
        g.save(QStringLiteral("device_page_bluetooth_off"), page, {}, gallery_dev::maskedBackdrop());
    }

    // The settings dialog of three printer families.
    Catalogues::instance().loadPrinterSetting();
    struct Family {
        const char *picture;
        QString command;
        int group;
    };
    for (const Family &family : {Family{"device_set_tspl", QStringLiteral("TSPL"), DeviceSetPage::printGroup},
                                 Family{"device_set_esc", QStringLiteral("ESC"), DeviceSetPage::printGroup},
                                 Family{"device_set_cpcl_paper", QStringLiteral("CPCL"), DeviceSetPage::paperGroup}}) {
        DeviceBean printer(QStringLiteral("P1 Label"), QStringLiteral("AA:01"));
        printer.bluetooth = true;
        printer.attribute.command = family.command;
        printer.attribute.enable_density_set = true;
        printer.attribute.enable_location_set = true;
        printer.attribute.enable_calibration = true;
        printer.attribute.print_after_list = {QStringLiteral("CUT")};
        CurrentPrinter::instance().set(printer);
        auto *page = new DeviceSetPage(CurrentPrinter::instance(), Catalogues::instance(), clock);
        page->showGroup(family.group);
        g.save(QString::fromLatin1(family.picture), page, {}, gallery_dev::maskedBackdrop());
    }
    CurrentPrinter::instance().set(saved);
}

} // namespace gallery_device

TAGWELL_GALLERY_PICTURES(gallery_device::devicePictures);
