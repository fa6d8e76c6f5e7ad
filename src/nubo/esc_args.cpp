/*
 * Builds the ESC commands that carry data: a header with one value byte, and raster images. An
 * image is converted first and then framed in one of two ways, uncompressed or compressed.
 * Subclasses change the compressed framing through compressedHeader() and keepsZlibHeader().
 */
#include "nubo/esc_args.h"

#include "nubo/binary_command.h"
#include "nubo/nubo_exception.h"
#include "nubo/pbita.h"


namespace nubo {

CommandClause EscValueArg::clause() const
{
    // A wrapped byte would print something else than asked (a feed of 300 becoming 44), so refuse it.
    if (m_value < 0 || m_value > maxValue)
        throw NuboException(QStringLiteral("ESC value %1 is outside 0..%2 (command %3)")
                                .arg(m_value)
                                .arg(maxValue)
                                .arg(QString::fromLatin1(m_header.toHex(' ').toUpper()))
                                .toStdString());
    return BinaryCommand(m_header).appendListInt({m_value}).clause();
}

namespace {

// High byte first: 304 is 0x0130 and is appended as 01 30.
void appendBigEndian16(QByteArray &bytes, int value)
{
    bytes.append(char((value >> 8) & 0xFF));
    bytes.append(char(value & 0xFF));
}

// Four bytes, high byte first: 1000 becomes 00 00 03 E8.
void appendBigEndian32(QByteArray &bytes, qint64 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
}

} // namespace

CommandClause EImage::clause() const
{
    const ProcessedResult bitmap = Pbita(QStringLiteral("esc"), m_threshold, m_compress).processWithImage(m_image);
    if (!bitmap)
        throw NuboException("Wrong image data");
    // Rounds up to whole bytes: 384 dots give 48, and 385 give 49.
    const int widthBytes = (bitmap->width + 7) / 8;
    const int height = bitmap->height;

    QByteArray bytes;
    // This branch ignores both virtual hooks, so uncompressed images are framed alike in EImage
    // and EImageA.
    if (!m_compress) {
        // GS v 0 with the mode byte and little-endian sizes.
        bytes = BinaryCommand(QByteArray("\x1D\x76\x30", 3))
                    .appendListInt({int(m_mode), widthBytes, widthBytes >> 8, height, height >> 8})
                    .output();
        bytes += bitmap->bytes;
        return CommandClause::withBinary(bytes);
    }
    // The zlib header is two bytes long, hence mid(2).
    const QByteArray data = keepsZlibHeader() ? bitmap->bytes : bitmap->bytes.mid(2);
    bytes = compressedHeader();
    appendBigEndian16(bytes, widthBytes);
    appendBigEndian16(bytes, height);
    // Counts the data after the header was cut, so the length matches the bytes that follow.
    appendBigEndian32(bytes, data.size());
    bytes += data;
    return CommandClause::withBinary(bytes);
}

} // namespace nubo
