// The label pictures: which of them one render call makes, their sizes by the label's size, the layers
// of a two-colour label, and failures that reach the caller.
#include "print/new_template_image.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Opaque red as ARGB. It is compared for exact equality, so blended pixels at the edges of drawn
// text do not count as red.
constexpr QRgb red = 0xFFFF0000;

// Waits for the picture and returns it. result() rethrows an exception stored in the future, which
// lets a caller test for a failed render.
template <class T>
T awaited(const QFuture<T> &future)
{
    waitUntil([&] { return future.isFinished(); });
    return future.result();
}

// Red and black text on a 40 x 30 mm label.
Json twoColourLabel()
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/vevuzevido/two_colour_label.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return Json::parse(file.readAll().toStdString());
}

QByteArray text(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// An empty label of width x height mm at 3 points per millimetre.
QByteArray emptyLabel(double width, double height)
{
    // The schema holds points, not millimetres: 100 x 150 mm is written as 300 x 450 with scale 3.
    // With no nodes, only the background is left to draw.
    return text(Json{{"schema", {{"size", {{"width", width * 3}, {"height", height * 3}}}, {"scale", 3.0}}},
                     {"templates", Json::array()}});
}

// A missing picture becomes a null image. The conversion gives both sides of an image comparison
// the same pixel format.
QImage decoded(const std::optional<QByteArray> &png)
{
    return png ? QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32) : QImage();
}

int pixelsOf(const QImage &image, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == colour;
    return count;
}

bool allWhite(const QImage &image)
{
    // The null check is needed because a null image has 0 pixels and 0 white ones, and would
    // otherwise pass as all white.
    return !image.isNull() && pixelsOf(image, 0xFFFFFFFF) == image.width() * image.height();
}

} // namespace

TEST(NewTemplateImage, FlagsChooseWhichPicturesOneCallRenders)
{
    struct Case {
        bool black, red, needPrint;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, false}, Case{true, false, false},
                         Case{false, true, true}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << "black " << c.black << " red " << c.red << " needPrint " << c.needPrint);
        const TemplateCropBean crop =
            awaited(NewTemplateImage::printImage(text(twoColourLabel()), c.black, c.red, 8, c.needPrint));
        // Whatever the three flags say, printImage makes no cover; that picture comes from
        // templateImage.
        EXPECT_FALSE(crop.coverData);
        EXPECT_EQ(crop.printData.has_value(), c.needPrint);
        EXPECT_EQ(crop.redData.has_value(), c.red);
        EXPECT_EQ(crop.blackData.has_value(), c.black);
        for (const auto &png : {crop.printData, crop.redData, crop.blackData}) {
            if (png) {
                // 40 x 30 mm at the 8 pixels per millimetre passed in gives 320 x 240, the same
                // for the layers as for the full picture.
                EXPECT_EQ(decoded(png).size(), QSize(320, 240));
            }
        }
    }
}

TEST(NewTemplateImage, LayersKeepOnlyTheirColour)
{
    const TemplateCropBean crop = awaited(NewTemplateImage::printImage(text(twoColourLabel()), true, true, 8));
    const QImage all = decoded(crop.printData), redLayer = decoded(crop.redData), blackLayer = decoded(crop.blackData);
    // Red must be present in the full picture first, or its absence from the black layer would
    // prove nothing.
    EXPECT_GT(pixelsOf(all, red), 0);
    EXPECT_GT(pixelsOf(redLayer, red), 0);
    EXPECT_EQ(pixelsOf(blackLayer, red), 0);
    EXPECT_FALSE(allWhite(blackLayer));

    // Without red elements the red layer is still there, plain white.
    Json blackOnly = twoColourLabel();
    Json kept = Json::array();
    // The colour is read as a 64-bit number because 0xFFFF0000 is 4294901760, too large for a
    // signed 32-bit int. A node without a colour counts as 0 and is kept.
    for (const Json &node : blackOnly["templates"])
        if (node.value("color", qint64(0)) != qint64(red))
            kept.push_back(node);
    blackOnly["templates"] = kept;
    const TemplateCropBean noRed = awaited(NewTemplateImage::printImage(text(blackOnly), false, true, 8, false));
    EXPECT_TRUE(allWhite(decoded(noRed.redData)));
}

TEST(NewTemplateImage, SerialIndexNumbersEveryNodeBeforeRendering)
{
    QFile nodes(qEnvironmentVariable("TAGWELL_FIXTURES") + QStringLiteral("/editor_nodes/serial_number.json"));
    ASSERT_TRUE(nodes.open(QIODevice::ReadOnly));
    Json serial = twoColourLabel();
    // The label keeps its schema, but its nodes are replaced by the single serial number node.
    serial["templates"] = Json::array({Json::parse(nodes.readAll().toStdString()).at(0)});
    const auto plain = awaited(NewTemplateImage::printImage(text(serial), false, false, 8));
    // The index 41 is the only difference from the call above; true merely spells out the default
    // of needPrint to reach it.
    const auto numbered = awaited(NewTemplateImage::printImage(text(serial), false, false, 8, true, 41));
    // Without this check one missing picture would decode to a null image and pass as different.
    ASSERT_TRUE(plain.printData && numbered.printData);
    EXPECT_NE(decoded(plain.printData), decoded(numbered.printData));
}

TEST(NewTemplateImage, CoverAndPrintImageFollowTheLabelSize)
{
    struct Case {
        double width, height;
        QSize pixels;
    };
    // 12 px/mm up to 400 mm on the longer side, 9 above it.
    for (const Case c : {Case{100, 150, {1200, 1800}}, Case{500, 100, {4500, 900}}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const TemplateCropBean crop =
            awaited(NewTemplateImage::templateImage(emptyLabel(c.width, c.height), QSizeF(c.width, c.height)));
        // 100 x 150 at 12 gives 1200 x 1800. The other label is 500 mm on its longer side, so 9
        // applies and gives 4500 x 900.
        EXPECT_EQ(decoded(crop.coverData).size(), c.pixels);
        EXPECT_EQ(decoded(crop.printData).size(), c.pixels);
        EXPECT_FALSE(crop.redData || crop.blackData);
    }
    const TemplateCropBean coverOnly =
        awaited(NewTemplateImage::templateImage(emptyLabel(100, 150), QSizeF(100, 150), false));
    EXPECT_TRUE(coverOnly.coverData);
    EXPECT_FALSE(coverOnly.printData);
}

TEST(NewTemplateImage, CoverHasRoundedCornersAndTheLabelsBackground)
{
    Json label = Json::parse(emptyLabel(50, 50).toStdString());
    label["schema"]["background_color"] = 0xFF00FF00;
    const QImage cover = decoded(awaited(NewTemplateImage::templateImage(text(label), QSizeF(50, 50))).coverData);
    // 50 mm at 12 pixels per millimetre is 600, so the pixel at 300, 300 is the centre, well away
    // from corners of 8 x 12 = 96 pixels.
    ASSERT_EQ(cover.size(), QSize(600, 600));
    EXPECT_EQ(cover.pixel(300, 300), 0xFF00FF00);
    // The corner radius is 8 mm, so the very corner stays transparent.
    EXPECT_EQ(qAlpha(cover.pixel(0, 0)), 0);
}

TEST(NewTemplateImage, UnreadableDocumentsAndHugeLabelsFailTheCall)
{
    // The first document does not parse. The second does, but at 12 pixels per millimetre its
    // picture would be 84000 pixels on each side.
    for (const QByteArray &document : {QByteArray("{not json"), emptyLabel(7000, 7000)}) {
        SCOPED_TRACE(document.left(40).toStdString());
        // The call and the wait are both inside the macro, so the failure may come from either.
        // printImage has to fail with RenderError, while templateImage may fail with any standard
        // exception.
        EXPECT_THROW(awaited(NewTemplateImage::printImage(document, true, true, 12)), NewTemplateImage::RenderError);
        EXPECT_THROW(awaited(NewTemplateImage::templateImage(document, QSizeF(7000, 7000))), std::exception);
    }
}
