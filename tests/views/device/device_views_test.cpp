// The printer dialog on scripted Bluetooth printers: what the list shows and in which order, waiting for
// the adapter, connecting, choosing a system printer and the tab the dialog opens on.
#include "views/device/device_bluetooth_util.h"
#include "views/device/device_page.h"

#include "app/utils/app_overlay.h"
#include "app/utils/app_util.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/manual_ble_clock.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"

#include "../../app/app_test_env.h"

#include <QTest>

#include <gtest/gtest.h>

namespace device_views_test {

DeviceBluetoothUtil::Device scanned(const QString &id, std::optional<QString> name, int rssi)
{
    return std::make_shared<nubo::WindowsBluetoothDevice>(nubo::BleAdvertisement{id, std::move(name), rssi});
}

class DeviceViews : public ::testing::Test {
protected:
    std::shared_ptr<fakeble::ManualBleClock> clock = std::make_shared<fakeble::ManualBleClock>();
    std::shared_ptr<fakeble::FakeBleCentral> fake = std::make_shared<fakeble::FakeBleCentral>(clock);
    QStringList toasts;

    void SetUp() override
    {
        app_test::dataRoot();
        nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
        AppUtil::printer_config = {DeviceConfigBean(QStringLiteral("XY")), DeviceConfigBean(QStringLiteral("LAB"))};
        AppUtil::cur_device = DeviceBean();
        Bluetooth::connected = Bluetooth::connecting = false;
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
    }
    void TearDown() override { AppOverlay::setToastSink({}); }
};

} // namespace device_views_test

using namespace device_views_test;

TEST_F(DeviceViews, ScanResultsAreListedOnceCatalogueModelsFirstThenByStrongerSignal)
{
    DeviceBluetoothUtil util(clock);
    struct Step {
        DeviceBluetoothUtil::Device device;
        QStringList listed; // names after the result arrived
    };
    const std::vector<Step> steps = {
        {scanned("01", QStringLiteral("Other 1"), -40), {"Other 1"}},
        {scanned("02", QStringLiteral("XY 100"), -80), {"XY 100", "Other 1"}},
        {scanned("03", std::nullopt, -10), {"XY 100", "Other 1"}},              // no name
        {scanned("04", QStringLiteral(""), -10), {"XY 100", "Other 1"}},        // empty name
        {scanned("01", QStringLiteral("Other 1"), -20), {"XY 100", "Other 1"}}, // same printer again
        {scanned("05", QStringLiteral("Other 1"), -20), {"XY 100", "Other 1"}}, // another with its name
        {scanned("06", QStringLiteral("LAB 7"), -50), {"LAB 7", "XY 100", "Other 1"}},
        {scanned("07", QStringLiteral("XY 300"), -70), {"LAB 7", "XY 300", "XY 100", "Other 1"}},
    };
    for (const Step &step : steps) {
        util.onScanResult(step.device);
        QStringList names;
        for (const auto &device : util.devices)
            names << device->name().value_or(QString());
        EXPECT_EQ(names, step.listed) << step.device->mac().toStdString();
    }
    EXPECT_EQ(util.devices.last()->rssi(), -40) << "the first advertisement of a printer is kept";
}

TEST_F(DeviceViews, DiscoveryStartsWithinTwoSecondsOfTheAdapterComingOn)
{
    fake->setPoweredOn(false);
    DeviceBluetoothUtil util(clock);
    util.loadData();
    EXPECT_FALSE(nubo::WindowsBluetooth::instance().isDiscovery());
    EXPECT_TRUE(util.adapterWaiting());
    clock->advance(4000);
    EXPECT_FALSE(nubo::WindowsBluetooth::instance().isDiscovery());
    fake->setPoweredOn(true);
    clock->advance(DeviceBluetoothUtil::adapterWaitMs);
    EXPECT_TRUE(nubo::WindowsBluetooth::instance().isDiscovery());
    EXPECT_FALSE(util.adapterWaiting());

    util.Close();
    EXPECT_FALSE(nubo::WindowsBluetooth::instance().isDiscovery());

    // Closed before the adapter came on: nothing waits any more.
    fake->setPoweredOn(false);
    DeviceBluetoothUtil closedEarly(clock);
    closedEarly.loadData();
    closedEarly.Close();
    EXPECT_FALSE(closedEarly.adapterWaiting());
    fake->setPoweredOn(true);
    clock->advance(10000);
    EXPECT_FALSE(nubo::WindowsBluetooth::instance().isDiscovery());
}

TEST_F(DeviceViews, ATapWhileConnectingIsIgnoredAndADriverChoiceLetsBluetoothGo)
{
    auto quick = std::make_shared<fakeble::QuickBleClock>();
    auto printer = std::make_shared<fakeble::FakeBleCentral>(quick);
    printer->addPeripheral(fakeble::labelPrinter("AA", "XY 100"));
    nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(printer, quick));

    DeviceBluetoothUtil util(quick);
    Bluetooth::connecting = true;
    QFuture<bool> ignored = util.connectDevice(scanned("AA", QStringLiteral("XY 100"), -40));
    ASSERT_TRUE(ignored.isFinished());
    EXPECT_FALSE(ignored.result());
    EXPECT_FALSE(printer->log.contains("connect AA"));
    Bluetooth::connecting = false;

    auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "XY 100", -40}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 5000));
    ASSERT_TRUE(connecting.result());
    EXPECT_TRUE(Bluetooth::connected);
    EXPECT_TRUE(AppUtil::cur_device.bluetooth);

    DevicePage page(quick);
    EXPECT_EQ(page.currentTab(), DevicePage::bluetoothTab);
    const DeviceBean office(QStringLiteral("Office Laser"), QStringLiteral("Office Laser"));
    page.onDriver(office);
    EXPECT_TRUE(printer->log.contains("disconnect AA"));
    EXPECT_EQ(AppUtil::cur_device.name, "Office Laser");
    EXPECT_FALSE(AppUtil::cur_device.bluetooth);
}

TEST_F(DeviceViews, TheDialogOpensOnTheTabOfTheCurrentPrinter)
{
    DeviceBean bluetooth(QStringLiteral("XY 100"), QStringLiteral("AA"));
    bluetooth.bluetooth = true;
    for (const auto &[current, tab] : {std::pair{bluetooth, int(DevicePage::bluetoothTab)},
                                       std::pair{DeviceBean(QStringLiteral("Laser"), QStringLiteral("Laser")),
                                                 int(DevicePage::driverTab)}}) {
        AppUtil::cur_device = current;
        DevicePage page(clock);
        EXPECT_EQ(page.currentTab(), tab) << current.name.toStdString();
    }
}
