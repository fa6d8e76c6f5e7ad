// TSPL: every command line byte for byte, and the BITMAP layout plain and zlib-compressed.
#include "nubo/fake_connected_device.h"
#include "nubo/generic_tspl.h"
#include "nubo/nubo_exception.h"
#include "nubo_test_support.h"

#include <gtest/gtest.h>

using namespace nubo;
using namespace nubotest;

// Google Test builds a fresh fixture for each TEST_F, so tspl starts out empty in each test and no
// commands carry over from one test to the next.
class NuboTspl : public ::testing::Test {
protected:
    // The fake device is there because the factory takes one; these tests read the built bytes
    // from command() and never call write().
    GenericTSPL tspl = TSPL::genericWithConnectedDevice(std::make_shared<FakeConnectedDevice>());

    QByteArray bytesOf(const std::function<void(GenericTSPL &)> &build)
    {
        // One set serves several builds within a test, so without this clear the bytes of the
        // previous case would stand in front of the new ones.
        tspl.clear();
        build(tspl);
        return tspl.command().bytes();
    }
};

TEST_F(NuboTspl, CommandLines)
{
    // The expected texts leave out the line ending, which the loop appends, so a builder that
    // forgot its CR LF or added a second one would fail here.
    const std::pair<std::function<void(GenericTSPL &)>, const char *> cases[] = {
        {[](GenericTSPL &s) { s.push(TPage(41, 30)); }, "SIZE 41 mm,30 mm"},
        {[](GenericTSPL &s) { s.label(2); }, "GAP 2 mm,0 mm"},
        {[](GenericTSPL &s) { s.continuous(); }, "GAP 0 mm,0 mm"},
        {[](GenericTSPL &s) { s.bline(3); }, "BLINE 3 mm,0 mm"},
        {[](GenericTSPL &s) { s.speed(6); }, "SPEED 6"},
        {[](GenericTSPL &s) { s.density(8); }, "DENSITY 8"},
        {[](GenericTSPL &s) { s.ribbon(true); }, "SET RIBBON ON"},
        {[](GenericTSPL &s) { s.ribbon(false); }, "SET RIBBON OFF"},
        {[](GenericTSPL &s) { s.push(TDirection()); }, "DIRECTION 0,0"},
        {[](GenericTSPL &s) { s.tear(true); }, "SET TEAR ON"},
        {[](GenericTSPL &s) { s.tear(false); }, "SET TEAR OFF"},
        {[](GenericTSPL &s) { s.cut(true); }, "SET CUTTER 1"},
        {[](GenericTSPL &s) { s.cut(false); }, "SET CUTTER OFF"},
        {[](GenericTSPL &s) { s.peel(true); }, "SET PEEL ON"},
        {[](GenericTSPL &s) { s.peel(false); }, "SET PEEL OFF"},
        {[](GenericTSPL &s) { s.autodot(true); }, "SETC AUTODOTTED ON"},
        {[](GenericTSPL &s) { s.autodot(false); }, "SETC AUTODOTTED OFF"},
        {[](GenericTSPL &s) { s.offset(-2); }, "OFFSET -2 mm"},
        {[](GenericTSPL &s) { s.cls(); }, "CLS"},
        {[](GenericTSPL &s) { s.setRed(); }, "SETCOLOR RED 8"},
        {[](GenericTSPL &s) { s.setBlack(); }, "SETCOLOR BLACK"},
        {[](GenericTSPL &s) { s.print(); }, "PRINT 1,1"},
        {[](GenericTSPL &s) { s.print(3); }, "PRINT 1,3"},
        {[](GenericTSPL &s) { s.version(); }, "READC VERSION"},
        {[](GenericTSPL &s) { s.sn(); }, "READC PRDOCUTID"},
        {[](GenericTSPL &s) { s.mddle(); }, "READC MDDLE"},
    };
    for (const auto &[build, line] : cases)
        EXPECT_EQ(bytesOf(build), QByteArray(line) + "\r\n") << line;

    // Builders chain, one line each, in push order.
    EXPECT_EQ(bytesOf([](GenericTSPL &s) { s.cls().print(2); }), QByteArray("CLS\r\nPRINT 1,2\r\n"));
}

TEST_F(NuboTspl, BitmapUncompressedIsInvertedRows)
{
    // 9 pixels wide: 2 bytes per row, padding bits blank (1) after inversion.
    const QByteArray png = pngBytes(bitmapOf({"#........", "#########"}));
    tspl.push(TImage(false, png, 190, 5, 7));
    // The header gives the width in bytes and the height in rows: 9 pixels need 2 bytes. Row one
    // has only its first pixel black, 80 00, which inverts to 7F FF; row two is FF 80 and inverts
    // to 00 7F. The data is followed by two line endings.
    EXPECT_EQ(tspl.command().bytes(), QByteArray("BITMAP 5,7,2,2,0,") + hexBytes("7F FF 00 7F 0D 0A 0D 0A"));

    // These expectations become byte arrays by reading up to the first zero byte, so no row here
    // may hold eight black pixels in one byte, which would invert to 00. The case above has such a
    // byte and uses hexBytes instead.
    const struct {
        QStringList rows;
        const char *expected;
    } cases[] = {
        {{"."}, "BITMAP 0,0,1,1,0,\xFF\r\n\r\n"},
        {{"#"}, "BITMAP 0,0,1,1,0,\x7F\r\n\r\n"},
        {{"#...............#"}, "BITMAP 0,0,3,1,0,\x7F\xFF\x7F\r\n\r\n"},
        // Widths that are whole bytes (the usual print-head widths) take no padding byte.
        {{"#......#"}, "BITMAP 0,0,1,1,0,\x7E\r\n\r\n"},
        {{"#..............#", "................"}, "BITMAP 0,0,2,2,0,\x7F\xFE\xFF\xFF\r\n\r\n"},
    };
    for (const auto &c : cases) {
        tspl.clear();
        tspl.push(TImage(false, pngBytes(bitmapOf(c.rows)), 190, 0, 0));
        EXPECT_EQ(tspl.command().bytes(), QByteArray(c.expected)) << c.rows.join('|').toStdString();
    }
}

TEST_F(NuboTspl, BitmapCompressedIsOneZlibStreamOfBlackOnes)
{
    const QByteArray png = pngBytes(bitmapOf({"#........", "#########"}));
    tspl.push(TImage(true, png, 190, 16, 0));
    const QByteArray bytes = tspl.command().bytes();

    const QByteArray prefix = "BITMAP 16,0,2,2,3,";
    ASSERT_TRUE(bytes.startsWith(prefix));
    // The search starts behind the prefix, so it finds the comma that ends the decimal length.
    // Commas inside the compressed data come later and do no harm, because the data is cut by
    // length.
    const qsizetype comma = bytes.indexOf(',', prefix.size());
    const int length = bytes.mid(prefix.size(), comma - prefix.size()).toInt();
    const QByteArray data = bytes.mid(comma + 1, length);
    EXPECT_EQ(bytes.mid(comma + 1 + length), hexBytes("0D 0A 0D 0A"));
    // Unlike the plain layout, the bits are not inverted before compression: black stays 1 and the
    // padding stays 0. The default window setting also makes zlib verify the checksum at the end.
    EXPECT_EQ(inflateBytes(data), hexBytes("80 00 FF 80"));
}

TEST_F(NuboTspl, UndecodableImageIsRejected)
{
    // The exception is caught by hand so that its message can be compared as well as its type.
    try {
        tspl.push(TImage(false, "not an image", 190, 0, 0));
        FAIL() << "expected an exception";
    } catch (const NuboException &e) {
        EXPECT_STREQ(e.what(), "Wrong image data");
    }
    // A refused image must leave nothing behind, not even the start of a BITMAP header, or the
    // next write would send a broken command.
    EXPECT_TRUE(tspl.command().bytes().isEmpty());
}
