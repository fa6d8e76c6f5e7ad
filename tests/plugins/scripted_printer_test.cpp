// The scripted printer a development run connects in place of the adapter: found by a scan, configured by
// its file on every connection, and what it receives kept in a file.
#include "app/utils/current_printer.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "fake_peripheral/scripted_printer.h"

#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "print_test_support.h"

#include "../app/app_test_env.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace printtest;

TEST(ScriptedPrinter, TheFileConfiguresEveryConnectionAndKeepsWhatItReceived)
{
    app_test::dataRoot();
    QTemporaryDir folder;
    QFile record(folder.filePath("printer.json"));
    ASSERT_TRUE(record.open(QIODevice::WriteOnly));
    record.write(R"({"name": "P72", "attribute": {"command": "ESC", "width_print_head_max": 72}})");
    record.close();
    const fakeble::PrinterConfigRead read = fakeble::readPrinterConfig(record.fileName());
    ASSERT_TRUE(read.config) << read.error.toStdString();
    EXPECT_EQ(read.config->command, "ESC");
    EXPECT_FALSE(fakeble::readPrinterConfig(folder.filePath("absent.json")).config);

    auto clock = std::make_shared<fakeble::QuickBleClock>();
    fakeble::ScriptedPrinter printer(*read.config, clock, folder.filePath("received.bin"));
    PrinterManager::instance().setClock(clock);
    const QString id = QString::fromLatin1(fakeble::ScriptedPrinter::id);
    for (int connection = 0; connection < 2; ++connection) {
        SCOPED_TRACE(connection);
        auto connecting = Bluetooth::instance().connectDevice(
            nubo::WindowsBluetoothDevice({id, QString::fromLatin1(fakeble::ScriptedPrinter::name), -40}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 60000));
        ASSERT_TRUE(connecting.result());
        // The print manager takes the catalogue's defaults for the unknown name; the file's come next.
        ASSERT_TRUE(QTest::qWaitFor([] { return CurrentPrinter::instance().device().attribute.command == "ESC"; }, 60000));
        EXPECT_EQ(CurrentPrinter::instance().device().mac, id);
        EXPECT_EQ(CurrentPrinter::instance().device().attribute.width_print_head_max, 72);
        PrinterManager::instance().disconnect();
        ASSERT_TRUE(QTest::qWaitFor([] { return !Bluetooth::connected; }, 60000));
    }

    // Connected twice and given nothing, it has made no file: a run that stops before it prints leaves none.
    EXPECT_FALSE(QFile::exists(folder.filePath("received.bin")));

    // The file has what was written a moment later, without being asked; at once when asked.
    printer.central().writeWithResponse(id, {}, "SIZE", [](const QString &) {});
    const auto kept = [&] {
        QFile received(folder.filePath("received.bin"));
        return received.open(QIODevice::ReadOnly) ? received.readAll() : QByteArray();
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == "SIZE"; }, 60000));
    printer.central().writeWithResponse(id, {}, "MORE", [](const QString &) {});
    printer.flushReceived();
    EXPECT_EQ(kept(), "SIZEMORE");
}

// A record it could not keep (a full disk, here the device that is always full) is said with its reason, and
// nothing more is written after it; a record kept whole says nothing.
TEST(ScriptedPrinter, ARecordOnAFullDiskSaysWhyItWasNotKept)
{
    app_test::dataRoot();
    QTemporaryDir folder;
    const QString id = QString::fromLatin1(fakeble::ScriptedPrinter::id);
    auto clock = std::make_shared<fakeble::QuickBleClock>();
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "a full disk" : "room enough");
        fakeble::ScriptedPrinter printer(DeviceConfigBean(), clock,
                                         full ? QStringLiteral("/dev/full") : folder.filePath("received.bin"));
        const QByteArray page(4096, 'x');
        printer.central().writeWithResponse(id, {}, page, [](const QString &) {});
        EXPECT_FALSE(printer.recordFailure());
        printer.flushReceived();
        const std::optional<QString> why = printer.recordFailure();
        EXPECT_EQ(why.has_value(), full);
        if (full) {
            EXPECT_TRUE(why->contains(QStringLiteral("/dev/full"))) << why->toStdString();
        }
    }
}
