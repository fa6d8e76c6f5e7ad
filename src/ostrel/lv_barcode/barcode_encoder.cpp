#include "ostrel/lv_barcode/barcode_encoder.h"

#include <zint.h>

#include <QRegularExpression>

#include <QFont>
#include <QFontMetricsF>

#include <memory>

namespace {

// The widest PDF417 symbol zint makes.
constexpr int kPdf417MaxColumns = 30;

} // namespace

BarcodeModules BarcodeModules::fromPattern(const std::vector<bool> &row, QString text)
{
    BarcodeModules modules;
    modules.rows = row.empty() ? 0 : 1;
    modules.columns = static_cast<int>(row.size());
    modules.dark = row;
    modules.humanText = std::move(text);
    return modules;
}

std::vector<BarcodeElement> BarcodeEncoder::makeBytes(const QString &data, double W, double H, bool textShown,
                                                      double F, double P) const
{
    const BarcodeModules modules = encode(data);
    std::vector<BarcodeElement> elements;
    if (modules.columns == 0)
        return elements;

    const double T = marginTop(textShown, W, H, F, P);
    const double L = marginLeft(textShown, W, H, F, P);
    const double R = marginRight(textShown, W, H, F, P);
    const double m = (W - L - R) / modules.columns;
    appendRuns(modules, elements, [&](int i, int c, bool dark) {
        return BarcodeBar{L + i * m, T, c * m, getHeight(i, c, W, H - T, F, P, textShown), dark};
    });
    if (textShown) {
        auto texts = makeText(data, W, H, F, P, m);
        elements.insert(elements.end(), texts.begin(), texts.end());
    }
    return elements;
}

double BarcodeEncoder::marginTop(bool, double, double, double, double) const
{
    return 0;
}

double BarcodeEncoder::marginLeft(bool, double, double, double, double) const
{
    return 0;
}

double BarcodeEncoder::marginRight(bool, double, double, double, double) const
{
    return 0;
}

double BarcodeEncoder::getHeight(int, int, double, double remainingHeight, double F, double P, bool textShown) const
{
    return defaultHeight(remainingHeight, F, P, textShown);
}

std::vector<BarcodeElement> BarcodeEncoder::makeText(const QString &data, double W, double H, double F, double,
                                                     double) const
{
    return {BarcodeText{0, H - F, W, F, data, BarcodeTextAnchor::center}};
}

QString BarcodeEncoder::svg(const QString &data, QColor color, bool textShown, const BarcodeSvgStyle &style,
                            double fontSize, double width, double height) const
{
    constexpr double kPaddingRatio = 0.05;
    return toSvg(makeBytes(data, width, height, textShown, fontSize, kPaddingRatio * height), width, height, color,
                 style, fontSize);
}

namespace {

QString svgNumber(double value)
{
    return QString::number(value, 'f', 5);
}

// A font family from a document must not end the attribute or the CSS declaration it sits in.
QString svgSafeFamily(const QString &family, bool quoted)
{
    QString safe;
    for (const QChar ch : family) {
        if (ch == u'\'' || ch == u'"' || ch == u'\\' || ch == u';' || ch == u'{' || ch == u'}' || ch == u'<' ||
            ch == u'>' || ch == u'&' || ch.category() == QChar::Other_Control)
            continue;
        if (!quoted && ch == u',')
            continue;
        safe += ch;
    }
    return safe;
}

} // namespace

QString BarcodeEncoder::toSvg(const std::vector<BarcodeElement> &elements, double W, double H, QColor color,
                              const BarcodeSvgStyle &style, double fontSize)
{
    const QString fill = QStringLiteral("#%1%2%3")
                             .arg(color.red(), 2, 16, QLatin1Char('0'))
                             .arg(color.green(), 2, 16, QLatin1Char('0'))
                             .arg(color.blue(), 2, 16, QLatin1Char('0'));
    QString path;
    QString spans;
    bool firstSpan = true;
    for (const auto &element : elements) {
        if (const auto *bar = std::get_if<BarcodeBar>(&element)) {
            if (!bar->dark)
                continue;
            path += QStringLiteral("M%1 %2h%3v%4h%5Z")
                        .arg(svgNumber(bar->left), svgNumber(bar->top), svgNumber(bar->width),
                             svgNumber(bar->height), svgNumber(-bar->width));
            continue;
        }
        const auto &text = std::get<BarcodeText>(element);
        QString anchor = QStringLiteral("middle");
        double x = text.left + text.width / 2;
        if (text.align == BarcodeTextAnchor::left) {
            anchor = QStringLiteral("start");
            x = text.left;
        } else if (text.align == BarcodeTextAnchor::right) {
            anchor = QStringLiteral("end");
            x = text.left + text.width;
        }
        QString spanStyle = QStringLiteral("text-anchor:%1").arg(anchor);
        QString extra;
        if (firstSpan && style.firstSpanBold)
            extra += QStringLiteral(" font-weight=\"bold\"");
        if (firstSpan && !style.firstSpanDecoration.isEmpty())
            extra += QStringLiteral(" text-decoration=\"%1\"").arg(style.firstSpanDecoration.toHtmlEscaped());
        spans += QStringLiteral("<tspan style=\"%1\" x=\"%2\" y=\"%3\"%4>%5</tspan>")
                     .arg(spanStyle, svgNumber(x), svgNumber(text.top + 0.75 * text.height), extra,
                          text.text.toHtmlEscaped());
        firstSpan = false;
    }

    QString out = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\">")
                      .arg(svgNumber(W), svgNumber(H));
    if (!path.isEmpty())
        out += QStringLiteral("<path d=\"%1\" fill=\"%2\"/>").arg(path, fill);
    if (!spans.isEmpty()) {
        const QString family = svgSafeFamily(style.fontFamily, style.quoteFamily);
        const QString familyCss = style.quoteFamily ? QStringLiteral("'%1'").arg(family) : family;
        out += QStringLiteral("<text style=\"fill:%1;font-family:%2;font-size:%3px\">%4</text>")
                   .arg(fill, familyCss, svgNumber(fontSize), spans);
    }
    out += QStringLiteral("</svg>");
    return out;
}

namespace {

using ZintSymbol = std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)>;

// Runs zint on data; throws with zint's message when it refuses.
ZintSymbol zintRun(const ZintEncoder::Settings &settings, const QByteArray &data, int option3)
{
    ZintSymbol symbol(ZBarcode_Create(), &ZBarcode_Delete);
    if (!symbol)
        throw BarcodeException(QStringLiteral("barcode generator unavailable"));
    symbol->symbology = settings.symbology;
    symbol->option_1 = settings.option1;
    symbol->option_2 = settings.option2;
    symbol->option_3 = option3;
    symbol->input_mode = settings.unicode ? UNICODE_MODE : DATA_MODE;
    const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
                                   static_cast<int>(data.size()));
    if (rc >= ZINT_ERROR) {
        // "Error 284: Invalid character in data (digits and "+" only)": the number means nothing to a user.
        static const QRegularExpression number(QStringLiteral("^(Error|Warning) \\d+: "));
        throw BarcodeException(QString::fromUtf8(symbol->errtxt).remove(number));
    }
    return symbol;
}

} // namespace

void ZintEncoder::zintCheck(const Settings &settings, const QByteArray &data)
{
    // zint reads a fixed mask N from bits 8 and up of option_3 as N + 1, beside the option's own low byte.
    constexpr int kFirstMask = 1 << 8;
    const bool maskSelectable = ZBarcode_Cap(settings.symbology, ZINT_CAP_MASK) & ZINT_CAP_MASK;
    zintRun(settings, data, maskSelectable ? ((settings.option3 & 0xFF) | kFirstMask) : settings.option3);
}

BarcodeModules ZintEncoder::zintEncode(const Settings &settings, const QByteArray &data)
{
    const ZintSymbol symbol = zintRun(settings, data, settings.option3);

    BarcodeModules modules;
    modules.rows = symbol->rows;
    modules.columns = symbol->width;
    modules.dark.resize(static_cast<size_t>(modules.rows * modules.columns));
    for (int r = 0; r < symbol->rows; ++r)
        for (int c = 0; c < symbol->width; ++c)
            modules.dark[static_cast<size_t>(r * modules.columns + c)] =
                (symbol->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    modules.humanText = QString::fromUtf8(reinterpret_cast<const char *>(symbol->text));
    return modules;
}

void ZintEncoder::refuse(int symbology, const QString &data, const QString &ownReason)
{
    Settings settings;
    settings.symbology = symbology;
    zintEncode(settings, data.toUtf8());
    throw BarcodeException(ownReason);
}

int BarcodeEncoder::gs1CheckDigit(const QString &digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        const int weight = ((digits.size() - i) % 2 == 1) ? 3 : 1;
        sum += weight * digits.at(i).digitValue();
    }
    return (10 - sum % 10) % 10;
}

bool BarcodeEncoder::allDigits(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
}

void ZintEncoder::check(const QString &data) const
{
    // Interleaved 2 of 5 of fixed length is checked by our own rules first, and is linear and cheap.
    if (settings_.fixedDigits > 0) {
        encode(data);
        return;
    }
    if (settings_.symbology != BARCODE_PDF417) {
        zintCheck(settings_, data.toUtf8());
        return;
    }
    // encode refuses only when no column count takes the data, in the words of the widest try. The widest
    // has the fewest rows, and the codeword limit does not depend on the columns: whatever a narrower count
    // takes, the widest takes too.
    Settings widest = settings_;
    widest.option2 = kPdf417MaxColumns;
    zintCheck(widest, data.toUtf8());
}

BarcodeModules ZintEncoder::encode(const QString &data) const
{
    if (settings_.fixedDigits > 0) {
        const int n = settings_.fixedDigits;
        if (!allDigits(data) || (data.size() != n && data.size() != n - 1))
            throw BarcodeException(QStringLiteral("interleaved 2 of 5 takes %1 or %2 digits").arg(n - 1).arg(n));
        QString digits = data.left(n - 1);
        const int check = gs1CheckDigit(digits);
        if (data.size() == n && data.back().digitValue() != check)
            throw BarcodeException(QStringLiteral("invalid check digit"));
        digits += QChar(u'0' + check);
        Settings itf = settings_;
        itf.symbology = BARCODE_C25INTER;
        itf.option2 = 0;
        return zintEncode(itf, digits.toUtf8());
    }
    if (settings_.symbology != BARCODE_PDF417)
        return zintEncode(settings_, data.toUtf8());

    // PDF417: the column count whose symbol comes closest to three times as wide as high.
    constexpr double kPreferredRatio = 3.0;
    constexpr double kRowHeight = 2.0;
    constexpr int kMaxColumns = kPdf417MaxColumns;
    BarcodeModules best;
    double bestDistance = 0;
    for (int columns = 1; columns <= kMaxColumns; ++columns) {
        Settings attempt = settings_;
        attempt.option2 = columns;
        BarcodeModules modules;
        try {
            modules = zintEncode(attempt, data.toUtf8());
        } catch (const BarcodeException &) {
            if (columns == kMaxColumns && best.columns == 0)
                throw;
            continue;
        }
        modules.moduleHeight = kRowHeight;
        const double ratio = modules.columns / (modules.rows * kRowHeight);
        const double distance = std::abs(ratio - kPreferredRatio);
        if (best.columns == 0 || distance < bestDistance) {
            best = std::move(modules);
            bestDistance = distance;
        }
        if (ratio > kPreferredRatio)
            break;
    }
    return best;
}

std::vector<BarcodeElement> ZintEncoder::makeBytes(const QString &data, double W, double H, bool textShown, double F,
                                                   double P) const
{
    const BarcodeModules modules = encode(data);
    std::vector<BarcodeElement> elements;
    if (modules.columns == 0 || modules.rows == 0)
        return elements;

    const bool showText = textShown && !settings_.twoDimensional && !modules.humanText.isEmpty();
    double moduleWidth = W / modules.columns;
    double rowHeight = defaultHeight(H, F, P, showText) / modules.rows;
    double left = 0;
    double top = 0;
    if (settings_.twoDimensional) {
        const double scale = std::min(W / modules.columns, H / (modules.rows * modules.moduleHeight));
        moduleWidth = scale;
        rowHeight = scale * modules.moduleHeight;
        left = (W - scale * modules.columns) / 2;
        top = (H - rowHeight * modules.rows) / 2;
    }
    if (settings_.bearerBorder) {
        // A box two modules thick, with the symbol's ten-module quiet zone inside it so that the side
        // bearers do not merge with the outer bars.
        constexpr int kBorderModules = 2;
        constexpr int kQuietModules = 10;
        moduleWidth = W / (modules.columns + 2 * (kBorderModules + kQuietModules));
        const double border = kBorderModules * moduleWidth;
        const double barsHeight = defaultHeight(H, F, P, showText);
        elements.emplace_back(BarcodeBar{0, 0, W, border, true});
        elements.emplace_back(BarcodeBar{0, barsHeight - border, W, border, true});
        elements.emplace_back(BarcodeBar{0, 0, border, barsHeight, true});
        elements.emplace_back(BarcodeBar{W - border, 0, border, barsHeight, true});
        left = (kBorderModules + kQuietModules) * moduleWidth;
        top = border;
        rowHeight = (barsHeight - 2 * border) / modules.rows;
    }
    for (int r = 0; r < modules.rows; ++r) {
        int i = 0;
        while (i < modules.columns) {
            int c = 1;
            while (i + c < modules.columns && modules.at(r, i + c) == modules.at(r, i))
                ++c;
            if (modules.at(r, i))
                elements.emplace_back(BarcodeBar{left + i * moduleWidth, top + r * rowHeight, c * moduleWidth,
                                                 rowHeight, true});
            i += c;
        }
    }
    if (showText)
        elements.emplace_back(BarcodeText{0, H - F, W, F, modules.humanText, BarcodeTextAnchor::center});
    return elements;
}
