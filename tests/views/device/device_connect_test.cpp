// Connecting from the printer dialog when the connection fails: the failure is logged and said, the
// connecting flag is cleared, and the dialog stays open with its list.
#include "views/device/device_page.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/app_services.h"
#include "app/utils/current_printer.h"
#include "app/utils/cache/settings.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_loading_widget.h"
#include "design/overlay_manager.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "views/dialog/dialog_registry.h"

#include "support/wait_until.h"
#include "views/dialog/dialog_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>

class DeviceConnect : public DialogFixture {
protected:
    std::shared_ptr<fakeble::QuickBleClock> clock = std::make_shared<fakeble::QuickBleClock>();
    std::shared_ptr<fakeble::FakeBleCentral> fake = std::make_shared<fakeble::FakeBleCentral>(clock);
    QStringList messages;

    void SetUp() override
    {
        DialogFixture::SetUp();
        nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
        Bluetooth::connected = Bluetooth::connecting = false;
        CurrentPrinter::instance().set(DeviceBean());
        AppOverlay::setToastSink([this](const QString &text) { messages << text; });
        DevicePage::installPage(AppServices::application());
    }
    void TearDown() override
    {
        dismissPrinterDialog();
        AppOverlay::setToastSink({});
        DialogFixture::TearDown();
    }
};

TEST_F(DeviceConnect, AFailedConnectionIsLoggedAndSaidAndTheDialogStaysOpen)
{
    fake->addPeripheral(fakeble::labelPrinter("AA", "XY 100"));
    fake->connectError = QStringLiteral("[bluetooth-windows] the printer refused the connection");
    showPrinterDialog();
    settle();
    DevicePage *page = top<DevicePage>();
    ASSERT_NE(page, nullptr);
    DeviceBluetoothUtil &util = page->bluetoothUtil();
    ASSERT_TRUE(waitUntil([&] { return util.devices.size() == 1; }));

    const QFuture<bool> connecting = util.connectDevice(util.devices.first());
    waitFor(connecting);
    ASSERT_TRUE(connecting.isFinished());
    EXPECT_FALSE(connecting.result());
    EXPECT_FALSE(Bluetooth::connecting);
    EXPECT_FALSE(Bluetooth::connected);
    ASSERT_FALSE(ErrorLog::read().isEmpty());
    const QString logged = ErrorLog::read().last().error;
    EXPECT_TRUE(logged.startsWith(QString::fromUtf8(Bluetooth::connectErrorPrefix))) << logged.toStdString();
    EXPECT_TRUE(logged.contains("the printer refused the connection")) << logged.toStdString();
    EXPECT_EQ(messages, QStringList{"Connection Failed"});
    EXPECT_TRUE(checkPrinterDialog());
    EXPECT_EQ(util.devices.size(), 1) << "the list stays as it was";
    EXPECT_FALSE(OverlayManager::instance().loadingView()) << "the connecting overlay is gone";
}

TEST_F(DeviceConnect, TheConnectingOverlaySaysItsSentenceAsTranslatedWithNothingAdded)
{
    fake->addPeripheral(fakeble::labelPrinter("AA", "XY 100"));
    fake->connectHangs = true;
    showPrinterDialog();
    settle();
    DevicePage *page = top<DevicePage>();
    ASSERT_NE(page, nullptr);
    DeviceBluetoothUtil &util = page->bluetoothUtil();
    ASSERT_TRUE(waitUntil([&] { return util.devices.size() == 1; }));

    for (const char *language : {"en_US", "de_DE", "ru_RU", "ja_JP"}) {
        ASSERT_TRUE(AppSettings::language.set(QString::fromLatin1(language)));
        LocaleUtil::updateLocal();
        LocaleTextUtil::loadData();
        Bluetooth::connecting = false;
        const QFuture<bool> connecting = util.connectDevice(util.devices.first());
        auto *loading = qobject_cast<BNLoadingWidget *>(OverlayManager::instance().loadingView());
        ASSERT_NE(loading, nullptr) << language;
        ASSERT_NE(loading->messageLabel(), nullptr) << language;
        EXPECT_EQ(loading->messageLabel()->text(), LocaleTextUtil::text("print_connecting")) << language;
        OverlayManager::instance().closeLoading();
        settle();
    }
    EXPECT_TRUE(AppSettings::language.set(QString()));
    LocaleUtil::updateLocal();
    LocaleTextUtil::loadData();
    Bluetooth::connecting = false;
}
