// One print of each preview kind through the real print road to the scripted Bluetooth printer: each
// arrives as a job, and the serial-number preview's closing leaves the job's keep-awake lock alone.
#include "app/utils/app_services.h"
#include "app/utils/current_printer.h"
#include "views/preview/pdf/preview_pdf_page.h"
#include "views/preview/template/excel/preview_template_excel_page.h"
#include "views/preview/template/preview_template_page.h"
#include "views/preview/template/serial/preview_template_serial_page.h"

#include "app/utils/app_overlay.h"
#include "app/utils/locale_text_util.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"

#include "preview_test_support.h"
#include "scripted_printer.h"

#include <gtest/gtest.h>
#include "support/wait_for_bus.h"

using namespace preview_test;

namespace preview_road_test {

class HeldCount : public WakeLock {
public:
    int held = 0;
    int taken = 0;
    class Counted : public Hold {
    public:
        explicit Counted(HeldCount &lock) : lock_(lock) { ++lock_.held; }
        ~Counted() override { --lock_.held; }

    private:
        HeldCount &lock_;
    };
    std::unique_ptr<Hold> hold() override
    {
        ++taken;
        return std::make_unique<Counted>(*this);
    }
};

class PreviewPrintRoadTest : public DialogFixture {
protected:
    ScriptedPrinter printer;
    std::shared_ptr<HeldCount> wakeLock = std::make_shared<HeldCount>();
    PrinterManager &manager = PrinterManager::instance();

    void SetUp() override
    {
        DialogFixture::SetUp();
        PrinterUtil::init();
        PreviewPages::install(AppServices::application());
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        manager.setWakeLock(wakeLock);
        ASSERT_TRUE(printer.connect());
    }
    void TearDown() override
    {
        manager.disconnect();
        DialogFixture::TearDown();
    }

    // Waits for the job the preview started and gives the number of labels the printer was sent.
    int printedLabels()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return wakeLock->taken > jobs && !manager.rendering(); }, 60000));
        jobs = wakeLock->taken;
        EXPECT_TRUE(waitForBus());
        return int(printer.received().count("PRINT ")) - labelsBefore(true);
    }
    int labelsBefore(bool advance)
    {
        const int now = int(printer.received().count("PRINT "));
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
    // The print starts, and closes the preview, once the check of its labels came back.
    EXPECT_TRUE(QTest::qWaitFor([] { return !checkPreviewTemplateDialog(); }, 60000));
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
    EXPECT_TRUE(QTest::qWaitFor([] { return !checkPreviewTemplateSerialDialog(); }, 60000));
    // The closed preview left the lock to the job: it is held while the job runs and ends with it.
    bool heldWhileRunning = false;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        heldWhileRunning |= manager.rendering() && wakeLock->held == 1;
        return wakeLock->taken > jobs && !manager.rendering();
    }, 60000));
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

TEST_F(PreviewPrintRoadTest, DataRowsInTwoColoursReachThePrinterAsTwoLayersEach)
{
    DeviceBean device = CurrentPrinter::instance().device();
    device.attribute.enable_red_black_print = true;
    EXPECT_TRUE(CurrentPrinter::instance().store(device));
    showPreviewTemplateExcelDialog(1, teaLabel(), QVariant::fromValue(teaRows(3)));
    settle();
    PreviewTemplateExcelUtil &rows = top<PreviewTemplateExcelPage>()->util();
    rows.onRedBlack(true);
    rows.onSend();
    EXPECT_EQ(printedLabels(), 3);
    EXPECT_EQ(printer.received().count("SETCOLOR RED"), 3);
    EXPECT_EQ(printer.received().count("SETCOLOR BLACK"), 3);
}

TEST_F(PreviewPrintRoadTest, AFailureTheRoadLeftUnsaidIsShownOnceWhenTheJobEnds)
{
    // The page cannot be made from a print image that does not decode: the job fails with only its
    // progress text, and the road tells the user once the preview is gone.
    TemplateBean label = teaLabel();
    label.printData = QByteArray("not a picture");
    QStringList shown;
    AppOverlay::setToastSink([&](const QString &text) { shown << text; });
    QFuture<PrintOutcome> job = PreviewPrintRoad::current().printTemplate(1, 0, 0, false, label);
    ASSERT_TRUE(QTest::qWaitFor([&] { return job.isFinished(); }, 60000));
    ASSERT_TRUE(waitForBus());
    EXPECT_EQ(job.result().status, PrintOutcome::Status::failed);
    AppOverlay::setToastSink({});
    EXPECT_EQ(shown, QStringList({LocaleTextUtil::text(QStringLiteral("failure_render"))}));
    EXPECT_FALSE(printer.received().contains("PRINT "));
    EXPECT_FALSE(manager.rendering());
    EXPECT_EQ(wakeLock->held, 0);
}
