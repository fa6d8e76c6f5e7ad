#include "canvas/infinite_draw_image.h"
#include "test_box_node.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace draw_image_test {

const QColor red = QColor::fromRgba(0xFFFF0000);
const QColor blue = QColor::fromRgba(0xFF0000FF);
const QColor white = QColor::fromRgba(0xFFFFFFFF);

struct Label {
    std::optional<QColor> bgColor;
    bool bgColorRectangle = false;
    std::optional<QImage> bgImage;
    bool circular = false;
    int quarterTurns = 0;
    double pixelRatio = 1;
    double cornerRadius = 0;
    QSizeF size{40, 40};
};

InfiniteDrawImage::Bitmap paint(const Label &label, const QList<NodePtr> &nodes = {})
{
    auto future = InfiniteDrawImage::toBitmap(label.bgColor, label.bgColorRectangle, label.bgImage, label.circular, nodes,
                                              label.quarterTurns, label.pixelRatio, label.cornerRadius, label.size);
    EXPECT_TRUE(future.isFinished()); // nodes that are ready at once render without an event loop
    return future.result();
}

std::shared_ptr<TestBoxNode> box(QRectF rect, QColor color = red, int quarterTurns = 0, double angle = 0)
{
    BoxArgs args;
    args.offset = rect.topLeft();
    args.color = color;
    args.quarterTurns = quarterTurns;
    args.angle = angle;
    return std::make_shared<TestBoxNode>(rect.size(), args);
}

// Marks the top-left corner of its content, so turns show where the content's origin went.
class CornerNode : public TestBoxNode {
public:
    using TestBoxNode::TestBoxNode;
    void paint(QPainter &painter, const QSizeF &) override { painter.fillRect(QRectF(0, 0, 4, 4), color()); }
};

class FailingNode : public TestBoxNode {
public:
    using TestBoxNode::TestBoxNode;
    QString prepareError() const override { return QStringLiteral("pattern refused"); }
};

class ThrowingNode : public TestBoxNode {
public:
    using TestBoxNode::TestBoxNode;
    void paint(QPainter &, const QSizeF &) override { throw std::runtime_error("paint failed"); }
};

QRgb at(const QImage &image, int x, int y)
{
    return image.pixel(x, y);
}

// Smooth scaling of a picture may round a channel by one.
bool near(QRgb pixel, const QColor &color)
{
    return std::abs(qRed(pixel) - color.red()) <= 2 && std::abs(qGreen(pixel) - color.green()) <= 2
           && std::abs(qBlue(pixel) - color.blue()) <= 2 && std::abs(qAlpha(pixel) - color.alpha()) <= 2;
}

} // namespace draw_image_test

using namespace draw_image_test;

TEST(InfiniteDrawImage, ImageIsTheLabelSizeTimesTheRatioRoundedUp)
{
    Label label;
    label.size = QSizeF(40.5, 30);
    label.bgColor = white;
    label.bgColorRectangle = true;
    {
        // Fully opaque up to the last pixel, not a shade short of it at the edges.
        Label whole = label;
        whole.size = QSizeF(120, 90);
        whole.pixelRatio = 4;
        EXPECT_EQ(at(paint(whole).image, 479, 359), white.rgba());
    }
    label.pixelRatio = 2;
    EXPECT_EQ(paint(label).image.size(), QSize(81, 60));
    label.pixelRatio = 1.5;
    const QImage image = paint(label).image;
    ASSERT_EQ(image.size(), QSize(61, 45));
    // The background reaches the last, partly covered column and row.
    EXPECT_EQ(at(image, 60, 44), white.rgba());
    EXPECT_EQ(at(image, 0, 0), white.rgba());

    auto result = InfiniteDrawImage::toImage(white, true, std::nullopt, false, {}, 0, 1.5, 0, QSizeF(40.5, 30));
    ASSERT_TRUE(result.isFinished());
    ASSERT_TRUE(result.result().pngBytes);
    const QImage decoded = QImage::fromData(*result.result().pngBytes, "PNG");
    EXPECT_EQ(decoded.size(), QSize(61, 45));
    EXPECT_EQ(decoded.pixel(60, 44), white.rgba());
}

TEST(InfiniteDrawImage, PngKeepsEveryPixelAndTransparency)
{
    Label label;
    label.size = QSizeF(33, 17);
    label.pixelRatio = 3;
    QList<NodePtr> nodes{box(QRectF(2, 2, 10.3, 5), red), box(QRectF(5, 4, 20, 9.5), QColor::fromRgba(0x800000FF), 0, 20)};
    const QImage painted = paint(label, nodes).image;
    const auto png = InfiniteDrawImage::encodePng(painted);
    ASSERT_TRUE(png);
    const QImage decoded = QImage::fromData(*png, "PNG");
    ASSERT_EQ(decoded.size(), painted.size());
    EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), painted.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(qAlpha(decoded.pixel(0, 0)), 0);
    EXPECT_FALSE(InfiniteDrawImage::encodePng(QImage()));
}

// The PNG's colour type (byte 25 of the file) is the fewest channels that keep every pixel: grey for a
// black-and-white label, RGB once one pixel has colour, RGBA once one is see-through.
TEST(InfiniteDrawImage, PngTakesTheFewestChannelsThatKeepEveryPixel)
{
    const struct {
        const char *what;
        QImage::Format format;
        QRgb odd; // one pixel of a white label with a grey ramp
        char colourType;
    } cases[] = {
        {"grey", QImage::Format_ARGB32_Premultiplied, 0xFF404040u, 0},
        {"grey without alpha", QImage::Format_RGB32, 0xFF404040u, 0},
        {"one coloured pixel", QImage::Format_ARGB32_Premultiplied, 0xFF404140u, 2},
        {"one coloured pixel without alpha", QImage::Format_RGB32, 0xFF414040u, 2},
        {"one see-through pixel", QImage::Format_ARGB32_Premultiplied, 0xFE404040u, 6},
        {"already grey", QImage::Format_Grayscale8, 0xFF404040u, 0},
    };
    // The odd pixel anywhere in a row, not only where a row ends: a check that reads a row's last pixel alone
    // would miss the others.
    const QPoint spots[] = {{36, 20}, {0, 0}, {18, 9}, {0, 20}, {35, 5}};
    for (const auto &c : cases) {
        for (const QPoint spot : spots) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << spot.x() << "," << spot.y());
            QImage label(37, 21, QImage::Format_ARGB32_Premultiplied);
            label.fill(white);
            for (int x = 0; x < label.width(); ++x)
                label.setPixel(x, 5, qRgb(x * 7, x * 7, x * 7));
            label.setPixel(spot, c.odd);
            label = label.convertToFormat(c.format);
            const auto png = InfiniteDrawImage::encodePng(label);
            ASSERT_TRUE(png);
            EXPECT_EQ(png->at(25), c.colourType);
            const QImage decoded = QImage::fromData(*png, "PNG");
            EXPECT_EQ(decoded.convertToFormat(QImage::Format_ARGB32), label.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

TEST(InfiniteDrawImage, PngOfIncompressibleNoiseRoundTrips)
{
    // Noise compresses worse than any label, so the file outgrows its first guess of size.
    QImage noise(301, 203, QImage::Format_ARGB32_Premultiplied);
    quint32 state = 12345;
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            noise.setPixel(x, y, state | 0xFF000000u);
        }
    const auto png = InfiniteDrawImage::encodePng(noise);
    ASSERT_TRUE(png);
    EXPECT_GT(png->size(), noise.width() * noise.height());
    EXPECT_EQ(QImage::fromData(*png, "PNG").convertToFormat(QImage::Format_ARGB32_Premultiplied), noise);
}

TEST(InfiniteDrawImage, TransparentWhereNothingIsDrawn)
{
    Label label;
    const QImage image = paint(label, {box(QRectF(10, 10, 20, 10))}).image;
    EXPECT_EQ(qAlpha(at(image, 0, 0)), 0);
    EXPECT_EQ(qAlpha(at(image, 39, 39)), 0);
    EXPECT_EQ(at(image, 15, 15), red.rgba());
    EXPECT_EQ(qAlpha(at(image, 15, 25)), 0);
    // A node partly outside the label is cut at the label edge (and does not widen the image).
    const QImage cut = paint(label, {box(QRectF(30, 30, 20, 20))}).image;
    EXPECT_EQ(cut.size(), QSize(40, 40));
    EXPECT_EQ(at(cut, 39, 39), red.rgba());
}

TEST(InfiniteDrawImage, CircularLabelsClipNodesAndOptionallyTheBackground)
{
    Label label;
    label.circular = true;
    label.bgColor = white;
    label.bgColorRectangle = true;
    const QList<NodePtr> cover{box(QRectF(0, 0, 40, 40), blue)};
    QImage image = paint(label, cover).image;
    EXPECT_EQ(at(image, 1, 1), white.rgba()); // corner: background, node cut away
    EXPECT_EQ(at(image, 20, 20), blue.rgba());
    EXPECT_EQ(at(image, 20, 1), blue.rgba());

    label.bgColorRectangle = false;
    image = paint(label, cover).image;
    EXPECT_EQ(qAlpha(at(image, 1, 1)), 0);
    EXPECT_EQ(at(image, 20, 20), blue.rgba());

    // A corner radius means nothing on a circular label.
    label.cornerRadius = 2;
    EXPECT_EQ(paint(label, cover).image, image);
}

TEST(InfiniteDrawImage, RoundedCornersClipOnlyAboveZero)
{
    Label label;
    label.bgColor = white;
    label.cornerRadius = 10;
    const QList<NodePtr> cover{box(QRectF(0, 0, 40, 40), blue)};
    QImage image = paint(label, cover).image;
    EXPECT_EQ(qAlpha(at(image, 0, 0)), 0);
    EXPECT_EQ(at(image, 20, 0), blue.rgba());
    EXPECT_EQ(at(image, 0, 20), blue.rgba());
    for (double radius : {0.0, -5.0, std::nan("")}) {
        label.cornerRadius = radius;
        EXPECT_EQ(at(paint(label, cover).image, 0, 0), blue.rgba()) << radius;
    }
}

TEST(InfiniteDrawImage, NodesTurnAboutTheirCentre)
{
    Label label;
    label.size = QSizeF(100, 100);
    // 40 x 10 at (30, 30), centre (50, 35): turned a quarter it stands from y 15 to 55 at x 45..55.
    QImage image = paint(label, {box(QRectF(30, 30, 40, 10), red, 0, 90)}).image;
    EXPECT_EQ(at(image, 50, 18), red.rgba());
    EXPECT_EQ(at(image, 50, 52), red.rgba());
    EXPECT_EQ(qAlpha(at(image, 33, 35)), 0);

    // A quarter turn of the content puts the content's top-left corner at the node's top-right.
    image = paint(label, {std::make_shared<CornerNode>(QSizeF(40, 20), BoxArgs{.color = red, .offset = QPointF(10, 10), .quarterTurns = 1})}).image;
    EXPECT_EQ(at(image, 48, 11), red.rgba());
    EXPECT_EQ(qAlpha(at(image, 11, 11)), 0);
    // The angle and the quarter turns add up.
    image = paint(label, {std::make_shared<CornerNode>(QSizeF(40, 20), BoxArgs{.angle = 90, .color = red, .offset = QPointF(10, 10), .quarterTurns = 1})}).image;
    EXPECT_EQ(at(image, 38, 38), red.rgba()); // half a turn in all: the origin lands at the far corner, (40, 40)
}

TEST(InfiniteDrawImage, BackgroundPictureTurnsWithTheLabelAndFits)
{
    QImage picture(40, 20, QImage::Format_ARGB32);
    picture.fill(blue);
    QPainter(&picture).fillRect(0, 0, 20, 20, red);
    Label label;
    label.size = QSizeF(20, 40);
    label.bgImage = picture;
    label.quarterTurns = 1;
    const QImage image = paint(label).image;
    EXPECT_TRUE(near(at(image, 10, 5), red)); // the picture's left went to the top
    EXPECT_TRUE(near(at(image, 10, 35), blue));
    EXPECT_TRUE(near(at(image, 1, 20), blue)); // fitted to the full label, no cropping or margin

    label.quarterTurns = 0;
    const QImage upright = paint(label).image;
    EXPECT_EQ(qAlpha(at(upright, 10, 5)), 0); // 40 x 20 contained in 20 x 40: a band in the middle
    EXPECT_TRUE(near(at(upright, 5, 20), red));
}

TEST(InfiniteDrawImage, ReportsNodesThatFailedToPrepare)
{
    Label label;
    auto failing = std::make_shared<FailingNode>(QSizeF(10, 10), BoxArgs{.color = red, .key = QStringLiteral("n7")});
    const auto bitmap = paint(label, {box(QRectF(0, 0, 5, 5)), failing});
    EXPECT_EQ(bitmap.failures, QStringList{QStringLiteral("n7: pattern refused")});
    EXPECT_EQ(at(bitmap.image, 5, 5), red.rgba()); // its error label is still drawn

    auto future = InfiniteDrawImage::toImage(std::nullopt, false, std::nullopt, false, {std::make_shared<ThrowingNode>()}, 0, 1, 0, QSizeF(10, 10));
    ASSERT_TRUE(future.isFinished());
    EXPECT_THROW(future.result(), std::runtime_error);
}
