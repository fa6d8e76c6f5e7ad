// One print of each preview kind through the real print road to the scripted Bluetooth printer: each
// arrives as a job, and the serial-number preview's closing leaves the job's keep-awake lock alone.
#include "views/preview/pdf/preview_pdf_page.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"
#include "views/preview/template/serial/preview_template_serial_page.h"

#include "app/utils/cache/cache_util.h"
#include "fake_peripheral/fake_ble_central.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"

#include "preview_test_support.h"

#include <gtest/gtest.h>

using namespace preview_test;

namespace preview_road_test {

class HeldCount : public WakeLock {
public:
    int held = 0;
    int taken = 0;
    class Counted : public Hold {
    public:
        explicit Counted(HeldCount &lock) : m_lock(lock) { ++m_lock.held; }
        ~Counted() override { --m_lock.held; }

    private:
        HeldCount &m_lock;
    };
    std::unique_ptr<Hold> hold() override
    {
        ++taken;
        return std::make_unique<Counted>(*this);
    }
};

class PreviewPrintRoadTest : public DialogFixture {
protected:
    std::shared_ptr<fakeble::QuickBleClock> clock = std::make_shared<fakeble::QuickBleClock>();
    std::shared_ptr<fakeble::FakeBleCentral> fake = std::make_shared<fakeble::FakeBleCentral>(clock);
    std::shared_ptr<HeldCount> wakeLock = std::make_shared<HeldCount>();
    PrinterManager &manager = PrinterManager::instance();

    void SetUp() override
    {
        DialogFixture::SetUp();
        PrinterUtil::init();
        PreviewPages::install();
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        fake->addPeripheral(fakeble::labelPrinter("AA", "P1"));
        nubo::WindowsBluetooth::install(std::make_unique<nubo::WindowsBluetooth>(fake, clock));
        manager.setClock(clock);
        manager.setWakeLock(wakeLock);
        auto connecting = Bluetooth::instance().connectDevice(nubo::WindowsBluetoothDevice({"AA", "P1", -40}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return connecting.isFinished(); }, 5000));
        ASSERT_TRUE(connecting.result());
        DeviceBean device = CacheUtil::getCurDevice();
        device.attribute.enable_compress = false;
        CacheUtil::setCurDevice(device);
        AppUtil::cur_device = device;
        ASSERT_TRUE(AppUtil::cur_device.bluetooth);
    }
    void TearDown() override
    {
        manager.disconnect();
        DialogFixture::TearDown();
    }

    // Waits for the job the preview started and gives the number of labels the printer was sent.
    int printedLabels()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return wakeLock->taken > jobs && !manager.isRendering; }, 20000));
        jobs = wakeLock->taken;
        QTest::qWait(20);
        return int(fake->received("AA").count("PRINT ")) - labelsBefore(true);
    }
    int labelsBefore(bool advance)
    {
        const int now = int(fake->received("AA").count("PRINT "));
        const int before = counted;
        if (advance)
            counted = now;
        return before;
    }

    int jobs = 0;
    int counted = 0;
};

} // namespace preview_road_test

using namespace preview_road_test;

TEST_F(PreviewPrintRoadTest, EachPreviewKindPrintsOneJobOnTheConnectedPrinter)
{
    showPreviewTemplateDialog(teaLabel());
    settle();
    top<PreviewTemplatePage>()->util().onSend();
    EXPECT_FALSE(checkPreviewTemplateDialog());
    EXPECT_EQ(printedLabels(), 1);

    showPreviewTemplateExcelDialog(1, teaLabel(), QVariant::fromValue(teaRows(4)));
    settle();
    PreviewTemplateExcelUtil &rows = top<PreviewTemplateExcelPage>()->util();
    rows.onChangeRange(2);
    rows.from.setText(QStringLiteral("2"));
    rows.to.setText(QStringLiteral("3"));
    rows.onSend();
    EXPECT_EQ(printedLabels(), 2);

    showPreviewTemplateSerialDialog(teaLabel());
    settle();
    PreviewTemplateSerialUtil &serial = top<PreviewTemplateSerialPage>()->util();
    serial.serialCount.setText(QStringLiteral("3"));
    serial.onSerialChange();
    serial.onSend();
    EXPECT_FALSE(checkPreviewTemplateSerialDialog());
    // The closed preview left the lock to the job: it is held while the job runs and ends with it.
    bool heldWhileRunning = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        heldWhileRunning |= manager.isRendering && wakeLock->held == 1;
        return wakeLock->taken > jobs && !manager.isRendering;
    }, 20000));
    EXPECT_TRUE(heldWhileRunning);
    EXPECT_EQ(wakeLock->held, 0);
    EXPECT_EQ(printedLabels(), 3);

    HomePdfPreviewBean pdf;
    pdf.file.name = QStringLiteral("boxes.pdf");
    pdf.setting.paperWidth = 40;
    pdf.setting.paperHeight = 30;
    pdf.images = {HomePdfDetailBean(png(80, 60, Qt::black)), HomePdfDetailBean(png(80, 60, Qt::gray))};
    showPreviewPdfDialog(QVariant::fromValue(pdf));
    settle();
    top<PreviewPdfPage>()->util().onSend();
    EXPECT_FALSE(checkPreviewPdfDialog());
    EXPECT_EQ(printedLabels(), 2);
}
