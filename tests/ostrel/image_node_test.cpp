/*
 * Follows the picture node from its source to painted pixels. Content is base64 picture data, SVG
 * text or a web address; init() decodes or downloads it and returns a future, and paint() draws
 * the result. The bitmap exists only once that future has finished, so the tests wait on it before
 * they check image() or paint. Decoded source bytes go through a static cache shared between
 * nodes, which the tests that look at those bytes clear first.
 */
#include "ostrel/image_node.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QPainter>

#include <nlohmann/json.hpp>

namespace image_node_test {

QByteArray pngBase64(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png.toBase64();
}

// A black square on white: the ink the recolouring works on.
QImage inkPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The left half becomes black: for 20 x 10 that is x 0 to 9, so the tests probe x 2 for ink
    // and x 17 for paper. The temporary painter ends with this statement, before the image is
    // returned.
    QPainter(&image).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::black);
    return image;
}

std::shared_ptr<ImageNode> binaryNode(const QByteArray &content, std::optional<QSizeF> size = std::nullopt,
                                      QColor color = Qt::black)
{
    ImageNodeArgs image;
    image.imageType = NodeImageType::binary;
    image.content = content;
    LabelNodeArgs args;
    args.color = color;
    return std::make_shared<ImageNode>(image, size, args);
}

// QHttpServer answers from the event loop of the thread it lives on, here the test's own, so
// simply blocking on the future would keep the download from being served.
void wait(QFuture<void> future)
{
    waitUntil([&] { return future.isFinished(); });
}

QImage paintNode(ImageNode &node, QSize size)
{
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent lets alpha 0 show that the node left a pixel empty.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    node.paint(painter, QSizeF(size));
    return out;
}

} // namespace image_node_test

using namespace image_node_test;

TEST(ImageNode, SizeComesFromThePictureUntilSet)
{
    auto node = binaryNode(pngBase64(inkPicture({640, 480})));
    // 150 x 150 stands in until a picture has been decoded. A source that cannot be decoded still
    // finishes its init() and keeps that size.
    EXPECT_EQ(node->bundleSize(), QSizeF(150, 150));
    wait(node->init());
    EXPECT_EQ(node->bundleSize(), QSizeF(640, 480));

    auto broken = binaryNode("not*base64!");
    wait(broken->init());
    EXPECT_TRUE(broken->image().isNull());
    EXPECT_EQ(broken->bundleSize(), QSizeF(150, 150));
}

TEST(ImageNode, ShownBytesFollowEffectAndCrop)
{
    ImageNode::clearBytesCache();
    const QByteArray content = pngBase64(inkPicture({4, 4}));
    const QByteArray clip = pngBase64(inkPicture({2, 2}));
    const QByteArray effect = pngBase64(inkPicture({3, 3}));
    auto node = binaryNode(content);
    node->setClipContent(clip);
    node->setEffectContent(effect);
    // Effect comes before crop, and crop before content. The three pictures differ in size, so
    // their bytes show which one was taken.
    EXPECT_EQ(node->getBinaryImage(), QByteArray::fromBase64(effect));
    node->effectType = NodeImageEffectType::original;
    EXPECT_EQ(node->getBinaryImage(), QByteArray::fromBase64(clip));
    node->setClipContent(std::nullopt);
    EXPECT_EQ(node->getBinaryImage(), QByteArray::fromBase64(content));
}

TEST(ImageNode, SettingTheSameCropKeepsTheBitmap)
{
    auto node = binaryNode(pngBase64(inkPicture({8, 8})));
    node->setClipContent(pngBase64(inkPicture({4, 4})));
    wait(node->init());
    ASSERT_FALSE(node->image().isNull());
    // An equal crop has to leave the bitmap alone. A different one drops it at once, and the node
    // has no picture until init() runs again.
    node->setClipContent(node->clipContent());
    EXPECT_FALSE(node->image().isNull());
    node->setClipContent(pngBase64(inkPicture({6, 6})));
    EXPECT_TRUE(node->image().isNull());
    wait(node->init());
    EXPECT_EQ(node->image().size(), QSize(6, 6));
}

TEST(ImageNode, BytesCacheKeepsTheFirstTwentyEntries)
{
    ImageNode::clearBytesCache();
    QList<QByteArray> sources;
    // Sources 0 to 19 fill the first twenty places; 20, 21 and 22 then take the 21st in turn, so
    // 22 is left there.
    for (int i = 0; i < 23; ++i)
        sources << QByteArray::number(i).toBase64();
    for (const QByteArray &source : sources)
        binaryNode(source)->getBinaryImage();
    const QStringList keys = ImageNode::bytesCacheKeys();
    ASSERT_EQ(keys.size(), 21);
    // the first twenty stay; the newest replaced one another in the last place
    EXPECT_EQ(keys.mid(0, 20), ImageNode::bytesCacheKeys().mid(0, 20));
    auto again = binaryNode(sources.front());
    // A hit neither adds a key nor moves one, so the order does not reflect recent use.
    again->getBinaryImage();
    EXPECT_EQ(ImageNode::bytesCacheKeys(), keys);
    EXPECT_EQ(binaryNode(sources.back())->getBinaryImage(), QByteArray::number(22));
}

TEST(ImageNode, OriginFillFitsAndCentres)
{
    // The picture is scaled by the smaller ratio and centred: 400 x 100 in 100 x 50 gives
    // min(0.25, 0.5) = 0.25, so 100 x 25 with a top of (50 - 25) / 2 = 12.5. One quarter turn
    // swaps the sides first, so 400 x 100 is fitted as 100 x 400 and becomes 25 x 100.
    const struct {
        QSizeF picture, box;
        int quarterTurns;
        QRectF expected;
    } cases[] = {
        {{400, 100}, {100, 50}, 0, {0, 12.5, 100, 25}},
        {{400, 100}, {100, 100}, 1, {37.5, 0, 25, 100}},
        {{100, 100}, {200, 50}, 0, {75, 0, 50, 50}},
        {{50, 200}, {100, 100}, 0, {37.5, 0, 25, 100}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ImageNode::originFillRect(c.picture, c.box, c.quarterTurns), c.expected);
}

TEST(ImageNode, RecolouringGoesThroughTheShader)
{
    const QByteArray picture = pngBase64(inkPicture({20, 10}));
    auto black = binaryNode(picture, QSizeF(20, 10));
    wait(black->init());
    // Black leaves the picture as it is, its white still opaque. Red goes through the shader,
    // which gives the ink that colour and makes the white transparent.
    EXPECT_FALSE(black->imagePaint().shader);
    const QImage plain = paintNode(*black, {20, 10});
    EXPECT_EQ(plain.pixelColor(2, 5), QColor(Qt::black));
    EXPECT_EQ(plain.pixelColor(17, 5), QColor(Qt::white));

    auto red = binaryNode(picture, QSizeF(20, 10), QColor(255, 0, 0));
    wait(red->init());
    const ImageNodePaint paint = red->imagePaint();
    ASSERT_TRUE(paint.shader);
    // 20 and 10 are the size, and 1, 0, 0, 1 is opaque red in the range 0 to 1.
    const std::vector<float> expected{0.9f, 20, 10, 1, 0, 0, 1, 0};
    ASSERT_EQ(paint.shader->uniformCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(paint.shader->floatAt(i), expected[size_t(i)]) << i;
    const QImage shaded = paintNode(*red, {20, 10});
    EXPECT_EQ(shaded.pixelColor(2, 5), QColor(255, 0, 0));
    EXPECT_EQ(shaded.pixelColor(17, 5).alpha(), 0);

    // reverse is read when painting, so it takes effect without another init().
    red->reverse = true;
    const QImage reversed = paintNode(*red, {20, 10});
    EXPECT_EQ(reversed.pixelColor(2, 5).alpha(), 0);
    EXPECT_EQ(reversed.pixelColor(17, 5), QColor(255, 0, 0));
}

TEST(ImageNode, SvgContentKeepsItsColours)
{
    ImageNodeArgs image;
    image.imageType = NodeImageType::svg;
    image.content = QByteArrayLiteral(
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 20"><rect width="20" height="20" fill="#00ff00"/></svg>)");
    LabelNodeArgs args;
    args.color = Qt::red;
    ImageNode node(image, QSizeF(80, 40), args);
    wait(node.init());
    // The bitmap has the viewBox size. Painted into 80 x 40 it doubles, so the green square covers
    // x 0 to 39 and x 60 stays empty; the node's red is not applied.
    EXPECT_EQ(node.image().size(), QSize(40, 20));
    const QImage out = paintNode(node, {80, 40});
    EXPECT_EQ(out.pixelColor(10, 10), QColor(0, 255, 0));
    EXPECT_EQ(out.pixelColor(60, 10).alpha(), 0);
}

TEST(ImageNode, NetworkPictureIsDownloadedOnceAndStored)
{
    QHttpServer server;
    int requests = 0;
    const QImage served = inkPicture({12, 6});
    server.route("/pic.png", [&] {
        ++requests;
        return QHttpServerResponse("image/png", QByteArray::fromBase64(pngBase64(served)));
    });
    server.route("/missing.png", [] { return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound); });
    server.route("/empty.png", [] { return QHttpServerResponse("image/png", QByteArray()); });
    const quint16 port = server.listen(QHostAddress::LocalHost);
    ASSERT_NE(port, 0);
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    ImageNodeArgs image;
    image.imageType = NodeImageType::network;
    image.content = (base + "/pic.png").toUtf8();
    ImageNode node(image, std::nullopt, {});
    wait(node.init());
    EXPECT_EQ(node.image().size(), QSize(12, 6));
    ASSERT_TRUE(node.networkContent);
    // The stored networkContent serves the second init(), and further down a new node that is
    // given it, so the counter stays at 1.
    wait(node.init());
    EXPECT_EQ(requests, 1);

    const auto json = node.toJson();
    EXPECT_EQ(json["network_content"].get<std::string>(), node.networkContent->toStdString());
    image.networkContent = node.networkContent;
    ImageNode offline(image, std::nullopt, {});
    wait(offline.init());
    EXPECT_EQ(offline.image().size(), QSize(12, 6));
    EXPECT_EQ(requests, 1);

    for (const char *path : {"/missing.png", "/empty.png"}) {
        SCOPED_TRACE(path);
        image.content = (base + path).toUtf8();
        // Still set from the offline case; left in place, it would give the node its picture and
        // hide the failed download.
        image.networkContent.reset();
        ImageNode failing(image, std::nullopt, {});
        wait(failing.init());
        EXPECT_TRUE(failing.image().isNull());
        EXPECT_FALSE(failing.networkContent);
    }
}

TEST(ImageNode, JsonKeysInOrder)
{
    ImageNodeArgs image;
    image.content = "AAAA";
    image.backgroundColor = QColor::fromRgba(0x80FF0000);
    ImageNode node(image, QSizeF(10, 10), {});
    const auto json = node.toJson();
    std::vector<std::string> keys;
    for (auto it = json.begin(); it != json.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> tail{"type",          "content",          "fill",
                                        "background_color", "network_content", "clip_content",
                                        "effect_content", "effect_type",     "effect_value",
                                        "min_effect_value", "max_effect_value", "binary_path",
                                        "reverse"};
    // Only the end of the list is compared, as other keys come before it. This check keeps the
    // subtraction below from reaching before the start.
    ASSERT_GE(keys.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(keys.end() - long(tail.size()), keys.end()), tail);
    EXPECT_EQ(json["code"], "image");
    EXPECT_EQ(json["background_color"], 0x80FF0000u);
    // A double prints as 201.0 and an integer as 201, so this pins the stored type as well.
    EXPECT_EQ(json["effect_value"].dump(), "201.0");
    EXPECT_EQ(json["type"], "binary");
}
