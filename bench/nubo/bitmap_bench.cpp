// Bitmap conversion of a 100 x 150 mm label at 12 dots/mm (1200 x 1800): each step and the whole road.
#include "qt_benchmark_main.h"
#include "nubo/grayscale_image.h"
#include "nubo/pbita.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QLinearGradient>

// Times the conversion from a colour label to compressed printer data: grey, dither, pack and
// compress each alone, then the four chained, then the road that starts from an encoded PNG. The
// benchmarks share one picture, painted on the first call and kept for the rest of the process, so
// their figures describe the same pixels. The dither, pack and compress benchmarks prepare their
// input ahead of the loop, which leaves only their own step inside it. Drawing the picture's text
// needs the application object that the main macro names.
static const QImage &benchLabel()
{
    static const QImage label = [] {
        QImage image(1200, 1800, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // A photo-like gradient block for the dither, plus text, lines and a barcode-like pattern.
        QLinearGradient gradient(0, 0, 1100, 600);
        gradient.setColorAt(0, QColor(20, 40, 60));
        gradient.setColorAt(1, QColor(240, 220, 200));
        painter.fillRect(50, 50, 1100, 600, gradient);
        painter.setPen(QPen(Qt::black, 6));
        painter.drawRect(20, 20, 1160, 1760);
        QFont font("Noto Sans");
        font.setPixelSize(90);
        painter.setFont(font);
        // Baselines run from 780 to 1330 in steps of 110, below the gradient block that ends at
        // 650 and above the bars that start at 1500.
        for (int line = 0; line < 6; ++line)
            painter.drawText(80, 780 + line * 110, QStringLiteral("Tagwell label line %1").arg(line));
        // Bars start every 8 pixels and their widths cycle 1, 2, 3, so gaps of 7, 6 and 5 pixels
        // follow; the last bar starts at 1052 and ends at 1055, inside the frame.
        for (int bar = 0; bar < 120; ++bar)
            painter.fillRect(100 + bar * 8, 1500, (bar % 3) + 1, 220, Qt::black);
        return image;
    }();
    return label;
}

static void BM_Greyscale(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(nubo::GrayscaleImage::grayscale(benchLabel(), nubo::GrayMode::avg));
}
BENCHMARK(BM_Greyscale)->Unit(benchmark::kMillisecond);

static void BM_Atkinson(benchmark::State &state)
{
    const QImage grey = nubo::GrayscaleImage::grayscale(benchLabel(), nubo::GrayMode::avg);
    for (auto _ : state)
        benchmark::DoNotOptimize(nubo::Atkinson::dither(grey));
}
BENCHMARK(BM_Atkinson)->Unit(benchmark::kMillisecond);

static void BM_Pack(benchmark::State &state)
{
    const QImage dithered = nubo::Atkinson::dither(nubo::GrayscaleImage::grayscale(benchLabel(), nubo::GrayMode::avg));
    for (auto _ : state)
        benchmark::DoNotOptimize(nubo::Pbita::pack(dithered, 190));
}
BENCHMARK(BM_Pack)->Unit(benchmark::kMillisecond);

static void BM_Compress(benchmark::State &state)
{
    const QByteArray packed =
        nubo::Pbita::pack(nubo::Atkinson::dither(nubo::GrayscaleImage::grayscale(benchLabel(), nubo::GrayMode::avg)), 190);
    for (auto _ : state)
        benchmark::DoNotOptimize(nubo::Pbita::compressZlib(packed));
    // Set after the loop, so the extra compression that yields the second size is not timed; the
    // two counters together give the compression ratio.
    state.counters["packed_bytes"] = double(packed.size());
    state.counters["zlib_bytes"] = double(nubo::Pbita::compressZlib(packed).size());
}
BENCHMARK(BM_Compress)->Unit(benchmark::kMillisecond);

// Greyscale + Atkinson + pack + compress, in memory.
static void BM_GreyDitherPackCompress(benchmark::State &state)
{
    for (auto _ : state) {
        // Starts from the colour picture in every iteration, so the figure should come near the
        // sum of the four single steps.
        const QImage dithered =
            nubo::Atkinson::dither(nubo::GrayscaleImage::grayscale(benchLabel(), nubo::GrayMode::avg));
        benchmark::DoNotOptimize(nubo::Pbita::compressZlib(nubo::Pbita::pack(dithered, 190)));
    }
}
BENCHMARK(BM_GreyDitherPackCompress)->Unit(benchmark::kMillisecond);

// What one printed page costs on the worker: decode the label PNG, pack and compress.
static void BM_PrintPageFromPng(benchmark::State &state)
{
    QByteArray png;
    {
        // The buffer's own scope closes it before the bytes are used; encoding happens once,
        // outside the timed loop.
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        benchLabel().save(&buffer, "PNG");
    }
    const nubo::Pbita packer(QStringLiteral("tspl"), 190, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(packer.processWithBytes(png));
}
BENCHMARK(BM_PrintPageFromPng)->Unit(benchmark::kMillisecond);

TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication);
