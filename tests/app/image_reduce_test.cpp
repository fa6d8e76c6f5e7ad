// Pictures bounded to 300 x 300 before an upload, decoded for the editor, and cut out of a white background.
#include "net_test_support.h"

#include "app/utils/image_utils.h"
#include "support/future_threads.h"
#include "support/png_bytes.h"

#include <QImage>
#include <QThread>

#include <vector>

namespace {

using net_test::await;

} // namespace

TEST(ImageReduce, LargePicturesShrinkToTheBoundWithFractionsDropped)
{
    struct Case {
        QSize given;
        QSize reduced;
    };
    for (const Case &c : std::vector<Case>{{{1200, 600}, {300, 150}}, {{301, 100}, {300, 99}}, {{100, 900}, {33, 300}},
                                           {{3000, 2}, {300, 1}}}) {
        const QByteArray reduced = await(ImageUtils::copyReduce(pngBytes(solidImage(c.given, Qt::blue))));
        const QImage back = QImage::fromData(reduced, "PNG");
        EXPECT_EQ(back.size(), c.reduced) << c.given.width() << "x" << c.given.height();
        EXPECT_EQ(back.pixelColor(0, 0), QColor(Qt::blue));
    }
}

// The copy ends on the thread that asked for it, where callers continue it: Qt 6.4 runs a continuation twice
// when it is attached while a worker finishes the future.
TEST(ImageReduce, ALargePictureEndsOnTheThreadThatAskedForIt)
{
    HeldPool held;
    const QFuture<QByteArray> reduced = ImageUtils::copyReduce(pngBytes(solidImage({4000, 3000}, Qt::blue)));
    EXPECT_EQ(endedOn(reduced, held), QThread::currentThread());
    EXPECT_EQ(QImage::fromData(reduced.result(), "PNG").size(), QSize(300, 225));
}

TEST(ImageReduce, SmallPicturesAndOtherBytesComeBackUnchanged)
{
    const QByteArray small = pngBytes(solidImage({300, 300}, Qt::red));
    EXPECT_EQ(await(ImageUtils::copyReduce(small)), small);
    EXPECT_EQ(await(ImageUtils::copyReduce("not a picture")), QByteArray("not a picture"));
    // Over the byte bound but within the size: the worker keeps the PNG as it is.
    QByteArray heavy = pngBytes(solidImage({200, 200}, Qt::green));
    heavy.append(QByteArray(12000000 - heavy.size(), '\0'));
    ASSERT_EQ(heavy.size(), 12000000);
    EXPECT_EQ(await(ImageUtils::copyReduce(heavy)), heavy);
}

TEST(ImageReduce, JpegQualityStopsAtItsLowestWhenTheBoundCannotBeMet)
{
    ImageReduceMessage message;
    QImage noise(400, 400, QImage::Format_RGB32);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x + y * 53) % 256));
    message.imgImage = noise;
    message.imageBytes = pngBytes(noise);
    message.format = ImageReduceFormat::jpg;
    message.maxByte = 10; // no JPEG is this small
    const QByteArray jpeg = ImageUtils::_imageCopyReduce(message);
    EXPECT_TRUE(jpeg.startsWith("\xFF\xD8"));
    EXPECT_EQ(QImage::fromData(jpeg).size(), QSize(300, 300));

    message.imgImage = QImage();
    EXPECT_EQ(ImageUtils::_imageCopyReduce(message), message.imageBytes);
}

TEST(ImageReduce, CutOutMakesOnlyNearWhiteTransparent)
{
    QImage picture = solidImage({20, 10}, QColor(30, 90, 200));
    const std::optional<QByteArray> colored = await(ImageUtils::cutoutPictures2(pngBytes(picture)));
    ASSERT_TRUE(colored);
    const QImage same = QImage::fromData(*colored, "PNG").convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(same.size(), picture.size());
    for (int y = 0; y < same.height(); ++y)
        for (int x = 0; x < same.width(); ++x)
            ASSERT_EQ(qAlpha(same.pixel(x, y)), 255) << x << "," << y;

    picture.fill(Qt::white);
    const QImage cut = QImage::fromData(*await(ImageUtils::cutoutPictures2(pngBytes(picture))), "PNG");
    EXPECT_LT(qAlpha(cut.pixel(5, 5)), 255);
    EXPECT_FALSE(await(ImageUtils::cutoutPictures2("no picture")));
}

TEST(ImageReduce, LoadImageFailsWithTheReasonForBytesThatAreNoPicture)
{
    EXPECT_EQ(await(ImageUtils::loadImage(pngBytes(solidImage({3, 2}, Qt::black)))).size(), QSize(3, 2));
    QFuture<QImage> broken = ImageUtils::loadImage("garbage");
    EXPECT_THROW(broken.waitForFinished(), std::runtime_error);
}
