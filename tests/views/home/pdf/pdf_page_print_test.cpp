// A PDF job sent from the PDF page through the real PDF preview: its labels reach the scripted Bluetooth
// printer, and a water mark lands in the label bitmap where it lay over the page on screen.
#include "views/home/pdf/page/pdf_page_util.h"

#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"
#include "views/preview/pdf/preview_pdf_page.h"

#include "../../preview/preview_test_support.h"
#include "../../preview/scripted_printer.h"
#include "scripted_pdf_document.h"
#include "support/wait_until.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace pdf_print_test {

class PdfPagePrintTest : public DialogFixture {
protected:
    PdfPageUtil util;
    QWidget window;
    QWidget *content = new QWidget(&window);

    void SetUp() override
    {
        DialogFixture::SetUp();
        PreviewPages::install();
        util.isInch = false;
        util.setting.paper_ai = false;
        window.resize(1250, 700);
        util.contentKey = content;
    }
    void TearDown() override
    {
        dismissPreviewPdfDialog();
        settle();
        DialogFixture::TearDown();
    }

    PreviewPdfPage *sendToPreview()
    {
        auto sent = util.onSend();
        EXPECT_TRUE(waitUntil([&] { return sent.isFinished() && checkPreviewPdfDialog(); }, 30000));
        settle();
        return top<PreviewPdfPage>();
    }
};

class PdfPagePrintRoadTest : public PdfPagePrintTest {
protected:
    preview_test::ScriptedPrinter printer;
    PrinterManager &manager = PrinterManager::instance();

    void SetUp() override
    {
        PdfPagePrintTest::SetUp();
        PrinterUtil::init();
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        ASSERT_TRUE(printer.connect());
    }
    void TearDown() override
    {
        manager.disconnect();
        PdfPagePrintTest::TearDown();
    }
};

} // namespace pdf_print_test

using namespace pdf_print_test;

TEST_F(PdfPagePrintRoadTest, AThreePagePdfPrintsThreeLabels)
{
    util.file.name = QStringLiteral("pages_3.pdf");
    util.setting.paperWidth = 40;
    util.setting.paperHeight = 30;
    util.loadData(fixturePdf(QStringLiteral("pages_3.pdf")));
    ASSERT_TRUE(waitUntil([&] { return util.loadFinish() && util.images.size() == 3; }, 30000));
    content->setGeometry(20, 20, 400, 300);

    PreviewPdfPage *preview = sendToPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->util().count(), 3);
    EXPECT_EQ(preview->util().file.name, QStringLiteral("pages_3.pdf"));
    preview->util().onSend();
    EXPECT_FALSE(checkPreviewPdfDialog());
    EXPECT_TRUE(waitUntil([&] { return printer.received().count("PRINT ") >= 3 && !manager.isRendering; }, 30000));
    QTest::qWait(20);
    EXPECT_EQ(printer.received().count("PRINT "), 3);
}

TEST_F(PdfPagePrintTest, AWaterMarkLandsInTheLabelBitmapWhereItLayOnScreen)
{
    // An 800 x 600 white page in a 400 x 300 frame: two page pixels per screen pixel; the 40 x 30 mm label
    // is 480 x 360 pixels, 0.6 page pixels each.
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    util.images = {PdfPageUtil::newPage(PdfImageUtil::covertImage(page))};
    util.pageCount = 1;
    util.setLoadFinish(true);
    util.setting.paperWidth = 40;
    util.setting.paperHeight = 30;
    util.setting.printIndex = 2;
    QImage red(20, 20, QImage::Format_ARGB32);
    red.fill(Qt::red);
    util.setting.waterData = PdfImageUtil::covertImage(red);
    util.setting.editWaterData = util.setting.waterData;

    content->setGeometry(100, 50, 400, 300);
    auto *frame = new QWidget(content);
    frame->setGeometry(90, 90, 70, 70);
    auto *mark = new QWidget(frame);
    mark->setGeometry(10, 10, 50, 50);
    util.waterKey = frame;
    util.waterImageKey = mark;

    PreviewPdfPage *preview = sendToPreview();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(waitUntil([&] { return preview->util().labels.first().printData.has_value(); }));
    const QImage label = QImage::fromData(*preview->util().labels.first().printData);
    ASSERT_EQ(label.size(), QSize(480, 360));
    // The mark sat 100 screen pixels right of and below the frame's corner, 50 wide: label pixels 120 to 180.
    const auto colour = [&](int x, int y) { return QColor(label.pixel(x, y)); };
    for (const QPoint inside : {QPoint(122, 122), QPoint(150, 150), QPoint(177, 177)})
        EXPECT_EQ(colour(inside.x(), inside.y()), QColor(Qt::red)) << inside.x();
    for (const QPoint outside : {QPoint(117, 150), QPoint(150, 117), QPoint(183, 150), QPoint(150, 183)})
        EXPECT_EQ(colour(outside.x(), outside.y()), QColor(Qt::white)) << outside.x() << "," << outside.y();
}
