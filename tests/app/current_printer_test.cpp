#include "app/utils/app_overlay.h"
#include "app/utils/app_util.h"
#include "app/utils/attribute_tool.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/printer_status.h"
#include "app/utils/service_locator.h"
#include "app_test_env.h"
#include "fake_printer_status.h"

#include <gtest/gtest.h>

namespace {

using app_test::FakeStatus;

class CurrentPrinter : public ::testing::Test {
protected:
    void SetUp() override
    {
        app_test::dataRoot();
        EXPECT_TRUE(CacheHelper::eraseDocuments());
        EXPECT_TRUE(AppSettings::language.set("en_US"));
        LocaleUtil::updateLocal();
        EXPECT_TRUE(CacheHelper::remove("KEY_CUR_DEVICE"));
        AppUtil::cur_device = DeviceBean();
        AppUtil::setCurDeviceName();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
    }
    void TearDown() override
    {
        ServiceLocator::instance().remove<PrinterStatus>();
        AppOverlay::setToastSink({});
    }

    static FakeStatus *registerStatus()
    {
        auto status = std::make_unique<FakeStatus>();
        FakeStatus *raw = status.get();
        ServiceLocator::instance().put<PrinterStatus>(std::unique_ptr<PrinterStatus>(std::move(status)));
        return raw;
    }
    static DeviceBean bluetooth(const QString &name, const QString &mac)
    {
        DeviceBean device(name, mac);
        device.bluetooth = true;
        return device;
    }

    QStringList toasts;
};

TEST_F(CurrentPrinter, StoredPrintersAreKeyedByTheDigestOfTheirAddressAsWritten)
{
    EXPECT_FALSE(CacheUtil::writeDevice(bluetooth("", "DC:0D:30:AA:BB:CC"), true));
    EXPECT_FALSE(CacheUtil::writeDevice(bluetooth("T2", ""), true));
    EXPECT_TRUE(CacheUtil::readAllStoredDeviceKeys().isEmpty());
    EXPECT_EQ(AppUtil::cur_device.name, "");

    const QString upper = "6cfb6b881901bcdd308e8bc3e5bdcdf0";
    const QString lower = "883252d7102401979cf6382adc94a373";
    ASSERT_TRUE(CacheUtil::writeDevice(bluetooth("T2", "DC:0D:30:AA:BB:CC"), true));
    ASSERT_TRUE(CacheUtil::writeDevice(bluetooth("T2 other", "dc:0d:30:aa:bb:cc"), true));
    EXPECT_EQ(CacheUtil::readAllStoredDeviceKeys(), (QStringList{lower, upper}));
    // Connecting a known printer again moves it to the front without a second entry.
    ASSERT_TRUE(CacheUtil::writeDevice(bluetooth("T2", "DC:0D:30:AA:BB:CC"), true));
    EXPECT_EQ(CacheUtil::readAllStoredDeviceKeys(), (QStringList{upper, lower}));
    EXPECT_EQ(AppUtil::cur_device.mac, "DC:0D:30:AA:BB:CC");
    EXPECT_EQ(CacheUtil::getCurDevice().mac, "DC:0D:30:AA:BB:CC");

    // Settings written without connecting update the current printer of that address, and store a new
    // printer without listing it.
    DeviceBean changed = bluetooth("T2 renamed", "DC:0D:30:AA:BB:CC");
    ASSERT_TRUE(CacheUtil::writeDevice(changed));
    EXPECT_EQ(AppUtil::cur_device.name, "T2 renamed");
    ASSERT_TRUE(CacheUtil::writeDevice(bluetooth("T9", "00:11")));
    EXPECT_EQ(AppUtil::cur_device.name, "T2 renamed");
    EXPECT_EQ(CacheUtil::readAllStoredDeviceKeys(), (QStringList{upper, lower}));
    ASSERT_TRUE(CacheUtil::readDeviceByKey(AttributeTool::generateKey("00:11")));
    EXPECT_EQ(CacheUtil::readDeviceByKey(AttributeTool::generateKey("00:11"))->name, "T9");
    EXPECT_EQ(CacheUtil::readDeviceByKey(upper)->name, "T2 renamed");
    EXPECT_FALSE(CacheUtil::readDeviceByKey("0123"));
}

TEST_F(CurrentPrinter, APrinterCanPrintWhenItIsASystemPrinterOrAConnectedBluetoothOne)
{
    FakeStatus *status = registerStatus();
    const QString notConnected = "Device not connected";
    struct Case {
        DeviceBean device;
        bool connected;
        bool canPrint;
        QString shown;
    };
    const Case cases[] = {
        {DeviceBean("Office", "Office"), false, true, "Office"},
        {bluetooth("T2", "AA"), false, false, notConnected},
        {bluetooth("T2", "AA"), true, true, "T2"},
        {DeviceBean(), false, true, notConnected},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.shown.toStdString() + (c.connected ? " connected" : ""));
        status->connected = c.connected;
        EXPECT_TRUE(CacheUtil::setCurDevice(c.device));
        EXPECT_EQ(AppUtil::printerCheck(), c.canPrint);
        EXPECT_EQ(AppUtil::printerCanSet().result(), c.canPrint);
        EXPECT_EQ(AppUtil::cur_device_name(), c.shown);
    }

    // Nothing registered: a Bluetooth printer counts as not connected.
    ServiceLocator::instance().remove<PrinterStatus>();
    EXPECT_TRUE(CacheUtil::setCurDevice(bluetooth("T2", "AA")));
    EXPECT_FALSE(AppUtil::printerCheck());
    EXPECT_FALSE(AppUtil::printerCannotPrint());
}

TEST_F(CurrentPrinter, BusyPrintersRefuseAnotherJobWithTheirOwnMessage)
{
    FakeStatus *status = registerStatus();
    EXPECT_TRUE(CacheUtil::setCurDevice(bluetooth("T2", "AA")));
    EXPECT_FALSE(AppUtil::printerCannotPrint());
    status->busy = true;
    status->jobs = 9;
    EXPECT_TRUE(AppUtil::printerCannotPrint());
    EXPECT_EQ(toasts, QStringList{"Please wait..."});

    EXPECT_TRUE(CacheUtil::setCurDevice(DeviceBean("Office", "Office")));
    status->jobs = AppUtil::systemJobLimit - 1;
    EXPECT_FALSE(AppUtil::printerCannotPrint());
    status->jobs = AppUtil::systemJobLimit;
    EXPECT_TRUE(AppUtil::printerCannotPrint());
    EXPECT_EQ(toasts.value(1), "Frequent operations, please wait...");
}

} // namespace
