// The symbology a barcode node carries: identifier, name shown to the user and content length limits,
// plus the offered lists, input hints and the encoder of each symbology.
#pragma once

#include "ostrel/lv_barcode/barcode_encoder.h"
#include "ostrel/lv_enums.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// Symbology identifiers in the order of their index; the names are those JSON holds.
enum class LvBarcodeSymbology {
    CodeITF16, CodeITF14, CodeEAN13, CodeEAN8, CodeEAN5, CodeEAN2, CodeISBN, Code39, Code93, CodeUPCA, CodeUPCE,
    Code128, GS128, Telepen, QrCode, Codabar, PDF417, DataMatrix, Aztec, Rm4scc, Postnet, Itf
};
template <>
struct LvEnumTraits<LvBarcodeSymbology> {
    static constexpr std::string_view typeName = "BarcodeType";
    static constexpr std::array<std::string_view, 22> names = {
        "CodeITF16", "CodeITF14", "CodeEAN13", "CodeEAN8", "CodeEAN5", "CodeEAN2", "CodeISBN", "Code39",
        "Code93",    "CodeUPCA",  "CodeUPCE",  "Code128",  "GS128",    "Telepen",  "QrCode",   "Codabar",
        "PDF417",    "DataMatrix", "Aztec",    "Rm4scc",   "Postnet",  "Itf"};
};

class LvBarcodeType {
public:
    using Json = nlohmann::ordered_json;

    LvBarcodeSymbology type = LvBarcodeSymbology::Code128;
    QString name;
    std::optional<int> maxLength;
    std::optional<int> minLength;

    // "type" absent or unknown reads as Code 128; a non-text "name" or non-integer limits throw JsonTypeError.
    static LvBarcodeType fromJson(const Json &json);
    Json toJson() const;

    static QList<LvBarcodeType> defBarcodeTypes();
    static QList<LvBarcodeType> defQrcodeTypes();

    QString hintText() const { return getDefHintText(); }
    // The localised input hint, or empty text.
    QString getDefHintText() const;
    // The string-table key of the input hint, or empty text.
    QString hintKey() const;

    // Throws BarcodeException for a symbology without an encoder.
    std::unique_ptr<BarcodeEncoder> getBarcode(LvBarcodeTextAlign align, LvBarcodeTextPosition position) const;

    bool operator==(const LvBarcodeType &) const = default;
};
