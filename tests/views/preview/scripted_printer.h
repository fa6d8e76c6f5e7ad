// A scripted Bluetooth label printer, connected through the real Bluetooth layer and made the current
// device, for tests that print through the whole road.
#pragma once

#include "app/utils/cache/cache_util.h"
#include "app/utils/current_printer.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"

#include <QTest>

#include <memory>

namespace preview_test {

struct ScriptedPrinter {
    static constexpr const char *address = "AA";

    std::shared_ptr<fakeble::QuickBleClock> clock = std::make_shared<fakeble::QuickBleClock>();
    std::shared_ptr<fakeble::FakeBleCentral> fake = std::make_shared<fakeble::FakeBleCentral>(clock);

    // False when the connection failed or the current device is not the Bluetooth printer.
    bool connect()
    {
        fake->addPeripheral(fakeble::labelPrinter(address, "P1"));
        nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
        PrinterManager::instance().setClock(clock);
        auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({address, "P1", -40}));
        if (!QTest::qWaitFor([&] { return connecting.isFinished(); }, 60000) || !connecting.result())
            return false;
        DeviceBean device = CacheUtil::getCurDevice();
        device.attribute.enable_compress = false; // streams the test can read
        EXPECT_TRUE(CurrentPrinter::instance().store(device));
        CurrentPrinter::instance().set(device);
        return CurrentPrinter::instance().device().bluetooth;
    }
    QByteArray received() const { return fake->received(address); }
};

} // namespace preview_test
