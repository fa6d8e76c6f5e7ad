// Turns barcode data into a drawing of bars and human-readable texts, and writes it as SVG.
#pragma once

#include "ostrel/lv_enums.h"

#include <QColor>
#include <QString>

#include <stdexcept>
#include <variant>
#include <vector>

// Data a symbology cannot encode, or a symbology without an encoder.
class BarcodeException : public std::runtime_error {
public:
    explicit BarcodeException(const QString &message) : std::runtime_error(message.toStdString()) {}
};

struct BarcodeBar {
    double left, top, width, height;
    bool dark;
};

enum class BarcodeTextAnchor { left, center, right };

struct BarcodeText {
    double left, top, width, height;
    QString text;
    BarcodeTextAnchor align;
};

using BarcodeElement = std::variant<BarcodeBar, BarcodeText>;

// The modules of an encoded symbol: one row for linear codes, the matrix for stacked and 2D codes.
struct BarcodeModules {
    int rows = 0;
    int columns = 0;
    std::vector<bool> dark;   // rows * columns, row by row
    QString humanText;        // the text the symbology prints under its bars
    double moduleHeight = 1;  // height of one row in module widths (matrix symbols)

    bool at(int row, int column) const { return dark[static_cast<size_t>(row * columns + column)]; }
    static BarcodeModules fromPattern(const std::vector<bool> &row, QString text);
};

// How the text element of the SVG is styled. The node decides the family and the first span's
// weight and decoration after the layout.
struct BarcodeSvgStyle {
    QString fontFamily = {};
    bool quoteFamily = true;
    bool firstSpanBold = false;
    QString firstSpanDecoration = {}; // "underline", "line-through" or empty
};

class BarcodeEncoder {
public:
    virtual ~BarcodeEncoder() = default;

    // The whole layout at W x H with padding P = 0.05 * H, written as SVG.
    QString svg(const QString &data, QColor color, bool textShown, const BarcodeSvgStyle &style, double fontSize,
                double width, double height) const;

    // The layout: bars, then texts.
    virtual std::vector<BarcodeElement> makeBytes(const QString &data, double W, double H, bool textShown, double F,
                                                  double P) const;

    // The module sequence; throws BarcodeException for data the symbology refuses.
    virtual BarcodeModules encode(const QString &data) const = 0;
    // Throws exactly what encode throws for data, and nothing otherwise; an encoder may skip there the work
    // that only shapes an accepted symbol.
    virtual void check(const QString &data) const { encode(data); }

    static QString toSvg(const std::vector<BarcodeElement> &elements, double W, double H, QColor color,
                         const BarcodeSvgStyle &style, double fontSize);

    // Mod-10 check digit with weights 3 and 1 from the right, as EAN, UPC and ITF-14 define it.
    static int gs1CheckDigit(const QString &digits);
    static bool allDigits(const QString &text);

protected:
    virtual double marginTop(bool textShown, double W, double H, double F, double P) const;
    virtual double marginLeft(bool textShown, double W, double H, double F, double P) const;
    virtual double marginRight(bool textShown, double W, double H, double F, double P) const;
    virtual double getHeight(int i, int c, double W, double remainingHeight, double F, double P, bool textShown) const;
    virtual std::vector<BarcodeElement> makeText(const QString &data, double W, double H, double F, double P,
                                                 double m) const;

    // The generator's height rule: the text row and its padding are kept free below the bars.
    static double defaultHeight(double remainingHeight, double F, double P, bool textShown)
    {
        return textShown ? remainingHeight - (F + P) : remainingHeight;
    }
    // Walks one module row and yields a bar per run of equal modules.
    template <typename BarFor>
    static void appendRuns(const BarcodeModules &modules, std::vector<BarcodeElement> &out, BarFor barFor)
    {
        int i = 0;
        while (i < modules.columns) {
            int c = 1;
            while (i + c < modules.columns && modules.at(0, i + c) == modules.at(0, i))
                ++c;
            out.emplace_back(barFor(i, c, modules.at(0, i)));
            i += c;
        }
    }
};

// Symbologies drawn with the generator's own layout: a module matrix, scaled uniformly and centred for
// two-dimensional codes, stretched to the box for linear and 4-state codes; no text for 2D codes.
class ZintEncoder : public BarcodeEncoder {
public:
    struct Settings {
        int symbology = 0;
        int option1 = -1;
        int option2 = 0;
        int option3 = 0;
        bool unicode = false;
        bool twoDimensional = false;
        int fixedDigits = 0;     // interleaved 2 of 5 of fixed length with check digit (ITF-14/16)
        bool bearerBorder = false;
    };

    explicit ZintEncoder(Settings settings) : settings_(settings) {}

    BarcodeModules encode(const QString &data) const override;
    void check(const QString &data) const override;
    std::vector<BarcodeElement> makeBytes(const QString &data, double W, double H, bool textShown, double F,
                                          double P) const override;

    // Runs zint on UTF-8 data; throws with zint's message when it refuses.
    static BarcodeModules zintEncode(const Settings &settings, const QByteArray &data);
    // The same refusal, without the modules: a symbology whose mask zint lets the caller fix gets the first
    // one, since choosing the best mask (the bulk of a small QR code's cost) never decides whether data fits.
    static void zintCheck(const Settings &settings, const QByteArray &data);
    // Refuses data our own rules for a symbology do not take (characters, a check digit): in zint's words when
    // zint refuses it too (they say what the symbology takes), else in ours.
    [[noreturn]] static void refuse(int symbology, const QString &data, const QString &ownReason);

private:
    Settings settings_;
};
