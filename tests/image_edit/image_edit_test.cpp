// Image crop editor: frames cut and turned (fixtures written by Pillow, see
// tests/fixtures/make_pdf_and_image_fixtures.py), the dialog's one answer, the cropper and its layers.
#include "design/bn_button.h"
#include "design/overlay_manager.h"
#include "views/dialog/dialog_registry.h"
#include "print/animated_image_codec.h"
#include "views/image/edit/crop_editor_helper.h"
#include "views/image/edit/editor_crop_line_layer_painter.h"
#include "views/image/edit/image_cropper.h"
#include "views/image/edit/image_edit_circle_crop_layer_painter.h"
#include "views/image/edit/image_edit_menu_bar.h"
#include "views/image/edit/image_edit_page.h"
#include "views/image/edit/image_edit_util.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <numbers>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(qEnvironmentVariable("TAGWELL_FIXTURES") + "/image_edit/" + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct Frame {
    QImage image;
    int delay;
};

// Qt's own reader as the second opinion on what the editor wrote.
QList<Frame> readFrames(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QList<Frame> frames;
    QImage image;
    while (reader.read(&image)) {
        frames.append({image.convertToFormat(QImage::Format_RGB32), reader.nextImageDelay()});
        if (!reader.canRead())
            break;
    }
    return frames;
}

bool near(QRgb actual, QRgb expected)
{
    return std::abs(qRed(actual) - qRed(expected)) < 40 && std::abs(qGreen(actual) - qGreen(expected)) < 40
        && std::abs(qBlue(actual) - qBlue(expected)) < 40;
}

template <class Done>
void waitFor(Done done)
{
    ASSERT_TRUE(waitUntil(done));
}

} // namespace

TEST(CropEditor, AnimatedGifComesBackCutAndTurnedWithItsDelays)
{
    // The left half of the top third, turned a quarter clockwise: 20 x 10 becomes 10 x 20.
    const auto info = CropEditorHelper::cropImageFromEditor(
        {fixture("three_frames.gif"), QRectF(0, 0, 20.7, 10.9), true, std::numbers::pi / 2});
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->data.startsWith("GIF8"));
    EXPECT_TRUE(info->needCrop && info->hasRotateAngle);
    EXPECT_EQ(info->rotateAngle, 90);
    EXPECT_EQ(info->cropRect, QRectF(0, 0, 20.7, 10.9));
    EXPECT_FALSE(info->applyToAll);
    const QList<Frame> frames = readFrames(info->data);
    ASSERT_EQ(frames.size(), 3);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(frames[i].image.size(), QSize(10, 20));
        EXPECT_EQ(frames[i].delay, 100 * (i + 1));
        // The black corner square was the cut's left end, so after the turn it is the top.
        EXPECT_TRUE(near(frames[i].image.pixel(5, 5), qRgb(0, 0, 0)));
        EXPECT_TRUE(near(frames[i].image.pixel(5, 15), colours[i]));
    }
}

TEST(CropEditor, GifFramesKeepTheirTransparencyAndApproximateRichColours)
{
    // A frame of a few colours with a transparent hole, and one of 64 x 64 distinct colours.
    QImage few(16, 16, QImage::Format_ARGB32);
    few.fill(qRgb(200, 30, 30));
    few.setPixel(3, 3, qRgba(0, 0, 0, 0));
    QImage rich(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            rich.setPixel(x, y, qRgb(x * 4, y * 4, 128));
    const auto bytes = AnimatedImageCodec::encode({{{few, 50}, {rich.copy(0, 0, 16, 16), 70}}, 0});
    ASSERT_TRUE(bytes);
    QBuffer buffer;
    buffer.setData(*bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.loopCount(), 0);
    QImage first, second;
    ASSERT_TRUE(reader.read(&first));
    ASSERT_TRUE(reader.read(&second));
    EXPECT_EQ(qAlpha(first.pixel(3, 3)), 0);
    EXPECT_EQ(first.pixel(5, 5), qRgb(200, 30, 30));
    for (const QPoint p : {QPoint(0, 0), QPoint(15, 15), QPoint(7, 12)})
        EXPECT_TRUE(near(second.pixel(p), rich.pixel(p))) << p.x() << ',' << p.y();
    EXPECT_FALSE(AnimatedImageCodec::encode({{{few, 50}, {QImage(), 50}}, -1}));
    EXPECT_FALSE(AnimatedImageCodec::decode(QByteArray("GIF89a")));
}

TEST(CropEditor, SingleFramesComeBackUprightAsPng)
{
    QImage plain(30, 20, QImage::Format_RGB32);
    plain.fill(Qt::darkGreen);
    struct Case {
        const char *what;
        QByteArray bytes;
        QSize size;
        QRgb top;
        QRgb bottom;
    };
    const Case cases[] = {
        {"one-frame GIF", fixture("one_frame.gif"), {40, 30}, qRgb(0, 0, 0), qRgb(255, 0, 0)},
        // Stored 40 x 20 red | blue with orientation 6: upright it is 20 x 40 with red on top.
        {"EXIF-turned JPEG", fixture("exif_turned.jpg"), {20, 40}, qRgb(255, 0, 0), qRgb(0, 0, 255)},
        {"untouched PNG", png(plain), {30, 20}, qRgb(0, 128, 0), qRgb(0, 128, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto info = CropEditorHelper::cropImageFromEditor({c.bytes, QRectF(0, 0, 1, 1), false, 0});
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->data.startsWith("\x89PNG"));
        EXPECT_FALSE(info->needCrop || info->hasRotateAngle);
        EXPECT_EQ(info->rotateAngle, 0);
        const QImage out = QImage::fromData(info->data);
        ASSERT_EQ(out.size(), c.size);
        EXPECT_TRUE(near(out.pixel(2, 2), c.top));
        EXPECT_TRUE(near(out.pixel(c.size.width() - 3, c.size.height() - 3), c.bottom));
    }
    EXPECT_FALSE(CropEditorHelper::cropImageFromEditor({QByteArray("not an image"), QRectF(), false, 0}));
    // A cut that leaves no pixel builds no answer.
    EXPECT_FALSE(CropEditorHelper::cropImageFromEditor({png(plain), QRectF(5, 5, 0.5, 10), true, 0}));
}

TEST(CropEditor, CropperTurnsZoomsAndAnswersTheAreaInImagePixels)
{
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::gray);
    ImageCropper cropper;
    cropper.resize(420, 420);
    EXPECT_FALSE(cropper.state());
    ASSERT_TRUE(cropper.setImage(png(image)));

    const auto untouched = cropper.state();
    ASSERT_TRUE(untouched);
    EXPECT_FALSE(untouched->cropChanged);
    EXPECT_EQ(untouched->rotation, 0);

    struct Turns {
        const char *what;
        QList<bool> right;
        double degrees;
        bool turned;
    };
    const Turns turns[] = {
        {"three right", {true, true, true}, 270, true},
        {"right then left", {true, false}, 0, false},
        {"one left", {false}, 270, true},
    };
    for (const Turns &t : turns) {
        cropper.reset();
        for (bool right : t.right)
            right ? cropper.rotateRight() : cropper.rotateLeft();
        const auto info = CropEditorHelper::cropImageFromEditor(*cropper.state());
        ASSERT_TRUE(info) << t.what;
        EXPECT_EQ(info->rotateAngle, t.degrees) << t.what;
        EXPECT_EQ(info->hasRotateAngle, t.turned) << t.what;
        EXPECT_FALSE(info->needCrop) << t.what;
    }

    // The wheel is reversed: rolling up (away from the user) zooms out, which stops at the fitted size.
    cropper.reset();
    QWheelEvent up(QPointF(210, 210), QPointF(210, 210), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(&cropper, &up);
    EXPECT_EQ(cropper.scale(), 1);
    for (int i = 0; i < 40; ++i) {
        QWheelEvent down(QPointF(210, 210), QPointF(210, 210), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(&cropper, &down);
    }
    EXPECT_EQ(cropper.scale(), 8);
    // Zoomed in, the same crop area holds an eighth of the image each way.
    const auto zoomed = cropper.state();
    EXPECT_TRUE(zoomed->cropChanged);
    EXPECT_NEAR(zoomed->cropRect.width(), 50, 1);
    EXPECT_NEAR(zoomed->cropRect.center().x(), 200, 1);
    // Dragging inside the area pans the image under it: 40 pixels right at 8 times shows 5 image pixels
    // further left; dragging far stops with the image's edge at the area's edge.
    const QPoint centre = cropper.cropRectOnScreen().center().toPoint();
    QTest::mousePress(&cropper, Qt::LeftButton, {}, centre);
    QTest::mouseMove(&cropper, centre + QPoint(40, 0));
    QTest::mouseRelease(&cropper, Qt::LeftButton, {}, centre + QPoint(40, 0));
    EXPECT_NEAR(cropper.state()->cropRect.center().x(), 195, 1);
    QTest::mousePress(&cropper, Qt::LeftButton, {}, centre);
    QTest::mouseMove(&cropper, centre + QPoint(3000, 0));
    QTest::mouseRelease(&cropper, Qt::LeftButton, {}, centre + QPoint(3000, 0));
    EXPECT_NEAR(cropper.state()->cropRect.left(), 0, 0.01);
    EXPECT_NEAR(cropper.state()->cropRect.width(), 50, 1);

    // A corner dragged inwards cuts the image; a fixed ratio keeps its shape.
    cropper.reset();
    const QRectF area = cropper.cropRectOnScreen();
    QTest::mousePress(&cropper, Qt::LeftButton, {}, area.topLeft().toPoint());
    QTest::mouseMove(&cropper, (area.topLeft() + QPointF(area.width() / 2, area.height() / 2)).toPoint());
    QTest::mouseRelease(&cropper, Qt::LeftButton, {}, (area.center()).toPoint());
    const auto cut = cropper.state();
    EXPECT_TRUE(cut->cropChanged);
    EXPECT_NEAR(cut->cropRect.left(), 200, 2);
    EXPECT_NEAR(cut->cropRect.top(), 100, 2);
    EXPECT_NEAR(cut->cropRect.right(), 400, 1);

    ImageCropperConfig square;
    square.cropAspectRatio = 1.0;
    cropper.setConfig(square);
    const QRectF fixed = cropper.cropRectOnScreen();
    EXPECT_NEAR(fixed.width(), fixed.height(), 0.01);
    EXPECT_NEAR(cropper.state()->cropRect.width(), 200, 1);
}

TEST(CropEditor, FinishTwiceBuildsOneAnswerAndAFailureKeepsTheDialog)
{
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    ImageEditUtil util;
    util.loadConfig({ImageEditBean::kCircle, 1.0, png(image)});
    EXPECT_EQ(util.type, ImageEditBean::kCircle);
    EXPECT_EQ(util.aspectRatio, 1.0);
    int asked = 0, answers = 0;
    util.cropperState = [&] {
        ++asked;
        return std::optional<ImageCropperState>({util.data, QRectF(10, 0, 40, 40), true, 0});
    };
    util.onFinish = [&](const ImageEditInfo &info) {
        ++answers;
        // The circle is only shown; the image is cut square.
        EXPECT_EQ(QImage::fromData(info.data).size(), QSize(40, 40));
    };
    util.cropImage();
    util.cropImage();
    EXPECT_TRUE(util.isBusy());
    waitFor([&] { return !util.isBusy(); });
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(answers, 1);

    QSignalSpy failed(&util, &ImageEditUtil::cropFailed);
    util.data = "not an image";
    util.cropImage();
    waitFor([&] { return failed.count() == 1; });
    EXPECT_FALSE(util.isBusy());
    EXPECT_EQ(answers, 1);
}

TEST(CropEditor, DialogAnswersFinishAndNothingWhenClosed)
{
    QWidget host;
    host.resize(900, 800);
    host.show();
    OverlayManager::instance().setHost(&host);
    ImageEditPage::installPage(OverlayManager::instance());
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::red);

    auto finished = ImageEditPage::show({ImageEditBean::kRectangle, std::nullopt, png(image)});
    // The registry stands the page on the kit's dialog card.
    ASSERT_TRUE(OverlayManager::instance().topView());
    auto *page = OverlayManager::instance().topView()->findChild<ImageEditPage *>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), ImageEditPage::kSize);
    EXPECT_TRUE(checkImageEditDialog());
    QTest::mouseClick(page->menuBar()->rotateRightButton(), Qt::LeftButton);
    QTest::mouseClick(page->menuBar()->finishButton(), Qt::LeftButton);
    waitFor([&] { return finished.isFinished(); });
    const auto answer = finished.result();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->rotateAngle, 90);
    EXPECT_EQ(QImage::fromData(answer->data).size(), QSize(40, 80));

    auto closed = ImageEditPage::show({ImageEditBean::kCircle, 1.0, png(image)});
    ASSERT_TRUE(checkImageEditDialog());
    ASSERT_TRUE(dismissImageEditDialog());
    waitFor([&] { return closed.isFinished(); });
    EXPECT_FALSE(closed.result());
    OverlayManager::instance().setHost(nullptr);
}

TEST(CropLayers, GridAndCircleLayersDrawWhereTheyShould)
{
    const QRgb blue = CropLayerStyle::kAccentBlue;
    const CropLayerStyle style;

    // Two horizontal lines over a crop area 300 high: at 100 and 200 below its top, 4 on and 2 off.
    QImage grid(400, 400, QImage::Format_ARGB32);
    grid.fill(Qt::white);
    {
        QPainter painter(&grid);
        EditorCropLineLayerPainter(2, 1).paint(painter, style, {QRectF(0, 0, 400, 400), QRectF(50, 50, 300, 300), false});
    }
    for (int y : {150, 250}) {
        SCOPED_TRACE(y);
        EXPECT_EQ(grid.pixel(51, y), blue);
        EXPECT_EQ(grid.pixel(53, y), blue);
        EXPECT_EQ(grid.pixel(54, y), qRgb(255, 255, 255));
        EXPECT_EQ(grid.pixel(56, y), blue);
        EXPECT_EQ(grid.pixel(51, y + 10), qRgb(255, 255, 255));
    }
    EXPECT_EQ(grid.pixel(200, 51), blue);     // one vertical line halfway
    EXPECT_EQ(grid.pixel(120, 50), blue);     // the outline
    EXPECT_EQ(grid.pixel(100, 100), qRgb(255, 255, 255));

    // The circle clears a disc of half the crop width; the square's corners stay masked.
    const auto paintLayer = [&](const EditorCropLayerPainter &layer, bool pointerDown) {
        QImage out(400, 400, QImage::Format_ARGB32);
        out.fill(QColor(128, 128, 128));
        QPainter painter(&out);
        layer.paint(painter, style, {QRectF(0, 0, 400, 400), QRectF(100, 100, 200, 200), pointerDown});
        return out;
    };
    const QImage circle = paintLayer(ImageEditCircleCropLayerPainter(), false);
    const QImage square = paintLayer(EditorCropLayerPainter(), false);
    EXPECT_EQ(qGray(circle.pixel(200, 200)), 128);
    EXPECT_EQ(qGray(circle.pixel(290, 200)), 128);
    EXPECT_LT(qGray(circle.pixel(110, 110)), 100);
    EXPECT_EQ(qGray(square.pixel(110, 110)), 128);
    EXPECT_LT(qGray(circle.pixel(50, 50)), 100);
    EXPECT_LT(qGray(square.pixel(50, 50)), 100);
    // Guide lines only while the pointer is down, and for the circle only inside it.
    const QImage circleDown = paintLayer(ImageEditCircleCropLayerPainter(), true);
    const QImage squareDown = paintLayer(EditorCropLayerPainter(), true);
    const int thirdX = 100 + 200 / 3;
    EXPECT_GT(qGray(circleDown.pixel(thirdX, 200)), 128);
    EXPECT_EQ(qGray(circle.pixel(thirdX, 200)), 128);
    EXPECT_LT(qGray(circleDown.pixel(thirdX, 104)), 100);
    EXPECT_GT(qGray(squareDown.pixel(thirdX, 110)), 128);
    // Corner handles: 30 x 5 in blue just outside each corner.
    EXPECT_EQ(square.pixel(97, 120), blue);
    EXPECT_EQ(circle.pixel(120, 97), blue);
}
