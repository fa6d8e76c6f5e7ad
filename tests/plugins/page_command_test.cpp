// Page commands: whole TSPL, ESC and CPCL streams of one label worked out by hand, and rows of labels.
#include "nubo/nubo_exception.h"
#include "plugins/printer/printer_manager.h"
#include "print_test_support.h"

#include <gtest/gtest.h>

using namespace printtest;

namespace {

// 8 x 2 pixels, the first one black: ESC and CPCL pack it to 80 00, uncompressed TSPL to 7F FF.
const QImage dotImage = labelImage({"#.......", "........"});

// The common starting point: one small image on one label. A test changes a few settings from
// here, so a difference in the stream can be traced to them.
RenderArg labelOn(const QString &command, double width = 50, double height = 30)
{
    RenderArg arg;
    arg.image = dotImage;
    arg.device = printerWith(command);
    // The second number is the dots per millimetre behind the expected positions: 2 mm becomes 16
    // dots, and a 30 mm height becomes 240.
    arg.dpi = {203, 8};
    arg.width = width;
    arg.height = height;
    return arg;
}

// The raster command 1D 76 30 with mode 00, then the width in bytes (01 00) and the height in rows
// (02 00), low byte first, then one byte for each row. A set bit is black.
QByteArray escImageBytes()
{
    return hexBytes("1D 76 30 00 01 00 02 00 80 00");
}

// 1B 40 resets the printer and 1B 61 01 centres what follows. The 10 FF FE 01 block between them
// is optional: it is absent from the Quillet stream below, where enable_enable is off.
QByteArray escHead()
{
    return hexBytes("1B 40 10 FF FE 01 00 00 00 00 00 00 00 00 00 00 00 00 1B 61 01");
}

} // namespace

TEST(PageCommands, TsplLabelWithDefaults)
{
    RenderArg arg = labelOn("TSPL");
    arg.x = 8;
    arg.y = 8;
    arg.copies = 2;
    // BITMAP takes x, y, the width in bytes, the height in rows and a mode, so 8 x 2 pixels give
    // 1,2. A clear bit is black here, the reverse of ESC. The position is already in dots and goes
    // out as it stands. The copies are PRINT's second number, so the image is sent once.
    EXPECT_EQ(PrinterManager::renderWithItem(arg),
              tsplDefaultHead(50, 30) + QByteArray("BITMAP 8,8,1,2,0,\x7F\xFF\r\n\r\n"
                                                   "PRINT 1,2\r\n"));
}

TEST(PageCommands, TsplSettingsReachTheirLines)
{
    // The fractions pin down the rounding. A width goes up, 40.2 to 41, so the label still fits; a
    // gap of 2.9 and an offset of -2.5 are cut towards zero, to 2 and -2. The x offset is cut to
    // whole millimetres before it becomes dots: 1.9 gives 1 x 8 = 8, not 15.
    const struct {
        std::function<void(RenderArg &)> change;
        const char *line;
    } cases[] = {
        {[](RenderArg &a) { a.width = 40.2; }, "SIZE 41 mm,30 mm\r\n"},
        {[](RenderArg &a) { a.device.attribute.print_margin = 2.9; }, "GAP 2 mm,0 mm\r\n"},
        {[](RenderArg &a) { a.device.attribute.paperType = 1; }, "GAP 0 mm,0 mm\r\n"},
        {[](RenderArg &a) { a.device.attribute.paperType = 2; }, "BLINE 3 mm,0 mm\r\n"},
        {[](RenderArg &a) { a.device.attribute.enable_def_speed = false; }, "SPEED 6\r\n"},
        {[](RenderArg &a) { a.device.attribute.enable_def_density = false; }, "DENSITY 8\r\n"},
        {[](RenderArg &a) { a.device.attribute.print_method = 1; }, "SET RIBBON ON\r\n"},
        {[](RenderArg &a) { a.device.attribute.print_after = 2; }, "SET CUTTER 1\r\n"},
        {[](RenderArg &a) { a.device.attribute.print_after = 3; }, "SET PEEL ON\r\n"},
        {[](RenderArg &a) { a.device.attribute.isVirtualize = true; }, "SETC AUTODOTTED ON\r\n"},
        {[](RenderArg &a) { a.device.attribute.print_offset = -2.5; }, "OFFSET -2 mm\r\n"},
        {[](RenderArg &a) { a.device.attribute.print_offset_x = 1.9; }, "BITMAP 8,0,"},
        {[](RenderArg &a) { a.device.attribute.print_offset_y = 2; }, "BITMAP 0,16,"},
    };
    for (const auto &c : cases) {
        // A fresh label for each case keeps one case's setting from reaching the next.
        RenderArg arg = labelOn("TSPL");
        c.change(arg);
        EXPECT_TRUE(PrinterManager::renderWithItem(arg).contains(c.line)) << c.line;
    }
    // The Quillet printers handle their paper themselves.
    RenderArg quillet = labelOn("TSPL");
    quillet.device.attribute.is_quillet_print = true;
    EXPECT_FALSE(PrinterManager::renderWithItem(quillet).contains("GAP"));
}

TEST(PageCommands, TsplTwoColourLabel)
{
    RenderArg arg = labelOn("TSPL");
    arg.image.reset();
    arg.redImage = dotImage;
    // The black dot is the last pixel of the second row, which packs to FF FE against the red
    // layer's 7F FF, so swapped layers would show. Both layers follow a single CLS and precede a
    // single PRINT, so they land on the same label.
    arg.blackImage = labelImage({"........", ".......#"});
    arg.redBlack = true;
    const QByteArray bytes = PrinterManager::renderWithItem(arg);
    EXPECT_TRUE(bytes.contains("CLS\r\nSETCOLOR RED 8\r\nBITMAP 0,0,1,2,0,\x7F\xFF\r\n\r\n"
                               "SETCOLOR BLACK\r\nBITMAP 0,0,1,2,0,\xFF\xFE\r\n\r\nPRINT 1,1\r\n"));
}

TEST(PageCommands, EscLabels)
{
    const QByteArray tail = escImageBytes() + hexBytes("1D 0C 10 FF FE 45");
    RenderArg plain = labelOn("ESC");
    EXPECT_EQ(PrinterManager::renderWithItem(plain), escHead() + tail);

    // No copies argument in ESC: the label goes out once per copy.
    RenderArg three = plain;
    three.copies = 3;
    EXPECT_EQ(PrinterManager::renderWithItem(three), (escHead() + tail).repeated(3));

    // A 640B printer on gap paper ends the label with the single byte 0C and its line end.
    RenderArg model640b = plain;
    model640b.device.attribute.is_640b_model = true;
    EXPECT_EQ(PrinterManager::renderWithItem(model640b),
              escHead() + hexBytes("1F 11 10 00 20 1F 60 02 02") + escImageBytes() + hexBytes("0C 0D 0A 10 FF FE 45"));

    // Continuous paper feeds after the label; 300 dots go out as 255 + 45.
    RenderArg feed = plain;
    feed.device.attribute.paperType = 1;
    feed.device.attribute.print_after_dot = 300;
    feed.device.attribute.print_after = 4;
    // 1B 4A carries its distance in one byte, hence two feeds, FF and 2D. On this paper they
    // replace the 1D 0C that ends the plain label, and the cut, 1D 56 42 01, comes last, after the
    // closing 10 FF FE 45.
    EXPECT_EQ(PrinterManager::renderWithItem(feed),
              escHead() + escImageBytes() + hexBytes("1B 4A FF 1B 4A 2D 10 FF FE 45 1D 56 42 01"));

    RenderArg quillet = plain;
    quillet.device.attribute.is_quillet_print = true;
    // Drops both 10 FF FE blocks, the one in the head and the one at the end. The value 2 in
    // print_after_dot goes out here as 1B 64 02, a feed in lines, before the cut 1D 56 00.
    quillet.device.attribute.enable_enable = false;
    quillet.device.attribute.print_after = 2;
    quillet.device.attribute.print_after_dot = 2;
    EXPECT_EQ(PrinterManager::renderWithItem(quillet),
              hexBytes("1B 40 1B 61 01") + escImageBytes() + hexBytes("1D 0C 1B 64 02 1D 56 00"));

    // A value no byte can carry fails the page instead of printing something else.
    RenderArg wrongLocation = plain;
    // One above the largest byte; cut to eight bits it would go out as 00.
    wrongLocation.device.attribute.esc_location_value = 256;
    EXPECT_THROW(PrinterManager::renderWithItem(wrongLocation), nubo::NuboException);
    // Two-colour pages are TSPL's; ESC needs the full-colour image.
    RenderArg layersOnly = plain;
    // Both layers are present, so the missing full-colour image is what must make the call throw.
    layersOnly.image.reset();
    layersOnly.redImage = dotImage;
    layersOnly.blackImage = dotImage;
    layersOnly.redBlack = true;
    EXPECT_THROW(PrinterManager::renderWithItem(layersOnly), nubo::NuboException);
}

TEST(PageCommands, CpclLabel)
{
    RenderArg arg = labelOn("CPCL", 40.2, 30);
    arg.x = 3;
    arg.copies = 2;
    // The header holds the height in dots, 30 x 8 = 240, and then the copies. The page width is
    // 40.2 x 8 = 321.6, rounded to 322 after the conversion, unlike TSPL's SIZE, which rounds the
    // millimetres. CG takes the width in bytes, the height, x and y.
    EXPECT_EQ(PrinterManager::renderWithItem(arg), QByteArray("! 0 200 200 240 2\r\nPAGE-WIDTH 322\r\nCG 1 2 3 0 ") +
                                                       hexBytes("80 00 0D 0A 0D 0A") + "FORM\r\nPRINT\r\n");
    arg.device.attribute.paperType = 1;
    EXPECT_FALSE(PrinterManager::renderWithItem(arg).contains("FORM"));
    // The paper type is still 1 from the step above, so FORM returns because of the Quillet flag
    // alone.
    arg.device.attribute.is_quillet_print = true;
    EXPECT_TRUE(PrinterManager::renderWithItem(arg).contains("FORM"));
}

TEST(PageCommands, RowsOfLabels)
{
    ColumnRenderArg row;
    row.device = printerWith("TSPL");
    row.dpi = {203, 8};
    row.count = 2;
    row.gap = 2;
    row.itemWidth = 40;
    // Two labels of 40 mm and the 2 mm between them.
    row.width = 82;
    row.height = 30;
    row.redBlack = true;
    row.redImages = {dotImage, dotImage};
    row.blackImages = {dotImage, dotImage};
    // Labels at 0 and 16 + 320 dots; one copy of the whole row.
    const QByteArray bitmap = QByteArray(",1,2,0,\x7F\xFF\r\n\r\n");
    // The GAP line does not take the row's gap of 2, which just spaces the labels. The colour is
    // set again for the second label, as black would otherwise still be in force for its red
    // layer.
    EXPECT_EQ(*PrinterManager::renderWithColumn(row),
              QByteArray("SIZE 82 mm,30 mm\r\nGAP 3 mm,0 mm\r\nSET RIBBON OFF\r\nDIRECTION 0,0\r\nSET TEAR OFF\r\n"
                         "SET CUTTER OFF\r\nSET PEEL OFF\r\nSETC AUTODOTTED OFF\r\nOFFSET 0 mm\r\nCLS\r\n") +
                  "SETCOLOR RED 8\r\nBITMAP 0,0" + bitmap + "SETCOLOR BLACK\r\nBITMAP 0,0" + bitmap +
                  "SETCOLOR RED 8\r\nBITMAP 336,0" + bitmap + "SETCOLOR BLACK\r\nBITMAP 336,0" + bitmap +
                  "PRINT 1,1\r\n");

    // A row keeps its paper command even on a Quillet printer, and offsets shift every label.
    ColumnRenderArg plain = row;
    // The copy still carries the red and black layers; with this flag off the row prints from
    // images.
    plain.redBlack = false;
    plain.images = {dotImage, dotImage};
    plain.device.attribute.is_quillet_print = true;
    plain.device.attribute.print_offset_x = 1;
    const QByteArray tspl = *PrinterManager::renderWithColumn(plain);
    EXPECT_TRUE(tspl.contains("GAP 3 mm,0 mm\r\n"));
    EXPECT_TRUE(tspl.contains("BITMAP 8,0,") && tspl.contains("BITMAP 344,0,"));

    ColumnRenderArg cpcl = plain;
    cpcl.device.attribute.command = "CPCL";
    cpcl.device.attribute.is_quillet_print = false;
    // The 1 mm offset copied from the TSPL row puts the labels at 8 and 336 + 8 = 344 dots. They
    // share one header, whose page width is 82 x 8 = 656.
    EXPECT_EQ(*PrinterManager::renderWithColumn(cpcl), QByteArray("! 0 200 200 240 1\r\nPAGE-WIDTH 656\r\nCG 1 2 8 0 ") +
                                                           hexBytes("80 00 0D 0A 0D 0A") + "CG 1 2 344 0 " +
                                                           hexBytes("80 00 0D 0A 0D 0A") + "FORM\r\nPRINT\r\n");

    ColumnRenderArg esc = plain;
    esc.device.attribute.command = "ESC";
    // An ESC row yields an empty result rather than the exception that a single ESC label without
    // its image throws.
    EXPECT_FALSE(PrinterManager::renderWithColumn(esc));
}
