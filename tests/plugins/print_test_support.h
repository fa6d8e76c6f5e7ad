// Small labels for the print road tests: PNG images from rows of '#' and '.', decoded sizes and pixels.
#pragma once

#include "app/bean/device_bean.h"
#include "nubo/nubo_test_support.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QStringList>

namespace printtest {

using nubotest::hexBytes;
using nubotest::pngOf;

// Rows of '#' (black) and '.' (white).
inline QByteArray labelPng(const QStringList &rows)
{
    return pngOf(nubotest::bitmapOf(rows));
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

inline DeviceBean printerWith(const QString &command, bool compress = false)
{
    DeviceBean device(QStringLiteral("P1"), QStringLiteral("AA:BB"));
    device.attribute.command = command;
    device.attribute.enable_compress = compress;
    return device;
}

} // namespace printtest
