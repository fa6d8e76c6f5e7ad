// The image viewer: entries of every kind in one list, paging by the buttons, the zoom bounds.
#include "support/api_server_fixture.h"
#include "support/png_bytes.h"
#include "support/served_object.h"
#include "support/wait_until.h"
#include "views/image/preview/image_preview_page.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

// The caller owns the page and puts it in a unique_ptr. Events are processed twice so that work
// queued while the page is being shown can run as well before a test reads visibility or geometry.
ImagePreviewPage *openPage(const ImagePreviewBean &bean)
{
    auto *page = new ImagePreviewPage(bean);
    page->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return page;
}

} // namespace

TEST(ImagePreviewTest, showsAddressFileAndBytesInOneList)
{
    TestApiServer server;
    ASSERT_TRUE(server.start());
    const QString address = serveObject(server, "feedback/shot.png", pngBytes(solidImage({40, 20}, Qt::red)));
    QTemporaryDir localDir;
    const QString file = localDir.filePath("local.png");
    ASSERT_TRUE(solidImage({30, 30}, Qt::green).save(file));

    // The three pictures differ in size, 40 by 20, 30 by 30 and 10 by 50, so an entry shown in the
    // wrong place would be noticed by its size alone.
    ImagePreviewBean bean{0, {address, file, pngBytes(solidImage({10, 50}, Qt::blue))}};
    std::unique_ptr<ImagePreviewPage> page(openPage(bean));
    ImagePreviewPager *pager = page->pager();
    ASSERT_EQ(pager->count(), 3);
    EXPECT_EQ(ImagePreviewItem::sourceOf(address), ImagePreviewItem::Source::network);
    EXPECT_EQ(ImagePreviewItem::sourceOf(file), ImagePreviewItem::Source::file);
    EXPECT_EQ(ImagePreviewItem::sourceOf(QByteArray("x")), ImagePreviewItem::Source::bytes);
    // The address is still loading right after opening, since its answer needs the event loop.
    // Only this entry is waited for; the file and the bytes must be there by the time it is done.
    EXPECT_TRUE(pager->item(0)->isLoading());
    ASSERT_TRUE(waitUntil([&] { return !pager->item(0)->isLoading(); }));
    EXPECT_EQ(pager->item(0)->image().size(), QSize(40, 20));
    EXPECT_EQ(pager->item(0)->image().pixelColor(5, 5), QColor(Qt::red));
    EXPECT_EQ(pager->item(1)->image().size(), QSize(30, 30));
    EXPECT_EQ(pager->item(2)->image().size(), QSize(10, 50));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(pager->item(i)->hasFailed()) << i;
}

TEST(ImagePreviewTest, aMissingFileOrBrokenAddressShowsTheErrorPicture)
{
    TestApiServer server;
    ASSERT_TRUE(server.start());
    ImagePreviewBean bean{0, {server.origin() + "/oss/none.png", QStringLiteral("/no/such/file.png")}};
    std::unique_ptr<ImagePreviewPage> page(openPage(bean));
    // The missing file is known to have failed as soon as the page is open, without a wait. The
    // address fails only when the request has ended, so its loading state is awaited first.
    EXPECT_TRUE(page->pager()->item(1)->hasFailed());
    ASSERT_TRUE(waitUntil([&] { return !page->pager()->item(0)->isLoading(); }));
    EXPECT_TRUE(page->pager()->item(0)->hasFailed());
}

TEST(ImagePreviewTest, buttonsFollowTheIndex)
{
    const QByteArray bytes = pngBytes(solidImage({8, 8}, Qt::black));
    {
        // A single picture leaves nowhere to go, so both buttons stay hidden. The block closes
        // this page before the next one opens.
        std::unique_ptr<ImagePreviewPage> page(openPage({0, {bytes}}));
        EXPECT_FALSE(page->previousButton()->isVisible());
        EXPECT_FALSE(page->nextButton()->isVisible());
    }
    std::unique_ptr<ImagePreviewPage> page(openPage({0, {bytes, bytes, bytes}}));
    EXPECT_FALSE(page->previousButton()->isVisible());
    EXPECT_TRUE(page->nextButton()->isVisible());
    // The index and the buttons change with the click itself, while the strip may still be moving,
    // so no wait is needed between the two clicks.
    page->nextButton()->click();
    EXPECT_EQ(page->bean().index, 1);
    EXPECT_TRUE(page->previousButton()->isVisible());
    EXPECT_TRUE(page->nextButton()->isVisible());
    page->nextButton()->click();
    EXPECT_EQ(page->bean().index, 2);
    EXPECT_TRUE(page->previousButton()->isVisible());
    EXPECT_FALSE(page->nextButton()->isVisible());
    // The strip ends on the page shown once the move is over.
    ASSERT_TRUE(waitUntil([&] {
        return page->pager()->item(2)->mapTo(page->pager(), QPoint(0, 0)) == QPoint(0, 0);
    }));
    page->previousButton()->click();
    EXPECT_EQ(page->bean().index, 1);
}

TEST(ImagePreviewTest, startIndexOutOfRangeIsKeptInside)
{
    const QByteArray bytes = pngBytes(solidImage({8, 8}, Qt::black));
    // Index 7 with two entries is pulled back to the last one, 1, and the next button is hidden as
    // it would be after paging there.
    std::unique_ptr<ImagePreviewPage> page(openPage({7, {bytes, bytes}}));
    EXPECT_EQ(page->bean().index, 1);
    EXPECT_FALSE(page->nextButton()->isVisible());
}

TEST(ImagePreviewTest, zoomStaysBetweenHalfAndFiveTimesTheFittedSize)
{
    std::unique_ptr<ImagePreviewPage> page(openPage({0, {pngBytes(solidImage({200, 100}, Qt::black))}}));
    ImagePreviewItem *item = page->pager()->item(0);
    const QRectF fitted = item->pictureRect();
    ASSERT_GT(fitted.width(), 0);
    // The larger of the two ratios is exactly 1: the fitted picture touches the page's edges in
    // one direction and stays within them in the other, also when it has to be enlarged for that.
    EXPECT_DOUBLE_EQ(std::max(fitted.width() / item->width(), fitted.height() / item->height()), 1.0);
    // Forty notches are meant to run well past the upper bound, so the zoom must stop there
    // instead of growing with every further event.
    for (int i = 0; i < 40; ++i) {
        QWheelEvent wheel(item->rect().center(), item->mapToGlobal(item->rect().center()), {}, QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(item, &wheel);
    }
    EXPECT_DOUBLE_EQ(item->zoom(), ImagePreviewItem::kMaxZoom);
    EXPECT_NEAR(item->pictureRect().width(), fitted.width() * 5, 0.01);
    // Set directly, a zoom far below the range is raised to the lower bound instead of being
    // refused, and the picture is then half its fitted width.
    item->setZoom(0.01);
    EXPECT_DOUBLE_EQ(item->zoom(), ImagePreviewItem::kMinZoom);
    EXPECT_NEAR(item->pictureRect().width(), fitted.width() / 2, 0.01);
    // Shrunk below the page, the picture stays centred.
    EXPECT_NEAR(item->pictureRect().center().x(), item->width() / 2.0, 0.01);
}
