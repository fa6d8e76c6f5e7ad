#include "plugins/printer/dot_scaler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// The loops below are plain code the compiler vectorises. Where the processor has AVX2 the scales run in a
// copy built for it, at twice the width, with everything they call inlined into that copy.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define WIDE_WHERE_AVAILABLE __attribute__((target_clones("arch=x86-64-v3", "default")))
#define INSIDE_WIDE [[gnu::always_inline]] inline
#else
#define WIDE_WHERE_AVAILABLE
#define INSIDE_WIDE inline
#endif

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

    INSIDE_WIDE void read(int y, std::uint16_t *out) const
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
WIDE_WHERE_AVAILABLE QImage levels(const SumRows &rows)
{
    const int width = rows.width();
    QImage dots(width, rows.height(), QImage::Format_Grayscale8);
    Row sums(static_cast<std::size_t>(width));
    for (int y = 0; y < rows.height(); ++y) {
        rows.read(y, sums.data());
        uchar *out = dots.scanLine(y);
        for (int x = 0; x < width; ++x)
            out[x] = uchar(sums[std::size_t(x)] / 3);
    }
    return dots;
}

// Three pixels to two dots on both axes: each dot covers one whole pixel and half of the next, so the
// weights along an axis are 2:1 and 1:2, and 9 in a block; with the three channels the divisor is 27.
WIDE_WHERE_AVAILABLE QImage threeToTwo(const SumRows &rows)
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
constexpr std::uint16_t kWeightOne = 1 << kWeightBits;

// The source pixels one dot reads along an axis, with weights that add up to kWeightOne. Every dot has
// `stride` weights, the unused ones zero, so the loop over them has one trip count and never mispredicts.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::uint16_t> weights; // stride weights of dot i at i * stride
    int stride = 1;

    const std::uint16_t *of(std::size_t dot) const { return weights.data() + dot * std::size_t(stride); }
};

// Shrinking averages the pixels under the dot's span, each by how much of it the dot covers; enlarging
// reads between the two nearest pixel centres.
Taps tapsFor(int source, int dots)
{
    Taps taps;
    const bool shrinking = source > dots;
    // A dot shrinking spans source / dots pixels, so it touches at most one more than that rounded up.
    taps.stride = shrinking ? (source + dots - 1) / dots + 1 : 2;
    taps.first.resize(std::size_t(dots));
    taps.count.resize(std::size_t(dots));
    taps.weights.assign(std::size_t(dots) * std::size_t(taps.stride), 0);
    for (int i = 0; i < dots; ++i) {
        std::uint16_t *weights = taps.weights.data() + std::size_t(i) * std::size_t(taps.stride);
        if (shrinking) {
            // In units of 1/dots of a pixel the dot spans [i * source, (i + 1) * source) and pixel j spans
            // [j * dots, (j + 1) * dots): every overlap is a whole number.
            const std::int64_t from = std::int64_t(i) * source;
            const std::int64_t to = from + source;
            const int first = int(from / dots);
            const int count = int((to - 1) / dots) - first + 1;
            int given = 0;
            for (int k = 0; k < count; ++k) {
                const std::int64_t overlap = std::min<std::int64_t>(to, std::int64_t(first + k + 1) * dots) -
                                             std::max<std::int64_t>(from, std::int64_t(first + k) * dots);
                weights[k] = std::uint16_t((overlap * kWeightOne + source / 2) / source);
                given += weights[k];
            }
            // Whatever rounding left over goes to the heaviest pixel, so white stays exactly white.
            std::uint16_t &heaviest = *std::max_element(weights, weights + count);
            heaviest = std::uint16_t(heaviest + kWeightOne - given);
            taps.first[std::size_t(i)] = first;
            taps.count[std::size_t(i)] = count;
        } else {
            // The dot's centre in pixels, (i + 1/2) * source / dots - 1/2, stepped in 16.16 fixed point
            // with an 8-bit fraction as the full-colour scale stepped it, so edges fall where they fell.
            const std::int64_t position = 0x8000LL * source / dots - 0x8000 + std::int64_t(i) * ((std::int64_t(source) << 16) / dots);
            int left = 0;
            int fraction = 0;
            if (position >= 0) {
                left = int(position >> 16);
                fraction = int(((position >> 8) & 0xff) << (kWeightBits - 8));
            }
            if (left >= source - 1) {
                left = source - 1;
                fraction = 0;
            }
            taps.first[std::size_t(i)] = left;
            taps.count[std::size_t(i)] = fraction == 0 ? 1 : 2;
            weights[0] = std::uint16_t(kWeightOne - fraction);
            weights[1] = std::uint16_t(fraction);
        }
    }
    return taps;
}

// A dot row's columns, each the weighted mean of the source rows under it in the sums' own units (0..765,
// rounded): sixteen-bit products widened to 32 bits, which the compiler vectorises on any x86-64.
INSIDE_WIDE void down(const Taps &taps, std::size_t dot, const std::uint16_t *const *rows, std::size_t width,
          std::uint32_t *sums, std::uint32_t *column)
{
    const std::uint16_t *weights = taps.of(dot);
    std::fill_n(sums, width, kWeightOne / 2);
    for (int k = 0; k < taps.count[dot]; ++k) {
        const std::uint16_t *in = rows[k];
        const std::uint16_t weight = weights[k];
        for (std::size_t x = 0; x < width; ++x)
            sums[x] += std::uint32_t(weight) * in[x];
    }
    for (std::size_t x = 0; x < width; ++x)
        column[x] = sums[x] >> kWeightBits;
}

// Dot rows are made kLanes at a time: their columns are kept side by side, pixel by pixel, so that a dot
// weighs the same pixel of every row in one vector, and the taps, which differ from dot to dot, are read
// once for all of them.
constexpr std::size_t kLanes = 8;

// Across the rows' columns: at most 765 * kWeightOne, exact in 32 bits; a stride known when compiling
// unrolls the taps.
template <int Stride>
INSIDE_WIDE void across(const Taps &taps, const std::uint32_t *columns, int stride, uchar *const *out,
                        std::size_t lanes, std::size_t dots)
{
    constexpr std::uint32_t divisor = 3U * kWeightOne;
    const int taken = Stride > 0 ? Stride : stride;
    for (std::size_t x = 0; x < dots; ++x) {
        const std::uint16_t *weights = taps.of(x);
        const std::uint32_t *in = columns + std::size_t(taps.first[x]) * kLanes;
        std::uint32_t total[kLanes] = {};
        for (int k = 0; k < taken; ++k, in += kLanes)
            for (std::size_t lane = 0; lane < kLanes; ++lane)
                total[lane] += std::uint32_t(weights[k]) * in[lane];
        for (std::size_t lane = 0; lane < lanes; ++lane)
            out[lane][x] = uchar(std::min<std::uint32_t>(255, total[lane] / divisor));
    }
}

// Each source row is read once and kept in a small ring while the dot rows that average it down are made:
// no plane of the whole page is held.
WIDE_WHERE_AVAILABLE QImage resampled(const SumRows &rows, int width, int height)
{
    const Taps acrossTaps = tapsFor(rows.width(), width);
    const Taps downTaps = tapsFor(rows.height(), height);
    const auto pixels = std::size_t(rows.width());
    const auto kept = std::size_t(downTaps.stride);
    std::vector<std::uint32_t> sums(pixels);
    std::vector<std::uint32_t> column(pixels);
    // Padded so that the last dot's zero-weighted taps read past the row safely.
    std::vector<std::uint32_t> columns((pixels + std::size_t(acrossTaps.stride)) * kLanes);
    std::vector<std::uint16_t> ring(kept * pixels);
    std::vector<int> ringRow(kept, -1);
    std::vector<const std::uint16_t *> under(kept);

    QImage dots(width, height, QImage::Format_Grayscale8);
    uchar *out[kLanes];
    // Written out rather than in lambdas, which would be compiled apart from this function's wide copy.
    for (int top = 0; top < height; top += int(kLanes)) {
        const std::size_t lanes = std::min(kLanes, std::size_t(height - top));
        for (std::size_t lane = 0; lane < lanes; ++lane) {
            const auto y = std::size_t(top) + lane;
            for (int k = 0; k < downTaps.count[y]; ++k) {
                const int source = downTaps.first[y] + k;
                const std::size_t slot = std::size_t(source) % kept;
                std::uint16_t *row = ring.data() + slot * pixels;
                if (ringRow[slot] != source) {
                    rows.read(source, row);
                    ringRow[slot] = source;
                }
                under[std::size_t(k)] = row;
            }
            down(downTaps, y, under.data(), pixels, sums.data(), column.data());
            for (std::size_t x = 0; x < pixels; ++x)
                columns[x * kLanes + lane] = column[x];
            out[lane] = dots.scanLine(int(y));
        }
        const auto dotCount = std::size_t(width);
        switch (acrossTaps.stride) {
        case 2: across<2>(acrossTaps, columns.data(), 2, out, lanes, dotCount); break;
        case 3: across<3>(acrossTaps, columns.data(), 3, out, lanes, dotCount); break;
        case 4: across<4>(acrossTaps, columns.data(), 4, out, lanes, dotCount); break;
        default: across<0>(acrossTaps, columns.data(), acrossTaps.stride, out, lanes, dotCount); break;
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
