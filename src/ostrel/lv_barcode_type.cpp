#include "ostrel/lv_barcode_type.h"

#include "ostrel/label_json_util.h"
#include "ostrel/label_localizations_delegate.h"
#include "ostrel/lv_barcode/lv_ean_barcode.h"
#include "ostrel/lv_barcode/lv_linear_barcode.h"

#include <zint.h>

#include <nlohmann/json.hpp>

LvBarcodeType LvBarcodeType::fromJson(const Json &json)
{
    LvBarcodeType result;
    result.type = LabelJsonUtil::readEnum<LvBarcodeSymbology>(LabelJsonUtil::readText(json, "type"))
                      .value_or(LvBarcodeSymbology::Code128);
    const auto name = LabelJsonUtil::readText(json, "name");
    if (!name)
        throw JsonTypeError("barcode type: \"name\" must be a text");
    result.name = *name;
    const auto limit = [&](const char *key) -> std::optional<int> {
        const auto value = LabelJsonUtil::readInt(json, key);
        return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
    };
    result.maxLength = limit("max_length");
    result.minLength = limit("min_length");
    return result;
}

LvBarcodeType::Json LvBarcodeType::toJson() const
{
    Json json = Json::object();
    json["type"] = std::string(enumName(type).toStdString());
    json["name"] = name.toStdString();
    json["max_length"] = maxLength ? Json(*maxLength) : Json(nullptr);
    json["min_length"] = minLength ? Json(*minLength) : Json(nullptr);
    return json;
}

QList<LvBarcodeType> LvBarcodeType::defBarcodeTypes()
{
    using S = LvBarcodeSymbology;
    return {
        {S::Code128, QStringLiteral("CODE128"), 80, std::nullopt},
        {S::Code39, QStringLiteral("CODE39-Regular"), 80, std::nullopt},
        {S::Code93, QStringLiteral("CODE93"), 80, std::nullopt},
        {S::Codabar, QStringLiteral("CODABAR"), std::nullopt, 2},
        {S::CodeEAN13, QStringLiteral("EAN13"), 13, 13},
        {S::CodeEAN8, QStringLiteral("EAN8"), 8, std::nullopt},
        {S::CodeUPCA, QStringLiteral("UPC-A"), 12, 11},
        {S::CodeUPCE, QStringLiteral("UPC-E"), 8, std::nullopt},
        {S::Itf, QStringLiteral("ITF"), 80, std::nullopt},
    };
}

QList<LvBarcodeType> LvBarcodeType::defQrcodeTypes()
{
    using S = LvBarcodeSymbology;
    return {
        {S::QrCode, QStringLiteral("QR-CODE"), std::nullopt, std::nullopt},
        {S::PDF417, QStringLiteral("PDF417"), std::nullopt, std::nullopt},
        {S::DataMatrix, QStringLiteral("DATA_MATRIX"), std::nullopt, std::nullopt},
        {S::Aztec, QStringLiteral("AZTEC"), std::nullopt, std::nullopt},
    };
}

QString LvBarcodeType::hintKey() const
{
    using S = LvBarcodeSymbology;
    switch (type) {
    case S::CodeEAN13: return QStringLiteral("ean13_hint_text");
    case S::CodeEAN8: return QStringLiteral("ean8_hint_text");
    case S::Code39:
    case S::Code93: return QStringLiteral("code93_hint_text");
    case S::CodeUPCA: return QStringLiteral("upca_hint_text");
    case S::CodeUPCE: return QStringLiteral("upce_hint_text");
    case S::Code128: return QStringLiteral("code123_hint_text");
    case S::Codabar: return QStringLiteral("codabar_hint_text");
    case S::Itf: return QStringLiteral("itf_hint_text");
    default: return {};
    }
}

QString LvBarcodeType::getDefHintText() const
{
    const QString key = hintKey();
    return key.isEmpty() ? QString() : osTr(key);
}

std::unique_ptr<BarcodeEncoder> LvBarcodeType::getBarcode(LvBarcodeTextAlign align,
                                                          LvBarcodeTextPosition position) const
{
    using S = LvBarcodeSymbology;
    ZintEncoder::Settings zint;
    switch (type) {
    case S::CodeEAN13: return std::make_unique<LvBarcodeEan13>(position);
    case S::CodeEAN8: return std::make_unique<LvBarcodeEan8>(position);
    case S::CodeUPCA: return std::make_unique<LvBarcodeUpcA>(position);
    case S::CodeUPCE: return std::make_unique<LvBarcodeUpcE>(position);
    case S::Code39: return std::make_unique<LvBarcodeCode39>(position, align);
    case S::Code93: return std::make_unique<LvBarcodeCode93>(position, align);
    case S::Code128: return std::make_unique<LvBarcodeCode128>(position, align);
    case S::Codabar: return std::make_unique<LvBarcodeCodabar>(position, align);
    case S::Itf: return std::make_unique<LvBarcodeItf>(position, align);
    case S::QrCode:
        zint = {.symbology = BARCODE_QRCODE, .option1 = 1, .unicode = true, .twoDimensional = true};
        break;
    case S::PDF417:
        zint = {.symbology = BARCODE_PDF417, .option1 = 2, .unicode = true, .twoDimensional = true};
        break;
    case S::DataMatrix:
        zint = {.symbology = BARCODE_DATAMATRIX, .unicode = true, .twoDimensional = true};
        break;
    case S::Aztec:
        // Level 3 is the first with at least 33 % error correction.
        zint = {.symbology = BARCODE_AZTEC, .option1 = 3, .unicode = true, .twoDimensional = true};
        break;
    case S::CodeITF14:
        zint = {.symbology = BARCODE_C25INTER, .fixedDigits = 14, .bearerBorder = true};
        break;
    case S::CodeITF16:
        zint = {.symbology = BARCODE_C25INTER, .fixedDigits = 16, .bearerBorder = true};
        break;
    case S::CodeEAN5:
    case S::CodeEAN2:
        zint = {.symbology = BARCODE_EANX};
        break;
    case S::CodeISBN: zint = {.symbology = BARCODE_ISBNX}; break;
    case S::GS128: zint = {.symbology = BARCODE_GS1_128}; break;
    case S::Telepen: zint = {.symbology = BARCODE_TELEPEN}; break;
    case S::Rm4scc: zint = {.symbology = BARCODE_RM4SCC}; break;
    case S::Postnet:
        throw BarcodeException(QStringLiteral("%1 is not supported").arg(enumName(type)));
    }
    return std::make_unique<ZintEncoder>(zint);
}
