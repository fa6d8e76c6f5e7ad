#include "ostrel/image_download.h"
#include "ostrel/image_node.h"
#include "ostrel/label_json_util.h"
#include "ostrel/lv_image.h"
#include "ostrel/svg_cache_manager.h"
#include "ostrel/svg_cache_network_loader.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace lv_image_test {

using Json = nlohmann::ordered_json;

const QByteArray kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                        R"(<rect width="100" height="50" fill="#00f"/></svg>)";

QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

template <typename T>
QFuture<T> settled(QFuture<T> future)
{
    waitUntil([&] { return future.isFinished(); });
    return future;
}

// The load's picture, or a null image with the failure's text.
QImage load(const std::shared_ptr<LvImage> &image, QString *error = nullptr)
{
    auto future = settled(LvImage::loadImage(image));
    try {
        return future.result();
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return {};
    }
}

// A loopback server with a PNG, an SVG document, a missing picture and an empty body, counting requests.
class PictureServer {
public:
    PictureServer()
    {
        route("/a.png", png({12, 6}));
        route("/b.svg", kSvg);
        route("/empty.png", {});
        server.route("/missing.png", [this] {
            ++hits["/missing.png"];
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
        port = server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path); }

    QHttpServer server;
    quint16 port = 0;
    QHash<QString, int> hits;

private:
    void route(const QString &path, const QByteArray &body)
    {
        server.route(path, [this, path, body] {
            ++hits[path];
            return QHttpServerResponse("application/octet-stream", body);
        });
    }
};

std::shared_ptr<LvImage> entity(LvImage::Data data, LvImageType type)
{
    return std::make_shared<LvImage>(std::move(data), std::nullopt, std::nullopt, type);
}

} // namespace lv_image_test

using namespace lv_image_test;

TEST(LvImage, JsonKeysDefaultsAndStrictScale)
{
    LvImage image(QByteArray("\x89PNG", 4), QStringLiteral("a.png"), QStringLiteral("/p/a.png"), LvImageType::bytes,
                  LvImage::Headers{{"x-a", "1"}}, 2.0, QSizeF(3, 4));
    image.imageBytes = QByteArray("kept");
    EXPECT_EQ(image.toJson().dump(),
              R"({"data":"iVBORw==","scale":2.0,"svg_size":{"width":3.0,"height":4.0},"type":"bytes",)"
              R"("headers":{"x-a":"1"},"img_bytes":null,"name":"a.png","path":"/p/a.png"})");
    const LvImage back = LvImage::fromJson(image.toJson());
    EXPECT_EQ(back, image);
    EXPECT_EQ(back.name, image.name);

    const LvImage bare = LvImage::fromJson(Json::parse(R"({"scale":1.0})"));
    EXPECT_EQ(bare.type, LvImageType::network);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(bare.data));
    EXPECT_TRUE(bare.toJson()["data"].is_null());
    EXPECT_TRUE(std::holds_alternative<LvImageFile>(LvImage::fromJson(Json::parse(R"({"scale":1.0,"type":"svgFile"})")).data));
    EXPECT_THROW(LvImage::fromJson(Json::parse(R"({"scale":1,"type":"bytes"})")), JsonTypeError);
    EXPECT_THROW(LvImage::fromJson(Json::parse(R"({"type":"bytes"})")), JsonTypeError);
}

TEST(LvImage, MissingUrlOrSvgTextIsJsonNull)
{
    for (const LvImageType type : {LvImageType::network, LvImageType::svgString, LvImageType::svgNetwork}) {
        SCOPED_TRACE(enumName(type).toStdString());
        const LvImage image(std::monostate(), QStringLiteral("n"), std::nullopt, type);
        const Json written = Json::parse(image.toJson().dump());
        EXPECT_TRUE(written["data"].is_null());
        EXPECT_EQ(LvImage::fromJson(written), image);

        // Documents written before kept the text "null"; it never becomes an address or SVG text.
        Json old = written;
        old["data"] = "null";
        const LvImage read = LvImage::fromJson(old);
        EXPECT_TRUE(std::holds_alternative<std::monostate>(read.data));
        EXPECT_EQ(read, image);
        EXPECT_TRUE(read.toJson()["data"].is_null());
    }
    // Only the exact text: a URL or SVG text that merely contains it stays as it is.
    const LvImage url = LvImage::fromJson(Json::parse(R"({"scale":1.0,"type":"network","data":"nulls"})"));
    EXPECT_EQ(url.data, LvImage::Data(QStringLiteral("nulls")));
}

TEST(LvImage, StrictBase64)
{
    EXPECT_EQ(LvImage::decodeBase64(""), QByteArray());
    EXPECT_EQ(LvImage::decodeBase64("AAE="), QByteArray("\x00\x01", 2));
    EXPECT_EQ(LvImage::decodeBase64(u"AAE="), QByteArray("\x00\x01", 2));
    for (const char *bad : {"AAE", "AA E=", "AA*=", "AAE=\n", "AA=A", "A===", "-_8=", "AAE=AAE", "AAF="}) {
        EXPECT_FALSE(LvImage::decodeBase64(bad)) << bad;
        EXPECT_FALSE(LvImage::decodeBase64(QString::fromLatin1(bad))) << bad;
    }
    // A picture's text of megabytes is read piece by piece: what it decodes to is the whole, and a damage far
    // into it, or a character beyond Latin-1, is still found.
    QByteArray bytes(3'000'001, Qt::Uninitialized);
    for (qsizetype at = 0; at < bytes.size(); ++at)
        bytes[at] = char(at * 7919 % 251);
    const QByteArray text = bytes.toBase64();
    EXPECT_EQ(LvImage::decodeBase64(text), bytes);
    EXPECT_EQ(LvImage::decodeBase64(QString::fromLatin1(text)), bytes);
    QString damaged = QString::fromLatin1(text);
    damaged[(1 << 20) + 5] = QLatin1Char('*');
    EXPECT_FALSE(LvImage::decodeBase64(damaged));
    damaged[(1 << 20) + 5] = QChar(0x0141);
    EXPECT_FALSE(LvImage::decodeBase64(damaged));
    // A document with damaged bytes is refused, not read as other bytes.
    EXPECT_THROW(LvImage::fromJson(Json::parse(R"({"scale":1.0,"type":"bytes","data":"AA*="})")), JsonTypeError);
    EXPECT_THROW(LvImage::fromJson(Json::parse(R"({"scale":1.0,"img_bytes":"AAE"})")), JsonTypeError);
}

TEST(LvImage, EachLocalSourceKindLoads)
{
    QTemporaryDir dir;
    const QString pngPath = dir.filePath("a.png"), svgPath = dir.filePath("b.svg");
    {
        QFile f(pngPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(png({7, 5}));
        QFile s(svgPath);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        s.write(kSvg);
    }
    const struct {
        LvImage::Data data;
        LvImageType type;
        QSize pixels;
    } cases[] = {
        {png({7, 5}), LvImageType::bytes, {7, 5}},
        {LvImageFile{pngPath}, LvImageType::file, {7, 5}},
        {QString::fromUtf8(kSvg), LvImageType::svgString, {100, 50}},
        {kSvg, LvImageType::svgBytes, {100, 50}},
        {LvImageFile{svgPath}, LvImageType::svgFile, {100, 50}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(enumName(c.type).toStdString());
        auto image = entity(c.data, c.type);
        int calls = 0;
        image->imageBytesLoadComponent([&](const QByteArray &bytes) { calls += bytes.isEmpty() ? 0 : 1; });
        QString error;
        const QImage picture = load(image, &error);
        EXPECT_EQ(picture.size(), c.pixels) << error.toStdString();
        ASSERT_TRUE(image->imageBytes);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(load(image).size(), c.pixels);
        EXPECT_EQ(calls, 1) << "the callback is one-shot";
    }
}

TEST(LvImage, SvgTargetSizeKeepsTheRatioAtTheScale)
{
    const struct {
        std::optional<QSizeF> svgSize;
        double scale;
        QSize pixels;
    } cases[] = {
        {QSizeF(30, 20), 3, {120, 60}},
        {QSizeF(20, 30), 3, {60, 30}},
        {std::nullopt, 2, {200, 100}},
    };
    for (const auto &c : cases) {
        auto image = std::make_shared<LvImage>(QString::fromUtf8(kSvg), std::nullopt, std::nullopt,
                                               LvImageType::svgString, std::nullopt, c.scale, c.svgSize);
        const QImage picture = load(image);
        EXPECT_EQ(picture.size(), c.pixels);
        EXPECT_EQ(picture.devicePixelRatio(), c.scale);
    }
    QString error;
    EXPECT_TRUE(load(entity(QStringLiteral("<svg"), LvImageType::svgString), &error).isNull());
    EXPECT_TRUE(error.endsWith("is empty and cannot be loaded as an image.")) << error.toStdString();
}

TEST(LvImage, FilePathsFromDocumentsStayLocalAndKeepOnlyPictures)
{
    QTemporaryDir dir;
    const QString secret = dir.filePath("secret.txt");
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    for (const QString &path : {QStringLiteral("relative/a.png"), QStringLiteral("//host/share/a.png"),
                                QStringLiteral("\\\\host\\share\\a.png"), QStringLiteral("/dev/zero"), dir.path(),
                                dir.filePath("missing.png")}) {
        QString error;
        EXPECT_FALSE(LvImage::readLocalFile(path, &error)) << path.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // A readable file that is no picture fails, and its bytes never reach the document.
    auto image = entity(LvImageFile{secret}, LvImageType::file);
    EXPECT_TRUE(load(image).isNull());
    EXPECT_FALSE(image->imageBytes);
    EXPECT_TRUE(image->toJson()["img_bytes"].is_null());
}

TEST(LvImage, DownloadsOnceAndRetriesFailures)
{
    PictureServer server;
    ASSERT_NE(server.port, 0);
    auto network = std::make_shared<LvImage>(server.url("/a.png"), std::nullopt, std::nullopt, LvImageType::network);
    EXPECT_EQ(load(network).size(), QSize(12, 6));
    EXPECT_EQ(load(network).size(), QSize(12, 6));
    EXPECT_EQ(server.hits["/a.png"], 1);
    // The written entity carries the download; read back it loads without the network.
    const auto json = network->toJson();
    EXPECT_EQ(json["img_bytes"], png({12, 6}).toBase64().toStdString());
    auto offline = std::make_shared<LvImage>(LvImage::fromJson(json));
    EXPECT_EQ(load(offline).size(), QSize(12, 6));
    EXPECT_EQ(server.hits["/a.png"], 1);

    auto svg = entity(server.url("/b.svg"), LvImageType::svgNetwork);
    EXPECT_EQ(load(svg).size(), QSize(100, 50));
    EXPECT_EQ(server.hits["/b.svg"], 1) << "one download serves the picture and the kept bytes";
    EXPECT_EQ(svg->imageBytes, kSvg);

    for (const char *path : {"/missing.png", "/empty.png"}) {
        SCOPED_TRACE(path);
        auto failing = entity(server.url(path), LvImageType::network);
        QString error;
        EXPECT_TRUE(load(failing, &error).isNull());
        EXPECT_FALSE(failing->imageBytes);
        EXPECT_TRUE(load(failing).isNull());
        EXPECT_EQ(server.hits[path], 2) << "nothing is kept, so the next load asks again";
        if (QByteArray(path) == "/missing.png") {
            EXPECT_TRUE(error.contains("statusCode: 404")) << error.toStdString();
        }
    }
    auto scheme = entity(QStringLiteral("file:///etc/hostname"), LvImageType::network);
    EXPECT_TRUE(load(scheme).isNull());
    EXPECT_TRUE(settled(LvImageExtension::toUIImage(scheme)).result().isNull());
}

TEST(LvImage, TheScreenPictureOfAFailedLoadIsEmptyWhateverTheFailure)
{
    // A continuation stores whatever it threw: here a failure that is no std::exception, from the
    // callback that learns the loaded bytes.
    struct NoStdFailure {};
    auto image = entity(png({4, 2}), LvImageType::bytes);
    image->imageBytesLoadComponent([](const QByteArray &) { throw NoStdFailure{}; });
    const QFuture<QImage> shown = settled(LvImageExtension::toUIImage(image));
    ASSERT_TRUE(shown.isFinished());
    EXPECT_NO_THROW(EXPECT_TRUE(shown.result().isNull()));
}

TEST(LvImage, EqualityComparesWholeDataAndHashesAlike)
{
    const QByteArray bytes("\x01\x02\x03", 3);
    LvImage a(bytes, QStringLiteral("a"), std::nullopt, LvImageType::bytes);
    LvImage sameBytes(QByteArray("\x01\x02\x03", 3), QStringLiteral("b"), QStringLiteral("/b"), LvImageType::bytes);
    LvImage reordered(QByteArray("\x03\x02\x01", 3), std::nullopt, std::nullopt, LvImageType::bytes);
    EXPECT_TRUE(a.isEqual(sameBytes, true));
    EXPECT_EQ(a, sameBytes);
    EXPECT_EQ(a.hash(), sameBytes.hash()) << "a different name does not change the hash";
    EXPECT_FALSE(a.isEqual(reordered, true));

    LvImage url(QStringLiteral("/x.png"), std::nullopt, std::nullopt, LvImageType::file);
    LvImage file(LvImageFile{QStringLiteral("/x.png")}, std::nullopt, std::nullopt, LvImageType::file);
    EXPECT_FALSE(url.isEqual(file, true)) << "a text is not a file";
    LvImage scaled(bytes, std::nullopt, std::nullopt, LvImageType::bytes, std::nullopt, 3);
    EXPECT_NE(a, scaled);
    LvImage headed(bytes, std::nullopt, std::nullopt, LvImageType::bytes, LvImage::Headers{{"k", "v"}});
    EXPECT_NE(a, headed);
    EXPECT_EQ(headed, LvImage::fromJson(headed.toJson()));

    scaled.imageBytes = bytes;
    const LvImage copy = scaled.copy(QStringLiteral("bg.png"));
    EXPECT_EQ(copy.scale, 1.0);
    EXPECT_EQ(copy.name, QStringLiteral("bg.png"));
    EXPECT_EQ(copy.path, QStringLiteral("bg.png"));
    EXPECT_FALSE(copy.imageBytes);
    EXPECT_EQ(copy, a);
}

TEST(SvgCacheManager, AgeAndCountLimits)
{
    QTemporaryDir dir;
    SvgCacheManager cache(dir.path());
    EXPECT_TRUE(cache.folder().endsWith("/libCachedSvgData"));
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    cache.setClock([&] { return now; });
    auto url = [](int i) { return QUrl(QStringLiteral("https://cdn.example.com/%1.svg").arg(i)); };
    for (int i = 0; i <= SvgCacheManager::maxObjects; ++i) {
        cache.store(url(i), "<svg/>");
        now = now.addSecs(1);
    }
    EXPECT_EQ(cache.objectCount(), 500);
    EXPECT_FALSE(cache.cached(url(0))) << "the least recently used went";
    ASSERT_TRUE(cache.cached(url(1)));

    now = now.addSecs(SvgCacheManager::stalePeriodSeconds - 1);
    EXPECT_TRUE(cache.cached(url(1))) << "a use keeps an entry fresh";
    EXPECT_FALSE(cache.cached(url(2))) << "stale after 150 days without a use";
    cache.evict();
    EXPECT_EQ(cache.objectCount(), 1);
}

TEST(SvgCacheManager, LoaderDownloadsIntoTheCacheOnce)
{
    QTemporaryDir dir;
    PictureServer server;
    SvgCacheManager cache(dir.path());
    const QUrl url(server.url("/b.svg"));
    auto first = SvgCacheNetworkLoader(url, &cache).prepareMessage();
    auto overlapping = SvgCacheNetworkLoader(url, &cache).prepareMessage();
    EXPECT_EQ(settled(first).result(), kSvg);
    EXPECT_EQ(settled(overlapping).result(), kSvg);
    EXPECT_EQ(settled(SvgCacheNetworkLoader(url, &cache).prepareMessage()).result(), kSvg);
    EXPECT_EQ(server.hits["/b.svg"], 1);
    EXPECT_TRUE(QFile::exists(cache.fileFor(url)));
    for (const char *path : {"/missing.png", "/empty.png"}) {
        const QUrl failing(server.url(path));
        EXPECT_EQ(settled(SvgCacheNetworkLoader(failing, &cache).prepareMessage()).resultCount(), 0) << path;
        EXPECT_FALSE(QFile::exists(cache.fileFor(failing))) << path;
    }
}

TEST(ImageNode, NetworkSvgGoesThroughTheSvgCache)
{
    QTemporaryDir dir;
    // The program-wide cache is made at first use, under the temporary folder: keep it out of the real one.
    qputenv("TMPDIR", dir.path().toLocal8Bit());
    PictureServer server;
    ImageNodeArgs args;
    args.imageType = NodeImageType::networkSvg;
    args.content = server.url("/b.svg").toUtf8();
    ImageNode node(args, std::nullopt, {});
    auto first = node.init();
    auto second = node.init();
    settled(first);
    settled(second);
    EXPECT_EQ(node.image().size(), QSize(100, 50));
    ASSERT_TRUE(node.networkContent);
    EXPECT_EQ(QByteArray::fromBase64(*node.networkContent), kSvg);
    EXPECT_TRUE(QFile::exists(SvgCacheManager::instance().fileFor(QUrl(QString::fromUtf8(args.content)))));

    ImageNode again(args, std::nullopt, {});
    settled(again.init());
    EXPECT_EQ(again.image().size(), QSize(100, 50));
    EXPECT_EQ(server.hits["/b.svg"], 1) << "overlapping builds and a second node share one download";
}

TEST(ImageNode, DecodedBytesAreKeyedByADigestOfTheText)
{
    ImageNode::clearBytesCache();
    ImageNodeArgs args;
    args.content = "AAE=";
    ImageNode node(args, std::nullopt, {});
    EXPECT_EQ(node.getBinaryImage(), QByteArray("\x00\x01", 2));
    EXPECT_EQ(ImageNode::bytesCacheKeys(),
              QStringList("image_node_" + QCryptographicHash::hash("AAE=", QCryptographicHash::Sha256).toHex()));
    node.content = "AAE";
    EXPECT_EQ(node.getBinaryImage(), QByteArray()) << "cut-off base64 decodes to nothing";
}
