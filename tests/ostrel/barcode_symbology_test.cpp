/*
 * Exercises the barcode encoders on their own, from refused input to finished drawings. An encoder
 * takes its text position when it is built, and the linear ones an alignment too; encode() then
 * gives the module pattern, makeBytes() places it as bar and text elements in a given width and
 * height, and svg() gives a drawing as markup. Round trips send that markup through Qt's renderer
 * to ZXing, so the encoders are not checked against themselves. Layout tests split the elements
 * with bars() and texts() and compare them with positions worked out from the width, height, font
 * height and padding.
 */
#include "ostrel/lv_barcode/lv_ean_barcode.h"
#include "ostrel/lv_barcode/lv_linear_barcode.h"

#include <gtest/gtest.h>

#include "support/zxing_read.h"
#include <zint.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>

using Position = LvBarcodeTextPosition;
using Align = LvBarcodeTextAlign;

namespace barcode_test {

// Draws the SVG with a white quiet zone around it and reads it back with an independent decoder.
ZXing::Result decodeSvg(const QString &svg, double W, double H)
{
    constexpr int kScale = 3;
    constexpr int kQuietZone = 40;
    QSvgRenderer renderer(svg.toUtf8());
    // This check does not stop the function: a broken SVG is reported with its full text, and the
    // blank image then gives an invalid result for the caller to report.
    EXPECT_TRUE(renderer.isValid()) << svg.toStdString();
    QImage image(int(W * kScale) + 2 * kQuietZone, int(H * kScale) + 2 * kQuietZone, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the image is converted, so that the drawing is
        // finished by then.
        QPainter painter(&image);
        renderer.render(&painter, QRectF(kQuietZone, kQuietZone, W * kScale, H * kScale));
    }
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    return ZXing::ReadBarcode({gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum,
                               int(gray.bytesPerLine())},
                              hints);
}

// Keeps the dark bars only and in their order, so front() is the leftmost guard or start bar and
// the index of a bar counts black bars, not spaces.
std::vector<BarcodeBar> bars(const std::vector<BarcodeElement> &elements)
{
    std::vector<BarcodeBar> out;
    for (const auto &e : elements)
        if (const auto *bar = std::get_if<BarcodeBar>(&e); bar && bar->dark)
            out.push_back(*bar);
    return out;
}

std::vector<BarcodeText> texts(const std::vector<BarcodeElement> &elements)
{
    std::vector<BarcodeText> out;
    for (const auto &e : elements)
        if (const auto *text = std::get_if<BarcodeText>(&e))
            out.push_back(*text);
    return out;
}

} // namespace barcode_test

using namespace barcode_test;

TEST(BarcodeSymbology, EveryLinearClassDecodesBackInEveryTextPosition)
{
    struct Case {
        const char *name;
        // The position is fixed when an encoder is built, so a case holds a function that makes
        // one for each position and not a finished encoder.
        std::function<std::unique_ptr<BarcodeEncoder>(Position)> make;
        QString data;
        ZXing::BarcodeFormat format;
        std::string decoded;
    };
    // The argument serves only to name the type; the encoder passed in is dropped and a new one is
    // built for each position. The EAN family needs a second helper because its constructors take
    // no alignment.
    const auto linear = [](auto tag) {
        using T = decltype(tag);
        return [](Position p) { return std::unique_ptr<BarcodeEncoder>(new T(p, Align::center)); };
    };
    const auto ean = [](auto tag) {
        using T = decltype(tag);
        return [](Position p) { return std::unique_ptr<BarcodeEncoder>(new T(p)); };
    };
    // The decoded text can differ from the data, as check digits are added. UPC-E also gains its
    // number system: 123456 reads back as 01234565. The eleven UPC-A digits 01200000345 are first
    // shortened to 123450 and read back as 01234505.
    const Case cases[] = {
        {"code128", linear(LvBarcodeCode128(Position::bottom, Align::center)), "ABC-123", ZXing::BarcodeFormat::Code128, "ABC-123"},
        {"code128 digits", linear(LvBarcodeCode128(Position::bottom, Align::center)), "A1234567890b", ZXing::BarcodeFormat::Code128, "A1234567890b"},
        {"code128 control", linear(LvBarcodeCode128(Position::bottom, Align::center)), QStringLiteral("ab\tc\x01" "d"), ZXing::BarcodeFormat::Code128, "ab\tc\x01" "d"},
        {"code39", linear(LvBarcodeCode39(Position::bottom, Align::center)), "AB-12 $/+%", ZXing::BarcodeFormat::Code39, "AB-12 $/+%"},
        {"code93", linear(LvBarcodeCode93(Position::bottom, Align::center)), "CODE 93", ZXing::BarcodeFormat::Code93, "CODE 93"},
        {"codabar", linear(LvBarcodeCodabar(Position::bottom, Align::center)), "123-$:/.+", ZXing::BarcodeFormat::Codabar, "123-$:/.+"},
        {"itf", linear(LvBarcodeItf(Position::bottom, Align::center)), "123456", ZXing::BarcodeFormat::ITF, "123456"},
        {"ean13 computed check", ean(LvBarcodeEan13(Position::bottom)), "590123412345", ZXing::BarcodeFormat::EAN13, "5901234123457"},
        {"ean13 given check", ean(LvBarcodeEan13(Position::bottom)), "4006381333931", ZXing::BarcodeFormat::EAN13, "4006381333931"},
        {"ean8", ean(LvBarcodeEan8(Position::bottom)), "9638507", ZXing::BarcodeFormat::EAN8, "96385074"},
        {"upca", ean(LvBarcodeUpcA(Position::bottom)), "03600029145", ZXing::BarcodeFormat::UPCA, "036000291452"},
        {"upce six", ean(LvBarcodeUpcE(Position::bottom)), "123456", ZXing::BarcodeFormat::UPCE, "01234565"},
        {"upce number system 1", ean(LvBarcodeUpcE(Position::bottom)), "1123456", ZXing::BarcodeFormat::UPCE, "11234562"},
        {"upce from upca", ean(LvBarcodeUpcE(Position::bottom)), "01200000345", ZXing::BarcodeFormat::UPCE, "01234505"},
    };
    for (const auto &c : cases) {
        for (const Position position : {Position::bottom, Position::top, Position::none}) {
            SCOPED_TRACE(std::string(c.name) + " position " + std::to_string(int(position)));
            const auto encoder = c.make(position);
            constexpr double W = 300, H = 120, F = 14;
            const QString svg = encoder->svg(c.data, Qt::black, position != Position::none, BarcodeSvgStyle{QStringLiteral("Noto Sans"), true, false, {}}, F, W, H);
            const auto result = decodeSvg(svg, W, H);
            // Stopping here avoids a run of follow-on failures about format and text, and the
            // start of the SVG is printed to show what was drawn.
            ASSERT_TRUE(result.isValid()) << svg.left(300).toStdString();
            EXPECT_EQ(result.format(), c.format);
            std::string text = result.text();
            // The reader may report UPC-A as a 13-digit number with a leading zero. That digit is
            // dropped before the comparison, so 0036000291452 becomes 036000291452.
            if (c.format == ZXing::BarcodeFormat::UPCA && text.size() == 13)
                text = text.substr(1);
            EXPECT_EQ(text, c.decoded);
        }
    }
}

TEST(BarcodeSymbology, RefusedDataThrows)
{
    // The data fails for different reasons: length, characters outside the set, a check digit that
    // does not match, as in 5901234123458 where 7 is right, or a UPC-A number without the zeros
    // that UPC-E can leave out.
    const struct {
        const char *name;
        std::unique_ptr<BarcodeEncoder> encoder;
        QString data;
    } cases[] = {
        {"ean13 too short", std::make_unique<LvBarcodeEan13>(Position::bottom), "12345678"},
        {"ean13 wrong check", std::make_unique<LvBarcodeEan13>(Position::bottom), "5901234123458"},
        {"ean13 letters", std::make_unique<LvBarcodeEan13>(Position::bottom), "59012341234a"},
        {"ean8 wrong length", std::make_unique<LvBarcodeEan8>(Position::bottom), "123456"},
        {"upca wrong check", std::make_unique<LvBarcodeUpcA>(Position::bottom), "036000291453"},
        {"upce number system 2", std::make_unique<LvBarcodeUpcE>(Position::bottom), "2123456"},
        {"upce not suppressible", std::make_unique<LvBarcodeUpcE>(Position::bottom), "03600029145"},
        {"upce wrong check", std::make_unique<LvBarcodeUpcE>(Position::bottom), "01234566"},
        {"code39 lower case", std::make_unique<LvBarcodeCode39>(Position::bottom, Align::center), "ab"},
        {"code93 lower case", std::make_unique<LvBarcodeCode93>(Position::bottom, Align::center), "Ab"},
        {"code128 beyond ascii", std::make_unique<LvBarcodeCode128>(Position::bottom, Align::center), QStringLiteral("caf\u00e9")},
        {"codabar letters", std::make_unique<LvBarcodeCodabar>(Position::bottom, Align::center), "A123B"},
        {"itf odd", std::make_unique<LvBarcodeItf>(Position::bottom, Align::center), "12345"},
        {"itf letters", std::make_unique<LvBarcodeItf>(Position::bottom, Align::center), "12AB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The refusal must come as a BarcodeException; any other exception type fails the case
        // just as no exception would.
        EXPECT_THROW(c.encoder->makeBytes(c.data, 200, 80, true, 12, 4), BarcodeException);
    }
}

TEST(BarcodeSymbology, ModuleCountsFollowTheChosenSequences)
{
    // Counting modules shows which sequence was chosen, which decoding cannot: a longer Code 128
    // symbol reads back the same. For the EAN family the sums are 3 + 42 + 5 + 42 + 3 = 95 for
    // EAN-13 and UPC-A, 3 + 28 + 5 + 28 + 3 = 67 for EAN-8, and 3 + 42 + 6 = 51 for UPC-E.
    const struct {
        const char *name;
        std::unique_ptr<BarcodeEncoder> encoder;
        QString data;
        int modules;
    } cases[] = {
        // start, two characters, stop: 13 modules each, the gap after the stop included
        {"code39", std::make_unique<LvBarcodeCode39>(Position::bottom, Align::center), "AB", 52},
        // start, two characters, C, K, stop, 9 modules each, and the termination bar
        {"code93", std::make_unique<LvBarcodeCode93>(Position::bottom, Align::center), "AB", 55},
        // start A (3 wide), 1 2 3 (2 wide), stop B (3 wide), gaps between them only
        {"codabar", std::make_unique<LvBarcodeCodabar>(Position::bottom, Align::center), "123", 10 + 9 * 3 + 10 + 4},
        // start 4, three pairs of 18, stop 5
        {"itf", std::make_unique<LvBarcodeItf>(Position::bottom, Align::center), "123456", 63},
        // set C throughout: start, three pairs, check, stop
        {"code128 digits", std::make_unique<LvBarcodeCode128>(Position::bottom, Align::center), "123456", 5 * 11 + 13},
        // B for the letters, then C for eight digits: start, A, B, CodeC, four pairs, check, stop
        {"code128 mixed", std::make_unique<LvBarcodeCode128>(Position::bottom, Align::center), "AB12345678", 9 * 11 + 13},
        // an odd digit run: the first digit in B, the pairs after it in C
        {"code128 odd digits", std::make_unique<LvBarcodeCode128>(Position::bottom, Align::center), "X12345", 7 * 11 + 13},
        {"ean13", std::make_unique<LvBarcodeEan13>(Position::bottom), "590123412345", 95},
        {"ean8", std::make_unique<LvBarcodeEan8>(Position::bottom), "9638507", 67},
        {"upca", std::make_unique<LvBarcodeUpcA>(Position::bottom), "03600029145", 95},
        {"upce", std::make_unique<LvBarcodeUpcE>(Position::bottom), "123456", 51},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.encoder->encode(c.data).columns, c.modules);
    }
}

TEST(BarcodeSymbology, Code128TextBelowAndAbove)
{
    // With these numbers the text below starts at 100 - 12 = 88 and the bars end at 100 - 12 - 5 =
    // 83, which leaves the padding between them. With the text above, it starts at 5 and the bars
    // run from 17 down to 100.
    constexpr double W = 220, H = 100, F = 12, P = 5;
    LvBarcodeCode128 below(Position::bottom, Align::center);
    auto elements = below.makeBytes("ABC-123", W, H, true, F, P);
    auto t = texts(elements);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0].text, "ABC-123");
    EXPECT_DOUBLE_EQ(t[0].left, 0);
    EXPECT_DOUBLE_EQ(t[0].top, H - F);
    EXPECT_DOUBLE_EQ(t[0].width, W);
    EXPECT_EQ(t[0].align, BarcodeTextAnchor::center);
    for (const auto &bar : bars(elements)) {
        EXPECT_DOUBLE_EQ(bar.top, 0);
        EXPECT_DOUBLE_EQ(bar.height, H - F - P);
    }
    // The bars must use up the full width, with no empty modules at the right end. The tolerance
    // allows for the rounding that builds up when fractional module widths are added.
    EXPECT_NEAR(bars(elements).back().left + bars(elements).back().width, W, 1e-9);

    LvBarcodeCode128 above(Position::top, Align::center);
    elements = above.makeBytes("ABC-123", W, H, true, F, P);
    EXPECT_DOUBLE_EQ(texts(elements)[0].top, P);
    for (const auto &bar : bars(elements)) {
        EXPECT_DOUBLE_EQ(bar.top, F + P);
        EXPECT_DOUBLE_EQ(bar.top + bar.height, H);
    }
}

TEST(BarcodeSymbology, JustifiedText)
{
    constexpr double W = 260, H = 100, F = 12, P = 5;
    LvBarcodeCode39 code39(Position::bottom, Align::justify);
    const auto elements = code39.makeBytes("AB", W, H, true, F, P);
    const auto t = texts(elements);
    ASSERT_EQ(t.size(), 4u);
    // The 52 modules are start, A, B and stop at 13 each, so a width of 260 makes a module 5 wide
    // and the four texts begin at 0, 65, 130 and 195. Each character thus stands under its own
    // bars, and the start and stop signs are shown as asterisks.
    const double m = W / 52;
    const char *expected[] = {"*", "A", "B", "*"};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(t[k].text, expected[k]);
        EXPECT_NEAR(t[k].left, 13 * m * k, 1e-9);
        EXPECT_NEAR(t[k].width, 13 * m, 1e-9);
    }

    // Eighteen characters do not fit side by side in a width of 40, so justifying is given up and
    // the text comes out as one left-aligned element.
    LvBarcodeCode93 narrow(Position::bottom, Align::justify);
    const auto wide = texts(narrow.makeBytes("CODE93CODE93CODE93", 40, H, true, F, P));
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(wide[0].align, BarcodeTextAnchor::left);

    // Where there is room, the characters get an element each and are spread so that the first
    // begins at the left edge and the last ends at the right one.
    LvBarcodeCodabar spread(Position::bottom, Align::justify);
    const auto chars = texts(spread.makeBytes("123", 300, H, true, F, P));
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_DOUBLE_EQ(chars[0].left, 0);
    EXPECT_NEAR(chars[2].left + chars[2].width, 300, 1e-9);
}

TEST(BarcodeSymbology, EanGuardsAndDigits)
{
    constexpr double W = 300, H = 100, F = 12, P = 5;
    LvBarcodeEan13 below(Position::bottom);
    auto elements = below.makeBytes("590123412345", W, H, true, F, P);
    auto t = texts(elements);
    ASSERT_EQ(t.size(), 13u);
    // A strip as wide as the font height is kept free on the left for the first digit, so the 95
    // modules share 300 - 12 = 288 and each is about 3.03 wide.
    const double m = (W - F) / 95;
    EXPECT_EQ(t[0].text, "5");
    EXPECT_EQ(t[0].align, BarcodeTextAnchor::right);
    // The first digit stands outside the bars, right-aligned in a field that ends one module short
    // of them, so it does not touch the start guard.
    EXPECT_NEAR(t[0].width, F - m, 1e-9);
    EXPECT_EQ(t[12].text, "7"); // the computed check digit stands last
    EXPECT_NEAR(t[1].left, F + 3 * m, 1e-9);
    // The seventh digit after the first follows the strip, the 3 guard modules, six digits of 7
    // modules and the 5 modules of the centre guard: 12 + 50 * 3.03, about 163.6.
    EXPECT_NEAR(t[7].left, F + 3 * m + 6 * 7 * m + 5 * m, 1e-9);
    const auto b = bars(elements);
    // the first bar is a guard; the one after it belongs to a digit
    EXPECT_DOUBLE_EQ(b.front().height - b[2].height, F / 2 + P);

    LvBarcodeEan13 above(Position::top);
    elements = above.makeBytes("590123412345", W, H, true, F, P);
    const auto top = bars(elements);
    // With the digits on top the guards reach up between them instead: they start at 6 + 5 = 11,
    // the digit bars at 12 + 5 = 17, and both end at the bottom edge.
    EXPECT_DOUBLE_EQ(top.front().top, F / 2 + P);
    EXPECT_DOUBLE_EQ(top[2].top, F + P);
    for (const auto &bar : top)
        EXPECT_DOUBLE_EQ(bar.top + bar.height, H);

    // EAN-8 keeps no strip free beside the bars, so its 67 modules share the full width and even
    // the first digit starts behind the 3 modules of the start guard.
    LvBarcodeEan8 ean8(Position::bottom);
    for (const auto &text : texts(ean8.makeBytes("9638507", W, H, true, F, P)))
        EXPECT_GE(text.left, 0.0 + 3 * W / 67 - 1e-9); // no digit outside the bars

    LvBarcodeUpcA upca(Position::bottom);
    t = texts(upca.makeBytes("03600029145", W, H, true, F, P));
    ASSERT_EQ(t.size(), 12u);
    EXPECT_EQ(t[11].text, "2");
    EXPECT_EQ(t[11].align, BarcodeTextAnchor::left);
    // UPC-A keeps a strip on both sides, so a module is (300 - 24) / 95, about 2.9, wide. The
    // check digit starts one module past the end of the bars, near 290.9.
    EXPECT_NEAR(t[11].left, W - F + (W - 2 * F) / 95, 1e-9);
}

TEST(BarcodeSymbology, UpcEZeroSuppressionRoundTrips)
{
    // The sixth digit says where the left-out zeros go back, so the list covers each rule: 0 to 2,
    // 3, 4, and both ends of 5 to 9. For example 123450 expands from 12, then 000, then 00345.
    for (const char *six : {"123450", "123451", "123452", "123453", "123454", "123455", "123459"}) {
        const QString upcA = LvBarcodeUpcE::expandToUpcA(QLatin1Char('0'), six);
        EXPECT_EQ(LvBarcodeUpcE::compressUpcA(upcA), six) << upcA.toStdString();
    }
    // A number that cannot be shortened gives an empty text here and no exception; the refusal is
    // raised by the encoder, as the case for 03600029145 above shows.
    EXPECT_TRUE(LvBarcodeUpcE::compressUpcA("036000291452").isEmpty());
}

TEST(BarcodeSymbology, SvgCarriesColourWithoutAlphaAndEscapesText)
{
    LvBarcodeCode128 encoder(Position::bottom, Align::left);
    // The family name holds quotes, a semicolon and a closing text tag, which would end the
    // attribute or the element early if they were written out unchanged.
    BarcodeSvgStyle style{QStringLiteral("Evil'\";font-size:99px</text><script>"), true, true,
                          QStringLiteral("underline")};
    // The colour has an alpha of 0x40, but the fill must be the plain six digits #12abef. Left
    // alignment has to come out as the start anchor.
    const QString svg = encoder.svg(QStringLiteral("a<b>&\"c"), QColor(0x12, 0xab, 0xef, 0x40), true, style, 10, 200, 80);
    EXPECT_TRUE(svg.contains(QStringLiteral("fill=\"#12abef\"")));
    EXPECT_FALSE(svg.contains(QStringLiteral("<script")));
    EXPECT_FALSE(svg.contains(QStringLiteral("<b>")));
    EXPECT_TRUE(svg.contains(QStringLiteral("a&lt;b&gt;&amp;&quot;c")));
    EXPECT_TRUE(svg.contains(QStringLiteral("font-weight=\"bold\"")));
    EXPECT_TRUE(svg.contains(QStringLiteral("text-anchor:start")));
    QSvgRenderer renderer(svg.toUtf8());
    // Finding the escaped pieces does not prove that the rest is well formed, so the whole markup
    // is also loaded by Qt's SVG renderer.
    EXPECT_TRUE(renderer.isValid());
}
