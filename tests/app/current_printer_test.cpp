/*
 * Drives the one CurrentPrinter instance through set(), store(), remember() and refresh(), and
 * checks what it then answers, shows, signals and leaves in the device cache. The connection and
 * job state comes from a FakeStatus that a test puts into the service locator and alters through a
 * raw pointer between calls. Refusals are seen as toasts, caught by a sink in place of the screen.
 * The instance, the cache, the locator and the sink outlive a single test, so the fixture resets
 * them around it, and a test that needs a status has to register it first.
 */
#include "app/utils/app_overlay.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_util.h"
#include "app/utils/printer_status.h"
#include "app/utils/service_locator.h"
#include "app_test_env.h"
#include "fake_printer_status.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

using app_test::FakeStatus;

class CurrentPrinterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The data root comes first, as the cache calls after it work on stored files. The
        // language is set before updateLocal() because the tests compare literal English texts.
        app_test::dataRoot();
        EXPECT_TRUE(CacheHelper::eraseDocuments());
        EXPECT_TRUE(AppSettings::language.set("en_US"));
        LocaleUtil::updateLocal();
        EXPECT_TRUE(CacheHelper::remove("KEY_CUR_DEVICE"));
        // The cached current device has gone and the one in memory is blanked here, so a test does
        // not start with its predecessor's printer from either place.
        CurrentPrinter::instance().set(DeviceBean());
        // The sink captures this fixture, which is why TearDown has to replace it: a later toast
        // would otherwise write into a destroyed object.
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
    }
    void TearDown() override
    {
        ServiceLocator::instance().remove<PrinterStatus>();
        AppOverlay::setToastSink({});
    }

    // The raw pointer is taken before the move, since the unique_ptr is empty afterwards. The
    // locator owns the status from then on, under the interface type PrinterStatus, so the pointer
    // may be used until remove<PrinterStatus>() is called.
    static FakeStatus *registerStatus()
    {
        auto status = std::make_unique<FakeStatus>();
        FakeStatus *raw = status.get();
        ServiceLocator::instance().put<PrinterStatus>(std::unique_ptr<PrinterStatus>(std::move(status)));
        return raw;
    }
    // Without the flag the same bean would count as a system printer, which can print with no
    // connection.
    static DeviceBean bluetooth(const QString &name, const QString &mac)
    {
        DeviceBean device(name, mac);
        device.bluetooth = true;
        return device;
    }

    // Toast texts in the order they were shown; index 1 is the second one of the test.
    QStringList toasts;
};

TEST_F(CurrentPrinterTest, StoredPrintersAreKeyedByTheDigestOfTheirAddressAsWritten)
{
    // A printer lacking its name or its address is refused even when it is said to be connected:
    // nothing is listed and the current device stays blank.
    EXPECT_FALSE(CurrentPrinter::instance().remember(bluetooth("", "DC:0D:30:AA:BB:CC"), true));
    EXPECT_FALSE(CurrentPrinter::instance().remember(bluetooth("T2", ""), true));
    EXPECT_TRUE(CacheUtil::readAllStoredDeviceKeys().isEmpty());
    EXPECT_EQ(CurrentPrinter::instance().device().name, "");

    // The two keys belong to one address in different letter case. The case is not folded before
    // the digest, so the two spellings make two stored printers.
    const QString upper = "6cfb6b881901bcdd308e8bc3e5bdcdf0";
    const QString lower = "883252d7102401979cf6382adc94a373";
    ASSERT_TRUE(CurrentPrinter::instance().remember(bluetooth("T2", "DC:0D:30:AA:BB:CC"), true));
    ASSERT_TRUE(CurrentPrinter::instance().remember(bluetooth("T2 other", "dc:0d:30:aa:bb:cc"), true));
    // The list runs from the latest connected to the oldest: the lower-case address was remembered
    // second and stands first.
    EXPECT_EQ(CacheUtil::readAllStoredDeviceKeys(), (QStringList{lower, upper}));
    // Connecting a known printer again moves it to the front without a second entry.
    ASSERT_TRUE(CurrentPrinter::instance().remember(bluetooth("T2", "DC:0D:30:AA:BB:CC"), true));
    EXPECT_EQ(CacheUtil::readAllStoredDeviceKeys(), (QStringList{upper, lower}));
    EXPECT_EQ(CurrentPrinter::instance().device().mac, "DC:0D:30:AA:BB:CC");
    EXPECT_EQ(CacheUtil::getCurDevice().mac, "DC:0D:30:AA:BB:CC");

    // Settings written without connecting update the current printer of that address, and store a new
    // printer without listing it.
    DeviceBean changed = bluetooth("T2 renamed", "DC:0D:30:AA:BB:CC");
    // With the second argument left out, the printer is remembered without being connected. Its
    // address equals the current one, so the current name changes while the order of the list does
    // not.
    ASSERT_TRUE(CurrentPrinter::instance().remember(changed));
    EXPECT_EQ(CurrentPrinter::instance().device().name, "T2 renamed");
    ASSERT_TRUE(CurrentPrinter::instance().remember(bluetooth("T9", "00:11")));
    EXPECT_EQ(CurrentPrinter::instance().device().name, "T2 renamed");
    EXPECT_EQ(CacheUtil::readAllStoredDeviceKeys(), (QStringList{upper, lower}));
    // The printer is found by its key although the list of keys leaves it out. The assertion also
    // guards the dereference that follows.
    ASSERT_TRUE(CacheUtil::readDeviceByKey(AttributeTool::generateKey("00:11")));
    EXPECT_EQ(CacheUtil::readDeviceByKey(AttributeTool::generateKey("00:11"))->name, "T9");
    EXPECT_EQ(CacheUtil::readDeviceByKey(upper)->name, "T2 renamed");
    EXPECT_FALSE(CacheUtil::readDeviceByKey("0123"));
}

TEST_F(CurrentPrinterTest, APrinterCanPrintWhenItIsASystemPrinterOrAConnectedBluetoothOne)
{
    FakeStatus *status = registerStatus();
    const QString notConnected = "Device not connected";
    // The connected flag is fed to the fake status; canPrint and shown are what CurrentPrinter
    // must answer for it.
    struct Case {
        DeviceBean device;
        bool connected;
        bool canPrint;
        QString shown;
    };
    // Rows two and three differ in the connection alone, which decides both the answer and the
    // name. The blank device of the last row is not a Bluetooth one, so it can print, but having
    // no name it shows the not-connected text.
    const Case cases[] = {
        {DeviceBean("Office", "Office"), false, true, "Office"},
        {bluetooth("T2", "AA"), false, false, notConnected},
        {bluetooth("T2", "AA"), true, true, "T2"},
        {DeviceBean(), false, true, notConnected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + (c.connected ? " connected" : ""));
        // Set before store(), so that the device arrives with the row's connection state already
        // in place.
        status->connected = c.connected;
        EXPECT_TRUE(CurrentPrinter::instance().store(c.device));
        EXPECT_EQ(CurrentPrinter::instance().canPrint(), c.canPrint);
        // canSet() gives its answer through result() and must agree with canPrint().
        EXPECT_EQ(CurrentPrinter::instance().canSet().result(), c.canPrint);
        EXPECT_EQ(CurrentPrinter::instance().shownName(), c.shown);
    }

    // Nothing registered: a Bluetooth printer counts as not connected.
    ServiceLocator::instance().remove<PrinterStatus>();
    // The locator owned the status, so the raw pointer must not be used from here on.
    EXPECT_TRUE(CurrentPrinter::instance().store(bluetooth("T2", "AA")));
    EXPECT_FALSE(CurrentPrinter::instance().canPrint());
    EXPECT_FALSE(CurrentPrinter::instance().refusesAnotherJob());
}

TEST_F(CurrentPrinterTest, BusyPrintersRefuseAnotherJobWithTheirOwnMessage)
{
    FakeStatus *status = registerStatus();
    EXPECT_TRUE(CurrentPrinter::instance().store(bluetooth("T2", "AA")));
    EXPECT_FALSE(CurrentPrinter::instance().refusesAnotherJob());
    // For a Bluetooth printer the busy flag decides. The job count is raised as well, yet the
    // toast is the plain waiting text and not the one about frequent operations.
    status->busy = true;
    status->jobs = 9;
    EXPECT_TRUE(CurrentPrinter::instance().refusesAnotherJob());
    EXPECT_EQ(toasts, QStringList{"Please wait..."});

    EXPECT_TRUE(CurrentPrinter::instance().store(DeviceBean("Office", "Office")));
    // The busy flag is still true here, so the accepted job shows that a system printer goes by
    // its job count. The limit itself is already refused: one below it passes, the limit does not.
    status->jobs = CurrentPrinter::systemJobLimit - 1;
    EXPECT_FALSE(CurrentPrinter::instance().refusesAnotherJob());
    status->jobs = CurrentPrinter::systemJobLimit;
    EXPECT_TRUE(CurrentPrinter::instance().refusesAnotherJob());
    // The accepted call in between added no toast, so this text is the second. value() gives an
    // empty string if it is absent, which fails the comparison without an out-of-range access.
    EXPECT_EQ(toasts.value(1), "Frequent operations, please wait...");
}

// Screens redraw on changed(): one signal per change, whether the device, its shown name or both differ,
// and none when nothing does.
TEST_F(CurrentPrinterTest, EachChangeIsToldOnceAndASameStateNotAtAll)
{
    FakeStatus *status = registerStatus();
    CurrentPrinter &printer = CurrentPrinter::instance();
    // Created after SetUp has blanked the device, so that reset is not counted.
    QSignalSpy changed(&printer, &CurrentPrinter::changed);
    // Counts the signals since the last call and clears them, so an expectation covers just the
    // steps between two calls.
    const auto told = [&] {
        const qsizetype count = changed.size();
        changed.clear();
        return count;
    };

    printer.set(DeviceBean("Office", "Office"));
    EXPECT_EQ(told(), 1) << "a new device and its new name";
    printer.set(DeviceBean("Office", "Office"));
    EXPECT_EQ(told(), 0);
    printer.set(bluetooth("T2", "AA"));
    EXPECT_EQ(printer.shownName(), "Device not connected");
    EXPECT_EQ(told(), 1);
    // Name and address are those already set; the dpi alone makes the device a different one.
    DeviceBean finer = bluetooth("T2", "AA");
    finer.attribute.dpi = "300";
    printer.set(finer);
    EXPECT_EQ(told(), 1) << "the same name, other settings";

    status->connected = true;
    // The device is unchanged, but its shown name goes from the not-connected text to "T2", which
    // is one signal. The second refresh finds the same name and stays silent.
    EXPECT_EQ(printer.refresh(), "T2");
    EXPECT_EQ(told(), 1);
    EXPECT_EQ(printer.refresh(), "T2");
    EXPECT_EQ(told(), 0);

    // Storing tells as setting does, and a printer remembered without connecting changes the current one
    // only when it is the same printer.
    ASSERT_TRUE(printer.store(DeviceBean("Office", "Office")));
    EXPECT_EQ(told(), 1);
    ASSERT_TRUE(printer.remember(bluetooth("T9", "00:11")));
    EXPECT_EQ(told(), 0);
    EXPECT_EQ(printer.device().name, "Office");
    ASSERT_TRUE(printer.remember(bluetooth("T9", "00:11"), true));
    EXPECT_EQ(told(), 1);
    // Remembering with a connection also writes the current device to the cache, not just to
    // memory.
    EXPECT_EQ(CacheUtil::getCurDevice().name, "T9");
}

} // namespace
