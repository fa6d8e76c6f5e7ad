// A fill print through the real print road to the scripted Bluetooth printer, rather than the recorded
// entry points the other fill tests read.
#include "fill_fixture.h"

#include "../preview/scripted_printer.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"

#include <gtest/gtest.h>
#include "support/wait_for_bus.h"
#include "support/wait_until.h"

namespace fill_test {

// Drives fill prints through the print road of the printer utility into a scripted printer, so the
// tests judge the bytes received and the page state left behind. The fixture's own setup runs
// first, then the road is swapped and the printer connected; teardown disconnects before the
// fixture is taken down. The tests wait for rendering to end and the bus to drain before reading
// results.
class FillPrintRoadTest : public FillFixture {
protected:
    preview_test::ScriptedPrinter printer;
    PrinterManager &manager = PrinterManager::instance();

    void SetUp() override
    {
        FillFixture::SetUp();
        PrinterUtil::init();
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        ASSERT_TRUE(printer.connect());
        status.connected = true;
    }
    void TearDown() override
    {
        manager.disconnect();
        FillFixture::TearDown();
    }
};

} // namespace fill_test

using namespace fill_test;

TEST_F(FillPrintRoadTest, APrintOfTwoCopiesReachesTheConnectedPrinterAsOneJob)
{
    FillLogic &logic = loaded();
    logic.state().copiesController.setText(QStringLiteral("2"));
    logic.notifyTextChanged(1, QStringLiteral("15"));
    print(logic);
    EXPECT_TRUE(QTest::qWaitFor([&] { return printer.received().contains("PRINT ") && !manager.rendering(); }, 60000));
    ASSERT_TRUE(waitForBus());
    const QByteArray sent = printer.received();
    EXPECT_EQ(sent.count("PRINT "), 1);
    // The copies field travels as the second number of a single command, so 2 copies give "PRINT
    // 1,2" and not two PRINT commands.
    EXPECT_TRUE(sent.endsWith("PRINT 1,2\r\n")) << sent.right(40).toStdString();
    EXPECT_TRUE(calls.isEmpty()) << "the recorded entry points stay out of the road";
}

TEST_F(FillPrintRoadTest, APrintThePrinterRefusesKeepsThePageAsItWasAndSaysWhy)
{
    FillLogic &logic = loaded();
    // With clearing on, a print that succeeds empties the row, so "Typed" still standing below
    // shows that a refused print skips that step.
    logic.changeClearState(true);
    logic.notifyTextChanged(0, QStringLiteral("Typed"));
    // The count of chunks written so far is the index of the next one, so the first write of this
    // print fails.
    printer.fake->failWriteAt = int(printer.fake->chunks.size());
    print(logic);
    ASSERT_TRUE(::waitUntil([&] { return !manager.rendering(); }));
    ASSERT_TRUE(waitForBus());
    EXPECT_FALSE(printer.received().contains("PRINT "));
    EXPECT_EQ(logic.state().serialCounter, 0);
    EXPECT_TRUE(logic.state().fillRecords.isEmpty());
    EXPECT_EQ(logic.state().variableRows[0].text, QStringLiteral("Typed"));
    EXPECT_TRUE(toasts.contains(LocaleTextUtil::text(QStringLiteral("failure_command_send")))) << toasts.join(" | ").toStdString();

    // Once the printer takes the label again, the page moves on.
    printer.fake->failWriteAt = -1;
    print(logic);
    ASSERT_TRUE(::waitUntil([&] { return !manager.rendering(); }));
    // The count spans both attempts.
    EXPECT_EQ(printer.received().count("PRINT "), 1);
    EXPECT_EQ(logic.state().serialCounter, 1);
    EXPECT_EQ(logic.state().fillRecords.size(), 1);
}
