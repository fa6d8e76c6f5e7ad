// Generating and drawing a barcode as a label is printed: 8 pixels per millimetre.
#include "ostrel/lv_barcode_type.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

constexpr double kPixelsPerMm = 8;

void generateAndDraw(benchmark::State &state, LvBarcodeSymbology symbology, double widthMm, double heightMm)
{
    const LvBarcodeType type{symbology, {}, std::nullopt, std::nullopt};
    const QString content = QString(QStringLiteral("TAGWELL-0123456789")).repeated(6).left(100);
    const double W = widthMm * kPixelsPerMm;
    const double H = heightMm * kPixelsPerMm;
    QImage image(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        const auto encoder = type.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom);
        const QString svg = encoder->svg(content, Qt::black, true, BarcodeSvgStyle{.fontFamily = QStringLiteral("Noto Sans")}, 3 * kPixelsPerMm, W, H);
        QSvgRenderer renderer(svg.toUtf8());
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, W, H));
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

BENCHMARK_CAPTURE(generateAndDraw, code128_100chars, LvBarcodeSymbology::Code128, 100.0, 20.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(generateAndDraw, qrcode_100chars, LvBarcodeSymbology::QrCode, 40.0, 40.0)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
