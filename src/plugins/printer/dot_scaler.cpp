#include "plugins/printer/dot_scaler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The page's rows as the sum of each pixel's red, green and blue laid over white (0..765), kept whole so
// that no rounding happens before the average over a dot.
class SumRows {
public:
    explicit SumRows(const QImage &page) : source_(page)
    {
        switch (source_.format()) {
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_ARGB32:
        case QImage::Format_RGB32:
        case QImage::Format_Grayscale8:
            break;
        default:
            source_ = source_.convertToFormat(source_.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                        : QImage::Format_RGB32);
            break;
        }
    }

    int width() const { return source_.width(); }
    int height() const { return source_.height(); }

    void read(int y, std::uint16_t *out) const
    {
        const int width = source_.width();
        const uchar *line = source_.constScanLine(y);
        const auto *pixels = reinterpret_cast<const QRgb *>(line);
        switch (source_.format()) {
        case QImage::Format_Grayscale8:
            for (int x = 0; x < width; ++x)
                out[x] = std::uint16_t(3 * line[x]);
            break;
        case QImage::Format_RGB32:
            for (int x = 0; x < width; ++x)
                out[x] = std::uint16_t(qRed(pixels[x]) + qGreen(pixels[x]) + qBlue(pixels[x]));
            break;
        case QImage::Format_ARGB32_Premultiplied:
            // Premultiplied colour over white is the colour plus the white the coverage leaves:
            // r + g + b + 3 (255 - a). Two bytes are added in each half of the word at once.
            for (int x = 0; x < width; ++x) {
                const std::uint32_t p = pixels[x];
                const std::uint32_t pairs = (p & 0x00ff00ffU) + ((p >> 8) & 0x00ff00ffU);
                const std::uint32_t all = (pairs >> 16) + (pairs & 0xffffU);
                out[x] = std::uint16_t(all + 765 - 4 * (p >> 24));
            }
            break;
        default:
            for (int x = 0; x < width; ++x) {
                const QRgb p = pixels[x];
                const int alpha = qAlpha(p);
                const int sum = qRed(p) + qGreen(p) + qBlue(p);
                out[x] = std::uint16_t((sum * alpha + 765 * (255 - alpha) + 127) / 255);
            }
            break;
        }
    }

private:
    QImage source_;
};

using Row = std::vector<std::uint16_t>;

// The same size: only the grey level.
QImage levels(const SumRows &rows)
{
    QImage dots(rows.width(), rows.height(), QImage::Format_Grayscale8);
    Row sums(std::size_t(rows.width()));
    for (int y = 0; y < rows.height(); ++y) {
        rows.read(y, sums.data());
        uchar *out = dots.scanLine(y);
        for (int x = 0; x < rows.width(); ++x)
            out[x] = uchar(sums[std::size_t(x)] / 3);
    }
    return dots;
}

// Three pixels to two dots on both axes: each dot covers one whole pixel and half of the next, so the
// weights along an axis are 2:1 and 1:2, and 9 in a block; with the three channels the divisor is 27.
QImage threeToTwo(const SumRows &rows)
{
    const int width = rows.width() / 3 * 2;
    const int height = rows.height() / 3 * 2;
    QImage dots(width, height, QImage::Format_Grayscale8);
    Row r0(std::size_t(rows.width())), r1(r0.size()), r2(r0.size());
    for (int block = 0; block < rows.height() / 3; ++block) {
        rows.read(3 * block, r0.data());
        rows.read(3 * block + 1, r1.data());
        rows.read(3 * block + 2, r2.data());
        for (std::size_t x = 0; x < r0.size(); ++x) {
            const std::uint16_t middle = r1[x];
            r0[x] = std::uint16_t(2 * r0[x] + middle);
            r2[x] = std::uint16_t(middle + 2 * r2[x]);
        }
        const auto across = [&](const Row &sums, uchar *out) {
            const std::uint16_t *in = sums.data();
            for (int x = 0; x < width / 2; ++x, in += 3) {
                out[2 * x] = uchar((2 * in[0] + in[1]) / 27);
                out[2 * x + 1] = uchar((in[1] + 2 * in[2]) / 27);
            }
        };
        across(r0, dots.scanLine(2 * block));
        across(r2, dots.scanLine(2 * block + 1));
    }
    return dots;
}

constexpr int kWeightBits = 12;
constexpr std::int64_t kWeightOne = 1 << kWeightBits;

// The source pixels one dot reads along an axis, with weights that add up to kWeightOne.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::int64_t> weights; // count[i] weights of dot i, dot after dot
    std::vector<int> offset;
};

// Shrinking averages the pixels under the dot's span, each by how much of it the dot covers; enlarging
// reads between the two nearest pixel centres.
Taps tapsFor(int source, int dots)
{
    Taps taps;
    taps.first.resize(std::size_t(dots));
    taps.count.resize(std::size_t(dots));
    taps.offset.resize(std::size_t(dots));
    for (int i = 0; i < dots; ++i) {
        taps.offset[std::size_t(i)] = int(taps.weights.size());
        if (source > dots) {
            // In units of 1/dots of a pixel the dot spans [i * source, (i + 1) * source) and pixel j spans
            // [j * dots, (j + 1) * dots): every overlap is a whole number.
            const std::int64_t from = std::int64_t(i) * source;
            const std::int64_t to = from + source;
            const int first = int(from / dots);
            const int last = int((to - 1) / dots);
            std::int64_t given = 0;
            std::size_t largest = taps.weights.size();
            for (int j = first; j <= last; ++j) {
                const std::int64_t overlap = std::min<std::int64_t>(to, std::int64_t(j + 1) * dots) -
                                             std::max<std::int64_t>(from, std::int64_t(j) * dots);
                const std::int64_t weight = (overlap * kWeightOne + source / 2) / source;
                if (taps.weights.size() == std::size_t(taps.offset[std::size_t(i)]) || weight > taps.weights[largest])
                    largest = taps.weights.size();
                taps.weights.push_back(weight);
                given += weight;
            }
            // Whatever rounding left over goes to the heaviest pixel, so white stays exactly white.
            taps.weights[largest] += kWeightOne - given;
            taps.first[std::size_t(i)] = first;
            taps.count[std::size_t(i)] = last - first + 1;
        } else {
            // The dot's centre in pixels, (i + 1/2) * source / dots - 1/2, stepped in 16.16 fixed point
            // with an 8-bit fraction as the full-colour scale stepped it, so edges fall where they fell.
            const std::int64_t position = 0x8000LL * source / dots - 0x8000 + std::int64_t(i) * ((std::int64_t(source) << 16) / dots);
            int left = 0;
            std::int64_t fraction = 0;
            if (position >= 0) {
                left = int(position >> 16);
                fraction = ((position >> 8) & 0xff) << (kWeightBits - 8);
            }
            if (left >= source - 1) {
                left = source - 1;
                fraction = 0;
            }
            taps.first[std::size_t(i)] = left;
            taps.count[std::size_t(i)] = fraction == 0 ? 1 : 2;
            taps.weights.push_back(kWeightOne - fraction);
            if (fraction != 0)
                taps.weights.push_back(fraction);
        }
    }
    return taps;
}

QImage resampled(const SumRows &rows, int width, int height)
{
    struct {
        int width, height;
        Row sums;
        const std::uint16_t *row(int y) const { return sums.data() + std::size_t(y) * std::size_t(width); }
    } plane{rows.width(), rows.height(), Row(std::size_t(rows.width()) * std::size_t(rows.height()))};
    for (int y = 0; y < plane.height; ++y)
        rows.read(y, plane.sums.data() + std::size_t(y) * std::size_t(plane.width));
    const Taps across = tapsFor(plane.width, width);
    const Taps down = tapsFor(plane.height, height);
    QImage dots(width, height, QImage::Format_Grayscale8);
    std::vector<std::int64_t> column(std::size_t(plane.width));
    constexpr std::int64_t divisor = 3 * kWeightOne * kWeightOne;
    for (int y = 0; y < height; ++y) {
        std::fill(column.begin(), column.end(), 0);
        const std::int64_t *wy = down.weights.data() + down.offset[std::size_t(y)];
        for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
            const std::uint16_t *in = plane.row(down.first[std::size_t(y)] + k);
            for (int x = 0; x < plane.width; ++x)
                column[std::size_t(x)] += wy[k] * in[x];
        }
        uchar *out = dots.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const std::int64_t *wx = across.weights.data() + across.offset[std::size_t(x)];
            const std::int64_t *in = column.data() + across.first[std::size_t(x)];
            std::int64_t total = 0;
            for (int k = 0; k < across.count[std::size_t(x)]; ++k)
                total += wx[k] * in[k];
            out[x] = uchar(std::min<std::int64_t>(255, total / divisor));
        }
    }
    return dots;
}

} // namespace

QImage DotScaler::toDots(const QImage &page, int width, int height)
{
    if (page.isNull() || width <= 0 || height <= 0)
        return {};
    const SumRows rows(page);
    if (rows.width() == width && rows.height() == height)
        return levels(rows);
    if (rows.width() * 2 == width * 3 && rows.height() * 2 == height * 3)
        return threeToTwo(rows);
    return resampled(rows, width, height);
}
