// The 1-bit bitmaps the printer receives from the label fixtures, scaled to its dots as one grey channel,
// against the reference scale of the full-colour image (Qt's smooth scale, then the same threshold).
#include "plugins/printer/dot_scaler.h"
#include "plugins/printer/printer_manager.h"

#include "nubo/pbita.h"
#include "print/new_template_image.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kThreshold = PrinterManager::defaultThreshold;

QImage referenceScale(const QImage &page, int width, int height)
{
    return page.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The grey level the threshold compares for a pixel: the mean of red, green and blue laid over white.
double meanOverWhite(QRgb premultiplied)
{
    const QRgb p = qUnpremultiply(premultiplied);
    const double alpha = qAlpha(p) / 255.0;
    return ((qRed(p) + qGreen(p) + qBlue(p)) / 3.0) * alpha + 255.0 * (1 - alpha);
}

bool bitAt(const QByteArray &packed, int width, int x, int y)
{
    const int bytesPerRow = (width + 7) / 8;
    return (uchar(packed[y * bytesPerRow + x / 8]) >> (7 - x % 8)) & 1;
}

struct Difference {
    int pixels = 0;
    int black = 0;
    int total = 0;
    double farthest = 0; // the largest distance of a differing pixel's reference level from the threshold
};

Difference compare(const QImage &page, int width, int height)
{
    const QImage reference = referenceScale(page, width, height).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto scaled = PrinterManager::handleResizeAndRotate(page, width, height, 0, 0);
    EXPECT_TRUE(scaled);
    if (!scaled)
        return {};
    EXPECT_EQ(scaled->size(), QSize(width, height));
    const QByteArray before = nubo::Pbita::pack(reference, kThreshold);
    const QByteArray after = nubo::Pbita::pack(*scaled, kThreshold);
    Difference difference;
    difference.total = width * height;
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(reference.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            difference.black += bitAt(before, width, x, y);
            if (bitAt(before, width, x, y) == bitAt(after, width, x, y))
                continue;
            ++difference.pixels;
            difference.farthest = std::max(difference.farthest, std::abs(meanOverWhite(line[x]) - kThreshold));
        }
    }
    return difference;
}

NewTemplateImage::Bitmaps rendered(const QString &fixture, bool redBlack, double pxPerMm)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QLatin1Char('/') + fixture);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fixture.toStdString();
    const LabelDocumentRead read = LabelTemplateStorage::read(file.readAll());
    EXPECT_TRUE(read) << fixture.toStdString();
    if (!read)
        return {};
    auto future = NewTemplateImage::printBitmaps(read.storage, redBlack, redBlack, pxPerMm, !redBlack);
    EXPECT_TRUE(waitUntil([&] { return future.isFinished(); }));
    if (future.isCanceled() || future.resultCount() == 0)
        return {};
    return future.result();
}

} // namespace

// Every label fixture at both printer resolutions, with and without a content margin (the margin makes the
// ratio inexact, so the general filter runs), rendered at 12 px/mm as labels up to 400 mm are and at the
// coarser 9 and 6 px/mm of longer labels (enlarged for a 300 dpi head): the bitmaps may differ only in a
// few pixels on an edge of the threshold, where rounding between two filters decides.
TEST(OneBitOutput, LabelFixturesPrintAsTheFullColourScaleDid)
{
    const struct {
        QString fixture;
        bool redBlack;
    } labels[] = {
        {"print/road_label.json", false},
        {"print/tea_label.json", false},
        {"fill/fill_label.json", false},
        {"vevuzevido/two_colour_label.json", false},
        {"vevuzevido/two_colour_label.json", true},
    };
    const struct {
        int dotsPerMm;
        double marginMm;
    } printers[] = {{8, 0}, {12, 0}, {8, 1.5}, {12, 1}};

    for (const auto &label : labels) {
      for (const double pxPerMm : {12.0, 9.0, 6.0}) {
        const NewTemplateImage::Bitmaps bitmaps = rendered(label.fixture, label.redBlack, pxPerMm);
        QList<std::pair<std::string, QImage>> pages;
        if (label.redBlack) {
            ASSERT_TRUE(bitmaps.red && bitmaps.black) << label.fixture.toStdString();
            pages = {{" red layer", *bitmaps.red}, {" black layer", *bitmaps.black}};
        } else {
            ASSERT_TRUE(bitmaps.printImage) << label.fixture.toStdString();
            pages = {{"", *bitmaps.printImage}};
        }
        for (const auto &[layer, page] : pages) {
            const QSizeF mm = QSizeF(page.size()) / pxPerMm;
            for (const auto &printer : printers) {
                const int width = int(std::round((mm.width() - 2 * printer.marginMm) * printer.dotsPerMm));
                const int height = int(std::round((mm.height() - 2 * printer.marginMm) * printer.dotsPerMm));
                const Difference difference = compare(page, width, height);
                const std::string where = label.fixture.toStdString() + layer + " from " +
                                          QString::number(pxPerMm).toStdString() + " px/mm at " +
                                          std::to_string(printer.dotsPerMm) + " dots/mm, margin " +
                                          QString::number(printer.marginMm).toStdString() + " mm";
                // A blank page would prove nothing.
                EXPECT_GT(difference.black, difference.total / 200) << where;
                // Measured: at most 40 of 153,216 pixels (0.03%), none more than one level from the threshold.
                EXPECT_LE(difference.pixels, difference.total / 1000) << where;
                EXPECT_LE(difference.farthest, 2) << where;
                std::printf("%s: %d of %d pixels differ (%d black), farthest %.2f levels from the threshold\n",
                            where.c_str(), difference.pixels, difference.total, difference.black,
                            difference.farthest);
            }
        }
      }
    }
}

// Worked out by hand: three pixels to two dots weighs a pixel 2:1 along each axis, so a 3 x 3 block of
// levels a..i gives (4a + 2b + 2d + e) / 9 in the top-left dot, and so on; levels are floored.
TEST(OneBitOutput, ThreeToTwoIsAnExactBoxFilter)
{
    QImage block(3, 3, QImage::Format_Grayscale8);
    const uchar levels[3][3] = {{0, 90, 255}, {30, 120, 200}, {255, 255, 10}};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            block.scanLine(y)[x] = levels[y][x];
    const QImage dots = DotScaler::toDots(block, 2, 2);
    ASSERT_EQ(dots.format(), QImage::Format_Grayscale8);
    EXPECT_EQ(dots.scanLine(0)[0], (4 * 0 + 2 * 90 + 2 * 30 + 120) / 9);
    EXPECT_EQ(dots.scanLine(0)[1], (2 * 90 + 4 * 255 + 120 + 2 * 200) / 9);
    EXPECT_EQ(dots.scanLine(1)[0], (2 * 30 + 120 + 4 * 255 + 2 * 255) / 9);
    EXPECT_EQ(dots.scanLine(1)[1], (120 + 2 * 200 + 2 * 255 + 4 * 10) / 9);
}

// Colour and transparency reach the grey level as the threshold reads them; plain areas keep their exact
// level through every kind of scale, so a white label never grows specks and black stays black. That holds
// too where a dot covers more than a hundred pixels, whose rounded weights add up to more than a whole.
TEST(OneBitOutput, LevelsAreTheMeanOverWhiteAndPlainAreasKeepThem)
{
    const struct {
        QColor colour;
        int level;
    } colours[] = {
        {QColor(255, 255, 255), 255},     {QColor(0, 0, 0), 0},        {QColor(255, 0, 0), 85},
        {QColor(0, 0, 255), 85},          {QColor(0, 0, 0, 0), 255},   {QColor(0, 0, 0, 128), 127},
        {QColor(30, 60, 90, 255), 60},    {QColor(90, 90, 90), 90},
    };
    const struct {
        QSize page;
        QList<QSize> dots;
    } scales[] = {{{30, 18}, {{30, 18}, {20, 12}, {29, 17}, {60, 36}, {7, 5}}}, {{303, 202}, {{3, 2}, {1, 1}}}};
    // Labels come painted with alpha, PDF pages as RGB32, pictures in whatever their file held.
    const QImage::Format formats[] = {QImage::Format_ARGB32_Premultiplied, QImage::Format_ARGB32,
                                      QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_Grayscale8};
    for (const auto &c : colours) {
        for (const QImage::Format format : formats) {
            for (const auto &scale : scales) {
                QImage page(scale.page, format);
                if (c.colour.alpha() < 255 && !page.hasAlphaChannel())
                    continue;
                const bool grey = c.colour.red() == c.colour.green() && c.colour.green() == c.colour.blue();
                if (format == QImage::Format_Grayscale8 && !grey)
                    continue;
                page.fill(c.colour);
                for (const QSize &size : scale.dots) {
                    const QImage dots = DotScaler::toDots(page, size.width(), size.height());
                    ASSERT_EQ(dots.size(), size);
                    for (int y = 0; y < size.height(); ++y)
                        for (int x = 0; x < size.width(); ++x)
                            ASSERT_EQ(dots.scanLine(y)[x], c.level)
                                << c.colour.name(QColor::HexArgb).toStdString() << " to " << size.width() << "x"
                                << size.height() << " format " << int(format);
                }
            }
        }
    }
    EXPECT_TRUE(DotScaler::toDots(QImage(), 4, 4).isNull());
    EXPECT_TRUE(DotScaler::toDots(QImage(4, 4, QImage::Format_ARGB32), 0, 4).isNull());
}
