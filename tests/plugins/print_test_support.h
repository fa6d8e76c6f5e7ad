// Small labels for the print road tests: PNG images from rows of '#' and '.', decoded sizes and pixels.
#pragma once

#include "app/bean/device_bean.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace printtest {

inline QByteArray pngOf(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

// Rows of '#' (black) and '.' (white).
inline QByteArray labelPng(const QStringList &rows)
{
    QImage image(int(rows.first().size()), int(rows.size()), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, rows[y][x] == QLatin1Char('#') ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    return pngOf(image);
}

inline QByteArray filledPng(int width, int height, QColor colour = Qt::white)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return pngOf(image);
}

inline QImage decoded(const QByteArray &png)
{
    return QImage::fromData(png);
}

// "0D 0A 7F" -> bytes.
inline QByteArray hexBytes(const char *spaced)
{
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

inline DeviceBean printerWith(const QString &command, bool compress = false)
{
    DeviceBean device(QStringLiteral("P1"), QStringLiteral("AA:BB"));
    device.attribute.command = command;
    device.attribute.enable_compress = compress;
    return device;
}

} // namespace printtest
