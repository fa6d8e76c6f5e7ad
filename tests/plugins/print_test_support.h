// Small labels for the print road tests: images from rows of '#' and '.', and filled ones.
#pragma once

#include "app/bean/device_bean.h"
#include "nubo/nubo_test_support.h"

#include <QImage>
#include <QStringList>

namespace printtest {

using nubotest::hexBytes;

// Rows of '#' (black) and '.' (white).
inline QImage labelImage(const QStringList &rows)
{
    return nubotest::bitmapOf(rows);
}

inline QImage filledImage(int width, int height, QColor colour = Qt::white)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A TSPL label of that size in millimetres with the default settings, up to its first image.
inline QByteArray tsplDefaultHead(int widthMm, int heightMm)
{
    return QByteArray("SIZE ") + QByteArray::number(widthMm) + " mm," + QByteArray::number(heightMm) +
           " mm\r\n"
           "GAP 3 mm,0 mm\r\n"
           "SET RIBBON OFF\r\n"
           "DIRECTION 0,0\r\n"
           "SET TEAR OFF\r\n"
           "SET CUTTER OFF\r\n"
           "SET PEEL OFF\r\n"
           "SETC AUTODOTTED OFF\r\n"
           "OFFSET 0 mm\r\n"
           "CLS\r\n";
}

inline DeviceBean printerWith(const QString &command, bool compress = false)
{
    DeviceBean device(QStringLiteral("P1"), QStringLiteral("AA:BB"));
    device.attribute.command = command;
    device.attribute.enable_compress = compress;
    return device;
}

} // namespace printtest
