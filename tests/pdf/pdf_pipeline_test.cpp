// PDF label pipeline: settings JSON, common sizes and fitting, and the page image operations on small
// pictures drawn here.
#include "app/utils/app_limit.h"
#include "print/home_pdf_bean.h"
#include "print/pdf_image_util.h"
#include "print/pdf_page_document.h"
#include "print/pdf_page_renderer.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QDir>
#include <QJsonDocument>
#include <QFile>
#include <QJsonObject>
#include <QPainter>
#include <QPdfDocument>
#include <QRandomGenerator>

#include <QProcess>
#include <QTemporaryDir>

#include <signal.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using Json = nlohmann::ordered_json;

QImage canvas(int w, int h, QColor fill = Qt::white)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(fill);
    return image;
}

QImage decode(const std::optional<QByteArray> &bytes)
{
    return bytes ? QImage::fromData(*bytes).convertToFormat(QImage::Format_ARGB32) : QImage();
}

QByteArray png(const QImage &image)
{
    return PdfImageUtil::covertImage(image);
}

// A picture with one black block.
QByteArray blockPage(int w, int h, QRect block)
{
    QImage image = canvas(w, h);
    QPainter(&image).fillRect(block, Qt::black);
    return png(image);
}

bool isBlack(const QImage &image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 128;
}

QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + "/pdf/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Edges within one pixel: the writer's blocks land on whole pixels only up to the renderer's rounding.
void expectNear(const QRect &actual, const QRect &expected, const char *what)
{
    EXPECT_LE(std::abs(actual.left() - expected.left()), 1) << what;
    EXPECT_LE(std::abs(actual.top() - expected.top()), 1) << what;
    EXPECT_LE(std::abs(actual.right() - expected.right()), 1) << what;
    EXPECT_LE(std::abs(actual.bottom() - expected.bottom()), 1) << what;
}

} // namespace

TEST(PdfSettings, JsonHasTheTwentyFourMembersInOrderWithTheirTypes)
{
    HomePdfSettingBean bean;
    bean.paperWidth = 76;
    bean.header_x = 5;
    bean.waterData = QByteArray("x");
    const std::string text = bean.toJson().dump();
    const QStringList expected = {"rotate90", "paper_ai", "paper_width", "paper_height", "paper_width_inch",
        "paper_height_inch", "print_index", "print_originValue", "print_blackValue", "water_index",
        "waterMark_value", "water_x", "water_y", "water_width", "water_height", "waterScaleWidth", "waterMark_x",
        "waterMark_y", "waterMark_width", "waterMark_height", "waterDataString", "commonSizeId", "column_count",
        "column_gap"};
    // Member order as written, then types through a second reader.
    QStringList order;
    const Json parsed = Json::parse(text);
    for (const auto &item : parsed.items())
        order.append(QString::fromStdString(item.key()));
    EXPECT_EQ(order, expected);
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
    EXPECT_TRUE(object["rotate90"].isBool());
    EXPECT_TRUE(object["print_index"].isDouble());
    EXPECT_TRUE(object["print_blackValue"].isObject());
    EXPECT_EQ(object["print_blackValue"].toObject()["value"].toDouble(), 201);
    EXPECT_EQ(object["waterDataString"].toString(), QString());
    EXPECT_EQ(object["commonSizeId"].toString(), QString());
    // Integers are written as integers, lengths as reals.
    EXPECT_NE(text.find("\"print_index\":2,"), std::string::npos);
    EXPECT_NE(text.find("\"paper_width\":76.0"), std::string::npos);
}

TEST(PdfSettings, ReadingRepairsUnitsSlidersAndMissingMembers)
{
    struct Case {
        const char *json;
        std::function<bool(const HomePdfSettingBean &)> check;
        const char *what;
    };
    const Case cases[] = {
        {R"({"paper_width":0,"paper_width_inch":3})", [](auto &b) { return b.paperWidth == 76.2; }, "inch to mm"},
        {R"({"paper_height":100})", [](auto &b) { return b.paper_height_inch == 3.94; }, "mm to inch"},
        {R"({"print_originValue":{"value":0,"min":0,"max":9}})",
         [](auto &b) { return b.print_originValue.value == 150 && b.print_originValue.max == 255; }, "origin 0"},
        {R"({})", [](auto &b) { return b.print_originValue.value == 150; }, "origin missing"},
        {R"({})", [](auto &b) { return b.print_blackValue.value == 201 && b.print_blackValue.max == 255; },
         "black missing reads as its default"},
        {R"({"print_blackValue":{"value":0,"min":0,"max":255}})", [](auto &b) { return b.print_blackValue.value == 0; },
         "black stored as 0 stays"},
        {R"({})", [](auto &b) { return b.waterMark_value.value == 150 && b.waterMark_value.max == 255; },
         "water mark missing reads as its default"},
        {R"({"print_index":"1"})", [](auto &b) { return b.printIndex == 1; }, "index as text"},
        {R"({})", [](auto &b) {
             return b.printIndex == 2 && b.column_gap == 2 && b.columnCount == 1 && b.water_index == 0 &&
                    !b.paper_ai && !b.rotate90;
         }, "defaults of missing members"},
        {R"({"waterDataString":"bWFyaw=="})", [](auto &b) { return !b.waterData; }, "text is not decoded"},
        {R"({"paper_width":5,"paper_height":300,"paper_width_inch":0.1})",
         [](auto &b) { return b.paperWidth == 5 && b.paper_width_inch == 0.1; }, "not clamped"},
    };
    for (const Case &c : cases)
        EXPECT_TRUE(c.check(HomePdfSettingBean::fromJson(Json::parse(c.json)))) << c.what;
}

TEST(PdfSettings, CopyIsIndependentAndRoundTripKeepsStoredMembers)
{
    HomePdfSettingBean bean;
    bean.paperWidth = 50;
    bean.paperHeight = 30;
    bean.paper_width_inch = 1.97;
    bean.paper_height_inch = 1.18;
    bean.header_w = 100;
    bean.waterData = QByteArray("a");
    bean.editWaterData = QByteArray("b");
    bean.commonSizeId = QStringLiteral("size34");
    HomePdfSettingBean copy = bean.copyNew();
    copy.print_blackValue.value = 10;
    copy.waterData->append('z');
    EXPECT_EQ(bean.print_blackValue.value, 201);
    EXPECT_EQ(*bean.waterData, QByteArray("a"));
    EXPECT_EQ(copy.header_w, 100);
    EXPECT_EQ(copy.editWaterData, QByteArray("b"));
    EXPECT_EQ(HomePdfSettingBean::fromJson(bean.toJson()).toJson(), bean.toJson());
}

TEST(PdfRecords, FitMaxSizeAndCommonSizes)
{
    struct Case {
        QSizeF box, content, expected;
    };
    const Case cases[] = {
        {{300, 200}, {0, 40}, {0, 40}},
        {{300, 200}, {50, 50}, {200, 200}},
        {{300, 200}, {100, 50}, {300, 150}},
        {{300, 200}, {50, 100}, {100, 200}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AppLimit::fitMaxSize(c.box, c.content), c.expected) << c.content.width();
    QStringList ids;
    for (const SizeBean &size : AppLimit::vipSizes())
        ids.append(QStringLiteral("%1 %2x%3").arg(size.id).arg(size.width).arg(size.height));
    EXPECT_EQ(ids, QStringList({"size34 76x100", "size35 76x130", "size35_2 78x120", "size44 100x100",
                                "size46 100x150"}));
}

TEST(PdfRecords, NewPageShowsItsImageEverywhereAndCopiesKeepCaches)
{
    HomePdfDetailBean page(QByteArray("img"));
    for (const QByteArray &variant : {page.editData, page.dealData, page.previewData, page.showData})
        EXPECT_EQ(variant, QByteArray("img"));
    EXPECT_TRUE(page.needDeal && page.needPrint && page.needPreview && page.needShow);
    EXPECT_FALSE(page.printData || page.blackData || page.grayData || page.cropWhiteData || page.waterMixData);
    page.cropWhiteData = QByteArray("c");
    page.needDeal = false;
    const HomePdfDetailBean copy = page.copyNew();
    EXPECT_EQ(copy.cropWhiteData, QByteArray("c"));
    EXPECT_FALSE(copy.needDeal);
}

TEST(PdfImage, MirrorTurnsArrows)
{
    // An arrow reduced to its tip: a black pixel on the side it points to.
    QImage left = canvas(10, 10);
    left.setPixel(0, 5, qRgb(0, 0, 0));
    const QImage right = decode(PdfImageUtil::mirror(png(left), false));
    EXPECT_TRUE(isBlack(right, 9, 5));
    QImage up = canvas(10, 10);
    up.setPixel(5, 0, qRgb(0, 0, 0));
    const QImage down = decode(PdfImageUtil::mirror(png(up), true));
    EXPECT_TRUE(isBlack(down, 5, 9));
    EXPECT_FALSE(PdfImageUtil::mirror("junk", false));
}

TEST(PdfImage, RotateTurnsClockwiseAndGrowsTheCanvas)
{
    QImage image = canvas(20, 10);
    image.setPixel(0, 0, qRgb(0, 0, 0));
    const QImage turned = decode(PdfImageUtil::rotate(png(image), 90));
    ASSERT_EQ(turned.size(), QSize(10, 20));
    EXPECT_TRUE(isBlack(turned, 9, 0));
    EXPECT_FALSE(PdfImageUtil::rotate("junk", 90));
}

TEST(PdfImage, ThresholdAndOpacity)
{
    QImage image = canvas(2, 1);
    image.setPixel(0, 0, qRgba(100, 100, 100, 128));
    image.setPixel(1, 0, qRgb(210, 210, 210));
    const QImage black = decode(PdfImageUtil::threshold(png(image), 201));
    EXPECT_EQ(black.pixel(0, 0), qRgba(0, 0, 0, 128));
    EXPECT_EQ(black.pixel(1, 0), qRgb(255, 255, 255));
    const QByteArray bytes = png(image);
    EXPECT_EQ(PdfImageUtil::opacity(bytes, 255)->constData(), bytes.constData());
    const auto faded = PdfImageUtil::opacity(bytes, 127.5);
    ASSERT_TRUE(faded);
    EXPECT_NE(*faded, bytes);
    EXPECT_EQ(qAlpha(decode(faded).pixel(1, 0)), 128);
    EXPECT_FALSE(PdfImageUtil::threshold("junk", 100));
    EXPECT_FALSE(PdfImageUtil::opacity("junk", 10));
    EXPECT_FALSE(PdfImageUtil::atkinson("junk"));
}

// Greys one step either side of value / 255 on a gradient: the edge must land between them.
TEST(PdfImage, ThresholdSplitsAGradientAtValueOver255)
{
    QImage gradient = canvas(256, 1);
    for (int x = 0; x < 256; ++x)
        gradient.setPixel(x, 0, qRgb(x, x, x));
    // Half a step off any grey, so no pixel sits on the limit itself; the ends of the scale included,
    // where a limit over any other divisor than 255 lands a step off.
    for (const double value : {0.5, 100.5, 150.5, 250.5, 254.5}) {
        const QImage out = decode(PdfImageUtil::threshold(png(gradient), value));
        ASSERT_EQ(out.size(), gradient.size());
        for (int x = 0; x < 256; ++x) {
            // A grey's luminance is its level over 255, whatever the channel weights.
            const QRgb expected = x < value ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            ASSERT_EQ(out.pixel(x, 0), expected) << "grey " << x << " at " << value;
        }
    }
    constexpr double value = 100.5;
    // Colours whose luminance sits either side although their mean grey does not.
    QImage colours = canvas(2, 1);
    colours.setPixel(0, 0, qRgb(0, 150, 0));   // luminance 0.421, mean 50
    colours.setPixel(1, 0, qRgb(255, 0, 255)); // luminance 0.283, mean 170
    const QImage split = decode(PdfImageUtil::threshold(png(colours), value));
    EXPECT_EQ(split.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(split.pixel(1, 0), qRgb(0, 0, 0));
}

TEST(PdfImage, CropWhiteKeepsContentWithItsMargin)
{
    struct Case {
        QSize page;
        QRect block; // empty for a blank page
        QRect expected;
    };
    const Case cases[] = {
        {{200, 100}, QRect(0, 40, 51, 10), QRect(0, 30, 60, 29)},
        {{200, 100}, QRect(), QRect(0, 0, 9, 9)},
        {{200, 100}, QRect(100, 50, 1, 1), QRect(90, 40, 20, 20)},
        {{50, 50}, QRect(0, 0, 50, 50), QRect(0, 0, 50, 50)},
    };
    for (const Case &c : cases) {
        QImage page = canvas(c.page.width(), c.page.height());
        if (!c.block.isEmpty())
            QPainter(&page).fillRect(c.block, Qt::black);
        const QImage cropped = decode(PdfImageUtil::cropWhite(png(page)));
        EXPECT_EQ(cropped.size(), c.expected.size()) << c.block.x();
        if (!c.block.isEmpty()) {
            EXPECT_TRUE(isBlack(cropped, c.block.x() - c.expected.x(), c.block.y() - c.expected.y()));
        }
    }
    // Light grey is still white: the distance stays below the limit.
    const QImage grey = decode(PdfImageUtil::cropWhite(png(canvas(40, 40, QColor(220, 220, 220)))));
    EXPECT_EQ(grey.size(), QSize(9, 9));
}

TEST(PdfImage, GridSplitOrderAndTruncation)
{
    // Four quadrants in four greys, to read back the order.
    QImage image = canvas(100, 100);
    QPainter painter(&image);
    painter.fillRect(0, 0, 50, 50, QColor(10, 10, 10));
    painter.fillRect(0, 50, 50, 50, QColor(20, 20, 20));
    painter.fillRect(50, 0, 50, 50, QColor(30, 30, 30));
    painter.fillRect(50, 50, 50, 50, QColor(40, 40, 40));
    painter.end();
    const QByteArray bytes = png(image);
    const auto whole = PdfImageUtil::split({bytes, 0, 0});
    ASSERT_TRUE(whole);
    ASSERT_EQ(whole->size(), 1);
    EXPECT_EQ(whole->first().constData(), bytes.constData());
    const auto grid = PdfImageUtil::split({bytes, 1, 1});
    ASSERT_EQ(grid->size(), 4);
    QList<int> order;
    for (const QByteArray &piece : *grid)
        order.append(qRed(decode(piece).pixel(0, 0)));
    EXPECT_EQ(order, QList<int>({10, 20, 30, 40}));
    struct Case {
        QSize image;
        int horizontal, vertical;
        QSize piece;
        int count;
    };
    const Case cases[] = {{{101, 40}, 0, 1, {50, 40}, 2}, {{40, 101}, 1, 0, {40, 50}, 2}, {{90, 90}, 2, 2, {30, 30}, 9}};
    for (const Case &c : cases) {
        const auto pieces = PdfImageUtil::split({png(canvas(c.image.width(), c.image.height())), c.horizontal,
                                                 c.vertical});
        ASSERT_EQ(pieces->size(), c.count);
        EXPECT_EQ(decode(pieces->last()).size(), c.piece);
    }
    EXPECT_FALSE(PdfImageUtil::split({"junk", 1, 1}));
}

TEST(PdfImage, ResizeFitsOnWhite)
{
    QImage image = canvas(200, 100, Qt::black);
    const QImage label = decode(PdfImageUtil::resize(png(image), 50, 12, 50));
    ASSERT_EQ(label.size(), QSize(600, 600));
    EXPECT_EQ(label.pixel(300, 140), qRgb(255, 255, 255));
    EXPECT_TRUE(isBlack(label, 300, 150));
    EXPECT_TRUE(isBlack(label, 300, 449));
    EXPECT_EQ(label.pixel(300, 450), qRgb(255, 255, 255));
    const QByteArray bytes = png(image);
    EXPECT_EQ(PdfImageUtil::resize(bytes, 50, 1, 50)->constData(), bytes.constData());
    EXPECT_FALSE(PdfImageUtil::resize("junk", 50, 12, 50));
}

TEST(PdfImage, WaterMarkIsPlacedWhereItLayOnScreen)
{
    // A 200 x 100 page shown in a 100 x 100 frame at (10, 10): 100 x 50 centred, scale 2.
    PdfImageUtilBean bean;
    bean.pageData = png(canvas(200, 100));
    bean.markData = png(canvas(4, 4, Qt::black));
    bean.frameX = 10;
    bean.frameY = 10;
    bean.frameWidth = 100;
    bean.frameHeight = 100;
    bean.markX = 20;
    bean.markY = 40;
    bean.markWidth = 5;
    bean.markHeight = 5;
    const QImage mixed = decode(PdfImageUtil::createPdfMixImage(bean));
    ASSERT_EQ(mixed.size(), QSize(200, 100));
    // dst = ((20 - 10 - 0) * 2, (40 - 10 - 25) * 2) = (20, 10), 10 x 10.
    EXPECT_TRUE(isBlack(mixed, 20, 10));
    EXPECT_TRUE(isBlack(mixed, 29, 19));
    EXPECT_FALSE(isBlack(mixed, 30, 20));
    EXPECT_FALSE(isBlack(mixed, 19, 9));
    PdfImageUtilBean noFrame = bean;
    noFrame.frameWidth = 0;
    noFrame.frameHeight = 0;
    EXPECT_FALSE(PdfImageUtil::createPdfMixImage(noFrame));
    PdfImageUtilBean noMark = bean;
    noMark.markData.reset();
    EXPECT_EQ(PdfImageUtil::createPdfMixImage(noMark), bean.pageData);
    EXPECT_FALSE(PdfImageUtil::textImage(QString()));
    EXPECT_FALSE(decode(PdfImageUtil::textImage(QStringLiteral("Mark"))).isNull());
}

TEST(PdfImage, LabelBitmapFillsCachesOnceAndKeepsAStaleResult)
{
    HomePdfSettingBean setting;
    setting.paperWidth = 20;
    setting.paperHeight = 10;
    setting.printIndex = 0;
    HomePdfDetailBean page(blockPage(200, 100, QRect(50, 30, 40, 20)));
    const auto first = PdfImageUtil::print_pdf_dealImageData(page, setting);
    ASSERT_TRUE(first);
    EXPECT_EQ(decode(first).size(), QSize(240, 120));
    EXPECT_TRUE(page.cropWhiteData && page.blackData);
    EXPECT_FALSE(page.needDeal);
    EXPECT_EQ(page.previewData, *first);
    // Poisoned caches show whether the work is done again: with needDeal false only the resize runs.
    page.editData = "junk";
    page.cropWhiteData = QByteArray("junk");
    EXPECT_EQ(PdfImageUtil::print_pdf_dealImageData(page, setting), first);
    page.needPrint = false;
    page.printData = QByteArray("stale");
    setting.paperWidth = 90;
    EXPECT_EQ(PdfImageUtil::print_pdf_dealImageData(page, setting), QByteArray("stale"));
    // A page that does not decode fails the step and stops.
    HomePdfDetailBean broken(QByteArray("junk"));
    EXPECT_FALSE(PdfImageUtil::print_pdf_dealImageData(broken, setting));
    EXPECT_TRUE(broken.needDeal);
    // Dithering without the white-border crop, no resize.
    setting.paper_ai = false;
    setting.printIndex = 1;
    HomePdfDetailBean dithered(blockPage(30, 20, QRect(0, 0, 10, 10)));
    const QImage out = decode(PdfImageUtil::print_pdf_dealImageData(dithered, setting, false));
    EXPECT_EQ(out.size(), QSize(30, 20));
    EXPECT_TRUE(dithered.grayData);
}

TEST(PdfAiSplit, BlocksBetweenGuttersInReadingOrder)
{
    QImage two = canvas(100, 100);
    QPainter(&two).fillRect(QRect(10, 20, 30, 60), Qt::black);
    QPainter(&two).fillRect(QRect(60, 20, 30, 60), Qt::black);
    QImage grid = canvas(100, 100);
    {
        QPainter painter(&grid);
        for (const QRect &block : {QRect(10, 10, 30, 30), QRect(60, 10, 30, 30), QRect(10, 60, 30, 30),
                                   QRect(60, 60, 30, 30)})
            painter.fillRect(block, QColor(0, 0, block.x() + 2 * block.y()));
    }
    QImage lines = canvas(100, 101);
    for (int x = 0; x < 100; ++x) {
        lines.setPixel(x, 0, qRgb(0, 0, 0));
        lines.setPixel(x, 100, qRgb(0, 0, 0));
    }
    QImage border = canvas(100, 100);
    QPainter(&border).fillRect(QRect(0, 0, 40, 100), Qt::black);
    QPainter(&border).fillRect(QRect(60, 0, 40, 100), Qt::black);
    struct Case {
        const char *what;
        QImage image;
        double spaceX;
        QList<QRect> expected;
    };
    const Case cases[] = {
        {"two blocks", two, 0, {QRect(QPoint(7, 17), QPoint(41, 81)), QRect(QPoint(57, 17), QPoint(91, 81))}},
        {"spacing 0.2", two, 0.2, {QRect(QPoint(3, 17), QPoint(45, 81)), QRect(QPoint(53, 17), QPoint(95, 81))}},
        {"spacing 0.4 stays", two, 0.4, {QRect(QPoint(7, 17), QPoint(41, 81)), QRect(QPoint(57, 17), QPoint(91, 81))}},
        {"touching the border", border, 0, {QRect(0, 0, 39, 99), QRect(60, 0, 39, 99)}},
        {"thin lines keep only columns", lines, 0, {QRect(0, 0, 99, 100)}},
    };
    for (const Case &c : cases) {
        const auto found = PdfImageUtil::aiSplitOffsets({png(c.image), c.spaceX, 0, false});
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(found->rects, c.expected) << c.what;
    }
    const auto pieces = PdfImageUtil::aiSplit({png(two), 0, 0, false});
    ASSERT_EQ(pieces->size(), 2);
    EXPECT_EQ(decode(pieces->first()).size(), QSize(35, 65));
    QList<int> order;
    const auto blocks = PdfImageUtil::aiSplitOffsets({png(grid), 0, 0, false});
    ASSERT_TRUE(blocks);
    for (const QRect &rect : blocks->rects)
        order.append(qBlue(grid.pixel(rect.center())));
    EXPECT_EQ(order, QList<int>({30, 80, 130, 180}));
    EXPECT_FALSE(PdfImageUtil::aiSplitOffsets({png(canvas(50, 50)), 0, 0, false}));
    EXPECT_FALSE(PdfImageUtil::aiSplit({std::nullopt, 0, 0, false}));
    EXPECT_FALSE(PdfImageUtil::aiSplit({QByteArray("junk"), 0, 0, false}));
}

// The fixtures are written by tests/fixtures/make_pdf_and_image_fixtures.py with reportlab and qpdf.
TEST(PdfRender, PagesOfAnIndependentWriterRenderAtFiveTimesOnWhite)
{
    PdfPageRenderer renderer;
    ASSERT_TRUE(renderer.open(fixture("blocks.pdf"))) << renderer.error().toStdString();
    ASSERT_EQ(renderer.pageCount(), 2);

    // Page 1: 4 x 6 in with a block of 40 x 20 pt at (20, 30) pt, so (100, 150) px and 200 x 100 px.
    const auto first = renderer.getPdfPageImage(1);
    ASSERT_TRUE(first);
    const QImage page = decode(first);
    EXPECT_EQ(page.size(), QSize(1440, 2160));
    EXPECT_EQ(page.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_TRUE(isBlack(page, 200, 200));
    const QImage cropped = decode(PdfImageUtil::cropWhite(*first));
    expectNear(QRect(0, 0, cropped.width(), cropped.height()), QRect(0, 0, 220, 120), "white-border crop");
    EXPECT_TRUE(isBlack(cropped, 10, 10));
    EXPECT_FALSE(isBlack(cropped, 8, 8));

    // Page 2: 200 x 200 pt with four 60 x 60 pt blocks; each piece is its block widened by 3 pixels.
    const auto second = renderer.getPdfPageImage(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(decode(second).size(), QSize(1000, 1000));
    const auto found = PdfImageUtil::aiSplitOffsets({*second, 0, 0, false});
    ASSERT_TRUE(found);
    ASSERT_EQ(found->rects.size(), 4);
    const QPoint origins[] = {{100, 100}, {600, 100}, {100, 600}, {600, 600}};
    for (int i = 0; i < 4; ++i)
        expectNear(found->rects[i], QRect(origins[i] - QPoint(3, 3), QSize(305, 305)), "automatic split");
    EXPECT_FALSE(renderer.getPdfPageImage(3));
    EXPECT_FALSE(renderer.getPdfPageImage(0));
}

TEST(PdfRender, BadFilesAndHugePagesFailWithAMessage)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *message;
    };
    const Case cases[] = {
        {"truncated", fixture("truncated.pdf"), "damaged"},
        {"password", fixture("locked.pdf"), "password"},
        {"not a PDF", png(canvas(4, 4)), "damaged"},
        {"empty", QByteArray(), "damaged"},
    };
    for (const Case &c : cases) {
        PdfPageRenderer renderer;
        EXPECT_FALSE(renderer.open(c.bytes)) << c.what;
        EXPECT_TRUE(renderer.error().contains(QLatin1String(c.message))) << c.what << ": "
                                                                         << renderer.error().toStdString();
        EXPECT_EQ(renderer.pageCount(), 0) << c.what;
        EXPECT_FALSE(renderer.getPdfPageImage(1)) << c.what;
    }
    // 3000 x 3000 pt would be 15000 x 15000 pixels: refused before any pixel is made.
    PdfPageRenderer renderer;
    ASSERT_TRUE(renderer.open(fixture("huge_page.pdf")));
    EXPECT_EQ(renderer.pageImageSize(1), QSizeF(15000, 15000));
    EXPECT_FALSE(renderer.getPdfPageImage(1));
    EXPECT_TRUE(renderer.error().contains(QLatin1String("too large"))) << renderer.error().toStdString();
    renderer.close();
    EXPECT_FALSE(renderer.getPdfPageImage(1));
}

// A PDF file of the given objects (numbered from 1, the first the catalogue) with a cross-reference table.
QByteArray pdfOf(const QList<QByteArray> &objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype at = 0; at < objects.size(); ++at) {
        offsets << pdf.size();
        pdf += QByteArray::number(at + 1) + " 0 obj\n" + objects[at] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

QByteArray streamOf(const QByteArray &entries, const QByteArray &data)
{
    return "<< /Length " + QByteArray::number(data.size()) + ' ' + entries + " >>\nstream\n" + data + "\nendstream";
}

// A one-page PDF of that size in points, filled red.
QByteArray pdfOfOnePage(const QByteArray &width, const QByteArray &height)
{
    return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + width + ' ' + height + "] /Contents 4 0 R >>",
                  streamOf({}, "1 0 0 rg 0 0 " + width + ' ' + height + " re f")});
}

TEST(PdfRender, OnePixelLimitHoldsForTheRendererAndTheDecoderAlike)
{
    // 10^9 points on a side: the pixel count is reckoned without wrapping round, and the page is named.
    PdfPageRenderer renderer;
    ASSERT_TRUE(renderer.open(pdfOfOnePage("1000000000", "1000000000"))) << renderer.error().toStdString();
    EXPECT_FALSE(renderer.getPdfPageImage(1));
    EXPECT_TRUE(renderer.error().startsWith(QLatin1String("Page 1 is too large"))) << renderer.error().toStdString();
    EXPECT_TRUE(renderer.error().contains(QLatin1String("5000000000 x 5000000000 pixels")))
        << renderer.error().toStdString();

    // A page the renderer makes (an A2 page's 50 million pixels, beyond Qt's 128 MB of 32-bit colour)
    // is read back; one declaring more than the limit is not even decoded.
    ASSERT_TRUE(renderer.open(pdfOfOnePage("1190.55", "1683.78")));
    const auto page = renderer.getPdfPageImage(1);
    ASSERT_TRUE(page) << renderer.error().toStdString();
    const auto decoded = PdfImageUtil::uiImageFromData(*page);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->size(), QSize(5952, 8418));
    EXPECT_EQ(decoded->pixel(2000, 3000), qRgb(255, 0, 0));
    QImage beyond(20000, 5001, QImage::Format_Mono);
    beyond.fill(0);
    EXPECT_FALSE(PdfImageUtil::uiImageFromData(png(beyond)));
}

// Forms that each draw the next one ten times, twelve deep: 10^12 rectangles from 3 KB, every stream small.
// They go after `objects`, the first of them the object named /X by a page that draws it.
void appendFormsDrawingForms(QList<QByteArray> &objects)
{
    constexpr int kDepth = 12;
    for (int level = 0; level < kDepth; ++level) {
        const QByteArray form = "/Type /XObject /Subtype /Form /BBox [0 0 100 100]";
        objects << (level + 1 < kDepth
                        ? streamOf(form + " /Resources << /XObject << /X " + QByteArray::number(objects.size() + 2) + " 0 R >> >>",
                                   QByteArray("/X Do\n").repeated(10))
                        : streamOf(form, "0 0 1 1 re f"));
    }
}

QByteArray formsDrawingForms()
{
    QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /X 5 0 R >> >> /Contents 4 0 R >>",
        streamOf({}, "/X Do")};
    appendFormsDrawingForms(objects);
    return pdfOf(objects);
}

// A content stream of `count` filled rectangles, deflated far below the stream limit: the library keeps a few
// hundred bytes for each.
QByteArray manyRectanglesStream(int count)
{
    const QByteArray content = qCompress(QByteArray("0 0 1 1 re f\n").repeated(count), 9).mid(4); // less its length
    return streamOf("/Filter /FlateDecode", content);
}

QByteArray manyRectangles(int count)
{
    return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
                  manyRectanglesStream(count)});
}

// One page whose content is `bytes` zero bytes deflated and written as hexadecimal text: a filter chain the
// library decodes into one growing buffer, and aborts on when that buffer cannot grow.
QByteArray inflatingPage(qint64 bytes)
{
    z_stream stream{};
    deflateInit(&stream, 9);
    const QByteArray zeros(1 << 20, '\0');
    QByteArray packed;
    QByteArray piece(1 << 16, Qt::Uninitialized);
    for (qint64 left = bytes; left >= 0; left -= zeros.size()) {
        const bool last = left <= zeros.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(zeros.constData()));
        stream.avail_in = uInt(std::min<qint64>(left, zeros.size()));
        do {
            stream.next_out = reinterpret_cast<Bytef *>(piece.data());
            stream.avail_out = uInt(piece.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(piece.constData(), piece.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
        if (last)
            break;
    }
    deflateEnd(&stream);
    return pdfOf({"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Contents 4 0 R >>",
                  streamOf("/Filter [/AHx /Fl]", packed.toHex() + '>')});
}

// The library can be told no limit, so it draws in a child that is stopped at its limits; the process that
// asked goes on and draws the next file.
TEST(PdfRender, APageBeyondTheReadersLimitsIsGivenUpAndTheNextFileRenders)
{
    const BoundedChild::Limits usual = PdfPageRenderer::defaultLimits();
    struct Case {
        const char *what;
        QByteArray pdf;
        BoundedChild::Limits limits;
        const char *message;
    };
    const Case cases[] = {
        {"forms drawing forms", formsDrawingForms(), {std::chrono::seconds(1), usual.memoryBytes, usual.answerBytes},
         "Page 1 takes more than 1 s to draw"},
#ifdef __SANITIZE_ADDRESS__
        // AddressSanitizer ends the child on an allocation it cannot make, before the library's own end.
        {"millions of rectangles", manyRectangles(2'000'000), {usual.time, 64LL << 20, usual.answerBytes},
         "Page 1 could not be read: the PDF reader failed on it."},
#else
        {"millions of rectangles", manyRectangles(2'000'000), {usual.time, 64LL << 20, usual.answerBytes},
         "Page 1 needs more than 64 MB of memory to draw"},
        // The library aborts when its buffer cannot grow: told by its cause, not as a failure of the reader.
        {"a content stream inflating past the memory", inflatingPage(100LL << 20), {usual.time, 64LL << 20, usual.answerBytes},
         "Page 1 needs more than 64 MB of memory to draw"},
#endif
    };
    for (const Case &c : cases) {
        PdfPageRenderer renderer(c.limits);
        ASSERT_TRUE(renderer.open(c.pdf)) << c.what << ": " << renderer.error().toStdString();
        EXPECT_FALSE(renderer.getPdfPageImage(1)) << c.what;
        EXPECT_TRUE(renderer.error().contains(QLatin1String(c.message))) << c.what << ": " << renderer.error().toStdString();
    }
    PdfPageRenderer renderer;
    ASSERT_TRUE(renderer.open(pdfOfOnePage("100", "50"))) << renderer.error().toStdString();
    const QImage page = decode(renderer.getPdfPageImage(1));
    EXPECT_EQ(page.size(), QSize(500, 250));
    EXPECT_EQ(page.pixel(250, 125), qRgb(255, 0, 0));
}

// The page-drawing programs `parent` started and that still run (an ended one waiting to be reaped does not).
QList<pid_t> pageReadersOf(pid_t parent)
{
    QList<pid_t> found;
    for (const QString &name : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = name.toInt(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(name));
        if (!number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state parent ...", the name cut to 15 characters.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> after = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (text.contains("(tagwell-pdf-pag") && after.size() > 1 && after[1].toInt() == parent && after[0] != "Z")
            found << pid;
    }
    return found;
}

QList<pid_t> pageReaders()
{
    return pageReadersOf(getpid());
}

// Whether a process still runs (an ended one not yet reaped does not).
bool running(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) != "Z";
}

// A process killed while its page program draws a page that never ends takes the program with it, instead
// of leaving it to draw until its time runs out.
TEST(PdfRender, TheDrawingProgramEndsWithTheProcessThatStartedIt)
{
    QTemporaryDir dir;
    QFile pdf(dir.filePath(QStringLiteral("hangs.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(formsDrawingForms());
    pdf.close();
    QFile settings(dir.filePath(QStringLiteral("settings.json")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("{}");
    settings.close();
    QProcess tool;
    tool.start(QStringLiteral(TAGWELL_DEV_PATH), {"pdf-labels", pdf.fileName(), "--settings", settings.fileName(),
                                                  "--out", dir.filePath(QStringLiteral("out"))});
    ASSERT_TRUE(tool.waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return !pageReadersOf(pid_t(tool.processId())).isEmpty(); }));
    const QList<pid_t> drawing = pageReadersOf(pid_t(tool.processId()));
    ::kill(pid_t(tool.processId()), SIGKILL);
    tool.waitForFinished(10000);
    // The program's own limit is 30 s of processor time; it ends long before.
    for (const pid_t program : drawing)
        EXPECT_TRUE(waitUntil([&] { return !running(program); }, 10000)) << program;
}

// The pages come out of the program that draws them as the library draws them in this process, laid onto
// white, asked for in order or not.
TEST(PdfRender, PagesFromTheDrawingProgramAreThoseTheLibraryDraws)
{
    const QByteArray bytes = fixture("blocks.pdf");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    PdfPageRenderer single, inOrder;
    inOrder.setPagesAhead(2);
    ASSERT_TRUE(single.open(bytes) && inOrder.open(bytes));
    for (const int page : {1, 2, 1}) {
        const QSizeF exact = single.pageImageSize(page);
        const QImage drawn =
            PdfPageRenderer::onWhite(document.render(page - 1, QSize(int(exact.width()), int(exact.height()))));
        EXPECT_EQ(single.renderPage(page), drawn) << page;
        EXPECT_EQ(inOrder.renderPage(page), drawn) << page;
    }
}

// The application's document draws pages rendered one after another in one program, which read the file
// once, and ends its programs with it.
TEST(PdfRender, TheDocumentDrawsPageAfterPageInOneProgramThatEndsWithIt)
{
    auto document = PdfRendererDocument::open(fixture("blocks.pdf"));
    ASSERT_TRUE(document);
    for (const int page : {1, 2, 1}) {
        auto rendering = document->render(page);
        ASSERT_TRUE(waitUntil([&] { return rendering.isFinished(); })) << page;
        EXPECT_TRUE(rendering.result()) << page;
    }
    EXPECT_EQ(pageReaders().size(), 1);
    document.reset();
    EXPECT_TRUE(waitUntil([] { return pageReaders().isEmpty(); }));
}

// Page 2 passes a limit of the program that draws it, or crashes it, while the pages after it are drawn ahead:
// it fails alone with its own reason and page 3 comes out, drawn by another program or a new one.
TEST(PdfRender, APageThatHangsOrCrashesTheDrawingProgramFailsAlone)
{
    const BoundedChild::Limits usual = PdfPageRenderer::defaultLimits();
    const auto threePages = [](const QList<QByteArray> &second) {
        QList<QByteArray> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R 4 0 R 5 0 R] /Count 3 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Contents 6 0 R >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /XObject << /X 8 0 R >> >> /Contents 7 0 R >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 50] /Contents 6 0 R >>",
            streamOf({}, "1 0 0 rg 0 0 100 50 re f")};
        objects << second;
        return objects;
    };
    QList<QByteArray> hanging = threePages({streamOf({}, "/X Do")});
    appendFormsDrawingForms(hanging);
    const QList<QByteArray> greedy = threePages({manyRectanglesStream(2'000'000), streamOf({}, "")});
    struct Case {
        const char *what;
        QByteArray pdf;
        BoundedChild::Limits limits;
        int programs;
        bool crash; // the one program drawing ahead is killed as a crash would end it
        const char *message;
    };
    const Case cases[] = {
        {"hangs", pdfOf(hanging), {std::chrono::seconds(1), usual.memoryBytes, usual.answerBytes}, 2, false,
         "Page 2 takes more than 1 s to draw"},
#ifdef __SANITIZE_ADDRESS__
        {"runs out of memory", pdfOf(greedy), {usual.time, 64LL << 20, usual.answerBytes}, 2, false,
         "Page 2 could not be read: the PDF reader failed on it."},
#else
        {"runs out of memory", pdfOf(greedy), {usual.time, 64LL << 20, usual.answerBytes}, 2, false,
         "Page 2 needs more than 64 MB of memory to draw"},
#endif
        {"crashes", pdfOf(hanging), usual, 1, true, "Page 2 could not be read: the PDF reader failed on it."},
    };
    for (const Case &c : cases) {
        PdfPageRenderer renderer(c.limits);
        renderer.setPagesAhead(c.programs);
        ASSERT_TRUE(renderer.open(c.pdf)) << c.what << ": " << renderer.error().toStdString();
        const auto first = renderer.renderPage(1);
        ASSERT_TRUE(first) << c.what << ": " << renderer.error().toStdString();
        EXPECT_EQ(first->pixel(250, 125), qRgb(255, 0, 0)) << c.what;
        if (c.crash) {
            const QList<pid_t> drawing = pageReaders();
            ASSERT_EQ(drawing.size(), 1) << c.what;
            kill(drawing.first(), SIGSEGV);
        }
        EXPECT_FALSE(renderer.renderPage(2)) << c.what;
        EXPECT_TRUE(renderer.error().contains(QLatin1String(c.message))) << c.what << ": " << renderer.error().toStdString();
        const auto third = renderer.renderPage(3);
        ASSERT_TRUE(third) << c.what << ": " << renderer.error().toStdString();
        EXPECT_EQ(third->pixel(250, 125), qRgb(255, 0, 0)) << c.what;
    }
}

TEST(PdfImage, EditorCropTurnsEveryPageAndCutsOnlyPagesHoldingTheRectangle)
{
    const QByteArray small = blockPage(50, 80, QRect(0, 0, 10, 10));
    const QRectF rect(0, 0, 100, 100);
    struct Case {
        const char *what;
        PdfImageCropArg arg;
        QSize size;   // empty: the very input comes back
    };
    const Case cases[] = {
        {"nothing asked", {small, rect, false, false, 90}, {}},
        {"cut outside the page", {small, rect, true, false, 0}, {}},
        {"cut outside the page, turn included", {small, rect, true, true, 90}, {}},
        // A turn alone does not look at the rectangle of the page it was drawn on.
        {"turn of a smaller page", {small, rect, false, true, 90}, QSize(80, 50)},
        {"cut and turn", {small, QRectF(0, 0, 30, 20), true, true, 270}, QSize(20, 30)},
        {"undecodable", {QByteArray("junk"), rect, true, true, 90}, {}},
    };
    for (const Case &c : cases) {
        const QByteArray out = PdfImageUtil::editorCrop(c.arg);
        if (c.size.isEmpty()) {
            EXPECT_EQ(out.constData(), c.arg.data.constData()) << c.what;
        } else {
            EXPECT_EQ(decode(out).size(), c.size) << c.what;
        }
    }
    // The block at the top-left corner ends at the top-right after a clockwise quarter turn.
    const QImage turned = decode(PdfImageUtil::editorCrop({small, rect, false, true, 90}));
    EXPECT_TRUE(isBlack(turned, 75, 5));
    EXPECT_FALSE(isBlack(turned, 5, 5));
}

// The page is laid onto white without a second page-sized image; it must come out as drawing it over a white
// page with QPainter does, for every alpha and colour the renderer leaves, in runs and alone.
TEST(PdfRender, PageLaidOnWhiteInPlaceMatchesQPainter)
{
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(200, 30, 90), qRgb(128, 128, 128),
                            qRgb(1, 254, 77)};
    constexpr int kRandomRows = 200;
    QImage rendered(256, 10 * int(std::size(colours)) + kRandomRows, QImage::Format_ARGB32);
    for (int y = 0; y < 10 * int(std::size(colours)); ++y)
        for (int alpha = 0; alpha < 256; ++alpha) {
            const QRgb c = colours[y % std::size(colours)];
            rendered.setPixel(alpha, y, qRgba(qRed(c), qGreen(c), qBlue(c), alpha));
        }
    QRandomGenerator random(80);
    for (int y = 10 * int(std::size(colours)); y < rendered.height(); ++y)
        for (int x = 0; x < rendered.width(); ++x)
            rendered.setPixel(x, y, random.generate());
    QImage painted = canvas(rendered.width(), rendered.height());
    QPainter(&painted).drawImage(0, 0, rendered);
    const QImage laid = PdfPageRenderer::onWhite(rendered);
    ASSERT_EQ(laid.format(), QImage::Format_ARGB32);
    int differing = 0;
    for (int y = 0; y < laid.height(); ++y)
        for (int x = 0; x < laid.width(); ++x)
            if (laid.pixel(x, y) != painted.pixel(x, y) && ++differing < 6)
                ADD_FAILURE() << std::hex << rendered.pixel(x, y) << ": " << laid.pixel(x, y) << " against "
                              << painted.pixel(x, y);
    EXPECT_EQ(differing, 0);
}

// A page with anti-aliased grey and coloured ink inside a white border, as a rendered PDF page is.
QImage inkedPage()
{
    QImage page = canvas(300, 200);
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 3));
    painter.drawEllipse(QRectF(40.5, 30.3, 120, 90));
    painter.setBrush(QColor(220, 60, 60));
    painter.drawRect(QRectF(170.2, 60.7, 60.6, 70.1));
    painter.fillRect(QRectF(60, 140, 170, 18), QColor(150, 150, 150));
    return page;
}

QImage argb(const QImage &image)
{
    return image.convertToFormat(QImage::Format_ARGB32);
}

// One pipeline: the PDF page's processing (bytes in, bytes out), the print record's bitmap with its caches,
// and the image form the tool uses all give the same pixels, water mark included where the print draws it.
TEST(PdfImage, PreviewPrintAndImagePipelinesGiveTheSamePixels)
{
    const QImage page = inkedPage();
    QImage mark = canvas(20, 20, Qt::transparent);
    QPainter(&mark).fillRect(QRect(2, 2, 16, 16), QColor(0, 0, 0, 180));
    struct Case {
        const char *what;
        int printIndex;
        bool crop;
        double black;
        bool withMark;
    };
    const Case cases[] = {{"black, cropped", 0, true, 128, false},  {"black at 200, whole", 0, false, 200, false},
                          {"dithered, cropped", 1, true, 128, false}, {"as it is, cropped", 2, true, 128, false},
                          {"black with a mark", 0, true, 128, true},  {"dithered with a mark", 1, false, 128, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        HomePdfSettingBean setting;
        setting.paperWidth = 30;
        setting.paperHeight = 20;
        setting.printIndex = c.printIndex;
        setting.paper_ai = c.crop;
        setting.print_blackValue.value = c.black;
        std::optional<QImage> markImage;
        if (c.withMark) {
            setting.editWaterData = png(mark);
            setting.header_x = 0;
            setting.header_y = 0;
            setting.header_w = 150;
            setting.header_h = 100;
            setting.waterMark_x = 40;
            setting.waterMark_y = 20;
            setting.waterMark_width = 10;
            setting.waterMark_height = 10;
            markImage = mark;
        }
        const auto dealt = PdfImageUtil::dealPage(page, setting, markImage);
        ASSERT_TRUE(dealt);
        const auto label = PdfImageUtil::labelImage(*dealt, setting);
        ASSERT_TRUE(label);
        EXPECT_EQ(label->size(), QSize(360, 240));

        HomePdfDetailBean record(png(page));
        const auto printed = PdfImageUtil::print_pdf_dealImageData(record, setting);
        EXPECT_EQ(decode(printed), argb(*label));
        EXPECT_EQ(decode(record.dealData), argb(*dealt));
        EXPECT_EQ(record.cropWhiteData.has_value(), c.crop);
        EXPECT_EQ(record.waterMixData.has_value(), c.withMark);
        if (!c.withMark) {
            EXPECT_EQ(decode(PdfImageUtil::dealPageData(png(page), setting)), argb(*dealt));
        }
        // The same record again reads its caches and gives the very bytes.
        HomePdfDetailBean again = record;
        again.needDeal = true;
        again.editData = "junk";
        EXPECT_EQ(PdfImageUtil::print_pdf_dealImageData(again, setting), printed);
    }
}
