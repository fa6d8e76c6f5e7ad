#include "ostrel/label_json_util.h"
#include "ostrel/lv_barcode_type.h"

#include <gtest/gtest.h>

#include "support/zxing_read.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <nlohmann/json.hpp>

#include <optional>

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

// What refuses a barcode's content before a print is check(), which skips the choice of a mask and of
// PDF417's column count: it must refuse exactly what encode refuses, in the same words.
TEST(LvBarcodeType, CheckRefusesExactlyWhatEncodeRefuses)
{
    using S = LvBarcodeSymbology;
    const QString longText = QString(3000, QLatin1Char('x'));
    const QString longDigits = QString(8000, QLatin1Char('7'));
    const QString kanji = QStringLiteral("\u65E5\u672C\u8A9E\u30E9\u30D9\u30EB");
    const struct {
        S type;
        QStringList contents;
    } cases[] = {
        {S::QrCode, {"https://example.org/p/1", "", "0123456789", kanji, longText, longDigits}},
        {S::DataMatrix, {"ABC-123", kanji, longText, QString(1600, QLatin1Char('9'))}},
        {S::Aztec, {"ABC-123", kanji, longText}},
        {S::PDF417, {"ABC-123", "x", kanji, QString(1000, QLatin1Char('x')), longText, longDigits}},
        {S::Code128, {"40063813", QStringLiteral("caf\u00e9"), ""}},
        {S::Code39, {"ABC-1", "abc"}},
        {S::CodeEAN13, {"590123412345", "5901234123457", "5901234123458", "ABC"}},
        {S::CodeUPCE, {"0123456", "2123456", "01234566"}},
        {S::CodeITF14, {"1234567890123", "12345", "1234567890123X"}},
        {S::Itf, {"1234", "12345"}},
        {S::CodeISBN, {"9780306406157", "9780306406158", "ABC"}},
        {S::GS128, {"[01]09501101530003", "no brackets"}},
        {S::Telepen, {"Tea 1", QStringLiteral("caf\u00e9")}},
        {S::Rm4scc, {"SN34RD1A", "sn-34"}},
        {S::Codabar, {"123-45", "A123B"}},
    };
    int refused = 0;
    int accepted = 0;
    for (const auto &c : cases) {
        const LvBarcodeType type{c.type, enumName(c.type), std::nullopt, std::nullopt};
        const auto encoder = type.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom);
        for (const QString &content : c.contents) {
            const auto refusal = [&](auto &&run) -> std::optional<std::string> {
                try {
                    run();
                } catch (const BarcodeException &error) {
                    return std::string(error.what());
                }
                return std::nullopt;
            };
            const auto byEncode = refusal([&] { encoder->encode(content); });
            const auto byCheck = refusal([&] { encoder->check(content); });
            EXPECT_EQ(byCheck, byEncode) << enumName(c.type).toStdString() << " " << content.left(40).toStdString();
            (byEncode ? refused : accepted)++;
        }
    }
    // The table holds both kinds for every symbology it names, so neither side is vacuous.
    EXPECT_GE(refused, 20);
    EXPECT_GE(accepted, 20);
}
