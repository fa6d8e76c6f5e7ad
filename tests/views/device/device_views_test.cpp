// The printer dialog on scripted Bluetooth printers: what the list shows and in which order, waiting for
// the adapter, connecting, choosing a system printer and the tab the dialog opens on.
#include "app/utils/catalogues.h"
#include "app/utils/current_printer.h"
#include "support/edit_printer.h"
#include "views/device/device_bluetooth_util.h"
#include "views/device/device_page.h"
#include "views/device/device_widgets.h"
#include "views/device/set/device_set_util.h"

#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/unit_util.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/manual_ble_clock.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"

#include "../../app/app_test_env.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace device_views_test {

constexpr int WindowsBluetoothPoll = nubo::WindowsBluetooth::pollMs;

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
        // A printer an earlier test stored would count as stored in this one.
        ASSERT_TRUE(CacheHelper::eraseDocuments());
        nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
        Catalogues::instance().printer_config.set({DeviceConfigBean(QStringLiteral("XY")), DeviceConfigBean(QStringLiteral("LAB"))});
        CurrentPrinter::instance().set(DeviceBean());
        Bluetooth::connected = Bluetooth::connecting = false;
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
    }
    void TearDown() override { AppOverlay::setToastSink({}); }
};

} // namespace device_views_test

using namespace device_views_test;

TEST_F(DeviceViews, ScanResultsAreListedOncePerAddressCatalogueModelsFirstThenByStrongerSignal)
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
        {scanned("05", QStringLiteral("Other 1"), -20), {"XY 100", "Other 1", "Other 1"}}, // another of that name
        {scanned("06", QStringLiteral("LAB 7"), -50), {"LAB 7", "XY 100", "Other 1", "Other 1"}},
        {scanned("07", QStringLiteral("XY 300"), -70), {"LAB 7", "XY 300", "XY 100", "Other 1", "Other 1"}},
    };
    for (const Step &step : steps) {
        util.onScanResult(step.device);
        QStringList names;
        for (const auto &device : util.devices)
            names << device->name().value_or(QString());
        EXPECT_EQ(names, step.listed) << step.device->mac().toStdString();
    }
    EXPECT_EQ(util.devices.last()->rssi(), -40) << "the first advertisement of a printer is kept";
    EXPECT_EQ(util.devices[3]->mac(), "05") << "the stronger of the two printers named alike comes first";
}

TEST_F(DeviceViews, PrintersOfOneNameAreToldApartByTheEndOfTheirAddress)
{
    const QList<DeviceBluetoothUtil::Device> listed = {
        scanned("C4:11:90:00:3A:7F", QStringLiteral("Tagwell Fake"), -40),
        scanned("C4:11:90:00:b2:0e", QStringLiteral("Tagwell Fake"), -50),
        scanned("C4:11:90:00:00:01", QStringLiteral("Shelf"), -60),
        scanned("2f9d0c1e-77aa-4b6e-9e55-0c2a6d1f4e81", QStringLiteral("Kitchen"), -70),
        scanned("a1b2c3d4-0000-4000-8000-00000000ab12", QStringLiteral("Kitchen"), -80),
    };
    DeviceBluetoothWidget widget(false, true, listed, [] {}, [](const DeviceBluetoothUtil::Device &) {});
    QStringList rows;
    for (const DeviceCell *cell : widget.findChildren<DeviceCell *>())
        rows << cell->title()->text();
    EXPECT_EQ(rows, (QStringList{"Tagwell Fake · 3A:7F", "Tagwell Fake · B2:0E", "Shelf", "Kitchen · F4E81",
                                 "Kitchen · 0AB12"}));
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

TEST_F(DeviceViews, WithoutAnAdapterSwitchedOnTheBluetoothTabSaysSo)
{
    const auto shows = [](QWidget &widget, const QString &text) {
        for (const QLabel *label : widget.findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    };
    fake->setPoweredOn(false);
    DevicePage page(CurrentPrinter::instance(), eventBus(), clock);
    page.setTab(DevicePage::bluetoothTab);
    clock->advance(WindowsBluetoothPoll);
    EXPECT_FALSE(page.bluetoothUtil().adapterOn);
    EXPECT_FALSE(page.bluetoothUtil().searching);
    EXPECT_TRUE(shows(page, LocaleTextUtil::text(QStringLiteral("hint_bluetooth_off"))));

    // Switched on: discovery starts and, with nothing found, the tab says there is no printer yet.
    fake->setPoweredOn(true);
    clock->advance(DeviceBluetoothUtil::adapterWaitMs);
    EXPECT_TRUE(page.bluetoothUtil().adapterOn);
    nubo::WindowsBluetooth::instance().stopDiscovery();
    clock->advance(WindowsBluetoothPoll);
    EXPECT_TRUE(shows(page, LocaleTextUtil::text(QStringLiteral("empty_search_device"))));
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 60000));
    ASSERT_TRUE(connecting.result());
    EXPECT_TRUE(Bluetooth::connected);
    EXPECT_TRUE(CurrentPrinter::instance().device().bluetooth);

    DevicePage page(CurrentPrinter::instance(), eventBus(), quick);
    EXPECT_EQ(page.currentTab(), DevicePage::bluetoothTab);
    // The bar's disconnect: discovery starts again only once the printer has been let go.
    page.bluetoothUtil().stopDiscovery();
    page.bluetoothUtil().disconnect();
    EXPECT_TRUE(printer->log.contains("disconnect AA"));
    EXPECT_TRUE(printer->isLinked("AA"));
    EXPECT_FALSE(nubo::WindowsBluetooth::instance().isDiscovery());
    ASSERT_TRUE(QTest::qWaitFor([&] { return nubo::WindowsBluetooth::instance().isDiscovery(); }, 60000));
    EXPECT_FALSE(printer->isLinked("AA"));

    connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "XY 100", -40}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished() && Bluetooth::connected; }, 60000));
    printer->log.clear();
    const DeviceBean office(QStringLiteral("Office Laser"), QStringLiteral("Office Laser"));
    page.onDriver(office);
    EXPECT_TRUE(printer->log.contains("disconnect AA"));
    EXPECT_EQ(CurrentPrinter::instance().device().name, "Office Laser");
    EXPECT_FALSE(CurrentPrinter::instance().device().bluetooth);
}

TEST_F(DeviceViews, TheDialogShowsEachChangeOfItsPrinterAtOnce)
{
    CurrentPrinter printer;
    DevicePage page(printer, eventBus(), clock);
    const auto shows = [&page](const QString &text) {
        for (const QLabel *label : page.findChildren<QLabel *>())
            if (label->text() == text && label->isVisibleTo(&page))
                return true;
        return false;
    };
    EXPECT_TRUE(shows(LocaleTextUtil::text(QStringLiteral("hint_device_not_connected"))));
    printer.set(DeviceBean(QStringLiteral("Office Laser"), QStringLiteral("Office Laser")));
    EXPECT_TRUE(shows(QStringLiteral("Office Laser")));
    // A Bluetooth printer not connected has no name to show.
    DeviceBean bluetooth(QStringLiteral("XY 100"), QStringLiteral("AA"));
    bluetooth.bluetooth = true;
    printer.set(bluetooth);
    EXPECT_FALSE(shows(QStringLiteral("Office Laser")));
    EXPECT_TRUE(shows(LocaleTextUtil::text(QStringLiteral("hint_device_not_connected"))));
}

TEST_F(DeviceViews, TheDialogOpensOnTheTabOfTheCurrentPrinter)
{
    DeviceBean bluetooth(QStringLiteral("XY 100"), QStringLiteral("AA"));
    bluetooth.bluetooth = true;
    for (const auto &[current, tab] : {std::pair{bluetooth, int(DevicePage::bluetoothTab)},
                                       std::pair{DeviceBean(QStringLiteral("Laser"), QStringLiteral("Laser")),
                                                 int(DevicePage::driverTab)}}) {
        CurrentPrinter::instance().set(current);
        DevicePage page(CurrentPrinter::instance(), eventBus(), clock);
        EXPECT_EQ(page.currentTab(), tab) << current.name.toStdString();
    }
}

namespace device_views_test {

// The settings dialog's controller over a printer configuration, the lists in English and in millimetres.
class DeviceSettings : public DeviceViews {
protected:
    void SetUp() override
    {
        DeviceViews::SetUp();
        EXPECT_TRUE(CacheUtil::setUnit(UnitType::mm));
        Catalogues::instance().loadPrinterSetting();
    }
    static DeviceBean printer(const QString &name, const std::function<void(DeviceConfigBean &)> &change = {})
    {
        DeviceBean device(name, QStringLiteral("AA"));
        device.bluetooth = true;
        device.attribute.name = name;
        if (change)
            change(device.attribute);
        return device;
    }
    // Stores the printer as the one connected last and makes it current.
    static void store(const DeviceBean &device)
    {
        EXPECT_TRUE(CurrentPrinter::instance().remember(device, true));
        CurrentPrinter::instance().set(device);
    }
    static DeviceConfigBean stored() { return *AttributeTool::storedAttribute(QStringLiteral("AA")); }
};

QList<int> speedValues(const DeviceSetUtil &util)
{
    QList<int> values;
    for (const PrintSpeedBean &speed : util.speedOptions)
        values << speed.value;
    return values;
}

QList<int> range(int first, int last)
{
    QList<int> values;
    for (int v = first; v <= last; ++v)
        values << v;
    return values;
}

} // namespace device_views_test

TEST_F(DeviceSettings, ATsplPrinterWithTheDefaultsOpensOnThem)
{
    CurrentPrinter::instance().set(printer(QStringLiteral("XY 100")));
    DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
    EXPECT_EQ(util.speedText(util.speed), "Default");
    EXPECT_EQ(DeviceSetUtil::densityText(util.densityValue), "Default");
    EXPECT_EQ(util.printAfter.printAfterDes, "No action");
    EXPECT_EQ(util.printMethod.printMethodDes, "Heat sensitive");
    EXPECT_EQ(util.printVirtualize.printMethodDes, "Solid line");
    EXPECT_EQ(util.paper.paperTypeDes, "Gap paper");
    EXPECT_EQ(QStringList({util.contentMarginText.text(), util.marginText.text(), util.offsetText.text(),
                           util.offsetXText.text(), util.offsetYText.text()}),
              QStringList({"1", "3", "0", "0", "0"}));

    CurrentPrinter::instance().set(printer(QStringLiteral("XY 100"), [](DeviceConfigBean &c) {
        c.command = QStringLiteral("ESC");
        c.enable_density_set = c.enable_location_set = true;
    }));
    DeviceSetUtil esc(CurrentPrinter::instance(), Catalogues::instance(), clock);
    EXPECT_EQ(esc.escDensity.densityDes, "Middle");
    EXPECT_EQ(esc.escLocation.locationDes, "Center");
}

TEST_F(DeviceSettings, OfferedSpeedsAndDensitiesFollowTheCatalogueWithinTheirLimits)
{
    struct Case {
        QString name;
        int speedMin, speedMax, densityMin, densityMax;
        QList<int> speeds, densities;
        int afterActions;
    };
    const QList<Case> cases = {
        {QStringLiteral("Unknown 9"), 3, 8, 2, 4, QList<int>{0} + range(1, 12), QList<int>{0} + range(1, 15), 5},
        {QStringLiteral("XY 100"), 3, 8, 2, 4, QList<int>{0} + range(3, 8), QList<int>{0} + range(2, 4), 5},
        {QStringLiteral("XY 100"), 0, 20, -1, 30, QList<int>{0} + range(1, 12), QList<int>{0} + range(1, 15), 5},
    };
    for (const Case &c : cases) {
        CurrentPrinter::instance().set(printer(c.name, [&](DeviceConfigBean &config) {
            config.speed_min = c.speedMin;
            config.speed_max = c.speedMax;
            config.density_min = c.densityMin;
            config.density_max = c.densityMax;
        }));
        DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
        EXPECT_EQ(speedValues(util), c.speeds) << c.name.toStdString() << c.speedMin;
        EXPECT_EQ(util.densityOptions, c.densities) << c.name.toStdString() << c.densityMin;
        EXPECT_EQ(util.printAfterOptions.size(), c.afterActions);
        EXPECT_EQ(util.speedText(util.speedOptions.first()), "Default");
    }
}

TEST_F(DeviceSettings, RowsFollowTheCommandLanguageAndTheModel)
{
    struct Case {
        const char *what;
        std::function<void(DeviceConfigBean &)> model;
        // speed, after, escDensity, horizontal, lineDot, paperMargin, calibration
        std::array<bool, 7> rows;
        int papers;
    };
    const QList<Case> cases = {
        {"cpcl without actions", [](DeviceConfigBean &c) { c.command = QStringLiteral("CPCL"); },
         {false, false, false, true, false, false, false}, 3},
        {"cpcl with actions and calibration",
         [](DeviceConfigBean &c) {
             c.command = QStringLiteral("CPCL");
             c.print_after_list = {QStringLiteral("CUT")};
             c.enable_calibration = true;
         },
         {false, true, false, true, false, false, true}, 3},
        {"quillet esc",
         [](DeviceConfigBean &c) {
             c.command = QStringLiteral("ESC");
             c.is_quillet_print = true;
             c.enable_density_set = true;
         },
         {false, false, true, false, true, false, false}, 1},
        {"tspl on continuous paper", [](DeviceConfigBean &c) { c.paperType = 1; },
         {true, true, false, true, false, false, false}, 3},
    };
    for (const Case &c : cases) {
        CurrentPrinter::instance().set(printer(QStringLiteral("XY 100"), c.model));
        DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
        const std::array<bool, 7> shown = {util.isShowSpeed(), util.isShowPrintAfter(), util.isShowESCDensity(),
                                           util.isShowHorizontal(), util.isShowLineDot(), util.isShowPaperMargin(),
                                           util.isShowCalibration()};
        EXPECT_EQ(shown, c.rows) << c.what;
        EXPECT_EQ(util.paperOptions.size(), c.papers) << c.what;
    }
    CurrentPrinter::instance().set(printer(QStringLiteral("XY 100"), [](DeviceConfigBean &c) {
        c.command = QStringLiteral("ESC");
        c.is_quillet_print = true;
    }));
    DeviceSetUtil quillet(CurrentPrinter::instance(), Catalogues::instance(), clock);
    EXPECT_EQ(quillet.paperOptions.first().paperTypeDes, "Continuous paper");

    // Continuous paper hides the calibration at once; the spacing row follows the stored paper type.
    CurrentPrinter::instance().set(
        printer(QStringLiteral("XY 100"), [](DeviceConfigBean &c) { c.enable_calibration = true; }));
    DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
    EXPECT_TRUE(util.isShowCalibration());
    util.paper = util.paperOptions[1];
    EXPECT_FALSE(util.isShowCalibration());
    EXPECT_TRUE(util.isShowPaperMargin());
}

namespace {

// What a confirm answered, once it did.
bool answer(QFuture<bool> sent)
{
    EXPECT_TRUE(QTest::qWaitFor([&] { return sent.isFinished(); }, 60000));
    return sent.isFinished() && sent.resultCount() > 0 && sent.result();
}

} // namespace

TEST_F(DeviceSettings, ConfirmKeepsUneditedLengthsAndConvertsInches)
{
    store(printer(QStringLiteral("XY 100"), [](DeviceConfigBean &c) {
        c.print_margin = 3.7;
        c.print_offset_x = 25.4;
        c.print_speed_value = 4;
        c.enable_def_speed = false;
        c.is_quillet_print = false;
    }));
    {
        DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
        EXPECT_EQ(util.marginText.text(), "3");
        EXPECT_EQ(util.speed.value, 4);
        util.speed = util.speedOptions.first();
        ASSERT_TRUE(answer(util.onSend()));
        EXPECT_DOUBLE_EQ(stored().print_margin, 3.7);
        EXPECT_TRUE(stored().enable_def_speed);
        EXPECT_EQ(stored().print_speed_value, 4) << "the default choice leaves the speed as it was";
    }
    EXPECT_TRUE(CacheUtil::setUnit(UnitType::inch));
    editPrinter([&](DeviceBean &printer) { printer.attribute = stored(); });
    {
        DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
        EXPECT_EQ(util.offsetXText.text(), "1.00");
        util.offsetYText.setText(QStringLiteral("0.50"));
        ASSERT_TRUE(answer(util.onSend()));
        EXPECT_DOUBLE_EQ(stored().print_offset_x, 25.4);
        EXPECT_DOUBLE_EQ(stored().print_offset_y, UnitUtil::mm(0.5));
    }
}

TEST_F(DeviceSettings, ConfirmFailsVisiblyWithoutAStoredPrinterAndSilentlyWhileDisconnected)
{
    CurrentPrinter::instance().set(printer(QStringLiteral("XY 100")));
    DeviceSetUtil unstored(CurrentPrinter::instance(), Catalogues::instance(), clock);
    EXPECT_FALSE(answer(unstored.onSend()));
    EXPECT_EQ(toasts, QStringList{LocaleTextUtil::text(QStringLiteral("failure_save"))});

    toasts.clear();
    store(printer(QStringLiteral("XY 100"), [](DeviceConfigBean &c) {
        c.command = QStringLiteral("ESC");
        c.enable_paper_set = true;
    }));
    DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), clock);
    util.paper = util.paperOptions[1];
    EXPECT_FALSE(answer(util.onSend()));
    EXPECT_TRUE(toasts.isEmpty());
    EXPECT_EQ(stored().paperType, 0) << "nothing is saved";
}

TEST_F(DeviceSettings, CalibrationSendsThePaperTypeOfThePrintersFamilyThenLearnsTheGap)
{
    auto quick = std::make_shared<fakeble::QuickBleClock>();
    auto peripheral = std::make_shared<fakeble::FakeBleCentral>(quick);
    peripheral->addPeripheral(fakeble::labelPrinter("AA", "XY 100"));
    nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(peripheral, quick));

    CurrentPrinter::instance().set(printer(QStringLiteral("XY 100")));
    DeviceSetUtil offline(CurrentPrinter::instance(), Catalogues::instance(), quick);
    offline.learnLabelGap();
    EXPECT_EQ(toasts, QStringList{LocaleTextUtil::text(QStringLiteral("print_disconnect"))});

    auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "XY 100", -40}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 60000));
    ASSERT_TRUE(connecting.result());
    struct Case {
        bool m8;
        int paperType;
        QByteArray command;
    };
    for (const Case &c : {Case{true, 2, QByteArray::fromHex("10ff8401")}, Case{false, 2, QByteArray::fromHex("10ff100300")},
                          Case{false, 0, QByteArray::fromHex("10ff100302")}, Case{true, 7, QByteArray::fromHex("10ff8400")}}) {
        editPrinter([&](DeviceBean &printer) { printer.attribute.is_m8_model = c.m8; });
        editPrinter([&](DeviceBean &printer) { printer.attribute.paperType = c.paperType; });
        peripheral->chunks.clear();
        DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), quick);
        util.learnLabelGap();
        ASSERT_TRUE(QTest::qWaitFor([&] { return peripheral->received("AA").endsWith(QByteArray::fromHex("10ff03")); }, 60000));
        // The print manager's own queries after connecting may come in between.
        const QByteArray sent = peripheral->received("AA");
        const qsizetype paperType = sent.indexOf(c.command);
        EXPECT_GE(paperType, 0) << c.m8 << c.paperType << sent.toHex().toStdString();
        EXPECT_GT(sent.lastIndexOf(QByteArray::fromHex("10ff03")), paperType);
        for (const QByteArray &other : {QByteArray::fromHex("10ff84"), QByteArray::fromHex("10ff1003")}) {
            if (!c.command.startsWith(other)) {
                EXPECT_FALSE(sent.contains(other)) << "only the family's own paper-type command";
            }
        }
        EXPECT_EQ(PrinterManager::instance().readMark(), ReadMark::OPERATE_LEARN_GAP);
    }
}

TEST_F(DeviceSettings, ASecondConfirmWhileTheFirstWritesIsIgnored)
{
    auto quick = std::make_shared<fakeble::QuickBleClock>();
    auto peripheral = std::make_shared<fakeble::FakeBleCentral>(quick);
    peripheral->addPeripheral(fakeble::labelPrinter("AA", "XY 100"));
    nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(peripheral, quick));
    auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "XY 100", -40}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 60000));
    ASSERT_TRUE(connecting.result());
    editPrinter([&](DeviceBean &printer) { printer.attribute.command = QStringLiteral("ESC"); });
    editPrinter([&](DeviceBean &printer) { printer.attribute.enable_density_set = true; });
    peripheral->latencyMs = 50;

    DeviceSetUtil util(CurrentPrinter::instance(), Catalogues::instance(), quick);
    util.escDensity = util.escDensityOptions.last();
    QFuture<bool> first = util.onSend();
    QFuture<bool> second = util.onSend();
    ASSERT_FALSE(first.isFinished()) << "the second press comes while the first is writing";
    EXPECT_FALSE(answer(second));
    EXPECT_TRUE(answer(first));
    EXPECT_EQ(peripheral->received("AA").count(QByteArray::fromHex("10ff100002")), 1);
    EXPECT_EQ(AttributeTool::storedAttribute(QStringLiteral("AA"))->esc_density_value, 2);
}
