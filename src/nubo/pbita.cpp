#include "nubo/pbita.h"

#include "deflate/reused_deflater.h"
#include "nubo/nubo_exception.h"

#include <zlib.h>

#include <array>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace nubo {

ProcessedResult Pbita::process(const ProcessInput &input) const
{
    QByteArray bytes = pack(input.image, m_threshold.value_or(defaultThreshold));
    if (m_compress) {
        bytes = compressZlib(bytes);
    } else if (m_kind == QLatin1String("tspl")) {
        for (char &byte : bytes)
            byte = char(~byte);
    }
    return ProcessedImage{bytes, input.image.width(), input.image.height()};
}

namespace {

// Packs one row, eight pixels to a byte built in a register; isBlack(x) decides each pixel.
template <class IsBlack>
void packRow(uchar *row, int width, IsBlack isBlack)
{
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        uint byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | uint(isBlack(x + bit));
        *row++ = uchar(byte);
    }
    if (x < width) {
        uint byte = 0;
        for (int bit = 0; bit < 8; ++bit)
            byte = (byte << 1) | uint(x + bit < width && isBlack(x + bit));
        *row = uchar(byte);
    }
}

// Each byte with its bits in the opposite order: a vector compare gives pixel 0 in bit 0, the bitmap wants
// it in bit 7.
constexpr std::array<uchar, 256> kReversedBits = [] {
    std::array<uchar, 256> table{};
    for (int byte = 0; byte < 256; ++byte) {
        int reversed = 0;
        for (int bit = 0; bit < 8; ++bit)
            reversed |= ((byte >> bit) & 1) << (7 - bit);
        table[std::size_t(byte)] = uchar(reversed);
    }
    return table;
}();

// A grey row, a pixel black when its level is under the threshold (3 v < 3 t exactly when v < t); sixteen
// pixels a compare where the threshold lies within the levels, the rest a pixel at a time.
void packGreyRow(uchar *row, const uchar *line, int width, int threshold)
{
    int x = 0;
#if defined(__SSE2__)
    if (threshold > 0 && threshold <= 255) {
        // v < t exactly when max(v, t - 1) is t - 1.
        const __m128i highestBlack = _mm_set1_epi8(char(threshold - 1));
        for (; x + 16 <= width; x += 16) {
            const __m128i levels = _mm_loadu_si128(reinterpret_cast<const __m128i *>(line + x));
            const int black = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(levels, highestBlack), highestBlack));
            *row++ = kReversedBits[std::size_t(black & 0xff)];
            *row++ = kReversedBits[std::size_t(black >> 8)];
        }
    }
#endif
    packRow(row, width - x, [&](int at) { return int(line[x + at]) < threshold; });
}

} // namespace

QByteArray Pbita::pack(const QImage &image, int threshold)
{
    const int width = image.width();
    const int height = image.height();
    const qsizetype bytesPerRow = (width + 7) / 8;
    QByteArray packed(bytesPerRow * height, '\0');
    auto *out = reinterpret_cast<uchar *>(packed.data());
    // Comparing sums keeps the real-valued mean exact: mean < t exactly when r + g + b < 3t.
    const int limit = 3 * threshold;

    if (image.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < height; ++y)
            packGreyRow(out + y * bytesPerRow, image.constScanLine(y), width, threshold);
        return packed;
    }

    if (image.format() == QImage::Format_RGB32) {
        for (int y = 0; y < height; ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            packRow(out + y * bytesPerRow, width,
                    [&](int x) { return qRed(line[x]) + qGreen(line[x]) + qBlue(line[x]) < limit; });
        }
        return packed;
    }

    // Labels are printed on white paper, so a pixel counts as its colour laid over white: a transparent
    // background must not come out as a black block. Over white, sum' = (sum * a + 765 * (255 - a)) / 255;
    // comparing sum' * 255 keeps the test exact.
    const QImage argb = image.format() == QImage::Format_ARGB32 ? image : image.convertToFormat(QImage::Format_ARGB32);
    const int scaledLimit = limit * 255;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        packRow(out + y * bytesPerRow, width, [&](int x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            const int sum = qRed(pixel) + qGreen(pixel) + qBlue(pixel);
            return sum * alpha + 765 * (255 - alpha) < scaledLimit;
        });
    }
    return packed;
}

QByteArray Pbita::compressZlib(const QByteArray &bytes)
{
    thread_local ReusedDeflater deflater(Z_DEFAULT_COMPRESSION);
    z_stream *stream = deflater.start();
    if (!stream)
        throw NuboException("zlib compression failed");
    QByteArray out(qsizetype(deflateBound(stream, uLong(bytes.size()))), Qt::Uninitialized);
    stream->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream->avail_in = uInt(bytes.size());
    stream->next_out = reinterpret_cast<Bytef *>(out.data());
    stream->avail_out = uInt(out.size());
    // The bound leaves room for the whole stream, so one call finishes it.
    if (deflate(stream, Z_FINISH) != Z_STREAM_END)
        throw NuboException("zlib compression failed");
    out.truncate(qsizetype(stream->total_out));
    return out;
}

} // namespace nubo
