// Print job layout: shaping into printer pages, the resolution lookup, the fit, the print-head cap,
// turning and mirroring, and the offsets of one label and of a row.
#include "plugins/printer/printer_manager.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

PrintBean page(double width, double height, const QImage &image)
{
    PrintBean bean;
    bean.width = width;
    bean.height = height;
    bean.pageImage = image;
    return bean;
}

const PrintDPIBean dots8{203, 8};

} // namespace

TEST(PrintLayout, JobShaping)
{
    const struct {
        int labels, columns;
        QList<int> rows;
    } rowCases[] = {
        {5, 2, {2, 2, 1}},
        {4, 2, {2, 2}},
        {1, 3, {1}},
        {0, 2, {}},
    };
    for (const auto &c : rowCases)
        EXPECT_EQ(PrinterManager::rowCounts(c.labels, c.columns), c.rows) << c.labels << " in " << c.columns;

    const QStringList pages{"p1", "p2"};
    EXPECT_EQ(PrinterManager::expandForColumns(pages, 2, true), QStringList({"p1", "p2", "p1", "p2"}));
    EXPECT_EQ(PrinterManager::expandForColumns(pages, 2, false), QStringList({"p1", "p1", "p2", "p2"}));
    EXPECT_EQ(PrinterManager::expandForColumns(pages, 1, false), pages);

    // Two copies: collated, two passes of one copy a page; not collated, one pass of two copies a page.
    const struct {
        int copies;
        bool collate;
        int passes, copiesPerPage;
    } copyCases[] = {{2, true, 2, 1}, {2, false, 1, 2}, {1, true, 1, 1}, {3, true, 3, 1}, {0, true, 1, 1}};
    for (const auto &c : copyCases) {
        EXPECT_EQ(PrinterManager::passCount(c.copies, c.collate), c.passes) << c.copies << " " << c.collate;
        EXPECT_EQ(PrinterManager::copiesPerPage(c.copies, c.collate), c.copiesPerPage) << c.copies << " " << c.collate;
    }
}

TEST(PrintLayout, ResolutionFromTheTable)
{
    DeviceConfigBean config;
    EXPECT_EQ(PrinterManager::resolution(config), (PrintDPIBean{203, 8}));
    config.dpi = "300";
    EXPECT_EQ(PrinterManager::resolution(config).dotn, 12);
    for (const char *unknown : {"600", "abc", ""}) {
        config.dpi = unknown;
        EXPECT_THROW(PrinterManager::resolution(config), PrintJobError) << unknown;
    }
}

TEST(PrintLayout, FitAndPrintHeadCap)
{
    const struct {
        double width, height;
        int imageWidth, imageHeight;
        int headMax, quarterTurns;
        QSize fitted;
    } cases[] = {
        {50, 30, 1200, 720, 0, 0, {400, 240}},  // equal ratios fit by height
        {50, 30, 1200, 600, 0, 0, {400, 200}},  // wider: by width
        {50, 30, 600, 720, 0, 0, {200, 240}},   // taller: by height
        {100, 40, 720, 280, 72, 0, {576, 224}}, // 72 x 28 mm across the head
        {40, 100, 280, 720, 72, 1, {224, 576}}, // turned: the height runs across the head
        {40, 100, 280, 720, 72, 0, {311, 800}}, // 40 mm across the head is within the limit
    };
    for (const auto &c : cases) {
        DeviceConfigBean config;
        config.width_print_head_max = c.headMax;
        const PrintBean label = page(c.width, c.height, filledImage(c.imageWidth, c.imageHeight));
        EXPECT_EQ(PrinterManager::getFinalWH(label, config, dots8, c.quarterTurns, false), c.fitted)
            << c.width << "x" << c.height << " turns " << c.quarterTurns;
    }

    // The red layer is what two-colour mode fits; without it, or with a null image, no fit.
    PrintBean twoColour = page(50, 30, filledImage(10, 10));
    EXPECT_FALSE(PrinterManager::getFinalWH(twoColour, {}, dots8, 0, true));
    twoColour.redImage = filledImage(1200, 600);
    EXPECT_EQ(PrinterManager::getFinalWH(twoColour, {}, dots8, 0, true), QSize(400, 200));
    EXPECT_FALSE(PrinterManager::getFinalWH(page(50, 30, QImage()), {}, dots8, 0, false));
}

TEST(PrintLayout, ResizeTurnAndMirror)
{
    // One black pixel in the top-left corner of a 4 x 2 image, scaled to 8 x 4.
    const QImage corner = labelImage({"#...", "...."});
    const struct {
        int mirror, quarterTurns;
        QSize size;
        QPoint black;
    } cases[] = {
        {0, 0, {8, 4}, {0, 0}},
        {0, 1, {4, 8}, {3, 0}}, // clockwise: the top-left corner goes to the top right
        {0, 2, {8, 4}, {7, 3}},
        {0, 3, {4, 8}, {0, 7}},
        {1, 0, {8, 4}, {7, 0}},
        {2, 0, {8, 4}, {0, 3}},
        {1, 1, {4, 8}, {0, 0}}, // turned first, then flipped
    };
    for (const auto &c : cases) {
        const auto prepared = PrinterManager::handleResizeAndRotate(corner, 8, 4, c.mirror, c.quarterTurns);
        ASSERT_TRUE(prepared);
        const QImage &image = *prepared;
        EXPECT_EQ(image.size(), c.size) << c.mirror << "/" << c.quarterTurns;
        EXPECT_LT(qGray(image.pixel(c.black)), 128) << c.mirror << "/" << c.quarterTurns;
    }
    EXPECT_FALSE(PrinterManager::handleResizeAndRotate(QImage(), 8, 4, 0, 0));
    EXPECT_FALSE(PrinterManager::handleResizeAndRotate(corner, 0, 4, 0, 0));
}

TEST(PrintLayout, SingleLabelIsCentredInsideTheMargin)
{
    // 50 x 30 mm at 8 dots/mm with a 1 mm margin: fitted 400 x 240, inner 384 x 224, 8 dots free each side.
    const PrintBean label = page(50, 30, filledImage(1200, 720));
    const struct {
        int quarterTurns;
        int escLocation;
        double pageWidth, pageHeight;
        int x, y;
        QSize image;
    } cases[] = {
        {0, 1, 50, 30, 8, 8, {384, 224}},
        {2, 1, 50, 30, 8, 8, {384, 224}},
        {1, 1, 30, 50, 8, 8, {224, 384}},
        {3, 1, 30, 50, 8, 8, {224, 384}},
        {0, 0, 50, 30, 0, 8, {384, 224}}, // the printer places it across the head itself
    };
    for (const auto &c : cases) {
        DeviceBean device = printerWith("TSPL");
        device.attribute.esc_location_value = c.escLocation;
        const auto prepared = PrinterManager::generatePrintCommandItem(device, label, 3, 0, 0, c.quarterTurns, false);
        ASSERT_TRUE(prepared.arg) << prepared.failure.toStdString();
        const RenderArg &arg = *prepared.arg;
        EXPECT_EQ(arg.width, c.pageWidth);
        EXPECT_EQ(arg.height, c.pageHeight);
        EXPECT_EQ(QPoint(arg.x, arg.y), QPoint(c.x, c.y)) << "turns " << c.quarterTurns;
        EXPECT_EQ(arg.image->size(), c.image);
        EXPECT_EQ(arg.copies, 3);
        EXPECT_EQ(arg.dpi.dotn, 8);
        EXPECT_FALSE(arg.redImage);
    }

    // A margin that makes the image larger than the page never gives a negative offset.
    DeviceBean device = printerWith("TSPL");
    device.attribute.print_content_margin = -1;
    const auto overhanging = PrinterManager::generatePrintCommandItem(device, label, 1, 0, 0, 0, false);
    ASSERT_TRUE(overhanging.arg);
    EXPECT_EQ(overhanging.arg->image->size(), QSize(416, 256));
    EXPECT_EQ(QPoint(overhanging.arg->x, overhanging.arg->y), QPoint(0, 0));
}

TEST(PrintLayout, LabelWiderThanThePrintHeadStaysOnTheHead)
{
    // 100 x 40 mm on a 72 mm head at 8 dots/mm: fitted into 72 x 28 mm (560 x 224 dots), inside the
    // 1 mm margin 544 x 208, on a page of 72 x 40 mm: 16 dots free on either side of the 576-dot head.
    DeviceBean device = printerWith("TSPL");
    device.attribute.width_print_head_max = 72;
    const PrintBean label = page(100, 40, filledImage(25, 10, Qt::black));
    const auto prepared = PrinterManager::generatePrintCommandItem(device, label, 1, 0, 0, 0, false);
    ASSERT_TRUE(prepared.arg) << prepared.failure.toStdString();
    EXPECT_EQ(PrinterManager::renderWithItem(*prepared.arg),
              tsplDefaultHead(72, 40) + "BITMAP 16,56,68,208,0," + QByteArray(68 * 208, '\0') + "\r\n\r\nPRINT 1,1\r\n");

    // Turned a quarter, the label's height runs across the head and is the side cut to it.
    const auto turned = PrinterManager::generatePrintCommandItem(device, page(40, 100, filledImage(10, 25)), 1, 0, 0,
                                                                 1, false);
    ASSERT_TRUE(turned.arg);
    EXPECT_EQ(turned.arg->width, 72);
    EXPECT_EQ(turned.arg->height, 40);
    EXPECT_EQ(turned.arg->image->size(), QSize(544, 208));
    EXPECT_EQ(QPoint(turned.arg->x, turned.arg->y), QPoint(16, 56));

    // A label narrower than the head keeps its own width.
    const auto narrow = PrinterManager::generatePrintCommandItem(device, page(50, 30, filledImage(1200, 720)), 1, 0, 0,
                                                                 0, false);
    ASSERT_TRUE(narrow.arg);
    EXPECT_EQ(narrow.arg->width, 50);
}

TEST(PrintLayout, SingleLabelFailures)
{
    const DeviceBean device = printerWith("TSPL");
    // Missing pieces name the page; a failed fit does not.
    PrintBean missingBlack = page(50, 30, {});
    missingBlack.redImage = filledImage(400, 240);
    const struct {
        PrintBean label;
        int index;
        bool redBlack;
        const char *failure;
    } cases[] = {
        {page(50, 30, {}), 1, false, "failure_image"},
        {missingBlack, 1, true, "failure_image:2"},
    };
    for (const auto &c : cases) {
        const auto prepared = PrinterManager::generatePrintCommandItem(device, c.label, 1, c.index, 0, 0, c.redBlack);
        EXPECT_FALSE(prepared.arg);
        EXPECT_EQ(prepared.failure, c.failure);
    }

    DeviceBean unknownDpi = device;
    unknownDpi.attribute.dpi = "600";
    EXPECT_THROW(PrinterManager::generatePrintCommandItem(unknownDpi, page(50, 30, filledImage(8, 8)), 1, 0, 0, 0, false),
                 PrintJobError);
}

TEST(PrintLayout, TwoColourLabelPreparesBothLayers)
{
    PrintBean label = page(50, 30, {});
    label.redImage = filledImage(1200, 720, Qt::red);
    label.blackImage = filledImage(1200, 720, Qt::black);
    const auto prepared = PrinterManager::generatePrintCommandItem(printerWith("TSPL"), label, 1, 0, 0, 1, true);
    ASSERT_TRUE(prepared.arg);
    EXPECT_FALSE(prepared.arg->image);
    EXPECT_EQ(prepared.arg->redImage->size(), QSize(224, 384));
    // Each layer is scaled to the grey level its threshold reads: the mean of red, green and blue.
    EXPECT_EQ(qGray(prepared.arg->redImage->pixel(5, 5)), 255 / 3);
    EXPECT_EQ(prepared.arg->blackImage->size(), QSize(224, 384));
    EXPECT_EQ(qGray(prepared.arg->blackImage->pixel(5, 5)), 0);
    EXPECT_TRUE(prepared.arg->redBlack);
}

TEST(PrintLayout, RowOfLabels)
{
    const DeviceBean device = printerWith("TSPL");
    // One record in a 3-column job of 1 copy: one label on a page as wide as 3 labels and 2 gaps.
    const auto single = PrinterManager::generatePrintCommandColumn(device, 3, {page(40, 30, filledImage(320, 240))}, 1,
                                                                   0, 0, 2, false);
    ASSERT_TRUE(single.arg);
    EXPECT_EQ(single.arg->images.size(), 1);
    EXPECT_EQ(single.arg->width, 124);
    EXPECT_EQ(single.arg->itemWidth, 40);
    EXPECT_EQ(single.arg->height, 30);
    EXPECT_EQ(single.arg->images.first().size(), QSize(320, 240)); // no margin in rows

    // The one record of a one-label job fills every place of the row.
    const auto repeated = PrinterManager::generatePrintCommandColumn(device, 2, {page(40, 30, filledImage(320, 240))}, 2,
                                                                     0, 1, 2, false);
    ASSERT_TRUE(repeated.arg);
    EXPECT_EQ(repeated.arg->images.size(), 2);
    EXPECT_EQ(repeated.arg->itemWidth, 30); // turned
    EXPECT_EQ(repeated.arg->height, 40);
    EXPECT_EQ(repeated.arg->width, 62);
    EXPECT_EQ(repeated.arg->images[1].size(), QSize(240, 320));

    // Several records: each its own image, in order; two-colour rows carry only their layers.
    PrintBean first = page(40, 30, {});
    first.redImage = filledImage(320, 240, Qt::red);
    first.blackImage = filledImage(320, 240, Qt::black);
    PrintBean second = first;
    second.blackImage = filledImage(160, 120, Qt::black);
    const auto layers = PrinterManager::generatePrintCommandColumn(device, 2, {first, second}, 2, 0, 0, 2, true);
    ASSERT_TRUE(layers.arg);
    EXPECT_TRUE(layers.arg->images.isEmpty());
    EXPECT_EQ(layers.arg->redImages.size(), 2);
    EXPECT_EQ(layers.arg->blackImages.size(), 2);

    // Any record without its image fails the whole row.
    const auto broken = PrinterManager::generatePrintCommandColumn(
        device, 2, {page(40, 30, filledImage(320, 240)), page(40, 30, {})}, 2, 0, 0, 2, false);
    EXPECT_FALSE(broken.arg);
    EXPECT_EQ(broken.failure, "failure_image");
    EXPECT_FALSE(PrinterManager::generatePrintCommandColumn(device, 2, {}, 1, 0, 0, 2, false).arg);
}

namespace {

// A label drawn by the layout itself, standing for a picture of `size`; it draws the layer's grey at the
// pixels asked for (none when `fails`) and notes each request.
struct Drawing {
    QList<QPair<QSize, LabelDrawing::Layer>> asked;
    bool fails = false;

    PrintBean label(double width, double height, QSize size)
    {
        PrintBean bean = page(width, height, {});
        bean.drawing = LabelDrawing{size, [this](const QSize &pixels, LabelDrawing::Layer layer) {
            asked.append({pixels, layer});
            return fails ? QImage() : filledImage(pixels.width(), pixels.height(),
                                                  layer == LabelDrawing::Layer::red ? Qt::red : Qt::darkGray);
        }};
        return bean;
    }
};

} // namespace

// A label the layout draws itself is drawn once a layer, straight at the dots its page needs after the turn
// and the print head's cap: the same fit a picture of the drawing's size gets, without a scale after it.
TEST(PrintLayout, ADrawnLabelIsDrawnAtThePagesDots)
{
    using Layer = LabelDrawing::Layer;
    const struct {
        double width, height;
        int quarterTurns, headMax;
        QSize asked, prepared;
    } cases[] = {
        {50, 30, 0, 0, {384, 224}, {384, 224}},
        {50, 30, 1, 0, {384, 224}, {224, 384}},
        {100, 40, 0, 72, {544, 208}, {544, 208}},
        {40, 100, 1, 72, {208, 544}, {544, 208}},
    };
    for (const auto &c : cases) {
        DeviceBean device = printerWith("TSPL");
        device.attribute.width_print_head_max = c.headMax;
        Drawing drawing;
        // The picture the drawing stands for is 24 px/mm, as far from the dots as a scale could be.
        const PrintBean label = drawing.label(c.width, c.height, QSize(int(c.width * 24), int(c.height * 24)));
        const auto prepared = PrinterManager::generatePrintCommandItem(device, label, 1, 0, 0, c.quarterTurns, false);
        ASSERT_TRUE(prepared.arg) << prepared.failure.toStdString();
        EXPECT_EQ(drawing.asked, (QList<QPair<QSize, Layer>>{{c.asked, Layer::all}})) << c.width << " turns " << c.quarterTurns;
        EXPECT_EQ(prepared.arg->image->size(), c.prepared);
        EXPECT_EQ(prepared.arg->image->format(), QImage::Format_Grayscale8);
        EXPECT_EQ(qGray(prepared.arg->image->pixel(3, 3)), qGray(QColor(Qt::darkGray).rgb()));
    }

    // Two colours: the red layer first, then the black one, each at the page's dots.
    Drawing layers;
    const auto twoColour =
        PrinterManager::generatePrintCommandItem(printerWith("TSPL"), layers.label(50, 30, {1200, 720}), 1, 0, 0, 0, true);
    ASSERT_TRUE(twoColour.arg);
    EXPECT_EQ(layers.asked, (QList<QPair<QSize, Layer>>{{{384, 224}, Layer::red}, {{384, 224}, Layer::black}}));
    EXPECT_EQ(qGray(twoColour.arg->redImage->pixel(3, 3)), 255 / 3);

    // In a row each record is drawn at its own fitted size, without a margin.
    Drawing first, second;
    const auto row = PrinterManager::generatePrintCommandColumn(
        printerWith("TSPL"), 2, {first.label(40, 30, {960, 720}), second.label(40, 30, {480, 360})}, 2, 0, 0, 2, false);
    ASSERT_TRUE(row.arg);
    EXPECT_EQ(first.asked, (QList<QPair<QSize, Layer>>{{{320, 240}, Layer::all}}));
    EXPECT_EQ(second.asked, (QList<QPair<QSize, Layer>>{{{320, 240}, Layer::all}}));

    // A drawing that cannot be drawn leaves its page without a picture: that page fails alone, named.
    Drawing broken;
    broken.fails = true;
    const auto failed =
        PrinterManager::generatePrintCommandItem(printerWith("TSPL"), broken.label(50, 30, {600, 360}), 1, 4, 0, 0, false);
    EXPECT_FALSE(failed.arg);
    EXPECT_EQ(failed.failure, "failure_image:5");
}
