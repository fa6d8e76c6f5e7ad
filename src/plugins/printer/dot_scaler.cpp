#include "plugins/printer/dot_scaler.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The loops below are plain code the compiler vectorises, except where it would not: the sum across the dot
// rows' lanes and the turns between rows and lanes are written in SSE2, which every x86-64 has. Where the
// processor has AVX2 the scales run in a copy built for it, at twice the width, with everything they call
// inlined into that copy. Not under ThreadSanitizer: the copy is picked by a resolver the loader runs
// before the sanitizer is set up, and the instrumented resolver crashes there.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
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
            // Whatever rounding left over goes to the heaviest pixel, so white stays exactly white. A dot
            // over a hundred pixels or so can round up by more than any one weight: the excess is then
            // taken one from each pixel in turn, since a weight below zero would wrap round.
            std::uint16_t &heaviest = *std::max_element(weights, weights + count);
            if (heaviest + kWeightOne >= given) {
                heaviest = std::uint16_t(heaviest + kWeightOne - given);
            } else {
                for (int k = 0; given > kWeightOne; k = (k + 1) % count) {
                    if (weights[k] > 0) {
                        --weights[k];
                        --given;
                    }
                }
            }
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

// The taps along one axis (0 across, 1 down) of this thread's last scale: a job scales every label between
// the same sizes, so they are worked out once rather than for every label.
const Taps &keptTapsFor(int axis, int source, int dots)
{
    struct Kept {
        int source = -1;
        int dots = -1;
        Taps taps;
    };
    thread_local Kept kept[2];
    Kept &slot = kept[axis];
    if (slot.source != source || slot.dots != dots)
        slot = Kept{source, dots, tapsFor(source, dots)};
    return slot.taps;
}

// A dot row's columns, each the weighted mean of the source rows under it in the sums' own units (0..765,
// rounded). The usual one to three taps are added in one pass; sixteen-bit products widened to 32 bits,
// which the compiler vectorises on any x86-64.
INSIDE_WIDE void downRow(const Taps &taps, std::size_t dot, const std::uint16_t *const *rows, std::size_t width,
                         std::uint32_t *sums, std::uint16_t *column)
{
    constexpr std::uint32_t half = kWeightOne / 2;
    const std::uint16_t *weights = taps.of(dot);
    const std::uint32_t w0 = weights[0];
    const std::uint16_t *a = rows[0];
    switch (taps.count[dot]) {
    case 1:
        for (std::size_t x = 0; x < width; ++x)
            column[x] = std::uint16_t((half + w0 * a[x]) >> kWeightBits);
        return;
    case 2: {
        const std::uint32_t w1 = weights[1];
        const std::uint16_t *b = rows[1];
        for (std::size_t x = 0; x < width; ++x)
            column[x] = std::uint16_t((half + w0 * a[x] + w1 * b[x]) >> kWeightBits);
        return;
    }
    case 3: {
        const std::uint32_t w1 = weights[1], w2 = weights[2];
        const std::uint16_t *b = rows[1], *c = rows[2];
        for (std::size_t x = 0; x < width; ++x)
            column[x] = std::uint16_t((half + w0 * a[x] + w1 * b[x] + w2 * c[x]) >> kWeightBits);
        return;
    }
    default:
        break;
    }
    std::fill_n(sums, width, half);
    for (int k = 0; k < taps.count[dot]; ++k) {
        const std::uint16_t *in = rows[k];
        const std::uint32_t weight = weights[k];
        for (std::size_t x = 0; x < width; ++x)
            sums[x] += weight * in[x];
    }
    for (std::size_t x = 0; x < width; ++x)
        column[x] = std::uint16_t(sums[x] >> kWeightBits);
}

// Dot rows are made kLanes at a time: their columns are kept side by side, pixel by pixel, so that a dot
// weighs the same pixel of every row in one vector, and the taps, which differ from dot to dot, are read
// once for all of them. The turns between rows and lanes go eight by eight through registers.
constexpr std::size_t kLanes = 8;

// Eight lanes' rows of columns from x on, to eight pixels of eight lanes each.
INSIDE_WIDE void columnsToLanes(const std::uint16_t *rows, std::size_t pixels, std::size_t x, std::uint16_t *out)
{
#if defined(__SSE2__)
    __m128i r[kLanes];
    for (std::size_t lane = 0; lane < kLanes; ++lane)
        r[lane] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows + lane * pixels + x));
    const __m128i t0 = _mm_unpacklo_epi16(r[0], r[1]), t1 = _mm_unpackhi_epi16(r[0], r[1]);
    const __m128i t2 = _mm_unpacklo_epi16(r[2], r[3]), t3 = _mm_unpackhi_epi16(r[2], r[3]);
    const __m128i t4 = _mm_unpacklo_epi16(r[4], r[5]), t5 = _mm_unpackhi_epi16(r[4], r[5]);
    const __m128i t6 = _mm_unpacklo_epi16(r[6], r[7]), t7 = _mm_unpackhi_epi16(r[6], r[7]);
    const __m128i u0 = _mm_unpacklo_epi32(t0, t2), u1 = _mm_unpackhi_epi32(t0, t2);
    const __m128i u2 = _mm_unpacklo_epi32(t1, t3), u3 = _mm_unpackhi_epi32(t1, t3);
    const __m128i u4 = _mm_unpacklo_epi32(t4, t6), u5 = _mm_unpackhi_epi32(t4, t6);
    const __m128i u6 = _mm_unpacklo_epi32(t5, t7), u7 = _mm_unpackhi_epi32(t5, t7);
    auto *to = reinterpret_cast<__m128i *>(out);
    _mm_storeu_si128(to + 0, _mm_unpacklo_epi64(u0, u4));
    _mm_storeu_si128(to + 1, _mm_unpackhi_epi64(u0, u4));
    _mm_storeu_si128(to + 2, _mm_unpacklo_epi64(u1, u5));
    _mm_storeu_si128(to + 3, _mm_unpackhi_epi64(u1, u5));
    _mm_storeu_si128(to + 4, _mm_unpacklo_epi64(u2, u6));
    _mm_storeu_si128(to + 5, _mm_unpackhi_epi64(u2, u6));
    _mm_storeu_si128(to + 6, _mm_unpacklo_epi64(u3, u7));
    _mm_storeu_si128(to + 7, _mm_unpackhi_epi64(u3, u7));
#else
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            out[i * kLanes + lane] = rows[lane * pixels + x + i];
#endif
}

// Eight dots of eight lanes each, from dot x on, back to the lanes' rows of dots (only the first `lanes`).
INSIDE_WIDE void lanesToRows(const uchar *in, uchar *const *out, std::size_t lanes, std::size_t x)
{
#if defined(__SSE2__)
    __m128i r[8];
    for (std::size_t i = 0; i < 8; ++i)
        r[i] = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(in + i * kLanes));
    const __m128i t0 = _mm_unpacklo_epi8(r[0], r[1]), t1 = _mm_unpacklo_epi8(r[2], r[3]);
    const __m128i t2 = _mm_unpacklo_epi8(r[4], r[5]), t3 = _mm_unpacklo_epi8(r[6], r[7]);
    const __m128i u0 = _mm_unpacklo_epi16(t0, t1), u1 = _mm_unpackhi_epi16(t0, t1);
    const __m128i u2 = _mm_unpacklo_epi16(t2, t3), u3 = _mm_unpackhi_epi16(t2, t3);
    // Two lanes a register: lanes 0 and 1, 2 and 3, 4 and 5, 6 and 7.
    const __m128i pairs[4] = {_mm_unpacklo_epi32(u0, u2), _mm_unpackhi_epi32(u0, u2), _mm_unpacklo_epi32(u1, u3),
                              _mm_unpackhi_epi32(u1, u3)};
    for (std::size_t lane = 0; lane < lanes; ++lane) {
        const __m128i pair = pairs[lane / 2];
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out[lane] + x), lane % 2 ? _mm_srli_si128(pair, 8) : pair);
    }
#else
    for (std::size_t lane = 0; lane < lanes; ++lane)
        for (std::size_t i = 0; i < 8; ++i)
            out[lane][x + i] = in[i * kLanes + lane];
#endif
}

// Across the rows' columns: at most 765 * kWeightOne, exact in 32 bits; a stride known when compiling
// unrolls the taps. Two taps at a time are a multiply-add of sixteen-bit pairs; the division by
// 3 * kWeightOne is a shift and the exact multiply for a third of at most 765.
template <int Stride>
INSIDE_WIDE void acrossLanes(const Taps &taps, const std::uint16_t *columns, int stride, uchar *out, std::size_t dots)
{
    const int taken = Stride > 0 ? Stride : stride;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i most = _mm_set1_epi16(765);
    const __m128i third = _mm_set1_epi16(short(0xAAAB));
    for (std::size_t x = 0; x < dots; ++x) {
        const std::uint16_t *weights = taps.of(x);
        const std::uint16_t *in = columns + std::size_t(taps.first[x]) * kLanes;
        __m128i low = zero, high = zero;
        int k = 0;
        for (; k + 1 < taken; k += 2) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + std::size_t(k) * kLanes));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + std::size_t(k + 1) * kLanes));
            const __m128i pair = _mm_set1_epi32(int(std::uint32_t(weights[k]) | std::uint32_t(weights[k + 1]) << 16));
            low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, b), pair));
            high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, b), pair));
        }
        if (k < taken) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + std::size_t(k) * kLanes));
            const __m128i single = _mm_set1_epi32(int(weights[k]));
            low = _mm_add_epi32(low, _mm_madd_epi16(_mm_unpacklo_epi16(a, zero), single));
            high = _mm_add_epi32(high, _mm_madd_epi16(_mm_unpackhi_epi16(a, zero), single));
        }
        __m128i mean = _mm_packs_epi32(_mm_srli_epi32(low, kWeightBits), _mm_srli_epi32(high, kWeightBits));
        mean = _mm_min_epi16(mean, most);
        const __m128i level = _mm_srli_epi16(_mm_mulhi_epu16(mean, third), 1);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + x * kLanes), _mm_packus_epi16(level, level));
    }
#else
    for (std::size_t x = 0; x < dots; ++x) {
        const std::uint16_t *weights = taps.of(x);
        const std::uint16_t *in = columns + std::size_t(taps.first[x]) * kLanes;
        std::uint32_t total[kLanes] = {};
        for (int k = 0; k < taken; ++k, in += kLanes)
            for (std::size_t lane = 0; lane < kLanes; ++lane)
                total[lane] += std::uint32_t(weights[k]) * in[lane];
        for (std::size_t lane = 0; lane < kLanes; ++lane)
            out[x * kLanes + lane] = uchar(std::min<std::uint32_t>(255, total[lane] / (3U * kWeightOne)));
    }
#endif
}

// Each source row is read once and kept in a small ring while the dot rows that average it down are made:
// no plane of the whole page is held.
WIDE_WHERE_AVAILABLE QImage resampled(const SumRows &rows, int width, int height)
{
    const Taps &acrossTaps = keptTapsFor(0, rows.width(), width);
    const Taps &downTaps = keptTapsFor(1, rows.height(), height);
    const auto pixels = std::size_t(rows.width());
    const auto dotCount = std::size_t(width);
    const auto kept = std::size_t(downTaps.stride);
    std::vector<std::uint32_t> sums(pixels);
    std::vector<std::uint16_t> laneRows(kLanes * pixels);
    // Padded so that the last dot's zero-weighted taps read past the row safely.
    std::vector<std::uint16_t> columns((pixels + std::size_t(acrossTaps.stride)) * kLanes);
    std::vector<uchar> across((dotCount + 7) / 8 * 8 * kLanes);
    std::vector<std::uint16_t> ring(kept * pixels);
    std::vector<int> ringRow(kept, -1);
    std::vector<const std::uint16_t *> under(kept);

    QImage dots(width, height, QImage::Format_Grayscale8);
    uchar *out[kLanes];
    // Written out rather than in lambdas, which would be compiled apart from this function's wide copy.
    for (int top = 0; top < height; top += int(kLanes)) {
        const std::size_t lanes = std::min(kLanes, std::size_t(height - top));
        // Lanes past the last dot row repeat it, so that every lane holds columns.
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const auto y = std::size_t(top) + std::min(lane, lanes - 1);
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
            downRow(downTaps, y, under.data(), pixels, sums.data(), laneRows.data() + lane * pixels);
            out[lane] = dots.scanLine(int(y));
        }
        std::size_t x = 0;
        for (; x + 8 <= pixels; x += 8)
            columnsToLanes(laneRows.data(), pixels, x, columns.data() + x * kLanes);
        for (; x < pixels; ++x)
            for (std::size_t lane = 0; lane < kLanes; ++lane)
                columns[x * kLanes + lane] = laneRows[lane * pixels + x];
        switch (acrossTaps.stride) {
        case 2: acrossLanes<2>(acrossTaps, columns.data(), 2, across.data(), dotCount); break;
        case 3: acrossLanes<3>(acrossTaps, columns.data(), 3, across.data(), dotCount); break;
        case 4: acrossLanes<4>(acrossTaps, columns.data(), 4, across.data(), dotCount); break;
        default: acrossLanes<0>(acrossTaps, columns.data(), acrossTaps.stride, across.data(), dotCount); break;
        }
        for (x = 0; x + 8 <= dotCount; x += 8)
            lanesToRows(across.data() + x * kLanes, out, lanes, x);
        for (; x < dotCount; ++x)
            for (std::size_t lane = 0; lane < lanes; ++lane)
                out[lane][x] = across[x * kLanes + lane];
    }
    return dots;
}

} // namespace

QImage DotScaler::toDots(const QImage &page, int width, int height)
{
    if (page.isNull() || width <= 0 || height <= 0)
        return {};
    // A label drawn in grey at the dots is already what is asked for.
    if (page.format() == QImage::Format_Grayscale8 && page.size() == QSize(width, height))
        return page;
    const SumRows rows(page);
    if (rows.width() == width && rows.height() == height)
        return levels(rows);
    if (rows.width() * 2 == width * 3 && rows.height() * 2 == height * 3)
        return threeToTwo(rows);
    return resampled(rows, width, height);
}
