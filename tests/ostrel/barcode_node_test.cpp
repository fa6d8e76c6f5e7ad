/*
 * Checks how a barcode node chooses its content, turns it into a drawn symbol and decides when
 * that drawing is out of date. The usual path is makeNode(), then init(), which generates the
 * symbol if something compared has changed, then paint() through render(), whose image decoded()
 * hands to an independent reader. shouldRepaint() and the identity of symbolImage() tell whether a
 * new drawing was due or made. An encoder entry defined here counts calls in zintEncodes, so tests
 * can also measure how often a symbol is encoded.
 */
#include "ostrel/barcode_node.h"
#include "ostrel/label_localizations_delegate.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/zxing_read.h"

#include <QFontMetricsF>
#include <QPainter>

#include <nlohmann/json.hpp>

#include <zint.h>

#include <dlfcn.h>

#include <atomic>

namespace barcode_node_test {

// The count runs on through the whole program and is never reset, so a test must take its value
// before and after a step and compare the difference.
std::atomic<int> zintEncodes{0};

LvBarcodeType typeOf(LvBarcodeSymbology symbology)
{
    return {symbology, enumName(symbology), std::nullopt, std::nullopt};
}

// The node gets a font height of 12 and serial index 0; a test that needs another index, or turned
// label arguments, constructs BarcodeNode itself.
std::shared_ptr<BarcodeNode> makeNode(const QString &content, LvBarcodeSymbology symbology = LvBarcodeSymbology::Code128,
                                      std::optional<QSizeF> size = QSizeF(200, 80), NodeCode code = NodeCode::barcode,
                                      const BarcodeNodeArgs &args = {})
{
    return std::make_shared<BarcodeNode>(code, content, typeOf(symbology), 12.0, 0, size, args);
}

QImage render(BarcodeNode &node, QSize size, int scale = 3)
{
    // The extra 160 pixels leave a white margin of 80 on each side, the quiet zone a reader needs
    // to find the symbol. Translating before scaling keeps that margin at 80 pixels whatever the
    // scale, so node point (x, y) lands on pixel 80 + x * scale, 80 + y * scale.
    QImage image(size * scale + QSize(160, 160), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(80, 80);
    painter.scale(scale, scale);
    node.paint(painter, QSizeF(size));
    return image;
}

std::string decoded(const QImage &image)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    // The reader only borrows the pixels, so the grey image must live until the call returns. The
    // row stride is passed because QImage pads its rows to multiples of 4 bytes: a row 10 pixels
    // wide takes 12.
    const auto result = ZXing::ReadBarcode(
        {gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine())});
    // A failed read becomes a text that no test expects, so it shows up as an ordinary mismatch
    // with the expected content.
    return result.isValid() ? result.text() : std::string("<none>");
}

} // namespace barcode_node_test

// This program's encoder entry stands in front of the barcode library's, counting the symbols encoded.
extern "C" int ZBarcode_Encode(struct zint_symbol *symbol, const unsigned char *source, int length)
{
    using Encode = int (*)(struct zint_symbol *, const unsigned char *, int);
    // RTLD_NEXT looks for the symbol in the libraries loaded after this program, so it finds the
    // library's function and not this one, which would call itself forever. That needs the barcode
    // library to be linked as a shared one. The lookup runs once, on the first call.
    static const auto real = reinterpret_cast<Encode>(dlsym(RTLD_NEXT, "ZBarcode_Encode"));
    ++barcode_node_test::zintEncodes;
    return real(symbol, source, length);
}

using namespace barcode_node_test;

TEST(BarcodeNode, GeneratesOnceUntilAComparedPropertyChanges)
{
    auto node = makeNode("ABC-123");
    // A node that was never drawn reports that it needs drawing; otherwise the first init() would
    // generate nothing.
    EXPECT_TRUE(node->shouldRepaint());
    node->init();
    // The drawing is kept to be compared by identity: a second init() must hand back the very same
    // object, not just one that looks alike.
    const auto first = node->symbolImage();
    ASSERT_TRUE(first);
    node->init();
    EXPECT_EQ(node->symbolImage(), first);

    node->textBold = true; // not compared: the drawing stays until something compared changes
    // A new size alone does not bring a new drawing either, so dragging a handle need not encode
    // the symbol at each step. Only panEndResize() below makes the next init() generate it for the
    // new size.
    node->size = QSizeF(300, 80);
    node->init();
    EXPECT_EQ(node->symbolImage(), first);

    node->panEndResize();
    node->init();
    EXPECT_NE(node->symbolImage(), first);

    // The reference is taken again because the resize has replaced the first drawing; comparing
    // with the old one would pass without the content change having any effect.
    const auto second = node->symbolImage();
    node->content = "XYZ";
    node->init();
    EXPECT_NE(node->symbolImage(), second);
    EXPECT_EQ(decoded(render(*node, {300, 80})), "XYZ");
}

TEST(BarcodeNode, EachComparedPropertyDrawsTheSymbolAgain)
{
    // Each change is applied to a node of its own, so one property cannot hide that another is
    // left out of the comparison. A new property that affects the drawing belongs in this table
    // too.
    const struct {
        const char *name;
        std::function<void(BarcodeNode &)> change;
    } cases[] = {
        {"content", [](BarcodeNode &n) { n.content = "XYZ"; }},
        {"type", [](BarcodeNode &n) { n.lvType = typeOf(LvBarcodeSymbology::Code39); }},
        {"visible text", [](BarcodeNode &n) { n.textPosition = LvBarcodeTextPosition::none; }},
        {"text position", [](BarcodeNode &n) { n.textPosition = LvBarcodeTextPosition::top; }},
        {"text align", [](BarcodeNode &n) { n.textAlign = LvBarcodeTextAlign::left; }},
        {"font height", [](BarcodeNode &n) { n.fontHeight = 20; }},
        {"font family", [](BarcodeNode &n) { n.fontFamily = LvFontFamily("Other", "Other"); }},
        {"colour", [](BarcodeNode &n) { n.setColor(QColor(Qt::red)); }},
        {"prefix", [](BarcodeNode &n) { n.prefix = "P-"; }},
        {"suffix", [](BarcodeNode &n) { n.suffix = "-S"; }},
        {"interval", [](BarcodeNode &n) { n.interval = 5; }},
        {"serial index", [](BarcodeNode &n) { n.setSerialIndex(4); }},
        {"date format", [](BarcodeNode &n) { n.dateFormat = "dd.MM.yyyy"; }},
        {"time format", [](BarcodeNode &n) { n.timeFormat = "HH:mm"; }},
        {"content type", [](BarcodeNode &n) { n.contentType = NodeContentType::number; }},
        {"date and time", [](BarcodeNode &n) { n.dateTime = QDateTime(QDate(2026, 12, 17), QTime(4, 30)); }},
        {"variable value", [](BarcodeNode &n) { n.setVarValue(QStringLiteral("row 2")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto node = makeNode("ABC-123");
        node->init();
        // Without this check the test would prove nothing, since a node that needed drawing all
        // along would pass the check after the change as well.
        EXPECT_FALSE(node->shouldRepaint());
        c.change(*node);
        EXPECT_TRUE(node->shouldRepaint());
    }
}

TEST(BarcodeNode, DrawnCodesDecodeBack)
{
    // The EAN-13 case gives 12 digits and reads back 13, the last being the check digit: the
    // digits with weight 1 add up to 17, those with weight 3 to 22, and 17 + 66 = 83 needs 7 to
    // reach 90.
    const struct {
        LvBarcodeSymbology symbology;
        QString content;
        NodeCode code;
        QSizeF size;
        std::string expected;
    } cases[] = {
        {LvBarcodeSymbology::Code128, "TAGWELL-42", NodeCode::barcode, {240, 80}, "TAGWELL-42"},
        {LvBarcodeSymbology::CodeEAN13, "590123412345", NodeCode::barcode, {240, 90}, "5901234123457"},
        {LvBarcodeSymbology::QrCode, "https://example.com/label?id=7", NodeCode::qrcode, {120, 120}, "https://example.com/label?id=7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.symbology).toStdString());
        auto node = makeNode(c.content, c.symbology, c.size, c.code);
        node->init();
        EXPECT_EQ(decoded(render(*node, c.size.toSize())), c.expected);
    }
}

TEST(BarcodeNode, SquareQrAndQuarterTurnedDrawings)
{
    // A QR symbol has to stay square, so a node asked for 100 by 40 gets a drawing of 100 by 100,
    // in its pixels as well as in its stated size.
    auto qr = makeNode("hello", LvBarcodeSymbology::QrCode, QSizeF(100, 40), NodeCode::qrcode);
    qr->init();
    ASSERT_TRUE(qr->symbolImage());
    EXPECT_EQ(qr->symbolImage()->image().size(), QSize(100, 100));
    EXPECT_EQ(qr->symbolImage()->size, QSizeF(100, 100));

    LabelNodeArgs turned;
    turned.quarterTurns = 1;
    BarcodeNode node(NodeCode::barcode, "ABC", typeOf(LvBarcodeSymbology::Code128), 12.0, 0, QSizeF(200, 80), {}, turned);
    node.init();
    ASSERT_TRUE(node.symbolImage());
    // One quarter turn swaps the sides of the drawing, so the 200 by 80 node yields an image 80
    // wide and 200 high.
    EXPECT_EQ(node.symbolImage()->image().size(), QSize(80, 200));
}

TEST(BarcodeNode, RefusedContentShowsTheErrorLabel)
{
    // Eight digits are too few for EAN-13, and Postnet refuses them as well. init() must not throw
    // in either case: it leaves no symbol and keeps a message instead.
    for (auto symbology : {LvBarcodeSymbology::CodeEAN13, LvBarcodeSymbology::Postnet}) {
        auto node = makeNode("12345678", symbology);
        node->init();
        EXPECT_FALSE(node->symbolImage());
        EXPECT_FALSE(node->prepareError().isEmpty());
        const QImage image = render(*node, {200, 80}, 1);
        // At scale 1 the margin of 80 pixels puts this probe 8 units in from the left of the node
        // and halfway down its height of 80, where the error label's red must show.
        EXPECT_EQ(image.pixelColor(80 + 8, 80 + 40), QColor::fromRgba(0xFFF44336));
        // the failing state is not generated again until something compared changes
        EXPECT_FALSE(node->shouldRepaint());
    }
}

// A node drawn as it stands answers the print check from its drawing: the symbol is encoded once for both, and
// the answer is the one the encoder's own check gives a node never drawn. Changed since, it is checked afresh.
TEST(BarcodeNode, TheCheckOfADrawnNodeReadsItsDrawing)
{
    const struct {
        LvBarcodeSymbology symbology;
        QString content;
        NodeCode code;
    } cases[] = {
        {LvBarcodeSymbology::DataMatrix, "40063813", NodeCode::qrcode},
        {LvBarcodeSymbology::QrCode, "https://example.org/p/1", NodeCode::qrcode},
        {LvBarcodeSymbology::CodeEAN13, "ABC", NodeCode::barcode},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.symbology).toStdString());
        // The expected answer comes from a separate node that is never drawn, and it is taken
        // before the counter is read so that its own encoding does not count. Only the EAN-13
        // case, which holds letters, gives a non-empty answer.
        const QString expected = makeNode(c.content, c.symbology, QSizeF(120, 120), c.code)->refusal();
        EXPECT_EQ(expected.isEmpty(), c.symbology != LvBarcodeSymbology::CodeEAN13);
        auto node = makeNode(c.content, c.symbology, QSizeF(120, 120), c.code);
        const int before = zintEncodes;
        node->init();
        EXPECT_EQ(node->refusal(), expected);
        // Drawing and checking together cost one encoding. This holds for the refused content too,
        // so the refusal must be remembered along with the drawing.
        EXPECT_EQ(zintEncodes - before, 1);

        // The variable's value replaces the content, and these twelve digits suit each of the
        // three symbologies. The EAN-13 node refused a moment ago must now pass, which an answer
        // left over from its old drawing would get wrong.
        node->setVarValue(QStringLiteral("590123412345"));
        node->setVariable(QStringLiteral("v"));
        const int changed = zintEncodes;
        EXPECT_TRUE(node->refusal().isEmpty());
        EXPECT_EQ(zintEncodes - changed, 1);
    }
}

// The captions are shaped once for their width and their drawing, and come out as the dots of a text measured with
// the font's metrics and drawn from a point: the symbol drawn with such captions in its place is the same image,
// at the canvas's scale and at a printer's dots, in colour and in grey.
TEST(BarcodeNode, CaptionsShapedOnceDrawTheDotsOfATextDrawnFromAPoint)
{
    // Builds the drawing the plain way, as the reference. The returned function holds copies of
    // its arguments, so it can be called after this scope's values are gone.
    const auto measuredAndDrawn = [](std::vector<BarcodeElement> elements, const QString &family, double F, bool bold,
                                     bool underline) {
        return [=](QPainter &painter) {
            painter.save();
            // Bars are filled without antialiasing to keep their edges on whole dots; smoothing is
            // switched on again for each text alone, between its own save and restore.
            painter.setRenderHint(QPainter::Antialiasing, false);
            bool first = true;
            for (const auto &element : elements) {
                if (const auto *bar = std::get_if<BarcodeBar>(&element)) {
                    if (bar->dark)
                        painter.fillRect(QRectF(bar->left, bar->top, bar->width, bar->height), Qt::black);
                    continue;
                }
                const auto &text = std::get<BarcodeText>(element);
                QFont font(family);
                // The font is set at 100 pixels and shrunk by the painter, so a caption 12 high
                // uses a scale of 0.12. The measured advance has to be multiplied by the same
                // factor to fit the node's units.
                font.setPixelSize(100);
                // Bars leave the loop before this flag is cleared, so it marks the first text
                // element, not the first element. In EAN and UPC symbols, where the digits are
                // separate texts, only the first one takes the bold and underlined style.
                if (first) {
                    font.setBold(bold);
                    font.setUnderline(underline);
                }
                first = false;
                const double scale = F / 100;
                const double advance = QFontMetricsF(font).horizontalAdvance(text.text) * scale;
                // Centred text is the starting case: a field from 0 to 90 and an advance of 40
                // give 45 - 20 = 25. The two branches below replace it for the side anchors.
                double x = text.left + text.width / 2 - advance / 2;
                if (text.align == BarcodeTextAnchor::left)
                    x = text.left;
                else if (text.align == BarcodeTextAnchor::right)
                    x = text.left + text.width - advance;
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                // The text is drawn from its baseline, which lies three quarters of the way down
                // the field: 9 units below the top for a height of 12.
                painter.translate(x, text.top + 0.75 * text.height);
                painter.scale(scale, scale);
                painter.setFont(font);
                painter.setPen(Qt::black);
                painter.drawText(QPointF(0, 0), text.text);
                painter.restore();
            }
            painter.restore();
        };
    };
    const struct {
        LvBarcodeSymbology symbology;
        QString content;
        bool bold;
        bool underline;
    } cases[] = {
        {LvBarcodeSymbology::Code128, "40063813", true, false},
        {LvBarcodeSymbology::Code128, "Tea & Co. 42", false, true},
        {LvBarcodeSymbology::CodeEAN13, "590123412345", false, false},
        {LvBarcodeSymbology::CodeUPCA, "03600029145", true, true},
    };
    for (const auto &c : cases) {
        BarcodeNodeArgs args;
        args.textBold = c.bold;
        args.textDecoration = c.underline ? NodeTextDecoration::underline : NodeTextDecoration::none;
        auto node = makeNode(c.content, c.symbology, QSizeF(90, 48), NodeCode::barcode, args);
        node->init();
        ASSERT_TRUE(node->symbolImage());
        const double W = 90, H = 48;
        // The elements come from the node's own settings, with a padding of 0.05 * 48 = 2.4, so
        // the reference has the same layout as the node's drawing and any difference lies in how
        // the captions are drawn.
        const auto elements = node->lvType.getBarcode(node->textAlign, node->textPosition)
                                  ->makeBytes(node->contentToEncode(), W, H, true, node->fontHeight, 0.05 * H);
        for (const QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_Grayscale8}) {
            for (const double scale : {1.0, 8.0 / 3, 4.0}) {
                SCOPED_TRACE(c.content.toStdString() + " at " + std::to_string(scale) + (format == QImage::Format_Grayscale8 ? " in grey" : ""));
                const auto drawn = [&](BarcodeNode &barcode) {
                    // At a scale of 8/3 the node covers 240 by 128 pixels, and the image is 8
                    // larger each way. The shift by one unit after scaling is at most 4 pixels
                    // here, so nothing is cut off at the edges.
                    QImage image((QSizeF(W, H) * scale).toSize() + QSize(8, 8), format);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
                    painter.scale(scale, scale);
                    painter.translate(1, 1);
                    barcode.paint(painter, QSizeF(W, H));
                    return image;
                };
                const QImage shapedOnce = drawn(*node);
                auto reference = makeNode(c.content, c.symbology, QSizeF(90, 48), NodeCode::barcode, args);
                reference->init();
                // init() has to run first: it creates the drawing whose picture is replaced here
                // and leaves the node up to date, so painting shows the replacement.
                reference->symbolImage()->setPicture(
                    measuredAndDrawn(elements, LvFontFamily::qtFamily(QString::fromLatin1(BarcodeNode::kDefaultFamily)),
                                     node->fontHeight, c.bold, c.underline),
                    QSizeF(W, H));
                const QImage measured = drawn(*reference);
                EXPECT_TRUE(shapedOnce == measured);
                int captionDots = 0;
                // Two images that both lack a caption would also be equal, so dark dots are
                // counted in the caption's band. With a font height of 12 and scale 1 these are
                // rows 37 to 45, allowing for the shift by one unit.
                for (int y = int((H - node->fontHeight + 1) * scale); y < int((H - 2) * scale); ++y)
                    for (int x = 0; x < shapedOnce.width(); ++x)
                        captionDots += qGray(shapedOnce.pixel(x, y)) < 128 ? 1 : 0;
                EXPECT_GT(captionDots, 0) << "the caption is drawn";
            }
        }
    }
}

TEST(BarcodeNode, ContentSources)
{
    auto node = makeNode("fixed");
    // A variable name without a value leaves the fixed content in use. Once a value is set it
    // wins, even an empty one, so an empty table cell does not bring the fixed text back.
    node->setVariable(QStringLiteral("v"));
    EXPECT_EQ(node->contentToEncode(), "fixed");
    node->setVarValue(QString());
    EXPECT_EQ(node->contentToEncode(), "");

    BarcodeNodeArgs serial;
    serial.serial = "0099";
    serial.prefix = "A-";
    serial.suffix = "-Z";
    serial.contentType = NodeContentType::number;
    // Serial 0099 at index 2 counts up by the default step of 1 to 101, which is padded to the
    // four digits of the start value and set between prefix and suffix.
    BarcodeNode counter(NodeCode::barcode, "", typeOf(LvBarcodeSymbology::Code128), 12.0, 2, QSizeF(200, 80), serial);
    EXPECT_EQ(counter.contentToEncode(), "A-0101-Z");
    // A fresh node wants drawing anyway, so it is drawn first; only then does the check below show
    // that the new index is what calls for another drawing.
    counter.init();
    counter.setSerialIndex(3);
    EXPECT_TRUE(counter.shouldRepaint());
}

TEST(BarcodeNode, LiveDatesFollowTheClockWithoutMarkingChanges)
{
    BarcodeNodeArgs live;
    live.dateType = DateType::changes;
    live.contentType = NodeContentType::time;
    // The third entry moves the time by one day, so a clock at the end of 31 December shows 1
    // January of the next year. Seconds do not appear, as the pattern has none.
    live.offsetTime = {0, 0, 1, 0, 0, 0};
    live.dateFormat = "yyyy-MM-dd";
    live.timeFormat = "HH:mm";
    live.dateTime = QDateTime(QDate(2026, 12, 31), QTime(10, 0));
    BarcodeNode node(NodeCode::barcode, "", typeOf(LvBarcodeSymbology::Code128), 12.0, 0, QSizeF(200, 80), live);
    const auto before = node.toJson();
    node.onReadTimerUpdate(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
    EXPECT_EQ(node.contentToEncode(), "2027-01-01 23:59");
    // The tick changes the encoded text but not what counts as an edit, so a label with a running
    // clock does not look modified just because time passes.
    EXPECT_TRUE(node.isEqualJson(before));

    // A part without a pattern is left out whole, with no separating space.
    for (const auto &[date, time, shown] : {std::tuple{"yyyy-MM-dd", "", "2027-01-01"}, std::tuple{"", "HH:mm", "23:59"}}) {
        BarcodeNodeArgs part = live;
        part.dateFormat = date;
        part.timeFormat = time;
        BarcodeNode partial(NodeCode::barcode, "", typeOf(LvBarcodeSymbology::Code128), 12.0, 0, QSizeF(200, 80), part);
        partial.onReadTimerUpdate(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)));
        EXPECT_EQ(partial.contentToEncode(), shown);
    }

    // With the regular date type the timer is ignored and the stored date stays as it was given,
    // although the other settings are the same as above.
    live.dateType = DateType::regular;
    BarcodeNode fixed(NodeCode::barcode, "", typeOf(LvBarcodeSymbology::Code128), 12.0, 0, QSizeF(200, 80), live);
    fixed.onReadTimerUpdate(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
    EXPECT_EQ(fixed.dateTime, live.dateTime);
}

TEST(BarcodeNode, JsonAndDefaults)
{
    BarcodeNode node(NodeCode::barcode, "A", typeOf(LvBarcodeSymbology::Code39), 12.0, 0, std::nullopt);
    EXPECT_EQ(node.bundleSize(), QSizeF(200, 80));
    const auto json = node.toJson();
    EXPECT_EQ(json["type"], "Code39");
    EXPECT_EQ(json["lv_type"]["type"], "Code39");
    EXPECT_EQ(json["serial"], "12345678");
    EXPECT_EQ(json["ratio_box"], true);
    EXPECT_EQ(json["visible_text"], true);
    // The text form is compared because the value must be written as a floating-point number; a
    // whole number would come out as 12 and still compare equal.
    EXPECT_EQ(json["font_height"].dump(), "12.0");
    EXPECT_TRUE(json["date_time"].is_null());
    EXPECT_EQ(json["serial_type"], "radix_10");
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> tail{"type", "content", "visible_text", "font_height", "lv_font_family", "lv_type",
                                        "text_position", "text_align", "date_type", "date_format", "time_format",
                                        "background_color", "offset_time", "interval", "serial_index", "prefix",
                                        "suffix", "text_bold", "content_type", "date_time", "text_decoration",
                                        "serial_type"};
    // The order of the keys matters here, not only their presence. Only the end of the list is
    // compared, so keys written ahead of these can change without failing this test.
    EXPECT_EQ(std::vector<std::string>(keys.end() - long(tail.size()), keys.end()), tail);
}
