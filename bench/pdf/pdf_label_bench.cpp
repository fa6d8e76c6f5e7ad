// The PDF label pipeline's two heavy steps on pages of real size: one label's final bitmap from a 4 x 6 in
// page rendered at 5 times (white-border crop, threshold, fit to 76 x 100 mm), and the automatic split of an
// A4 page at 5 times holding 8 label blocks.
#include "qt_benchmark_main.h"

#include "print/pdf_image_util.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

// A shipping label filling most of the page: frame, bar code, text lines and a grey logo.
void drawLabel(QPainter &painter, const QRect &box)
{
    painter.save();
    painter.translate(box.topLeft());
    const double s = box.width() / 1440.0;
    painter.scale(s, s);
    painter.setPen(QPen(Qt::black, 8));
    painter.drawRect(QRect(40, 40, 1360, 2080));
    for (int x = 120; x < 1300; x += 18)
        painter.fillRect(QRect(x, 200, (x / 18) % 3 * 4 + 4, 420), Qt::black);
    QFont font;
    font.setPixelSize(80);
    painter.setFont(font);
    for (int line = 0; line < 10; ++line)
        painter.drawText(QPoint(120, 800 + line * 120), QStringLiteral("Line %1 of the delivery address").arg(line));
    painter.setBrush(QColor(90, 90, 90));
    painter.drawEllipse(QPoint(1100, 1900), 160, 160);
    painter.restore();
}

QByteArray labelPage()
{
    QImage page(1440, 2160, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    drawLabel(painter, QRect(0, 0, 1440, 2160));
    painter.end();
    return PdfImageUtil::covertImage(page);
}

QByteArray a4Sheet()
{
    QImage page(2976, 4209, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 2; ++column)
            drawLabel(painter, QRect(150 + column * 1400, 150 + row * 1000, 600, 900));
    painter.end();
    return PdfImageUtil::covertImage(page);
}

void BM_LabelBitmapOf4x6InchPage(benchmark::State &state)
{
    const QByteArray page = labelPage();
    HomePdfSettingBean setting;
    setting.paper_ai = true;
    setting.printIndex = 0;
    setting.paperWidth = 76;
    setting.paperHeight = 100;
    for (auto _ : state) {
        HomePdfDetailBean bean(page);
        auto bitmap = PdfImageUtil::print_pdf_dealImageData(bean, setting);
        if (!bitmap)
            state.SkipWithError("no label bitmap");
        benchmark::DoNotOptimize(bitmap);
    }
}
BENCHMARK(BM_LabelBitmapOf4x6InchPage)->Unit(benchmark::kMillisecond);

void BM_AutomaticSplitOfAnA4Sheet(benchmark::State &state)
{
    const QByteArray sheet = a4Sheet();
    for (auto _ : state) {
        auto offsets = PdfImageUtil::aiSplitOffsets({sheet, 0, 0, false});
        if (!offsets || offsets->rects.size() != 8)
            state.SkipWithError("the sheet's 8 blocks were not found");
        benchmark::DoNotOptimize(offsets);
    }
}
BENCHMARK(BM_AutomaticSplitOfAnA4Sheet)->Unit(benchmark::kMillisecond);

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication)
