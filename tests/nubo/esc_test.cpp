// ESC: every command's bytes, GS v 0 raster and both compressed raster headers.
#include "nubo/fake_connected_device.h"
#include "nubo/generic_esc.h"
#include "nubo/nubo_exception.h"
#include "nubo_test_support.h"

#include <QPainter>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace nubo;
using namespace nubotest;

// Builds ESC command sets in memory and compares their bytes with expected hex. Each test hands
// bytesOf a lambda that pushes commands onto the fixture's esc object, and bytesOf returns what
// command() then yields. The set is cleared before each build, so several cases can share one
// object within a test. No test calls write(), so the fake device serves only to construct the
// object.
class NuboEsc : public ::testing::Test {
protected:
    GenericESC esc = ESC::genericWithConnectedDevice(std::make_shared<FakeConnectedDevice>());

    QByteArray bytesOf(const std::function<void(GenericESC &)> &build)
    {
        esc.clear();
        build(esc);
        return esc.command().bytes();
    }
};

TEST_F(NuboEsc, CommandBytes)
{
    // std::function gives the lambdas, each of its own type, one element type for the array. The
    // feed cases sit around the 255 limit: 300 splits into FF and 2D (255 + 45), while 510 gives
    // two FF feeds with no zero feed after them.
    const std::pair<std::function<void(GenericESC &)>, const char *> cases[] = {
        {[](GenericESC &s) { s.push(EReSetA()); }, "1B 40"},
        {[](GenericESC &s) { s.enable(); }, "10 FF FE 01"},
        {[](GenericESC &s) { s.wakeup(); }, "00 00 00 00 00 00 00 00 00 00 00 00"},
        {[](GenericESC &s) { s.stopJob(); }, "10 FF FE 45"},
        {[](GenericESC &s) { s.position(); }, "1D 0C"},
        {[](GenericESC &s) { s.cut(); }, "1D 56 00"},
        {[](GenericESC &s) { s.lineDotCut(); }, "1D 56 42 01"},
        {[](GenericESC &s) { s.push(EBackPaperA()); }, "1F 11 10 00 20"},
        {[](GenericESC &s) { s.push(EChangeSpeedA()); }, "1F 60 02 02"},
        {[](GenericESC &s) { s.learnLabelGap(); }, "10 FF 03"},
        {[](GenericESC &s) { s.model(); }, "10 FF 20 F0"},
        {[](GenericESC &s) { s.printerVersion(); }, "10 FF 20 F1"},
        {[](GenericESC &s) { s.sn(); }, "10 FF 20 F2"},
        {[](GenericESC &s) { s.name(); }, "10 FF 30 11"},
        {[](GenericESC &s) { s.mac(); }, "10 FF 30 12"},
        {[](GenericESC &s) { s.location(1); }, "1B 61 01"},
        {[](GenericESC &s) { s.lineDot(10); }, "1B 4A 0A"},
        // Feeds longer than a value byte go out as several feeds adding up to the length.
        {[](GenericESC &s) { s.lineDot(255); }, "1B 4A FF"},
        {[](GenericESC &s) { s.lineDot(300); }, "1B 4A FF 1B 4A 2D"},
        {[](GenericESC &s) { s.lineDot(510); }, "1B 4A FF 1B 4A FF"},
        {[](GenericESC &s) { s.lineRow(256); }, "1B 64 FF 1B 64 01"},
        {[](GenericESC &s) { s.lineRow(2); }, "1B 64 02"},
        {[](GenericESC &s) { s.thickness(15); }, "10 FF 10 00 0F"},
        {[](GenericESC &s) { s.push(EPaperType(Type::continuousReelPaper)); }, "10 FF 10 03 01"},
        {[](GenericESC &s) { s.push(EPaperType(Type::noDryAdhesivePaper)); }, "10 FF 10 03 02"},
        {[](GenericESC &s) { s.push(EPaperTypeM8(TypeM8::continuousReelPaper)); }, "10 FF 84 02"},
        {[](GenericESC &s) { s.push(EPaperTypeM8(TypeM8::noDryAdhesivePaper)); }, "10 FF 84 00"},
        // No line ends between ESC commands.
        {[](GenericESC &s) { s.enable().wakeup().stopJob(); },
         "10 FF FE 01 00 00 00 00 00 00 00 00 00 00 00 00 10 FF FE 45"},
    };
    // The hex is streamed into the message because EXPECT_EQ carries on after a failure, and it
    // tells which case broke.
    for (const auto &[build, hex] : cases)
        EXPECT_EQ(bytesOf(build), hexBytes(hex)) << hex;
}

TEST_F(NuboEsc, ValuesOutsideAByteAreRefused)
{
    // A wrapped value byte would print something other than asked.
    const std::function<void(GenericESC &)> cases[] = {
        [](GenericESC &s) { s.location(256); },
        [](GenericESC &s) { s.thickness(-1); },
        [](GenericESC &s) { s.lineDot(-1); },
        [](GenericESC &s) { s.lineRow(-300); },
    };
    // The exception may come from the push or from command(), since bytesOf runs both. Feeds are
    // tested only with negative values, as those above 255 are split, not refused.
    for (const auto &build : cases)
        EXPECT_THROW(bytesOf(build), NuboException);
}

TEST_F(NuboEsc, RasterUncompressed)
{
    // Nine pixels need two bytes per row: the first row packs to 80 00, the second to FF 80.
    const QByteArray png = pngBytes(bitmapOf({"#........", "#########"}));
    EXPECT_EQ(bytesOf([&](GenericESC &s) { s.push(EImage(false, png, 190)); }),
              hexBytes("1D 76 30 00 02 00 02 00 80 00 FF 80"));
    // Without compression EImageA must give the same bytes as EImage; the two differ only in the
    // compressed form.
    EXPECT_EQ(bytesOf([&](GenericESC &s) { s.push(EImageA(false, png, 190)); }),
              hexBytes("1D 76 30 00 02 00 02 00 80 00 FF 80"));

    QImage wide(384, 240, QImage::Format_RGB32);
    wide.fill(Qt::black);
    const QByteArray bytes = bytesOf([&](GenericESC &s) { s.push(EImage(false, pngBytes(wide), 190)); });
    // Width in bytes and height go low byte first: 384 / 8 = 48 is 30 00, and 240 is F0 00.
    EXPECT_EQ(bytes.left(8), hexBytes("1D 76 30 00 30 00 F0 00"));
    EXPECT_EQ(bytes.size(), 8 + 11520);
}

TEST_F(NuboEsc, RasterCompressedHeaders)
{
    // A height of 260 (01 04) fills both bytes of its field, so a swapped byte order would show.
    QImage image(300, 260, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The temporary painter is destroyed at the end of this statement, so painting has finished
    // before the image is encoded.
    QPainter(&image).fillRect(10, 20, 100, 50, Qt::black);
    const QByteArray png = pngBytes(image);
    const int wb = 38; // 300 / 8 rounded up

    // 1F 00: the zlib stream without its two-byte header.
    const QByteArray plain = bytesOf([&](GenericESC &s) { s.push(EImage(true, png, 190)); });
    // Two command bytes, two of width, two of height and four of length make ten. The assertion
    // stops the test before the length is read past the end of a shorter result.
    ASSERT_GT(plain.size(), 10);
    EXPECT_EQ(plain.left(6), hexBytes("1F 00") + QByteArray::fromHex("0026") + QByteArray::fromHex("0104"));
    const quint32 shortLength = qFromBigEndian<quint32>(plain.constData() + 6);
    EXPECT_EQ(qsizetype(shortLength), plain.size() - 10);
    const QByteArray deflated = plain.mid(10);

    // 1F 10: the whole stream, header included.
    const QByteArray full = bytesOf([&](GenericESC &s) { s.push(EImageA(true, png, 190)); });
    EXPECT_EQ(full.left(6), hexBytes("1F 10 00 26 01 04"));
    const quint32 fullLength = qFromBigEndian<quint32>(full.constData() + 6);
    EXPECT_EQ(fullLength, shortLength + 2);
    // Skips the ten header bytes and the two-byte zlib header, leaving the same data as the 1F 00
    // form.
    EXPECT_EQ(full.mid(12), deflated);

    const QByteArray rows = inflateBytes(full.mid(10));
    ASSERT_EQ(rows.size(), wb * 260);
    // A window size of -15 is zlib's convention for raw deflate data, needed here because the zlib
    // header is gone.
    EXPECT_EQ(inflateBytes(deflated, -15), rows);
    // Row 20 holds black from pixel 10 to 109: byte 1 is 0011 1111, bytes 2 to 12 are full.
    EXPECT_EQ(rows.mid(20 * wb, 14), hexBytes("00 3F FF FF FF FF FF FF FF FF FF FF FF FC"));
    // Row 19 lies just above the rectangle, so a shift of one row would show up here.
    EXPECT_EQ(rows.mid(19 * wb, wb), QByteArray(wb, '\0'));
}
