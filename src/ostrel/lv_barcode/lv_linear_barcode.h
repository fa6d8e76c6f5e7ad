// The node library's own layouts for Code 128, Code 39, Code 93, Codabar and interleaved 2 of 5:
// human-readable text above or below the bars, aligned or spread under them.
#pragma once

#include "ostrel/lv_barcode/barcode_encoder.h"

class LvLinearBarcode : public BarcodeEncoder {
public:
    LvLinearBarcode(LvBarcodeTextPosition position, LvBarcodeTextAlign align) : position_(position), align_(align) {}

    LvBarcodeTextPosition position() const { return position_; }
    LvBarcodeTextAlign align() const { return align_; }

protected:
    double marginTop(bool textShown, double W, double H, double F, double P) const override;
    double getHeight(int i, int c, double W, double remainingHeight, double F, double P,
                     bool textShown) const override;
    std::vector<BarcodeElement> makeText(const QString &data, double W, double H, double F, double P,
                                         double m) const override;

    // The human-readable string of the data.
    virtual QString textString(const QString &data) const { return data; }
    // Justified text stands one character per symbol character (Code 39) instead of spread by width.
    virtual bool justifyPerSymbolCharacter() const { return false; }

private:
    LvBarcodeTextPosition position_;
    LvBarcodeTextAlign align_;
};

class LvBarcodeCode128 : public LvLinearBarcode {
public:
    using LvLinearBarcode::LvLinearBarcode;
    BarcodeModules encode(const QString &data) const override;
    // With GS1 mode off the data passes unchanged.
    QString adaptData(const QString &data, bool printable) const;

protected:
    QString textString(const QString &data) const override;
};

class LvBarcodeCode39 : public LvLinearBarcode {
public:
    using LvLinearBarcode::LvLinearBarcode;
    BarcodeModules encode(const QString &data) const override;

protected:
    QString textString(const QString &data) const override { return QLatin1Char('*') + data + QLatin1Char('*'); }
    bool justifyPerSymbolCharacter() const override { return true; }
};

class LvBarcodeCode93 : public LvLinearBarcode {
public:
    using LvLinearBarcode::LvLinearBarcode;
    BarcodeModules encode(const QString &data) const override;
};

class LvBarcodeCodabar : public LvLinearBarcode {
public:
    using LvLinearBarcode::LvLinearBarcode;
    BarcodeModules encode(const QString &data) const override;
};

class LvBarcodeItf : public LvLinearBarcode {
public:
    using LvLinearBarcode::LvLinearBarcode;
    BarcodeModules encode(const QString &data) const override;
};
