#include "ostrel/lv_barcode/lv_ean_barcode.h"

#include <zint.h>

double LvEanBarcode::marginTop(bool, double, double, double F, double P) const
{
    return position_ == LvBarcodeTextPosition::top ? F / 2 + P : 0;
}

std::vector<BarcodeElement> LvEanBarcode::makeBytes(const QString &data, double W, double H, bool textShown,
                                                    double F, double P) const
{
    const QString digits = normalizedDigits(data);
    const BarcodeModules modules = encode(data);
    std::vector<BarcodeElement> elements;
    if (modules.columns == 0)
        return elements;

    const bool top = position_ == LvBarcodeTextPosition::top;
    const double T = marginTop(textShown, W, H, F, P);
    const double L = textShown ? sideMargin() * F : 0;
    const double R = textShown && hasRightMargin() ? F : 0;
    const double m = (W - L - R) / modules.columns;
    appendRuns(modules, elements, [&](int i, int c, bool dark) {
        const bool isLong = isLongRun(i, c);
        const double barTop = (isLong || !top) ? T : T + F / 2;
        const double h = H - barTop;
        double height = h;
        if (textShown && !top)
            height = isLong ? h - F / 2 : h - F - P;
        return BarcodeBar{L + i * m, barTop, c * m, height, dark};
    });
    if (textShown) {
        const double y = top ? P : H - F;
        auto texts = digitTexts(digits, W, y, F, m);
        elements.insert(elements.end(), texts.begin(), texts.end());
    }
    return elements;
}

BarcodeModules LvEanBarcode::encodeDigits(int symbology, const QString &digits) const
{
    ZintEncoder::Settings settings;
    settings.symbology = symbology;
    BarcodeModules modules = ZintEncoder::zintEncode(settings, digits.toLatin1());
    modules.humanText = digits;
    return modules;
}

QString LvEanBarcode::withCheckDigit(const QString &data, int n, const char *symbology)
{
    // zint's own reading of the same number with its check digit.
    const int zintSymbology = n == 12 ? BARCODE_UPCA_CHK : BARCODE_EANX_CHK;
    if (!allDigits(data))
        ZintEncoder::refuse(zintSymbology, data, QStringLiteral("%1 takes digits only").arg(QLatin1String(symbology)));
    if (data.size() != n && data.size() != n - 1)
        throw BarcodeException(
            QStringLiteral("%1 takes %2 or %3 digits").arg(QLatin1String(symbology)).arg(n - 1).arg(n));
    const int check = gs1CheckDigit(data.left(n - 1));
    if (data.size() == n && data.back().digitValue() != check)
        ZintEncoder::refuse(zintSymbology, data, QStringLiteral("%1: invalid check digit").arg(QLatin1String(symbology)));
    return data.left(n - 1) + QChar(u'0' + check);
}

// EAN-13 -----------------------------------------------------------------------------------------

QString LvBarcodeEan13::normalizedDigits(const QString &data) const
{
    return withCheckDigit(data, 13, "EAN-13");
}

BarcodeModules LvBarcodeEan13::encode(const QString &data) const
{
    return encodeDigits(BARCODE_EANX_CHK, normalizedDigits(data));
}

bool LvBarcodeEan13::isLongRun(int i, int) const
{
    return i < 3 || (45 < i && i < 49) || i > 91;
}

std::vector<BarcodeElement> LvBarcodeEan13::digitTexts(const QString &digits, double, double y, double F,
                                                       double m) const
{
    std::vector<BarcodeElement> out{digitBox(0, y, F - m, F, digits.at(0), BarcodeTextAnchor::right)};
    for (int k = 0; k < 12; ++k) {
        const double x = F + 3 * m + 7 * m * k + (k >= 6 ? 5 * m : 0);
        out.emplace_back(digitBox(x, y, 7 * m, F, digits.at(k + 1), BarcodeTextAnchor::center));
    }
    return out;
}

// EAN-8 ------------------------------------------------------------------------------------------

QString LvBarcodeEan8::normalizedDigits(const QString &data) const
{
    return withCheckDigit(data, 8, "EAN-8");
}

BarcodeModules LvBarcodeEan8::encode(const QString &data) const
{
    return encodeDigits(BARCODE_EANX_CHK, normalizedDigits(data));
}

bool LvBarcodeEan8::isLongRun(int i, int c) const
{
    return i + c < 4 || (i > 31 && i + c < 36) || i > 63;
}

std::vector<BarcodeElement> LvBarcodeEan8::digitTexts(const QString &digits, double, double y, double F,
                                                      double m) const
{
    std::vector<BarcodeElement> out;
    for (int k = 0; k < 8; ++k) {
        const double x = 3 * m + 7 * m * k + (k >= 4 ? 5 * m : 0);
        out.emplace_back(digitBox(x, y, 7 * m, F, digits.at(k), BarcodeTextAnchor::center));
    }
    return out;
}

// UPC-A ------------------------------------------------------------------------------------------

QString LvBarcodeUpcA::normalizedDigits(const QString &data) const
{
    return withCheckDigit(data, 12, "UPC-A");
}

BarcodeModules LvBarcodeUpcA::encode(const QString &data) const
{
    return encodeDigits(BARCODE_UPCA_CHK, normalizedDigits(data));
}

bool LvBarcodeUpcA::isLongRun(int i, int c) const
{
    return i + c < 11 || (45 < i && i < 49) || i > 84;
}

std::vector<BarcodeElement> LvBarcodeUpcA::digitTexts(const QString &digits, double W, double y, double F,
                                                      double m) const
{
    std::vector<BarcodeElement> out{digitBox(0, y, F - m, F, digits.at(0), BarcodeTextAnchor::right)};
    for (int k = 0; k < 10; ++k) {
        const double x = F + 10 * m + 7 * m * k + (k >= 5 ? 5 * m : 0);
        out.emplace_back(digitBox(x, y, 7 * m, F, digits.at(k + 1), BarcodeTextAnchor::center));
    }
    out.emplace_back(digitBox(W - F + m, y, F - m, F, digits.at(11), BarcodeTextAnchor::left));
    return out;
}

// UPC-E ------------------------------------------------------------------------------------------

QString LvBarcodeUpcE::expandToUpcA(QChar numberSystem, const QString &six)
{
    const QString &d = six;
    QString body;
    switch (six.at(5).digitValue()) {
    case 0:
    case 1:
    case 2:
        body = d.mid(0, 2) + d.mid(5, 1) + QStringLiteral("0000") + d.mid(2, 3);
        break;
    case 3:
        body = d.mid(0, 3) + QStringLiteral("00000") + d.mid(3, 2);
        break;
    case 4:
        body = d.mid(0, 4) + QStringLiteral("00000") + d.mid(4, 1);
        break;
    default:
        body = d.mid(0, 5) + QStringLiteral("0000") + d.mid(5, 1);
        break;
    }
    const QString eleven = numberSystem + body;
    return eleven + QChar(u'0' + gs1CheckDigit(eleven));
}

QString LvBarcodeUpcE::compressUpcA(const QString &upcA)
{
    const QString manufacturer = upcA.mid(1, 5);
    const QString product = upcA.mid(6, 5);
    QString six;
    if (manufacturer.mid(2, 3) == u"000" || manufacturer.mid(2, 3) == u"100" || manufacturer.mid(2, 3) == u"200") {
        if (product.left(2) == u"00")
            six = manufacturer.left(2) + product.mid(2, 3) + manufacturer.mid(2, 1);
    }
    if (six.isEmpty() && manufacturer.mid(3, 2) == u"00" && product.left(3) == u"000")
        six = manufacturer.left(3) + product.mid(3, 2) + QLatin1Char('3');
    if (six.isEmpty() && manufacturer.mid(4, 1) == u"0" && product.left(4) == u"0000")
        six = manufacturer.left(4) + product.mid(4, 1) + QLatin1Char('4');
    if (six.isEmpty() && product.left(4) == u"0000" && product.at(4) >= u'5')
        six = manufacturer + product.mid(4, 1);
    // The rules overlap at their edges; only a compression that expands back to the same number holds.
    if (six.isEmpty() || expandToUpcA(upcA.at(0), six) != upcA)
        return {};
    return six;
}

QString LvBarcodeUpcE::normalizedDigits(const QString &data) const
{
    if (!allDigits(data))
        ZintEncoder::refuse(BARCODE_UPCE_CHK, data, QStringLiteral("UPC-E takes digits only"));
    QChar numberSystem;
    QString six;
    QString upcA;
    switch (data.size()) {
    case 6:
    case 7:
    case 8: {
        numberSystem = data.size() == 6 ? QLatin1Char('0') : data.at(0);
        six = data.size() == 6 ? data : data.mid(1, 6);
        upcA = expandToUpcA(numberSystem, six);
        if (data.size() == 8 && data.back() != upcA.back())
            throw BarcodeException(QStringLiteral("UPC-E: invalid check digit"));
        break;
    }
    case 11:
    case 12:
        upcA = withCheckDigit(data, 12, "UPC-E");
        numberSystem = upcA.at(0);
        six = compressUpcA(upcA);
        if (six.isEmpty())
            throw BarcodeException(QStringLiteral("UPC-E: this UPC-A number cannot be zero-suppressed"));
        break;
    default:
        throw BarcodeException(QStringLiteral("UPC-E takes 6 to 8, 11 or 12 digits"));
    }
    if (numberSystem != u'0' && numberSystem != u'1')
        throw BarcodeException(QStringLiteral("UPC-E: number system must be 0 or 1"));
    return numberSystem + six + upcA.back();
}

BarcodeModules LvBarcodeUpcE::encode(const QString &data) const
{
    return encodeDigits(BARCODE_UPCE_CHK, normalizedDigits(data));
}

bool LvBarcodeUpcE::isLongRun(int i, int c) const
{
    return i + c < 4 || i > 44;
}

std::vector<BarcodeElement> LvBarcodeUpcE::digitTexts(const QString &digits, double W, double y, double F,
                                                      double m) const
{
    std::vector<BarcodeElement> out{digitBox(0, y, F - m, F, digits.at(0), BarcodeTextAnchor::right)};
    for (int k = 0; k < 6; ++k)
        out.emplace_back(digitBox(F + 3 * m + 7 * m * k, y, 7 * m, F, digits.at(k + 1), BarcodeTextAnchor::center));
    out.emplace_back(digitBox(W - F + m, y, F - m, F, digits.at(7), BarcodeTextAnchor::left));
    return out;
}
