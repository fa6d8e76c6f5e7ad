// zxing-cpp's reader for tests that decode what we draw, with its texts as UTF-8 std::string (the form
// its next releases keep; without the switch every file including it prints a transition note).
#pragma once

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <QImage>
#include <QPainter>

#include <string>

// The text of the barcode on a label picture, read with a quiet zone around it as on paper; "<none>" when
// nothing reads.
inline std::string barcodeOf(const QImage &label)
{
    QImage framed(label.width() + 40, label.height() + 40, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(20, 20, label);
    painter.end();
    const QImage grey = framed.convertToFormat(QImage::Format_Grayscale8);
    const auto result = ZXing::ReadBarcode(
        {grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum, int(grey.bytesPerLine())});
    return result.isValid() ? result.text() : std::string("<none>");
}
