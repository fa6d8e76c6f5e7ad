// The PDF label pipeline's two heavy steps on pages of real size: one label's final bitmap from a 4 x 6 in
// page rendered at 5 times (white-border crop, threshold, fit to 76 x 100 mm), and the automatic split of an
// A4 page at 5 times holding 8 label blocks. Then a 200-page 4 x 6 in PDF of shipping labels through
// `tagwell-dev pdf-labels` as a whole process, in milliseconds a page.
#include "qt_benchmark_main.h"

#include "print/pdf_image_util.h"
#include "print/pdf_page_renderer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>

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

// The same shipping label on every page, drawn as vectors and text the way a carrier's PDF holds it.
bool writeLabelPdf(const QString &path, int pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QSizeF(4, 6), QPageSize::Inch));
    writer.setPageMargins(QMarginsF());
    writer.setResolution(360);
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            writer.newPage();
        drawLabel(painter, QRect(0, 0, 1440, 2160));
    }
    return painter.end();
}

HomePdfSettingBean labelSetting()
{
    HomePdfSettingBean setting;
    setting.paper_ai = true;
    setting.printIndex = 0;
    setting.paperWidth = 76;
    setting.paperHeight = 100;
    return setting;
}

// One page of the PDF from the renderer to its label bitmap's PNG, in this process: the work the tool does a
// page.
void BM_PdfPageOf4x6InchToLabelBitmap(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf");
    QFile file(pdf);
    if (!writeLabelPdf(pdf, 1) || !file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("the PDF could not be written");
        return;
    }
    PdfPageRenderer renderer;
    renderer.open(file.readAll());
    const HomePdfSettingBean setting = labelSetting();
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto page = renderer.renderPage(1);
        if (!page) {
            state.SkipWithError("the page did not render");
            break;
        }
        const auto dealt = PdfImageUtil::dealPage(*page, setting);
        const auto bitmap = dealt ? PdfImageUtil::labelImage(*dealt, setting) : std::nullopt;
        if (!bitmap) {
            state.SkipWithError("no label bitmap");
            break;
        }
        const QByteArray png = PdfImageUtil::covertImage(*bitmap);
        benchmark::DoNotOptimize(png);
        ms += clock.nsecsElapsed() / 1e6;
    }
    state.counters["ms_per_page"] = benchmark::Counter(ms, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PdfPageOf4x6InchToLabelBitmap)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PdfLabelsToolOn200PagesOf4x6Inch(benchmark::State &state)
{
    constexpr int kPages = 200;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("labels.pdf"), settings = dir.filePath("settings.json");
    QFile file(settings);
    if (!writeLabelPdf(pdf, kPages) || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("the PDF or its settings could not be written");
        return;
    }
    file.write(R"({"paper_width": 76.0, "paper_height": 100.0, "print_index": 0, "paper_ai": true})");
    file.close();
    // Another build of the tool can be measured in the same sitting: TAGWELL_DEV names it.
    const QString program = qEnvironmentVariable("TAGWELL_DEV", QStringLiteral(TAGWELL_DEV_PROGRAM));
    double ms = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QProcess tool;
        tool.start(program, {"pdf-labels", pdf, "--settings", settings, "--out", dir.filePath("out")});
        tool.waitForFinished(600000);
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
            state.SkipWithError(tool.readAllStandardError().constData());
        ms += clock.nsecsElapsed() / 1e6;
    }
    state.counters["pages"] = kPages;
    state.counters["ms_per_page"] = benchmark::Counter(ms / kPages, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PdfLabelsToolOn200PagesOf4x6Inch)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

TAGWELL_QT_BENCHMARK_MAIN(QGuiApplication)
