// EAN-13, EAN-8, UPC-A and UPC-E with the node library's layout: long guard bars reaching into the
// text row and digits standing under their own symbol characters.
#pragma once

#include "ostrel/lv_barcode/barcode_encoder.h"

class LvEanBarcode : public BarcodeEncoder {
public:
    explicit LvEanBarcode(LvBarcodeTextPosition position) : position_(position) {}

    std::vector<BarcodeElement> makeBytes(const QString &data, double W, double H, bool textShown, double F,
                                          double P) const override;
    // The digits the symbol carries, check digit included; throws for data the symbology refuses.
    virtual QString normalizedDigits(const QString &data) const = 0;

protected:
    double marginTop(bool textShown, double W, double H, double F, double P) const override;
    // The runs of the guard patterns (and of UPC-A's outer digits) are long.
    virtual bool isLongRun(int i, int c) const = 0;
    virtual double sideMargin() const { return 1.0; } // in units of F, with text only
    virtual bool hasRightMargin() const { return false; }
    virtual std::vector<BarcodeElement> digitTexts(const QString &digits, double W, double y, double F,
                                                   double m) const = 0;

    BarcodeModules encodeDigits(int symbology, const QString &digits) const;
    // Takes n - 1 digits (and adds the check digit) or n digits with a correct check digit.
    static QString withCheckDigit(const QString &data, int n, const char *symbology);
    static BarcodeText digitBox(double x, double y, double width, double F, QChar digit, BarcodeTextAnchor align)
    {
        return BarcodeText{x, y, width, F, QString(digit), align};
    }

    LvBarcodeTextPosition position_;
};

class LvBarcodeEan13 : public LvEanBarcode {
public:
    using LvEanBarcode::LvEanBarcode;
    BarcodeModules encode(const QString &data) const override;
    QString normalizedDigits(const QString &data) const override;

protected:
    bool isLongRun(int i, int c) const override;
    std::vector<BarcodeElement> digitTexts(const QString &digits, double W, double y, double F,
                                           double m) const override;
};

class LvBarcodeEan8 : public LvEanBarcode {
public:
    using LvEanBarcode::LvEanBarcode;
    BarcodeModules encode(const QString &data) const override;
    QString normalizedDigits(const QString &data) const override;

protected:
    bool isLongRun(int i, int c) const override;
    double sideMargin() const override { return 0.0; }
    std::vector<BarcodeElement> digitTexts(const QString &digits, double W, double y, double F,
                                           double m) const override;
};

class LvBarcodeUpcA : public LvEanBarcode {
public:
    using LvEanBarcode::LvEanBarcode;
    BarcodeModules encode(const QString &data) const override;
    QString normalizedDigits(const QString &data) const override;

protected:
    bool isLongRun(int i, int c) const override;
    bool hasRightMargin() const override { return true; }
    std::vector<BarcodeElement> digitTexts(const QString &digits, double W, double y, double F,
                                           double m) const override;
};

class LvBarcodeUpcE : public LvEanBarcode {
public:
    using LvEanBarcode::LvEanBarcode;
    BarcodeModules encode(const QString &data) const override;
    // Number system, six UPC-E digits and the check digit.
    QString normalizedDigits(const QString &data) const override;

    // The UPC-A number (12 digits with check) of a number system digit and six UPC-E digits.
    static QString expandToUpcA(QChar numberSystem, const QString &six);
    // The six UPC-E digits of a zero-suppressible UPC-A number, or empty text.
    static QString compressUpcA(const QString &upcA);

protected:
    bool isLongRun(int i, int c) const override;
    bool hasRightMargin() const override { return true; }
    std::vector<BarcodeElement> digitTexts(const QString &digits, double W, double y, double F,
                                           double m) const override;
};
