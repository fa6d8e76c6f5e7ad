// The PDF pane's screen: the drop zone and its drop rules, the page panel over the thumbnail strip, the
// strip's arrows, the zoom bar and the water mark's resize handle.
#include "views/home/pdf/view/pdf_page.h"

#include "views/home/index/home_panes.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/cache/credential_store.h"
#include "app/utils/locale_text_util.h"
#include "design/rotation_animation_tap.h"
#include "views/fill/template_nav_bar.h"
#include "views/home/pdf/page/pdf_page_util.h"
#include "views/home/pdf/view/pdf_content_bottom_menu.h"
#include "views/home/pdf/view/pdf_content_button.h"
#include "views/home/pdf/view/pdf_content_header.h"
#include "views/home/pdf/view/pdf_content_image.h"
#include "views/home/pdf/view/pdf_content_scale_bar.h"
#include "views/home/pdf/view/pdf_content_top_menu.h"
#include "views/home/pdf/view/pdf_empty.h"
#include "views/home/pdf/view/pdf_horizontal_scroll.h"
#include "views/home/pdf/view/pdf_images.h"
#include "views/home/pdf/page/pdf_scroll_controller.h"
#include "views/home/pdf/right_bar/pdf_right_bar.h"

#include "scripted_pdf_document.h"
#include "support/wait_until.h"

#include <QBuffer>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// PNG keeps colours exactly, so a test can compare a decoded pixel with the colour it put in. The
// buffer writes into the returned array and has to be open before the image is saved.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The tests share one data directory and the application's event bus, while the toasts are
// collected anew for each of them.
class PdfScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both statics are made once for the whole run, the directory first because opening the
        // cache needs its path. Later tests find the cache already open and do not start it again.
        static QTemporaryDir root;
        static const bool opened = [] {
            CacheUtil::init(root.path(), std::make_unique<MemoryCredentialStore>());
            return true;
        }();
        (void)opened;
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
    }
    // The sink holds a pointer to this fixture, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { AppOverlay::setToastSink({}); }

    // A shown pane of the home centre's width, with the given fixture opened and rendered to its end.
    std::unique_ptr<PdfPage> openedPage(const QString &fixture, QSize size = {1100, 760})
    {
        auto page = std::make_unique<PdfPage>(eventBus());
        page->resize(size);
        page->show();
        page->util()->loadData(fixturePdf(fixture));
        // Loading goes on after loadData() returns, so the wait asks both for the finished flag
        // and for at least one page. EXPECT is used because ASSERT would return without a value,
        // which this function cannot do.
        EXPECT_TRUE(waitUntil([&] { return page->util()->loadFinish() && !page->util()->images.isEmpty(); }));
        QCoreApplication::processEvents();
        return page;
    }

    QStringList toasts;
};

TEST_F(PdfScreenTest, DropZoneWithoutPagesThenPageAndThumbnails)
{
    PdfPage page(eventBus());
    page.resize(1100, 760);
    page.show();
    ASSERT_NE(page.emptyZone(), nullptr);
    EXPECT_EQ(page.pagePanel(), nullptr);
    EXPECT_EQ(page.images(), nullptr);
    // The zone takes the pane's height divided by 1.7, so 760 gives 447 after rounding.
    EXPECT_EQ(page.emptyZone()->height(), qRound(760 / 1.7));
    EXPECT_TRUE(page.navBar()->resetButton() == nullptr || page.navBar()->resetButton()->isHidden());
    ASSERT_NE(page.rightBar(), nullptr);
    EXPECT_EQ(page.rightBar()->width(), 280);
    EXPECT_FALSE(page.rightBar()->showsSettings());

    // A PDF handed over from the cloud documents arrives as a home-tab change carrying its bytes.
    auto bean = std::make_shared<TemplateBean>();
    bean->fun = AppFun::pdf;
    bean->title = QStringLiteral("invoice");
    bean->fileData = fixturePdf(QStringLiteral("pages_3.pdf"));
    eventBus().fire(HomeTabChangeEvent{SharedTemplate(bean)});
    // The panel with the thumbnails is null until there are pages, so it is tested before its
    // cells are counted. Three cells mean that the last page has arrived as well.
    ASSERT_TRUE(waitUntil([&] { return page.util()->loadFinish() && page.images() && page.images()->cells().size() == 3; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(page.emptyZone(), nullptr);
    ASSERT_NE(page.pagePanel(), nullptr);
    EXPECT_TRUE(page.pagePanel()->isVisible());
    EXPECT_TRUE(page.header()->contentImage()->isVisible());
    // The util reaches the widget on screen through this key, so the key has to point at the box
    // that was just built.
    EXPECT_EQ(page.util()->contentKey.data(), page.header()->contentImage());
    ASSERT_NE(page.navBar()->resetButton(), nullptr);
    EXPECT_FALSE(page.navBar()->resetButton()->isHidden());
    EXPECT_TRUE(page.rightBar()->showsSettings());
    EXPECT_EQ(page.images()->caption()->text(),
              QStringLiteral("Page 1 of 3"));
    // The label box keeps the label's ratio.
    const QSize box = page.header()->contentImage()->size();
    // The box has whole pixels while the paper ratio is a fraction, which is why a small
    // difference is allowed.
    EXPECT_NEAR(double(box.width()) / box.height(), page.util()->setting.paperWidth / page.util()->setting.paperHeight, 0.02);

    // Tapping the third cell makes it the current page; a change of user goes back to the drop zone.
    QTest::mouseClick(page.images()->cells().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page.util()->pageIndex == 3; }));
    eventBus().fire(UserChangeEvent{});
    ASSERT_TRUE(waitUntil([&] { return page.emptyZone() != nullptr; }));
    EXPECT_EQ(page.pagePanel(), nullptr);
}

TEST_F(PdfScreenTest, HomePaneKeepsItsDocumentAndZoomAcrossVisits)
{
    // The pane has to be installed before HomePanes can build it for this function. The first
    // build gets no earlier widget and so makes a new one.
    PdfPage::install(eventBus());
    HomePaneArgs args;
    args.fun = AppFun::pdf;
    std::unique_ptr<QWidget> built(HomePanes::build(args, nullptr));
    auto *page = qobject_cast<PdfPage *>(built.get());
    ASSERT_NE(page, nullptr);
    page->resize(1100, 760);
    page->show();
    page->util()->loadData(fixturePdf(QStringLiteral("pages_3.pdf")));
    ASSERT_TRUE(waitUntil([&] { return page->util()->loadFinish() && page->images(); }));
    // Position 1 in the strip is page 2, and one step of zoom leads from 100 to 110 percent. Both
    // differ from a freshly opened document, so a pane that was built again would be noticed.
    page->util()->onImagesTap(1);
    page->util()->onImageBig();
    ASSERT_TRUE(waitUntil([&] { return page->util()->pageIndex == 2; }));
    page->hide();
    // Coming back to the pane, even with a hand-over it heard before, brings the same page as it was left.
    args.templateBean = TemplateBean();
    args.templateBean->fun = AppFun::pdf;
    // Given the existing pane, build() hands back the same pointer. The unique pointer above
    // therefore remains its only owner, and nothing is deleted twice.
    EXPECT_EQ(HomePanes::build(args, page), page);
    page->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(page->util()->pageIndex, 2);
    EXPECT_EQ(page->util()->images.size(), 3);
    EXPECT_EQ(page->bottomMenu()->scaleBar()->percentLabel()->text(), QStringLiteral("110%"));
    EXPECT_EQ(page->images()->caption()->text(),
              QStringLiteral("Page 2 of 3"));
}

TEST_F(PdfScreenTest, DeleteButtonOnlyWithMoreThanOnePageAndZoomBarReadsPercent)
{
    {
        auto page = openedPage(QStringLiteral("pages_1.pdf"));
        ASSERT_NE(page->bottomMenu(), nullptr);
        EXPECT_EQ(page->bottomMenu()->deleteButton(), nullptr);
    }
    auto page = openedPage(QStringLiteral("pages_3.pdf"));
    ASSERT_NE(page->bottomMenu()->deleteButton(), nullptr);
    // The fitted size is kept as the measure for both checks: one step smaller is 0.9 of its
    // width, give or take a pixel of rounding, and fitting again must restore it exactly.
    const QSize fitted = page->header()->contentImage()->size();
    page->util()->onImageSmall();
    EXPECT_EQ(page->bottomMenu()->scaleBar()->percentLabel()->text(), QStringLiteral("90%"));
    // The box shrinks around its centre.
    EXPECT_NEAR(page->header()->contentImage()->width(), fitted.width() * 0.9, 1);
    page->util()->onImageFit();
    EXPECT_EQ(page->bottomMenu()->scaleBar()->percentLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(page->header()->contentImage()->size(), fitted);
}

TEST_F(PdfScreenTest, ThumbnailArrowsShowWhenTheRowReachesTheStripWidth)
{
    PdfScrollController scroll;
    struct Case {
        int width;
        bool arrows;
    };
    // Seven cells and six gaps need 564 pixels.
    for (const Case c : {Case{600, false}, Case{565, false}, Case{564, true}, Case{563, true}}) {
        PdfImages images(&scroll);
        PdfImagesArgs args;
        args.pageCount = 7;
        args.pageIndex = 1;
        images.apply(args);
        images.resize(c.width, 120);
        images.show();
        QCoreApplication::processEvents();
        // The state on screen and the static rule are checked with the same numbers, so the two
        // cannot drift apart.
        EXPECT_EQ(images.arrowsShown(), c.arrows) << c.width;
        EXPECT_EQ(PdfImages::needsArrows(7, c.width), c.arrows) << c.width;
    }

    // Each arrow moves the row by one cell and one gap.
    PdfImages images(&scroll);
    // Twelve cells are far wider than 400 pixels, so the row has room to move by a whole step.
    PdfImagesArgs args;
    args.pageCount = 12;
    args.pageIndex = 1;
    images.apply(args);
    images.resize(400, 120);
    images.show();
    QCoreApplication::processEvents();
    QTest::mouseClick(images.nextArrow(), Qt::LeftButton);
    // The offset is waited for and not read at once after the click. When the strip has arrived,
    // the shared controller must report the same place.
    ASSERT_TRUE(waitUntil([&] { return images.strip()->offset() == PdfImages::kCell + PdfImages::kGap; }));
    EXPECT_EQ(scroll.offset(), PdfImages::kCell + PdfImages::kGap);
    QTest::mouseClick(images.previousArrow(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return images.strip()->offset() == 0; }));
}

TEST_F(PdfScreenTest, OriginEffectShowsPagesGreyOtherEffectsAsStored)
{
    const QByteArray red = pngOf({8, 4}, QColor(200, 40, 40));
    // The picture is the same for each effect, so a difference in the result can only come from
    // the effect. The pixel read lies well inside the 8 by 4 image.
    for (qint64 effect : {0, 1, 2}) {
        const QColor shown = PdfImages::showImage(red, effect).pixelColor(3, 2);
        if (effect == PdfImages::kOriginEffect) {
            EXPECT_EQ(shown.red(), shown.green()) << effect;
            EXPECT_EQ(shown.green(), shown.blue()) << effect;
            // Grey of the page's own luminosity, not black or white.
            EXPECT_GT(shown.red(), 40) << effect;
            EXPECT_LT(shown.red(), 200) << effect;
        } else {
            EXPECT_EQ(shown, QColor(200, 40, 40)) << effect;
        }
    }
}

TEST_F(PdfScreenTest, DroppedFilesOnlyPdfByExactExtensionAndTheDragTint)
{
    QTemporaryDir dir;
    const QString refused = dir.filePath(QStringLiteral("scan.Pdf"));
    const QString taken = dir.filePath(QStringLiteral("label.PDF"));
    const QByteArray pdf = fixturePdf(QStringLiteral("pages_1.pdf"));
    // Both files get the same PDF bytes, so only the spelling of the extension can decide between
    // them.
    for (const QString &path : {refused, taken}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pdf);
    }
    QStringList dropped;
    QByteArray droppedBytes;
    // The zone hands over the bytes with the name, and a refused file must not reach this callback
    // at all. An absent value is stored as an empty array and would fail the comparison with the
    // file's bytes.
    PdfEmpty empty([] {}, [&](const std::optional<QByteArray> &bytes, const QString &name, const QString &) {
        dropped << name;
        droppedBytes = bytes.value_or(QByteArray());
    });
    empty.resize(600, 400);
    empty.show();

    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(refused), QUrl::fromLocalFile(taken)});
    // The event only points to the mime data, which therefore has to live as long as the events
    // that use it. The drag carries copies of file addresses and not the files' contents.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&empty, &enter);
    EXPECT_TRUE(empty.isDragging());
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&empty, &leave);
    EXPECT_FALSE(empty.isDragging());

    // Only the first of the dropped files counts, and "Pdf" is not one of the PDF extensions.
    QCoreApplication::sendEvent(&empty, &enter);
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&empty, &drop);
    EXPECT_FALSE(empty.isDragging());
    // The refused file gives one hint, and the good file behind it is not tried in its place.
    EXPECT_EQ(toasts, QStringList{LocaleTextUtil::text(QStringLiteral("hint_pdf_pick_type"))});
    EXPECT_TRUE(dropped.isEmpty());

    // The addresses go in directly here, without drag events. The name arrives with its extension,
    // and the toast count stays at 1 because an accepted file gives no hint.
    empty.dropUrls({QUrl::fromLocalFile(taken)});
    EXPECT_EQ(dropped, QStringList{QStringLiteral("label.PDF")});
    EXPECT_EQ(droppedBytes, pdf);
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(PdfScreenTest, WaterMarkHandleResizesKeepingTheRatio)
{
    auto page = openedPage(QStringLiteral("pages_1.pdf"));
    PdfPageUtil &util = *page->util();
    // The picture is twice as wide as it is high and the mark starts at 100 by 50, so the ratio to
    // keep is 2 to 1 from the start.
    util.setting.editWaterData = pngOf({200, 100}, Qt::red);
    util.setting.waterData = util.setting.editWaterData;
    util.setting.water_x = 30;
    util.setting.water_y = 40;
    util.setting.waterMark_width = 100;
    util.setting.waterMark_height = 50;
    // The frame with its handles shows in edit mode, and updateUI() brings the values set above to
    // the screen.
    util.waterEdit = true;
    util.updateUI();
    PdfContentImage *image = page->header()->contentImage();
    PdfWaterFrame *frame = image->waterFrame();
    ASSERT_TRUE(frame->isVisible());
    EXPECT_EQ(util.waterKey.data(), frame);
    // The stored scale width is the width of the box itself, so the scale is 1 and the stored
    // numbers can be compared with pixels directly.
    EXPECT_NEAR(util.setting.waterScaleWidth, image->width(), 0.5);
    EXPECT_EQ(image->water().waterScale, 1);
    // The frame sits at the stored place plus its margin, and is the picture plus 24.
    EXPECT_EQ(frame->geometry(), QRect(30, 40, 124, 74));
    ASSERT_TRUE(frame->scaleHandle()->isVisible());

    const QPoint grip(10, 10);
    QTest::mousePress(frame->scaleHandle(), Qt::LeftButton, {}, grip);
    // Ten pixels to the right make the mark 110 wide, and the height follows the ratio to 55. With
    // 24 added the frame becomes 134 by 79.
    QTest::mouseMove(frame->scaleHandle(), grip + QPoint(10, 0));
    QTest::mouseRelease(frame->scaleHandle(), Qt::LeftButton, {}, frame->scaleHandle()->mapFromGlobal(
                                                                       frame->scaleHandle()->mapToGlobal(grip)));
    EXPECT_DOUBLE_EQ(image->water().waterWidth, 110);
    EXPECT_DOUBLE_EQ(image->water().waterHeight, 55);
    EXPECT_EQ(frame->size(), QSize(134, 79));

    // Far to the left each side stops at 15.
    QTest::mousePress(frame->scaleHandle(), Qt::LeftButton, {}, grip);
    // The lower limit goes before the ratio: a mark 15 wide would be 7.5 high at 2 to 1, but the
    // height stops at 15 too and the mark becomes square.
    QTest::mouseMove(frame->scaleHandle(), grip - QPoint(500, 0));
    QTest::mouseRelease(frame->scaleHandle(), Qt::LeftButton, {}, grip);
    EXPECT_DOUBLE_EQ(image->water().waterWidth, 15);
    EXPECT_DOUBLE_EQ(image->water().waterHeight, 15);

    // The picture itself moves the frame; the remove handle deletes the mark.
    const QPoint before = frame->pos();
    // Points are relative to the frame, so the drag from 12, 14 to 32, 19 is a shift of 20 and 5,
    // and the frame's position must change by just that.
    QTest::mousePress(frame, Qt::LeftButton, {}, QPoint(12, 14));
    QTest::mouseMove(frame, QPoint(32, 19));
    QTest::mouseRelease(frame, Qt::LeftButton, {}, QPoint(32, 19));
    EXPECT_EQ(frame->pos(), before + QPoint(20, 5));
    QTest::mouseClick(frame->removeHandle(), Qt::LeftButton);
    // Removing the mark empties the optional picture itself and hides the frame. The frame widget
    // stays in place, so its pointer can still be asked.
    EXPECT_FALSE(util.setting.editWaterData.has_value());
    EXPECT_FALSE(frame->isVisible());
}

} // namespace
