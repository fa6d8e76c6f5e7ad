// A PDF job sent from the PDF page through the real PDF preview: its labels reach the scripted Bluetooth
// printer, and a water mark lands in the label bitmap where it lay over the page on screen, on stand-in
// views and on the pane itself.
#include "views/home/pdf/page/pdf_page_util.h"

#include "app/utils/app_events.h"
#include "app/utils/app_services.h"
#include "plugins/printer/printer_manager.h"
#include "utils/printer_util.h"
#include "views/home/pdf/view/pdf_content_header.h"
#include "views/home/pdf/view/pdf_content_image.h"
#include "views/home/pdf/view/pdf_page.h"
#include "views/home/pdf/view/pdf_water_frame.h"
#include "views/preview/pdf/preview_pdf_page.h"

#include "../../preview/preview_test_support.h"
#include "../../preview/scripted_printer.h"
#include "scripted_pdf_document.h"
#include "support/wait_until.h"

#include <QPainter>

#include <gtest/gtest.h>
#include "support/wait_for_bus.h"

namespace pdf_print_test {

class PdfPagePrintTest : public DialogFixture {
protected:
    PdfPageUtil util{eventBus()};
    QWidget window;
    // Owned by `window` through Qt parenting, so nothing deletes it by hand.
    QWidget *content = new QWidget(&window);

    void SetUp() override
    {
        DialogFixture::SetUp();
        PreviewPages::install(AppServices::application());
        util.isInch = false;
        util.setting.paper_ai = false;
        window.resize(1250, 700);
        // The label box: positions measured against this widget are what the bitmap checks scale
        // to label pixels.
        util.contentKey = content;
    }
    void TearDown() override
    {
        dismissPreviewPdfDialog();
        settle();
        DialogFixture::TearDown();
    }

    PreviewPdfPage *sendToPreview() { return sendToPreview(util); }
    // Waits for two things, the sender's future and the dialog, because either one may come first.
    // The check is an EXPECT, so a timeout does not end the helper. Callers must therefore cope
    // with a null preview, by asserting on it or by passing it to `firstLabel`.
    PreviewPdfPage *sendToPreview(PdfPageUtil &sender)
    {
        auto sent = sender.onSend();
        EXPECT_TRUE(waitUntil([&] { return sent.isFinished() && checkPreviewPdfDialog(); }));
        settle();
        return top<PreviewPdfPage>();
    }
    // The first label's bitmap as the preview made it.
    static QImage firstLabel(PreviewPdfPage *preview)
    {
        // The bitmap is filled in some time after the preview opens, hence the wait. A null
        // preview or a timeout gives a null image of size 0 x 0, so the caller's size assertion
        // stops the test before any pixel is read.
        if (!preview || !waitUntil([&] { return preview->util().labels.first().printData.has_value(); }))
            return {};
        return QImage::fromData(*preview->util().labels.first().printData);
    }
    // One white page of 800 x 600 pixels on a 40 x 30 mm label, taken as it is.
    static void whitePage(PdfPageUtil &pane)
    {
        QImage page(800, 600, QImage::Format_RGB32);
        page.fill(Qt::white);
        pane.images = {PdfPageUtil::newPage(PdfImageUtil::covertImage(page))};
        pane.pageCount = 1;
        // Marks the hand-made job as completely rendered; the page count above has to agree with
        // the single image in the list.
        pane.setLoadFinish(true);
        pane.setting.paperWidth = 40;
        pane.setting.paperHeight = 30;
        pane.setting.paper_ai = false;
        pane.setting.printIndex = 2;
    }
    // One solid colour, so scaling the 20 x 20 picture to the mark's size on screen leaves its
    // inside plain red.
    static QByteArray redSquare()
    {
        QImage red(20, 20, QImage::Format_ARGB32);
        red.fill(Qt::red);
        return PdfImageUtil::covertImage(red);
    }
};

// Adds a connected printer to the fixture, for tests that follow a job past the preview to the
// commands the printer receives.
class PdfPagePrintRoadTest : public PdfPagePrintTest {
protected:
    preview_test::ScriptedPrinter printer;
    PrinterManager &manager = PrinterManager::instance();

    void SetUp() override
    {
        PdfPagePrintTest::SetUp();
        PrinterUtil::init();
        PreviewPrintRoad::current() = PreviewPrintRoad::printerUtil();
        // A fatal failure here skips the test body, but gtest still runs TearDown, so the
        // disconnect there must also work without a connection.
        ASSERT_TRUE(printer.connect());
    }
    void TearDown() override
    {
        // The manager is a process-wide singleton: a connection left open would be carried over
        // into the next test.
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
    // Sending before the last page has arrived would have to wait for the pass, so the job is made
    // complete first.
    ASSERT_TRUE(waitUntil([&] { return util.loadFinish() && util.images.size() == 3; }));
    // The same 4:3 shape as the 40 x 30 mm label.
    content->setGeometry(20, 20, 400, 300);

    PreviewPdfPage *preview = sendToPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->util().count(), 3);
    EXPECT_EQ(preview->util().file.name, QStringLiteral("pages_3.pdf"));
    preview->util().onSend();
    // Checked directly after sending, with no wait: the dialog closes at once while the labels are
    // still being printed.
    EXPECT_FALSE(checkPreviewPdfDialog());
    // Waits for at least three and then compares with exactly three, so a surplus label fails the
    // test instead of slipping past the wait.
    EXPECT_TRUE(waitUntil([&] { return printer.received().count("PRINT ") >= 3 && !manager.rendering(); }));
    ASSERT_TRUE(waitForBus());
    EXPECT_EQ(printer.received().count("PRINT "), 3);
}

TEST_F(PdfPagePrintTest, AWaterMarkLandsInTheLabelBitmapWhereItLayOnScreen)
{
    // An 800 x 600 white page in a 400 x 300 frame: two page pixels per screen pixel; the 40 x 30 mm label
    // is 480 x 360 pixels, 0.6 page pixels each.
    whitePage(util);
    util.setting.waterData = redSquare();
    // Both copies are filled by hand because this test does not go through `updateWaterData`.
    util.setting.editWaterData = util.setting.waterData;

    // The offset inside the window must not count. Measured from the window, the mark would start
    // at 200, 150 and land at label pixel 240, 180 instead of 120, 120.
    content->setGeometry(100, 50, 400, 300);
    auto *frame = new QWidget(content);
    frame->setGeometry(90, 90, 70, 70);
    auto *mark = new QWidget(frame);
    // Nested in the frame, so its place in the box is the sum of both offsets: 90 + 10 = 100
    // screen pixels, times 480 / 400 gives label pixel 120.
    mark->setGeometry(10, 10, 50, 50);
    util.waterKey = frame;
    util.waterImageKey = mark;

    const QImage label = firstLabel(sendToPreview());
    ASSERT_EQ(label.size(), QSize(480, 360));
    // The mark sat 100 screen pixels right of and below the frame's corner, 50 wide: label pixels 120 to 180.
    const auto colour = [&](int x, int y) { return QColor(label.pixel(x, y)); };
    // Two or three pixels inside each edge, and three outside below, leave room for blending and
    // rounding along the border itself.
    for (const QPoint inside : {QPoint(122, 122), QPoint(150, 150), QPoint(177, 177)})
        EXPECT_EQ(colour(inside.x(), inside.y()), QColor(Qt::red)) << inside.x();
    for (const QPoint outside : {QPoint(117, 150), QPoint(150, 117), QPoint(183, 150), QPoint(150, 183)})
        EXPECT_EQ(colour(outside.x(), outside.y()), QColor(Qt::white)) << outside.x() << "," << outside.y();
}

TEST_F(PdfPagePrintTest, AWaterMarkDraggedOnThePaneLandsThereInTheLabelBitmap)
{
    // The pane brings its own controller; the fixture's `util` plays no part in this test.
    PdfPage pane(eventBus());
    pane.resize(1100, 760);
    pane.show();
    settle();
    PdfPageUtil &controller = *pane.util();
    whitePage(controller);
    controller.setting.water_index = 1;
    auto making = controller.updateWaterData(&pane, redSquare(), 255);
    ASSERT_TRUE(waitUntil([&] { return making.isFinished(); }));
    ASSERT_TRUE(making.result());
    eventBus().fire(HomePdfDetailWaterFrameChangeEvent{});
    settle();
    controller.updateUI();
    settle();

    PdfWaterFrame *frame = pane.header()->contentImage()->waterFrame();
    ASSERT_TRUE(frame->isVisible());
    // Points are local to the frame. The drag goes 63 pixels left and 27 down, unequal and in
    // opposite directions, so swapped axes or a wrong sign would show.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(14, 14));
    QTest::mouseMove(frame, QPoint(14 - 63, 14 + 27));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(14 - 63, 14 + 27));

    const QImage label = firstLabel(sendToPreview(controller));
    ASSERT_EQ(label.size(), QSize(480, 360));
    // Where the picture lies over the label box after sending, in label pixels.
    QWidget *box = controller.contentKey;
    QWidget *picture = frame->imageView();
    ASSERT_TRUE(box && picture);
    // `mapTo` needs `box` to be an ancestor of `picture`. The expected place is read from the
    // widgets, not worked out from the drag distance.
    const QRectF onBox(QPointF(picture->mapTo(box, QPoint())), QSizeF(picture->size()));
    // Each axis has its own factor: a box 400 pixels wide gives 1.2, so a picture starting at x =
    // 100 would begin at label pixel 120.
    const double sx = 480.0 / box->width();
    const double sy = 360.0 / box->height();
    const QRectF onLabel(onBox.x() * sx, onBox.y() * sy, onBox.width() * sx, onBox.height() * sy);
    // A mark this small would make the three-pixel insets below meaningless, as they could reach
    // past its far edge.
    ASSERT_GT(onLabel.width(), 10);
    const auto colour = [&](QPointF at) { return QColor(label.pixel(at.toPoint())); };
    EXPECT_EQ(colour(onLabel.center()), QColor(Qt::red));
    EXPECT_EQ(colour(onLabel.topLeft() + QPointF(3, 3)), QColor(Qt::red));
    EXPECT_EQ(colour(onLabel.bottomRight() - QPointF(3, 3)), QColor(Qt::red));
    EXPECT_EQ(colour(onLabel.topLeft() - QPointF(3, 3)), QColor(Qt::white));
    // For a `QRectF` the bottom right is exactly position plus size, without the one-pixel
    // shortfall of `QRect`, so both corners get the same margin.
    EXPECT_EQ(colour(onLabel.bottomRight() + QPointF(3, 3)), QColor(Qt::white));
}
