/*
 * Loads pictures through the image widgets and their disk caches from an HTTP server inside the
 * test process, and checks which strings count as web addresses. The fixture gives each of its
 * tests a fresh folder, server and pair of caches, so hit and object counts start at zero. A
 * raster request goes from the widget to the cache named in its options and on to the server,
 * while SVG documents go through a source function shared by all the widgets. The server answers
 * from the test thread's event loop, so a test has to wait by running that loop, never by
 * blocking.
 */
#include "design/bn_network_image.h"
#include "design/bn_network_local_image.h"
#include "design/font_image_cache_manager.h"
#include "design/image_cache_manager.h"
#include "ostrel/url_check.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QLabel>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// A loopback server with a PNG, an SVG document, a missing picture and an empty body, counting requests per path.
class ImageServer {
public:
    // The PNG bytes must be complete before the routes are set up, because each route takes its
    // own copy of the body.
    ImageServer()
    {
        QImage image(8, 4, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        // The drawing is twice as wide as it is high, which the fitting check in the SVG test
        // relies on.
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="50">)"
                               R"(<rect width="100" height="50" fill="#00f"/></svg>)";
        route("/a.png", "image/png", png);
        route("/b.png", "image/png", png);
        route("/c.png", "image/png", png);
        // The same document under three spellings, so that the hits of each spelling are counted
        // apart.
        route("/shape.SVG", "image/svg+xml", svg);
        route("/shape.svg", "image/svg+xml", svg);
        route("/shape.Svg", "image/svg+xml", svg);
        route("/empty.png", "image/png", QByteArray());
        // This path needs its own handler because route() answers with a success status, even for
        // an empty body.
        server.route("/missing.png", [this] {
            ++hits["/missing.png"];
            return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 asks the system for a free port. The result stays 0 when listening fails, and
        // SetUp stops the test on that.
        port = server.listen(QHostAddress::LocalHost, 0);
    }
    QString url(const QString &path) const { return QString("http://127.0.0.1:%1%2").arg(port).arg(path); }

    QHttpServer server;
    quint16 port = 0;
    QByteArray png;
    // Reading a path that was never requested gives 0, so a test can check for no requests without
    // adding the key first.
    QHash<QString, int> hits;

private:
    // The handler runs long after this call returns, so it holds copies of its arguments. It
    // reaches the counter through this, so the server object must not move.
    void route(const QString &path, const QByteArray &type, const QByteArray &body)
    {
        server.route(path, [this, path, type, body] {
            ++hits[path];
            return QHttpServerResponse(type, body);
        });
    }
};

// Members are destroyed in reverse order, so both caches are gone before the temporary folder they
// write to is removed.
class NetworkImageTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body. The SVG source is static and captures this
    // fixture, so it is set again for each test.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_NE(server.port, 0);
        BNNetworkImage::setSvgSource([this](const QUrl &url) { return svgCache.fetch(url); });
    }
    // Without this reset, the static source would keep pointing at the svgCache of a destroyed
    // fixture.
    void TearDown() override { BNNetworkImage::setSvgSource({}); }

    // True only means that loading has ended, perhaps in failure, so callers still check which
    // state was reached. False means 60 seconds went by.
    static bool waitForState(BNNetworkImage &image)
    {
        return QTest::qWaitFor([&] { return image.state() != BNNetworkImage::State::loading; }, 60000);
    }
    // A fetch that fails finishes without a result, and result() may not be called then. The count
    // is checked first and such a future becomes nullopt, which differs from an empty byte array.
    static std::optional<QByteArray> await(QFuture<QByteArray> future)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return future.isFinished(); }, 60000));
        return future.resultCount() > 0 ? std::optional<QByteArray>(future.result()) : std::nullopt;
    }

    QTemporaryDir dir;
    ImageServer server;
    // With room for 2 objects, a third store is enough to force an eviction. Files count as stale
    // from an age of 3600 seconds.
    ImageCacheManager cache{{"test_images", 3600, 2}, dir.path()};
    ImageCacheManager svgCache{{"test_svg", 3600, 10}, dir.path()};
};

TEST(UrlCheckTest, WebAddressTable)
{
    struct Case {
        const char *text;
        bool web;
    };
    // A scheme may be absent or in capitals, but a dotted ending alone is not enough: a drive path
    // ending in ".com" has to stay a local file.
    const Case cases[] = {
        {"https://cdn.example.com/a/b.png", true},
        {"HTTP://Example.COM", true},
        {"ftps://files.example.net:21/x", true},
        {"ftp://files.example.org", true},
        {"www.example.com/a?x=1", true},
        {"cdn.example.com:8080/p.png", true},
        {"http://example.toolong/x", false},      // last part of 7 letters
        {"http://example.c/x", false},            // last part of 1 letter
        {"http://example.com:123456/x", false},   // port of 6 digits
        {"file://host.example.com/x", false},
        {"C:\\Users\\me\\a.png", false},
        {"c:/Users/me/logo.com", false},
        {"/home/me/a.png", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(UrlCheck::isWebAddress(c.text), c.web) << c.text;
}

TEST_F(NetworkImageTest, CacheServesFromDiskAfterTheFirstDownload)
{
    // The first fetch is finished before the second starts, so a single hit means the second was
    // answered from disk and did not merely join a running download.
    const QUrl url(server.url("/a.png"));
    EXPECT_EQ(await(cache.fetch(url)), server.png);
    EXPECT_EQ(await(cache.fetch(url)), server.png);
    EXPECT_EQ(server.hits["/a.png"], 1);
    EXPECT_TRUE(QFile::exists(cache.fileFor(url)));
    EXPECT_TRUE(cache.folder().endsWith("/test_images"));
}

TEST_F(NetworkImageTest, FailedDownloadsAreNotCached)
{
    // One path answers with an error status, the other with success and no bytes. Both must end
    // without a result and leave no file behind.
    for (const char *path : {"/missing.png", "/empty.png"}) {
        SCOPED_TRACE(path);
        const QUrl url(server.url(path));
        EXPECT_EQ(await(cache.fetch(url)), std::nullopt);
        EXPECT_EQ(await(cache.fetch(url)), std::nullopt);
        EXPECT_EQ(server.hits[path], 2) << "each use asks again";
        EXPECT_FALSE(QFile::exists(cache.fileFor(url)));
    }
}

TEST_F(NetworkImageTest, EvictionKeepsTheObjectLimitAndDropsStaleEntries)
{
    const QUrl a("https://x.example.com/a"), b("https://x.example.com/b"), c("https://x.example.com/c");
    // Sets back the file's modification time, by which the cache judges both the last use and
    // staleness. ReadWrite opens the file without truncating it, so the stored bytes survive.
    auto age = [&](const QUrl &url, qint64 secondsAgo) {
        QFile file(cache.fileFor(url));
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-secondsAgo), QFileDevice::FileModificationTime);
    };
    // At 30 seconds a is older than b at 20, so without the use below a would be dropped. The use
    // makes it the newest, and when c brings the count to 3 it is b that goes.
    cache.store(a, "A");
    age(a, 30);
    cache.store(b, "B");
    age(b, 20);
    ASSERT_TRUE(cache.cached(a)); // a use makes a the most recent
    cache.store(c, "C");
    EXPECT_EQ(cache.objectCount(), 2);
    EXPECT_TRUE(cache.cached(a));
    EXPECT_FALSE(cache.cached(b)) << "the least recently used goes first";
    EXPECT_TRUE(cache.cached(c));

    // The limit itself already counts as stale: 3600 seconds is too old for c, while 3599 keeps a,
    // so one object is left after evict().
    age(c, 3600);
    EXPECT_FALSE(cache.cached(c)) << "stale after the stale period";
    age(a, 3599);
    cache.evict();
    EXPECT_EQ(cache.objectCount(), 1);
}

TEST_F(NetworkImageTest, FontImageCacheIsOneInstanceWithItsLimits)
{
    // Addresses are compared, not settings, because the font cache and the default cache must be
    // two separate objects.
    ImageCacheManager &first = FontImageCacheManager::instance();
    EXPECT_EQ(&first, &FontImageCacheManager::instance());
    EXPECT_EQ(first.config().key, "font_image_cache");
    // 62208000 seconds are 720 days.
    EXPECT_EQ(first.config().stalePeriodSeconds, 62208000);
    EXPECT_EQ(first.config().maxObjects, 20000);
    EXPECT_NE(&first, &ImageCacheManager::defaultManager());
    EXPECT_EQ(ImageCacheManager::defaultManager().config().key, "libCachedImageData");
}

TEST_F(NetworkImageTest, EmptyAddressTakesItsSizeAndDrawsNothing)
{
    BNNetworkImageOptions options;
    options.width = 30;
    options.height = 20;
    // An empty address is settled in the constructor, so the state can be read without waiting.
    BNNetworkImage image("", options);
    EXPECT_EQ(image.state(), BNNetworkImage::State::empty);
    EXPECT_EQ(image.sizeHint(), QSize(30, 20));
    EXPECT_EQ(image.shownView(), nullptr);

    options.errorView = new QLabel("error");
    BNNetworkImage withError("", options);
    EXPECT_EQ(withError.shownView(), options.errorView) << "the error view when there is no placeholder";
}

TEST_F(NetworkImageTest, SvgSpellingsDecideVectorOrRaster)
{
    // Only all-lower and all-upper spellings count as SVG, and a query after the extension does
    // not hide it.
    EXPECT_TRUE(BNNetworkImage::isSvgAddress("https://a.example.com/x.SVG"));
    EXPECT_TRUE(BNNetworkImage::isSvgAddress("https://a.example.com/x.svg?v=2"));
    EXPECT_FALSE(BNNetworkImage::isSvgAddress("https://a.example.com/x.Svg"));
    EXPECT_FALSE(BNNetworkImage::isSvgAddress("https://a.example.com/x.png"));

    BNNetworkImageOptions options;
    options.width = 40;
    options.height = 40;
    options.cacheManager = &cache;
    BNNetworkImage vector(server.url("/shape.SVG"), options);
    ASSERT_TRUE(waitForState(vector));
    EXPECT_EQ(vector.state(), BNNetworkImage::State::vector);
    // The 100 by 50 drawing is scaled by 0.4, the smaller of 40/100 and 40/50, to 40 by 20. The 20
    // points left over in height are halved, which puts the top at 10.
    vector.resize(40, 40);
    EXPECT_EQ(vector.pictureRect(), QRectF(0, 10, 40, 20)) << "fitted to contain, centred";
    EXPECT_EQ(server.hits["/shape.SVG"], 1);
    EXPECT_EQ(cache.objectCount(), 0) << "SVG documents use their own cache";

    // The body is the same SVG document as before; the address alone sends it down the raster
    // path.
    BNNetworkImage mixedCase(server.url("/shape.Svg"), options);
    ASSERT_TRUE(waitForState(mixedCase));
    EXPECT_EQ(mixedCase.state(), BNNetworkImage::State::raster) << "a mixed-case extension is taken as raster";
    EXPECT_EQ(cache.objectCount(), 1) << "and goes through the raster cache";
}

TEST_F(NetworkImageTest, RasterImageLoadsThroughItsCacheManager)
{
    BNNetworkImageOptions options;
    options.cacheManager = &cache;
    options.placeholder = new QLabel("loading");
    BNNetworkImage image(server.url("/b.png"), options);
    // The answer cannot arrive before the event loop runs, so the widget is still loading here and
    // shows its placeholder.
    EXPECT_EQ(image.state(), BNNetworkImage::State::loading);
    EXPECT_EQ(image.shownView(), options.placeholder);
    ASSERT_TRUE(waitForState(image));
    EXPECT_EQ(image.state(), BNNetworkImage::State::raster);
    EXPECT_EQ(image.shownView(), nullptr);
    EXPECT_EQ(image.rasterImage().size(), QSize(8, 4));
    // The 8 by 4 picture keeps its size and is centred: (20 - 8) / 2 = 6 from the left and (20 -
    // 4) / 2 = 8 from the top.
    image.resize(20, 20);
    EXPECT_EQ(image.pictureRect(), QRectF(6, 8, 8, 4)) << "raster images are not enlarged";
    EXPECT_EQ(cache.objectCount(), 1);
}

TEST_F(NetworkImageTest, FailedRasterShowsErrorViewElsePlaceholder)
{
    BNNetworkImageOptions options;
    options.cacheManager = &cache;
    options.placeholder = new QLabel("loading");
    options.errorView = new QLabel("broken");
    BNNetworkImage withError(server.url("/missing.png"), options);
    ASSERT_TRUE(waitForState(withError));
    EXPECT_EQ(withError.state(), BNNetworkImage::State::failed);
    EXPECT_EQ(withError.shownView(), options.errorView);

    // Without an error view, the placeholder shown while loading is still there after the failure.
    BNNetworkImageOptions placeholderOnly;
    placeholderOnly.cacheManager = &cache;
    placeholderOnly.placeholder = new QLabel("loading");
    BNNetworkImage fallback(server.url("/missing.png"), placeholderOnly);
    ASSERT_TRUE(waitForState(fallback));
    EXPECT_EQ(fallback.shownView(), placeholderOnly.placeholder);
}

TEST_F(NetworkImageTest, LocalImagePrefersBytesAndNeverFetchesAMissingPath)
{
    QImage image(3, 3, QImage::Format_ARGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    // The address has a working route serving an 8 by 4 picture, so a size of 3 by 3 proves that
    // the given bytes were used.
    BNNetworkLocalImage fromBytes(server.url("/c.png"), bytes);
    EXPECT_EQ(fromBytes.state(), BNNetworkLocalImage::State::bytes);
    EXPECT_EQ(fromBytes.image().size(), QSize(3, 3));

    // The file name looks like a host, yet the path must be treated as a local file and must not
    // turn into a download when nothing is found there.
    BNNetworkLocalImage missing(dir.filePath("nowhere/cdn.example.com.png"));
    // The look at the disk runs on a worker and may already be over.
    EXPECT_TRUE(missing.state() == BNNetworkLocalImage::State::checkingFile
                || missing.state() == BNNetworkLocalImage::State::missingFile);
    ASSERT_TRUE(QTest::qWaitFor([&] { return missing.state() != BNNetworkLocalImage::State::checkingFile; }, 60000));
    EXPECT_EQ(missing.state(), BNNetworkLocalImage::State::missingFile);
    EXPECT_EQ(missing.networkImage(), nullptr);

    const QString path = dir.filePath("logo.png");
    ASSERT_TRUE(image.save(path));
    BNNetworkLocalImage local(path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return local.state() != BNNetworkLocalImage::State::checkingFile; }, 60000));
    EXPECT_EQ(local.state(), BNNetworkLocalImage::State::file);
    EXPECT_EQ(local.image().size(), QSize(3, 3));

    // Only a named host counts as a web address; the test server stands in as its proxy, so the test
    // stays off the internet and its request is answered before the process ends.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server.port));
    // The proxy has to be in place before this line, since the constructor may start the request.
    // A request sent through it reaches the test server as /b.png, which has a route.
    BNNetworkLocalImage web("http://cdn.example.com/b.png");
    EXPECT_EQ(web.state(), BNNetworkLocalImage::State::network);
    ASSERT_NE(web.networkImage(), nullptr);
    // The result is kept and asserted only after the proxy is reset. A failing ASSERT returns at
    // once and would leave the proxy set for the tests that follow.
    const bool answered = waitForState(*web.networkImage());
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    ASSERT_TRUE(answered);
    // Raster, whether answered now or from the application's disk cache of an earlier run.
    EXPECT_EQ(web.networkImage()->state(), BNNetworkImage::State::raster);
    // Checked last, after the event loop has run several times, so a late request for the picture
    // given as bytes would have been counted.
    EXPECT_EQ(server.hits["/c.png"], 0);
}
