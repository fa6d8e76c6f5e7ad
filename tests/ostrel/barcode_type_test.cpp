#include "ostrel/label_json_util.h"
#include "ostrel/lv_barcode_type.h"

#include <gtest/gtest.h>

#include "support/zxing_read.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <nlohmann/json.hpp>

namespace barcode_type_test {

using Json = nlohmann::ordered_json;

ZXing::Result decode(const QString &svg, double W, double H)
{
    constexpr int kScale = 3;
    constexpr int kQuietZone = 40;
    QSvgRenderer renderer(svg.toUtf8());
    QImage image(int(W * kScale) + 2 * kQuietZone, int(H * kScale) + 2 * kQuietZone, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(kQuietZone, kQuietZone, W * kScale, H * kScale));
    }
    return ZXing::ReadBarcode(
        {image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum, int(image.bytesPerLine())});
}

} // namespace barcode_type_test

using namespace barcode_type_test;

TEST(LvBarcodeType, TwoDimensionalCodesDecodeBackAndCarryNoText)
{
    const struct {
        LvBarcodeSymbology type;
        ZXing::BarcodeFormat format;
        double width, height;
    } cases[] = {
        {LvBarcodeSymbology::QrCode, ZXing::BarcodeFormat::QRCode, 200, 200},
        {LvBarcodeSymbology::DataMatrix, ZXing::BarcodeFormat::DataMatrix, 200, 200},
        {LvBarcodeSymbology::Aztec, ZXing::BarcodeFormat::Aztec, 200, 200},
        {LvBarcodeSymbology::PDF417, ZXing::BarcodeFormat::PDF417, 300, 120},
    };
    const QString content = QStringLiteral("Tagwell 标签 https://example.com/?a=1&b=<2>");
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.type).toStdString());
        const LvBarcodeType type{c.type, enumName(c.type), std::nullopt, std::nullopt};
        const auto encoder = type.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom);
        const QString svg = encoder->svg(content, Qt::black, true, BarcodeSvgStyle{.fontFamily = QStringLiteral("Noto Sans")}, 12, c.width, c.height);
        EXPECT_FALSE(svg.contains(QStringLiteral("<text")));
        const auto result = decode(svg, c.width, c.height);
        ASSERT_TRUE(result.isValid());
        EXPECT_EQ(result.format(), c.format);
        EXPECT_EQ(QString::fromStdString(result.text()), content);
    }
}

TEST(LvBarcodeType, GeneratorLayoutsDecodeBack)
{
    const struct {
        LvBarcodeSymbology type;
        QString data;
        ZXing::BarcodeFormat format;
        std::string decoded;
    } cases[] = {
        {LvBarcodeSymbology::CodeITF14, "1234567890123", ZXing::BarcodeFormat::ITF, "12345678901231"},
        {LvBarcodeSymbology::CodeISBN, "9780306406157", ZXing::BarcodeFormat::EAN13, "9780306406157"},
        {LvBarcodeSymbology::GS128, "[01]09501101530003", ZXing::BarcodeFormat::Code128, "0109501101530003"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.type).toStdString());
        const LvBarcodeType type{c.type, enumName(c.type), std::nullopt, std::nullopt};
        const auto encoder = type.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom);
        const auto result = decode(encoder->svg(c.data, Qt::black, true, BarcodeSvgStyle{.fontFamily = QStringLiteral("Noto Sans")}, 12, 300, 120), 300, 120);
        ASSERT_TRUE(result.isValid());
        EXPECT_EQ(result.format(), c.format);
        std::string text = result.text();
        text.erase(std::remove(text.begin(), text.end(), '\x1d'), text.end());
        EXPECT_EQ(text, c.decoded);
    }
    const LvBarcodeType itf14{LvBarcodeSymbology::CodeITF14, "ITF14", std::nullopt, std::nullopt};
    EXPECT_THROW(itf14.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom)->encode("12345678901234"),
                 BarcodeException);
}

TEST(LvBarcodeType, PostnetHasNoEncoder)
{
    const LvBarcodeType postnet{LvBarcodeSymbology::Postnet, "Postnet", std::nullopt, std::nullopt};
    EXPECT_THROW(postnet.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom), BarcodeException);
}

TEST(LvBarcodeType, JsonReadsStrictlyAndWritesInOrder)
{
    const auto type = LvBarcodeType::fromJson(Json::parse(R"({"type":"Nope","name":"X","max_length":3,"min_length":null})"));
    EXPECT_EQ(type.type, LvBarcodeSymbology::Code128);
    EXPECT_EQ(type.maxLength, 3);
    EXPECT_FALSE(type.minLength);
    EXPECT_EQ(type.toJson().dump(), R"({"type":"Code128","name":"X","max_length":3,"min_length":null})");
    EXPECT_EQ(LvBarcodeType::fromJson(Json::parse(R"({"name":"Q","type":"QrCode"})")).type, LvBarcodeSymbology::QrCode);

    for (const char *bad : {R"({"type":"Code39"})", R"({"type":"Code39","name":5})",
                            R"({"type":"Code39","name":"A","max_length":"3"})",
                            R"({"type":"Code39","name":"A","min_length":2.5})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(LvBarcodeType::fromJson(Json::parse(bad)), JsonTypeError);
    }
}

TEST(LvBarcodeType, OfferedListsAndHints)
{
    const auto linear = LvBarcodeType::defBarcodeTypes();
    ASSERT_EQ(linear.size(), 9);
    EXPECT_EQ(linear.front().name, "CODE128");
    EXPECT_EQ(linear[4], (LvBarcodeType{LvBarcodeSymbology::CodeEAN13, "EAN13", 13, 13}));
    EXPECT_EQ(linear[3].minLength, 2);
    const auto twoD = LvBarcodeType::defQrcodeTypes();
    ASSERT_EQ(twoD.size(), 4);
    EXPECT_EQ(twoD[2].name, "DATA_MATRIX");

    EXPECT_EQ(linear[1].hintKey(), "code93_hint_text"); // Code 39 shares the Code 93 hint
    EXPECT_EQ(linear[0].hintKey(), "code123_hint_text");
    EXPECT_TRUE(twoD[0].hintKey().isEmpty());
}
