#include "ostrel/lv_barcode/lv_linear_barcode.h"

#include <zint.h>

#include <QFont>
#include <QFontMetricsF>

double LvLinearBarcode::marginTop(bool, double, double, double F, double P) const
{
    return position_ == LvBarcodeTextPosition::top ? F + P : 0;
}

double LvLinearBarcode::getHeight(int, int, double, double remainingHeight, double F, double P, bool textShown) const
{
    if (position_ == LvBarcodeTextPosition::top)
        return remainingHeight;
    return defaultHeight(remainingHeight, F, P, textShown);
}

namespace {

// Width of a text set in the platform's monospace font at size F.
double monospaceWidth(const QString &text, double F)
{
    constexpr int kReferencePixelSize = 100;
    QFont font(QStringLiteral("monospace"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(kReferencePixelSize);
    return QFontMetricsF(font).horizontalAdvance(text) * F / kReferencePixelSize;
}

} // namespace

std::vector<BarcodeElement> LvLinearBarcode::makeText(const QString &data, double W, double H, double F, double P,
                                                      double m) const
{
    const QString text = textString(data);
    const double y = position_ == LvBarcodeTextPosition::top ? P : H - F;
    std::vector<BarcodeElement> out;

    if (align_ != LvBarcodeTextAlign::justify) {
        BarcodeTextAnchor anchor = BarcodeTextAnchor::center;
        if (align_ == LvBarcodeTextAlign::left)
            anchor = BarcodeTextAnchor::left;
        else if (align_ == LvBarcodeTextAlign::right)
            anchor = BarcodeTextAnchor::right;
        out.emplace_back(BarcodeText{0, y, W, F, text, anchor});
        return out;
    }

    if (justifyPerSymbolCharacter()) {
        constexpr int kModulesPerCharacter = 13;
        for (int k = 0; k < text.size(); ++k)
            out.emplace_back(BarcodeText{kModulesPerCharacter * m * k, y, kModulesPerCharacter * m, F,
                                         QString(text.at(k)), BarcodeTextAnchor::center});
        return out;
    }

    const double tw = monospaceWidth(text, F);
    const auto n = text.size();
    if (tw >= W || n < 2) {
        // One character has no gap to spread; it stands where a too-wide text stands.
        out.emplace_back(BarcodeText{0, y, W, F, text, BarcodeTextAnchor::left});
        return out;
    }
    const double gap = std::max(0.0, (W - tw) / static_cast<double>(n - 1));
    const double box = tw / static_cast<double>(n);
    for (int k = 0; k < n; ++k)
        out.emplace_back(BarcodeText{k * (box + gap), y, box, F, QString(text.at(k)), BarcodeTextAnchor::center});
    return out;
}

namespace {

// zintData is what zint is given for data (Codabar's with its start and stop characters).
void requireCharacters(const QString &data, QStringView allowed, const char *symbology, int zintSymbology,
                       const QString &zintData)
{
    for (const QChar ch : data) {
        if (!allowed.contains(ch))
            ZintEncoder::refuse(zintSymbology, zintData,
                                          QStringLiteral("%1 cannot encode '%2'").arg(QLatin1String(symbology), QString(ch)));
    }
}

constexpr QStringView kCode39Set = u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ -.$/+%";

BarcodeModules zintLinear(int symbology, const QString &data)
{
    ZintEncoder::Settings settings;
    settings.symbology = symbology;
    return ZintEncoder::zintEncode(settings, data.toLatin1());
}

} // namespace

BarcodeModules LvBarcodeCode39::encode(const QString &data) const
{
    requireCharacters(data, kCode39Set, "Code 39", BARCODE_CODE39, data);
    if (data.isEmpty())
        return {};
    BarcodeModules modules = zintLinear(BARCODE_CODE39, data);
    // The gap after the stop character belongs to it: every character is 13 modules wide.
    modules.dark.push_back(false);
    ++modules.columns;
    return modules;
}

BarcodeModules LvBarcodeCode93::encode(const QString &data) const
{
    requireCharacters(data, kCode39Set, "Code 93", BARCODE_CODE93, data);
    if (data.isEmpty())
        return {};
    return zintLinear(BARCODE_CODE93, data);
}

BarcodeModules LvBarcodeCodabar::encode(const QString &data) const
{
    requireCharacters(data, u"0123456789-$:/.+", "Codabar", BARCODE_CODABAR, QLatin1Char('A') + data + QLatin1Char('B'));
    if (data.isEmpty())
        return {};
    BarcodeModules modules = zintLinear(BARCODE_CODABAR, QLatin1Char('A') + data + QLatin1Char('B'));
    // No gap follows the stop character.
    while (modules.columns > 0 && !modules.dark.back()) {
        modules.dark.pop_back();
        --modules.columns;
    }
    modules.humanText = data;
    return modules;
}

BarcodeModules LvBarcodeItf::encode(const QString &data) const
{
    requireCharacters(data, u"0123456789", "Interleaved 2 of 5", BARCODE_C25INTER, data);
    if (data.size() % 2 != 0)
        throw BarcodeException(QStringLiteral("interleaved 2 of 5 needs an even number of digits"));
    if (data.isEmpty())
        return {};
    return zintLinear(BARCODE_C25INTER, data);
}
