// The PDF page's editing and sending on the fixture PDFs: crop and split of one or all pages, the automatic
// split, the print effect, the water mark, the label size kinds, and the hand-over to the PDF preview, with
// the editor dialogs scripted through the registry's builders.
#include "views/home/pdf/page/pdf_page_util.h"

#include "app/generated/app_translation.h"
#include "app/utils/app_events.h"
#include "app/utils/app_frame.h"
#include "app/utils/app_limit.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/pick_util.h"
#include "print/home_pdf_frame.h"
#include "print/pdf_image_util.h"
#include "views/dialog/deal_images_dialog.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/pdf_water_text_dialog.h"
#include "views/dialog/progress_counter_view.h"
#include "views/image/edit/image_edit_bean.h"
#include "views/image/edit/image_edit_info.h"

#include "design/bn_alert_dialog.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_card.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_single_picker_widget.h"
#include "design/bn_text_controller.h"
#include "scripted_pdf_document.h"
#include "support/wait_until.h"
#include "views/dialog/dialog_fixture.h"

#include <QImage>
#include <QPainter>
#include <QPromise>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace pdf_edit_test {

QByteArray pngOf(const QImage &image)
{
    return PdfImageUtil::covertImage(image);
}

// Comparisons with == need both images in one pixel format, so whatever the PNG stored is brought
// to RGB32 first. Bytes that do not decode give a null image of size 0 x 0.
QImage decode(const QByteArray &bytes)
{
    return QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
}

// White with black blocks: one per rectangle.
QByteArray blocks(QSize size, const QList<QRect> &rects)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRect &rect : rects)
        painter.fillRect(rect, Qt::black);
    // Painting has to be over before the image is encoded, so the painter is closed here and not
    // left to its destructor, which would run after the return value is made.
    painter.end();
    return pngOf(image);
}

// Single dots far apart in the corners: content, but nothing the automatic split can cut out.
QByteArray cornerDots()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (const QPoint at : {QPoint(10, 10), QPoint(190, 10), QPoint(10, 190), QPoint(190, 190)})
        image.setPixel(at, qRgb(0, 0, 0));
    return pngOf(image);
}

// Drives one PdfPageUtil without the real page around it. A test puts pages in through open() or
// pages(), stores what the editor should answer, starts an action and waits for it with run(). The
// editors answer by themselves, and what would go to the preview collects in previews.
class PdfPageEditTest : public DialogFixture {
protected:
    PdfPageUtil util{eventBus()};
    int rebuilds = 0;
    // Read when the editor opens, so a test sets it before starting the action. An invalid
    // QVariant stands for an editor closed without an answer.
    QVariant imageEditAnswer;
    QVariant aiAnswer;
    // One record for each opening of the PDF preview, in order. Tests count these to see whether a
    // send went through.
    QList<HomePdfPreviewBean> previews;

    void SetUp() override
    {
        DialogFixture::SetUp();
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        util.rebuild = [this] { ++rebuilds; };
        // The wait is a future that is already finished, so no test spends real time on it. The
        // zoom test puts its own promise here to stop an action in the middle.
        util.delay = [](int) { return QtFuture::makeReadyFuture(); };
        util.isInch = false;
        // The editors answer at once with what the test put in.
        dialogPages().imageEditPdf = [this](const QVariant &) {
            return answering(&dismissImageEditPdfDialog, imageEditAnswer);
        };
        dialogPages().imageEditPdfAi = [this](const QVariant &) {
            return answering(&dismissImageEditPdfAiDialog, aiAnswer);
        };
        // Unlike the two editors this page does not close itself. It stays up until TearDown
        // dismisses it.
        dialogPages().previewPdf = [this](const QVariant &record) {
            previews << record.value<HomePdfPreviewBean>();
            return sized(new QWidget);
        };
    }
    // Open dialogs are closed and the event loop settled while the builders are still in place.
    // Builders and toast sink capture this fixture, so they are cleared before it goes away, and
    // the base class is torn down last.
    void TearDown() override
    {
        dismissPreviewPdfDialog();
        dismissDealImagesDialog();
        dismissLoading();
        settle();
        dialogPages().imageEditPdf = {};
        dialogPages().imageEditPdfAi = {};
        dialogPages().previewPdf = {};
        AppOverlay::setToastSink({});
        DialogFixture::TearDown();
    }

    static QWidget *sized(QWidget *page)
    {
        page->setFixedSize(200, 100);
        return page;
    }
    // The answer is captured by value, so a test may change its variable afterwards without
    // affecting a dialog already on its way out.
    static QWidget *answering(bool (*dismiss)(const QVariant &), const QVariant &answer)
    {
        // The dismissal is queued for the event loop because the builder must first return its
        // page; until then there is no dialog that could be closed.
        QTimer::singleShot(0, [dismiss, answer] { dismiss(answer); });
        return sized(new QWidget);
    }

    // Opens a fixture PDF and waits until every page is rendered and processed.
    void open(const QString &name)
    {
        // Both conditions are needed: settledPages() is also true for an empty list, so alone it
        // would hold before the first page had arrived.
        util.loadData(fixturePdf(name));
        ASSERT_TRUE(waitUntil([&] { return util.loadFinish() && settledPages(); })) << name.toStdString();
    }
    bool settledPages() const
    {
        return std::none_of(util.images.begin(), util.images.end(), [](const auto &page) { return page->needDeal; });
    }
    // Pages made directly from images, all rendered.
    void pages(const QList<QByteArray> &images)
    {
        // Bypasses loading, so everything a load would leave behind is set by hand: the count has
        // to match the list, and pageIndex counts from 1, not 0.
        util.images.clear();
        for (const QByteArray &image : images)
            util.images << PdfPageUtil::newPage(image);
        util.pageCount = int(util.images.size());
        util.pageIndex = 1;
        util.setLoadFinish(true);
    }
    template <class T>
    void run(QFuture<T> future)
    {
        // A finished future is not the end of the work for the event loop: settle() lets queued
        // calls and closing dialogs run before the test looks at the result.
        ASSERT_TRUE(waitUntil([&] { return future.isFinished(); }));
        settle();
    }
    // Copies the list of pointers, not the pages. Comparing two snapshots therefore tells whether
    // the same records stand in the same order; a page whose image was changed in place still
    // compares equal.
    QList<PdfPageUtil::Page> snapshot() const { return util.images; }
};

} // namespace pdf_edit_test

using namespace pdf_edit_test;

TEST_F(PdfPageEditTest, CropOfAllPagesWithOneLineCutsEachPageInTwoUnderTheProgressDialog)
{
    open(QStringLiteral("pages_3.pdf"));
    const QSize pageSize = decode(util.images.first()->editData).size();
    // Starts away from page 1, so that the index of 1 expected at the end can only come from the
    // crop.
    util.pageIndex = 2;
    QStringList progress;
    QPointer<DealImagesDialog> dialog;
    auto watch = QObject::connect(&overlays(), &OverlayManager::overlaysChanged, [&] {
        // The signal may come several times while one dialog is up. Remembering the dialog notes
        // its counter just once, at the moment it appears, so a second progress dialog would show
        // as a second entry.
        if (auto *shown = top<DealImagesDialog>(); shown && shown != dialog) {
            dialog = shown;
            progress << shown->progress()->counterText();
        }
    });
    int changes = 0;
    auto counted = eventBus().on<DealImagesChangeEvent>([&](const DealImagesChangeEvent &) { ++changes; });

    ImageEditInfo info;
    info.applyToAll = true;
    info.horizontalLines = 1;
    imageEditAnswer = QVariant::fromValue(info);
    run(util.onPaperCropSplit());
    QObject::disconnect(watch);

    EXPECT_EQ(progress, QStringList{QStringLiteral("0/3")});
    EXPECT_EQ(changes, 3);
    EXPECT_FALSE(checkDealImagesDialog());
    // One line makes two pieces of each page, so 3 pages become 6, each as wide as the page and
    // half as high.
    ASSERT_EQ(util.images.size(), 6);
    EXPECT_EQ(util.pageCount, 6);
    EXPECT_EQ(util.pageIndex, 1);
    for (const auto &piece : util.images)
        EXPECT_EQ(decode(piece->editData).size(), QSize(pageSize.width(), pageSize.height() / 2));
    EXPECT_FALSE(util.images.first()->needDeal) << "the first page is processed at once";
}

TEST_F(PdfPageEditTest, CropOfAllPagesWaitsForTheLastPagesUnderTheProgressDialog)
{
    auto script = scriptDocuments(util);
    // Pages 1 to 5 render and the sixth is held back. The wait below makes sure the load has got
    // that far, which is where the counter of 5/12 comes from.
    script->holdFrom = 6;
    util.loadData(fixturePdf(QStringLiteral("pages_12.pdf")));
    ASSERT_TRUE(waitUntil([&] { return script->heldCount() == 1; }));
    ImageEditInfo info;
    info.applyToAll = true;
    info.verticalLines = 1;
    imageEditAnswer = QVariant::fromValue(info);
    // The action's future ends although the cutting has not begun. The dialog stays up, and the
    // crop goes on by itself once the last page is there.
    run(util.onPaperCropSplit());
    settle();
    ASSERT_TRUE(checkDealImagesDialog());
    EXPECT_EQ(top<DealImagesDialog>()->progress()->counterText(), QStringLiteral("5/12"));
    EXPECT_EQ(util.images.size(), 5) << "nothing cut while pages are missing";

    script->release();
    // One vertical line makes two pieces of each page: 12 pages become 24.
    ASSERT_TRUE(waitUntil([&] { return util.images.size() == 24 && !checkDealImagesDialog(); }));
    EXPECT_EQ(util.pageCount, 24);
    EXPECT_EQ(util.pageIndex, 1);
}

// Page 4 is index 3. Two lines make three pieces, so 6 - 1 + 3 = 8 pages: the pieces take indexes
// 3 to 5 and the old pages 5 and 6 move to indexes 6 and 7. The page index stays at 4, now the
// first piece.
TEST_F(PdfPageEditTest, SplittingTheCurrentPageInsertsItsPiecesInItsPlace)
{
    open(QStringLiteral("pages_6.pdf"));
    const QList<PdfPageUtil::Page> before = snapshot();
    util.pageIndex = 4;
    const QImage page4 = decode(before.at(3)->editData);
    ImageEditInfo info;
    // The answer for a single page carries its image, while the answers for all pages in these
    // tests leave the data empty.
    info.data = before.at(3)->editData;
    info.horizontalLines = 2;
    imageEditAnswer = QVariant::fromValue(info);
    bool loading = false;
    auto watch = QObject::connect(&overlays(), &OverlayManager::overlaysChanged,
                                  [&] { loading = loading || overlays().isLoading(); });
    run(util.onPaperCropSplit());
    QObject::disconnect(watch);
    EXPECT_TRUE(loading) << "the page is cut on a worker behind the loading overlay";
    EXPECT_FALSE(overlays().isLoading());

    ASSERT_EQ(util.images.size(), 8);
    EXPECT_EQ(util.pageCount, 8);
    EXPECT_EQ(util.pageIndex, 4);
    EXPECT_EQ(util.images.at(2), before.at(2));
    EXPECT_EQ(util.images.at(6), before.at(4));
    EXPECT_EQ(util.images.at(7), before.at(5));
    const QImage first = decode(util.images.at(3)->editData);
    EXPECT_EQ(first, page4.copy(0, 0, page4.width(), page4.height() / 3));
    EXPECT_FALSE(util.images.at(3)->needDeal);
}

TEST_F(PdfPageEditTest, CropWithoutLinesReplacesTheCurrentPageImageOnly)
{
    pages({blocks({100, 80}, {{10, 10, 20, 20}}), blocks({100, 80}, {{50, 10, 20, 20}})});
    const QList<PdfPageUtil::Page> before = snapshot();
    ImageEditInfo info;
    info.data = blocks({40, 40}, {{0, 0, 20, 20}});
    imageEditAnswer = QVariant::fromValue(info);
    run(util.onPaperCropSplit());
    // The record itself stays in the list and only its image is exchanged, so the snapshots are
    // equal while editData differs.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(util.images.first()->editData, info.data);
    EXPECT_FALSE(util.images.first()->needDeal);

    // Closing the editor without an answer changes nothing.
    imageEditAnswer = QVariant();
    run(util.onPaperCropSplit());
    EXPECT_EQ(util.images.first()->editData, info.data);
}

TEST_F(PdfPageEditTest, AutomaticSplitKeepsPagesItCannotCut)
{
    // Two blocks of 30 x 60 with a gap of 20 between them. Each is cut out with a little margin,
    // which gives the 35 x 65 expected below.
    const QByteArray twoBlocks = blocks({100, 100}, {{10, 20, 30, 60}, {60, 20, 30, 60}});
    const QByteArray blank = blocks({100, 100}, {});
    // current is the page shown before the split, counted from 1. The fields after it are what is
    // expected afterwards: the number of pages, the page index and the paper_ai setting.
    struct Case {
        const char *name;
        bool useAll;
        int current;
        int pages;
        int index;
        bool paperAi;
    };
    // Pages: two blocks, blank, corner dots.
    const Case cases[] = {
        {"one page that splits", false, 1, 4, 1, false},
        {"one blank page", false, 2, 3, 2, true},
        {"one page of dots", false, 3, 3, 3, true},
        {"all pages", true, 3, 4, 1, false},
    };
    for (const Case &c : cases) {
        pages({twoBlocks, blank, cornerDots()});
        // Set again for every case, since a split that cuts something turns it off and one that
        // finds nothing to cut leaves it on.
        util.setting.paper_ai = true;
        util.pageIndex = c.current;
        util.images.at(1)->dealData = "processed";
        const QList<PdfPageUtil::Page> before = snapshot();
        PdfImageAiSplitArg arg;
        arg.useAll = c.useAll;
        aiAnswer = QVariant::fromValue(arg);
        run(util.onPaperAiSplit());
        EXPECT_EQ(util.images.size(), c.pages) << c.name;
        EXPECT_EQ(util.pageCount, c.pages) << c.name;
        EXPECT_EQ(util.pageIndex, c.index) << c.name;
        EXPECT_EQ(util.setting.paper_ai, c.paperAi) << c.name;
        // The index must still point at an existing page after the list has changed its length.
        EXPECT_NE(util.currentPage(), nullptr) << c.name;
        // Four pages mean that something was cut: the pieces of the first page are at 0 and 1, so
        // the blank page moves from 1 to 2 and the dots from 2 to 3.
        if (c.pages == 4) {
            EXPECT_EQ(decode(util.images.at(0)->editData).size(), QSize(35, 65)) << c.name;
            // The blank page and the dots stay the very records they were, processed images included.
            EXPECT_EQ(util.images.at(2), before.at(1)) << c.name;
            EXPECT_EQ(util.images.at(3), before.at(2)) << c.name;
        } else {
            EXPECT_EQ(snapshot(), before) << c.name;
        }
    }
    EXPECT_FALSE(checkDealImagesDialog());
}

TEST_F(PdfPageEditTest, CancelDuringACropOfAllPagesLeavesThePages)
{
    open(QStringLiteral("pages_3.pdf"));
    const QList<PdfPageUtil::Page> before = snapshot();
    int changes = 0;
    auto cancelOnFirst = eventBus().on<DealImagesChangeEvent>([&](const DealImagesChangeEvent &) {
        // The click is delivered inside the event of the first page, so the cancel is in place
        // before the work moves on. Later events must not click again.
        if (++changes == 1)
            if (auto *dialog = top<DealImagesDialog>())
                QTest::mouseClick(dialog->alert()->actionBar()->negativeButton(), Qt::LeftButton);
    });
    ImageEditInfo info;
    info.applyToAll = true;
    info.verticalLines = 1;
    imageEditAnswer = QVariant::fromValue(info);
    run(util.onPaperCropSplit());
    // The pieces already made are dropped and the list still holds the same three records: the
    // pages are not exchanged one by one while the cutting runs.
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(util.pageCount, 3);
    EXPECT_FALSE(checkDealImagesDialog());
    EXPECT_LT(changes, 3) << "no page after the cancel";
}

TEST_F(PdfPageEditTest, PrintEffectAndThresholdReprocessThePages)
{
    pages({blocks({60, 60}, {{10, 10, 20, 20}}), blocks({60, 60}, {{30, 30, 20, 20}})});
    util.setting.printIndex = 0;
    util.setting.paper_ai = false;
    // Marks each page as finished with a result no processing could produce. A page that still
    // reads "stale" afterwards was not touched, and one that does not was processed again.
    const auto stale = [&] {
        for (const auto &page : util.images) {
            page->dealData = "stale";
            page->needDeal = false;
        }
    };
    const auto allProcessed = [&] {
        return std::none_of(util.images.begin(), util.images.end(),
                            [](const auto &page) { return page->needDeal || page->dealData == "stale"; });
    };

    // The effect already chosen: nothing at all, not even a rebuild.
    stale();
    rebuilds = 0;
    run(util.onPrintIndex(0));
    EXPECT_EQ(rebuilds, 0);
    EXPECT_EQ(util.images.first()->dealData, "stale");

    // Releasing the threshold at the value it has reprocesses every page.
    run(util.onPrintBlackValue(util.setting.print_blackValue.value));
    EXPECT_TRUE(waitUntil(allProcessed));
    EXPECT_GT(rebuilds, 0);

    // Another effect processes the current page and then the others; the origin image shows its threshold.
    stale();
    run(util.onPrintIndex(2));
    EXPECT_EQ(util.setting.printIndex, 2);
    EXPECT_TRUE(waitUntil(allProcessed));
    for (const auto &page : util.images) {
        EXPECT_EQ(decode(page->dealData), decode(page->editData)) << "no crop, no threshold";
        EXPECT_FALSE(page->needShow);
    }

    // An effect chosen while the former one is still being applied replaces it without a failure.
    stale();
    toasts.clear();
    // Left running on purpose. The next choice comes in while this one is under way, and both
    // futures must still finish; the later choice decides the effect.
    auto replaced = util.onPrintIndex(1);
    run(util.onPrintIndex(0));
    run(replaced);
    EXPECT_EQ(util.setting.printIndex, 0);
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(", ").toStdString();
    EXPECT_TRUE(waitUntil(allProcessed));
    // Written straight into the setting, not through onPrintIndex(), so that no processing starts
    // and the marks set next stay in place.
    util.setting.printIndex = 2;

    // With the origin image the threshold slider only keeps its value.
    stale();
    run(util.onPrintBlackValue(90));
    // The origin image has a threshold of its own. Moving the slider to 90 changes that one,
    // leaves the value of the black effect alone and processes no page.
    EXPECT_EQ(util.setting.print_originValue.value, 90);
    EXPECT_NE(util.setting.print_blackValue.value, 90);
    EXPECT_EQ(util.images.first()->dealData, "stale");
}

TEST_F(PdfPageEditTest, NewWaterMarkStartsCentredAtASizeFollowingTheWindow)
{
    QWidget window;
    window.resize(2500, 1400);
    auto *context = new QWidget(&window);
    util.setting.paperWidth = 76;
    util.setting.paperHeight = 100;
    QImage wide(600, 200, QImage::Format_ARGB32);
    wide.fill(Qt::black);
    // Values a new mark has to replace: the position is computed anew and the opacity becomes the
    // 150 passed in.
    util.setting.water_x = 5;
    util.setting.waterMark_value.value = 255;
    bool made = false;
    run(util.updateWaterData(context, pngOf(wide), 150).then([&](bool ok) { made = ok; }));
    ASSERT_TRUE(made);
    // The side ratio is kept with the shorter side at 100: 600 x 200 has the ratio 3 and becomes
    // 300 x 100. The cropped picture further down, 100 x 200, becomes 100 wide and 200 high.
    EXPECT_DOUBLE_EQ(util.setting.waterMark_width, 300);
    EXPECT_DOUBLE_EQ(util.setting.waterMark_height, 100);
    const QPointF at = HomePdfFrame::getWaterMaskOffset(1400, AppFrame::homeCenterWidth(2500), {300, 100}, 100, 76);
    EXPECT_DOUBLE_EQ(util.setting.water_x, at.x());
    EXPECT_DOUBLE_EQ(util.setting.water_y, at.y());
    EXPECT_TRUE(util.waterEdit);
    EXPECT_EQ(util.setting.waterMark_value.value, 150);
    ASSERT_TRUE(util.setting.editWaterData);
    // The picture was opaque, so an alpha of 150 shows that the opacity is worked into the pixels
    // of editWaterData.
    EXPECT_EQ(qAlpha(QImage::fromData(*util.setting.editWaterData).pixel(10, 10)), 150);

    // A text mark through its dialog: kind 2, the side ratio of its text image.
    int frameChanges = 0;
    auto framed = eventBus().on<HomePdfDetailWaterFrameChangeEvent>(
        [&](const HomePdfDetailWaterFrameChangeEvent &) { ++frameChanges; });
    // Not passed to run() yet: the future cannot finish before the dialog is confirmed, so the
    // test first lets the dialog open, types the text and clicks.
    auto text = util.onWaterTextTap(context);
    settle();
    auto *dialog = top<PdfWaterTextDialog>();
    ASSERT_NE(dialog, nullptr);
    dialog->text()->setText(QStringLiteral("Mark"));
    click(dialog->alert()->actionBar()->positiveButton());
    run(text);
    EXPECT_EQ(util.setting.water_index, 2);
    const QSize textSize = decode(*PdfImageUtil::textImage(QStringLiteral("Mark"))).size();
    // The ratio stops at 5, so a long text gets a mark of at most 500 x 100.
    const double ratio = std::min(double(textSize.width()) / textSize.height(), 5.0);
    EXPECT_NEAR(util.setting.waterMark_width, 100 * ratio, 1e-6);
    EXPECT_EQ(frameChanges, 1);

    // A mark that does not decode: the toast, and no opacity-applied mark left over.
    run(util.updateWaterData(context, "not an image", 150));
    EXPECT_FALSE(util.setting.editWaterData);
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last(), AppTranslation::text(QStringLiteral("failure_image_deal"), LocaleUtil::currentLocale()));

    // A picked picture goes through the image editor and becomes an image mark at its own side ratio.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("mark.png"));
    QImage tall(100, 400, QImage::Format_ARGB32);
    tall.fill(Qt::blue);
    ASSERT_TRUE(tall.save(path));
    // Answers in place of the file chooser, so the picked path is known and no window waits for a
    // person.
    PickUtil::setChooser([path](const PickUtil::PickRequest &) { return std::optional<QString>(path); });
    ImageEditInfo edited;
    edited.data = pngOf(tall.copy(0, 0, 100, 200));
    // The builder refers to local variables of this test, so it is removed below, before they go
    // out of scope.
    dialogPages().imageEdit = [&](const QVariant &record) {
        EXPECT_EQ(decode(record.value<ImageEditBean>().data).size(), QSize(100, 400)) << "the picked file's bytes";
        return answering(&dismissImageEditDialog, QVariant::fromValue(edited));
    };
    run(util.onWaterImageTap(context));
    PickUtil::setChooser({});
    dialogPages().imageEdit = {};
    EXPECT_EQ(util.setting.water_index, 1);
    EXPECT_EQ(util.setting.waterData, edited.data);
    EXPECT_DOUBLE_EQ(util.setting.waterMark_width, 100);
    EXPECT_DOUBLE_EQ(util.setting.waterMark_height, 200);
    EXPECT_EQ(frameChanges, 2);

    util.onWaterDelete();
    EXPECT_FALSE(util.setting.waterData);
    EXPECT_EQ(util.setting.water_index, 0);
    EXPECT_EQ(util.setting.waterMark_value.value, 255);
    EXPECT_EQ(util.setting.waterMark_width, 0);
    EXPECT_FALSE(util.waterEdit);
}

TEST_F(PdfPageEditTest, CommonSizeStaysWhileTheFieldsShowIt)
{
    struct Case {
        bool inch;
        const char *width;
        int sizeIndex;
        double paperWidth;
    };
    // In millimetres 76.8 is taken as 76, the common width. In inches 76 mm shows as 2.99, so that
    // text keeps the common size, though the width read back is 2.99 x 25.4 = 75.946, rounded to
    // 75.95. The 3.15 gives 80.01 and is a custom size.
    const Case cases[] = {
        {false, "76", 0, 76},
        {false, "76.8", 0, 76},
        {false, "80", 1, 80},
        {true, "2.99", 0, 75.95},
        {true, "3.15", 1, 80.01},
    };
    for (const Case &c : cases) {
        util.isInch = c.inch;
        // A width of 0 makes configSetting() start from the first common size again, so no case
        // depends on the one before it.
        util.setting.paperWidth = 0;
        util.configSetting();
        ASSERT_EQ(util.setting.commonSizeId, QStringLiteral("size34"));
        ASSERT_EQ(util.sizeIndex, 0);
        util.widthController.setText(QLatin1String(c.width));
        util.onChangeSize();
        EXPECT_EQ(util.sizeIndex, c.sizeIndex) << c.width;
        EXPECT_EQ(util.setting.commonSizeId.isEmpty(), c.sizeIndex == 1) << c.width;
        EXPECT_NEAR(util.setting.paperWidth, c.paperWidth, 1e-9) << c.width;
    }
}

TEST_F(PdfPageEditTest, SizePickersChooseTheKindAndTheCommonSize)
{
    auto *anchor = new QWidget(host.get());
    anchor->setGeometry(10, 10, 120, 30);
    anchor->show();
    util.setting.paperWidth = 0;
    util.configSetting();
    // The caller has already started the picking; this waits for the list to open, notes its
    // marked row, chooses the given row and returns the mark. The mark must be read before the
    // dismissal, as the list goes with it.
    const auto pick = [&](QFuture<void> picking, int row) {
        settle();
        auto *card = qobject_cast<BNDialogCard *>(overlays().topView());
        auto *list = card ? qobject_cast<BNSinglePickerWidget *>(card->view()) : nullptr;
        // -1 is the list's own answer for no marked row, so -2 is kept apart for the case that no
        // picker is on top.
        const int marked = list ? list->markedRow() : -2;
        BNDialogHelper::dismissSinglePickerDialog(row);
        run(picking);
        return marked;
    };

    EXPECT_EQ(pick(util.onCustomSize(anchor), 1), 0) << "the size in use is marked";
    EXPECT_EQ(util.setting.commonSizeId, AppLimit::size35.id);
    EXPECT_EQ(util.setting.paperHeight, AppLimit::size35.height);
    EXPECT_EQ(util.heightController.text(), QString::number(AppLimit::size35.height));

    // Row 0 is the common kind and row 1 the custom kind, the same numbers as sizeIndex. Going
    // custom empties the common size's id.
    EXPECT_EQ(pick(util.onCustom(anchor), 1), 0);
    EXPECT_EQ(util.sizeIndex, 1);
    EXPECT_TRUE(util.setting.commonSizeId.isEmpty());
    EXPECT_EQ(pick(util.onCustomSize(anchor), 2), -1) << "a custom size marks no common one";

    // Back to the common kind: the first common size.
    EXPECT_EQ(pick(util.onCustom(anchor), 0), 1);
    EXPECT_EQ(util.sizeIndex, 0);
    EXPECT_EQ(util.setting.commonSizeId, AppLimit::size34.id);
    EXPECT_EQ(util.widthController.text(), QString::number(AppLimit::size34.width));
}

TEST_F(PdfPageEditTest, SendingAtZoomReturnsToOneAndWaitsBeforeMeasuring)
{
    pages({blocks({60, 60}, {{10, 10, 20, 20}})});
    QWidget window;
    auto *content = new QWidget(&window);
    content->setGeometry(40, 30, 300, 400);
    util.contentKey = content;
    QList<int> waits;
    // Started but not finished, this promise holds onSend() at its wait until the test ends it, so
    // the state in between can be checked.
    QPromise<void> waited;
    waited.start();
    util.delay = [&](int ms) {
        waits << ms;
        return waited.future();
    };
    util.scale = 1.5;
    util.waterEdit = true;
    // run() would time out here, because the future cannot end before waited does.
    auto sent = util.onSend();
    settle();
    // Zoom and mark editing are reset before the wait, so that the views can settle at zoom 1
    // before their positions are read.
    EXPECT_EQ(util.scale, 1);
    EXPECT_FALSE(util.waterEdit);
    EXPECT_EQ(waits, QList<int>{300});
    EXPECT_TRUE(previews.isEmpty()) << "nothing measured before the wait ends";
    waited.finish();
    run(sent);
    ASSERT_EQ(previews.size(), 1);
    EXPECT_EQ(util.setting.header_x, 40);
    EXPECT_EQ(util.setting.header_h, 400);

    // At zoom 1 there is nothing to wait for.
    run(util.onSend());
    // Still the one wait from the first send; the second goes straight on to the preview.
    EXPECT_EQ(waits.size(), 1);
    EXPECT_EQ(previews.size(), 2);
}

TEST_F(PdfPageEditTest, SendingHandsCopiesAndMarksThemOnlyWithAWaterMark)
{
    QWidget window;
    // Content, frame and mark are nested, and the offsets differ, so each expected number below
    // shows which view it was measured against.
    auto *content = new QWidget(&window);
    content->setGeometry(100, 50, 300, 400);
    auto *frame = new QWidget(content);
    frame->setGeometry(20, 30, 110, 60);
    auto *mark = new QWidget(frame);
    mark->setGeometry(5, 5, 100, 50);
    util.contentKey = content;
    util.waterKey = frame;
    util.waterImageKey = mark;
    util.file.name = QStringLiteral("boxes.pdf");
    util.columnController.setText(QStringLiteral("2"));
    util.columnGapController.setText(QStringLiteral("3.5"));
    run(util.onSend());
    EXPECT_TRUE(previews.isEmpty()) << "no pages, nothing to print";

    for (const bool withMark : {false, true}) {
        pages({blocks({60, 60}, {{10, 10, 20, 20}}), blocks({60, 60}, {{30, 30, 20, 20}})});
        // Cleared on the pages, so that a label marked for processing can only have got its mark
        // from the water mark.
        for (const auto &page : util.images)
            page->needDeal = false;
        if (withMark) {
            util.setting.waterData = blocks({20, 10}, {{0, 0, 20, 10}});
            util.setting.editWaterData = util.setting.waterData;
        }
        run(util.onSend());
        ASSERT_FALSE(previews.isEmpty());
        // Taken out of the list, so that previews is empty again for the next round and for the
        // last check of the test.
        const HomePdfPreviewBean sent = previews.takeLast();
        EXPECT_EQ(sent.file.name, QStringLiteral("boxes.pdf"));
        ASSERT_EQ(sent.images.size(), 2);
        for (const HomePdfDetailBean &label : sent.images)
            EXPECT_EQ(label.needDeal, withMark) << withMark;
        EXPECT_FALSE(util.images.first()->needDeal) << "the page's own record is not touched";
        EXPECT_EQ(sent.setting.columnCount, 2);
        EXPECT_EQ(sent.setting.column_gap, 3.5);
        EXPECT_EQ(sent.setting.header_x, 100);
        EXPECT_EQ(sent.setting.header_y, 50);
        EXPECT_EQ(sent.setting.header_w, 300);
        if (withMark) {
            // The frame is measured within the content, hence 20 and 30. The mark is measured
            // within the window: 100 + 20 + 5 = 125 across and 50 + 30 + 5 = 85 down.
            EXPECT_EQ(sent.setting.water_x, 20);
            EXPECT_EQ(sent.setting.water_y, 30);
            EXPECT_EQ(sent.setting.water_width, 110);
            EXPECT_EQ(sent.setting.waterMark_x, 125);
            EXPECT_EQ(sent.setting.waterMark_y, 85);
            EXPECT_EQ(sent.setting.waterMark_width, 100);
            // The record keeps the mark as text, so that a reprint brings it back.
            EXPECT_EQ(QByteArray::fromBase64(sent.setting.waterDataString.toLatin1()), *util.setting.waterData);
            // Sending also stores the setting, so the water mark can be read back from the cache.
            EXPECT_EQ(CacheUtil::readPdfSetting().waterData, util.setting.waterData);
        }
    }

    // A water mark whose views are gone is not sent.
    delete frame;
    run(util.onSend());
    EXPECT_TRUE(previews.isEmpty());
}
