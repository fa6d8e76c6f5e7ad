// Generating and drawing a barcode as a label is printed: 8 pixels per millimetre.
#include "qt_benchmark_main.h"
#include "canvas/infinite_draw_image.h"
#include "ostrel/barcode_node.h"
#include "ostrel/lv_barcode_type.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// Compares two ways of getting the same codes onto an image: the node painted straight through the
// label's drawing code, and an SVG text that is generated, parsed and rendered. Both use the same
// text, image sizes and font height, so the figures of a pair can be set side by side. Lengths are
// given in millimetres and become pixels through this one factor.
constexpr double kPixelsPerMm = 8;
constexpr double kFontHeightMm = 3;

QString hundredCharacters()
{
    // Six repeats of 18 characters give 108, cut to 100: five whole repeats and then "TAGWELL-01".
    return QString(QStringLiteral("TAGWELL-0123456789")).repeated(6).left(100);
}

// The print road: a fresh node read from the document, prepared and painted by the rasteriser.
void drawNode(benchmark::State &state, LvBarcodeSymbology symbology, double widthMm, double heightMm)
{
    const LvBarcodeType type{symbology, {}, std::nullopt, std::nullopt};
    const NodeCode code = symbology == LvBarcodeSymbology::QrCode ? NodeCode::qrcode : NodeCode::barcode;
    // A 100 x 20 mm code gets 800 x 160 pixels. The image is allocated once, outside the timing,
    // and reused.
    QImage image(int(widthMm * kPixelsPerMm), int(heightMm * kPixelsPerMm), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        BarcodeNode node(code, hundredCharacters(), type, kFontHeightMm, 0, QSizeF(widthMm, heightMm));
        node.init();
        // Wipes the previous iteration's drawing, which would otherwise show through the
        // antialiased edges.
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        // The node is sized in millimetres, so the painter does the conversion: 40 mm across
        // becomes 320 pixels.
        painter.scale(kPixelsPerMm, kPixelsPerMm);
        InfiniteDrawImage::drawWidget(painter, node, node.buildDrawWidget().result());
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

// The generator's SVG document drawn by Qt's SVG renderer, as the decoding tests read it.
void svgRoundTrip(benchmark::State &state, LvBarcodeSymbology symbology, double widthMm, double heightMm)
{
    const LvBarcodeType type{symbology, {}, std::nullopt, std::nullopt};
    // Unlike the node, the SVG is laid out in pixels, so size and font height are converted here:
    // 3 mm of text becomes 24 pixels.
    const double W = widthMm * kPixelsPerMm;
    const double H = heightMm * kPixelsPerMm;
    QImage image(int(W), int(H), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Encoder, SVG text and parser are made anew in each iteration, so the figure covers
        // generation and parsing as well as drawing.
        const auto encoder = type.getBarcode(LvBarcodeTextAlign::center, LvBarcodeTextPosition::bottom);
        const QString svg = encoder->svg(hundredCharacters(), Qt::black, true,
                                         BarcodeSvgStyle{.fontFamily = QStringLiteral("Noto Sans")},
                                         kFontHeightMm * kPixelsPerMm, W, H);
        QSvgRenderer renderer(svg.toUtf8());
        image.fill(Qt::white);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, W, H));
        benchmark::DoNotOptimize(image.constBits());
    }
}

} // namespace

// The arguments after the case name are passed on to the function following the state; the sizes
// are width and height in millimetres.
BENCHMARK_CAPTURE(drawNode, code128_100chars, LvBarcodeSymbology::Code128, 100.0, 20.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drawNode, qrcode_100chars, LvBarcodeSymbology::QrCode, 40.0, 40.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(svgRoundTrip, code128_100chars, LvBarcodeSymbology::Code128, 100.0, 20.0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(svgRoundTrip, qrcode_100chars, LvBarcodeSymbology::QrCode, 40.0, 40.0)->Unit(benchmark::kMillisecond);

TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication);
