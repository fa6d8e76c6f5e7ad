// The PDF page's controller on the fixture PDFs: opening, the background pass and waiting for it, removal,
// restoring print records, the size fields and zoom.
#include "views/home/pdf/page/pdf_page_util.h"

#include "app/generated/app_translation.h"
#include "app/net_test_support.h"
#include "app/utils/app_overlay.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_card.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "print/pdf_image_util.h"
#include "print/pdf_page_renderer.h"
#include "scripted_pdf_document.h"
#include "support/future_threads.h"
#include "support/served_object.h"
#include "support/wait_for_bus.h"
#include "support/wait_until.h"
#include "views/cloud/config/cloud_arg.h"
#include "views/dialog/deal_images_dialog.h"
#include "views/dialog/dialog_registry.h"
#include "views/dialog/progress_counter_view.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

#include <gtest/gtest.h>

namespace {

using net_test::waitFor;

// The controller on a shown window with the overlay manager, English texts, its toasts caught and every
// question answered with `answer`.
class PdfPageUtilTest : public net_test::NetClientTest {
protected:
    void SetUp() override
    {
        NetClientTest::SetUp();
        host = std::make_unique<QWidget>();
        host->resize(1250, 800);
        host->show();
        // Loading overlays and dialogs are looked up through this one manager, so the host must be
        // set before a test opens a file.
        OverlayManager::instance().setHost(host.get());
        DesignTranslation::install([](const QString &key) {
            return AppTranslation::find(AppTranslation::translations(), QStringLiteral("en_US"), key);
        });
        AppOverlay::setToastSink([this](const QString &text) { toasts << text; });
        AppOverlay::Dialogs dialogs;
        // The ready future answers a question without user input. `answer` is read when the
        // question is asked, so a test can change it halfway through.
        dialogs.message = [this](const QString &, const QString &message, const QString &, const QString &) {
            asked << message;
            return QtFuture::makeReadyFuture(answer);
        };
        AppOverlay::setDialogs(dialogs);
        util.isInch = false;
        // The script decides how documents opened by `util` behave: which pages are held back,
        // which fail, and what was asked for.
        script = scriptDocuments(util);
        // The stand-in of sending: it waits for the pass the way every whole-job operation does.
        send = [this] {
            // Hands itself over as the action to repeat. While pages are missing the call returns
            // true and nothing is counted; when the pass ends the same function runs again, gets
            // false and counts one send.
            if (util.waitLoadFinish(send))
                return;
            ++sent;
        };
    }
    void TearDown() override
    {
        // Held pages are let go first, while the host and the sinks still exist, so what they set
        // off is finished before anything is taken down.
        script->release();
        settle();
        // The sink and the dialog answers capture this fixture and would point to a destroyed
        // object if they stayed installed.
        AppOverlay::setToastSink({});
        AppOverlay::setDialogs({});
        DesignTranslation::install({});
        // The manager must forget the host before the widget is destroyed in the next step.
        OverlayManager::instance().setHost(nullptr);
        host.reset();
        settle();
        NetClientTest::TearDown();
    }

    static void settle()
    {
        // Handling one event can post another, such as a message that leads to a toast, so a
        // single round is not enough.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // Objects released with `deleteLater` are not destroyed by `processEvents` when no event
        // loop runs, so their deletion is sent explicitly.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Opens a fixture and waits until its first page is shown and processed.
    void open(const char *name) { waitFor(util.loadData(fixturePdf(QLatin1String(name)))); }
    // Opens a fixture and waits until the pass stands at the held page and the page messages fired on the
    // way have been delivered, so what a test counts from here on is its own.
    void openHeld(const char *name, int holdFrom)
    {
        // Pages from this number on are held back. A pass held from page 4 therefore stops with
        // three images in the list.
        script->holdFrom = holdFrom;
        open(name);
        ASSERT_TRUE(waitUntil([this] { return script->heldCount() > 0; }));
        ASSERT_TRUE(waitForBus());
    }
    // Tells that the pass has ended, not that it succeeded: it also turns true after a page fails.
    // Pages may still have `needDeal` set at that point.
    bool waitRendered() { return waitUntil([this] { return util.loadFinish(); }); }
    bool overlayShows() { return OverlayManager::instance().isLoading(); }
    DealImagesDialog *progressDialog()
    {
        QWidget *view = OverlayManager::instance().topView();
        // A dialog may sit inside a card, so the card is unwrapped first. With no view, or a view
        // of another kind, the cast gives null.
        if (auto *card = qobject_cast<BNDialogCard *>(view))
            view = card->view();
        return qobject_cast<DealImagesDialog *>(view);
    }
    // Page n of a fixture as the renderer gives it, to recognise which page a record holds.
    static QByteArray renderedPage(const char *name, int page)
    {
        // Uses a renderer of its own, apart from the scripted document, and counts pages from 1.
        // Callers compare bytes with `editData`, which holds the page before any processing;
        // `dealData` would not match.
        PdfPageRenderer renderer;
        EXPECT_TRUE(renderer.open(fixturePdf(QLatin1String(name))));
        return renderer.getPdfPageImage(page).value_or(QByteArray());
    }

    std::unique_ptr<QWidget> host;
    PdfPageUtil util{eventBus()};
    std::shared_ptr<PdfDocumentScript> script;
    std::function<void()> send;
    int sent = 0;
    QStringList asked;
    AppOverlay::ButtonAnswer answer = BNDialogButtonType::positive;
};

TEST_F(PdfPageUtilTest, OnePageFileIsCompleteAtOnceAndSendsWithoutWaiting)
{
    open("pages_1.pdf");
    EXPECT_TRUE(util.loadFinish());
    EXPECT_EQ(util.pageCount, 1);
    ASSERT_EQ(util.images.size(), 1);
    const auto page = util.images.first();
    EXPECT_FALSE(page->needDeal);
    EXPECT_FALSE(page->needShow) << "the origin effect's preview threshold was made";
    EXPECT_NE(page->dealData, page->editData) << "the white border was cropped";
    // The first page is asked for once, and no later pass asks for it again.
    EXPECT_EQ(script->asked, QList<int>{1});

    send();
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(overlayShows());
    EXPECT_FALSE(checkDealImagesDialog());
    EXPECT_TRUE(toasts.isEmpty()) << toasts.join(',').toStdString();
}

TEST_F(PdfPageUtilTest, EightPagesWaitUnderTheOverlayUntilRendered)
{
    // Held at page 4, so pages 1 to 3 are in the list while `pageCount` already gives the file's
    // full eight.
    openHeld("pages_8.pdf", 4);
    EXPECT_EQ(util.pageCount, 8);
    EXPECT_EQ(util.images.size(), 3);
    EXPECT_FALSE(util.loadFinish());

    send();
    send(); // a second send replaces the first: one send runs
    EXPECT_EQ(sent, 0);
    EXPECT_TRUE(overlayShows());
    EXPECT_FALSE(checkDealImagesDialog());

    script->release();
    ASSERT_TRUE(waitRendered());
    // The waiting send runs through the event loop, so `loadFinish` alone does not yet prove that
    // it has happened.
    settle();
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(overlayShows());
    ASSERT_EQ(util.images.size(), 8);
    // Comparing the last entry with page 8 also shows that the pages arrived in file order.
    EXPECT_EQ(util.images.last()->editData, renderedPage("pages_8.pdf", 8));
    // The refresh pass then processes every page.
    EXPECT_TRUE(waitUntil([this] {
        return std::none_of(util.images.begin(), util.images.end(), [](const auto &p) { return p->needDeal; });
    }));
}

TEST_F(PdfPageUtilTest, TwelvePagesHeldAtFiveShowTheProgressDialogAndSendWhenDone)
{
    openHeld("pages_12.pdf", 6);
    ASSERT_EQ(util.images.size(), 5);
    EXPECT_EQ(util.loadCount, 5);
    int counted = 0;
    // Subscribed only after `openHeld` has delivered the messages of pages 1 to 5; otherwise those
    // would be counted too.
    const EventSubscription counting = eventBus().on<DealImagesChangeEvent>([&](const auto &) { ++counted; });

    send();
    settle();
    EXPECT_EQ(sent, 0);
    // Twelve pages bring up the counting dialog in place of the plain overlay that eight pages
    // get.
    EXPECT_FALSE(overlayShows());
    ASSERT_TRUE(checkDealImagesDialog());
    ASSERT_NE(progressDialog(), nullptr);
    EXPECT_EQ(progressDialog()->count(), 5);
    EXPECT_EQ(progressDialog()->progress()->counterText(), QStringLiteral("5/12"));

    script->release();
    ASSERT_TRUE(waitUntil([this] { return sent == 1; }));
    // Five pages were there when counting began, so pages 6 to 12 give 12 - 5 = 7 messages.
    EXPECT_EQ(counted, 7) << "the dialog counted up to 12 of 12";
    settle();
    EXPECT_FALSE(checkDealImagesDialog());
    EXPECT_EQ(util.images.size(), 12);
}

// The PDF reader may take up to its time limit to open a file: the window's thread never waits for it.
TEST_F(PdfPageUtilTest, TheFileIsOpenedOffTheWindowsThread)
{
    // Atomic because it is written on the opening thread and read on the test's thread.
    std::atomic<QThread *> openedOn = nullptr;
    // A copy of the scripted opener, taken before the member is replaced. The wrapper calls this
    // copy; calling the member would end in endless recursion.
    const auto scripted = util.openDocument;
    util.openDocument = [&openedOn, scripted](const QByteArray &bytes, QString *error) {
        openedOn = QThread::currentThread();
        return scripted(bytes, error);
    };
    open("pages_3.pdf");
    // Needed beside the next check: a null pointer also differs from the current thread, so an
    // opener that was never called would otherwise pass.
    EXPECT_NE(openedOn.load(), nullptr);
    EXPECT_NE(openedOn.load(), QThread::currentThread());
    EXPECT_EQ(util.pageCount, 3);
}

TEST_F(PdfPageUtilTest, SecondFileOpenedWhileTheFirstRendersReplacesIt)
{
    openHeld("pages_12.pdf", 3);
    ASSERT_EQ(util.images.size(), 2);
    // Zero holds nothing back, so the second file renders freely while page 3 of the first is
    // still held. The list of asked pages is emptied so that it shows the second file alone.
    script->holdFrom = 0;
    script->asked.clear();

    open("pages_3.pdf");
    ASSERT_TRUE(waitRendered());
    EXPECT_EQ(script->opened.load(), 2);
    EXPECT_EQ(script->asked, (QList<int>{1, 2, 3})) << "the second pass starts from page 2";
    EXPECT_EQ(util.pageCount, 3);
    ASSERT_EQ(util.images.size(), 3);

    // The first file's held page comes back from a closed document and is dropped.
    script->release();
    // Gives a late page the chance to arrive: if it were taken, the list would grow to four
    // images.
    settle();
    EXPECT_EQ(util.images.size(), 3);
    EXPECT_EQ(util.images.at(2)->editData, renderedPage("pages_3.pdf", 3));
}

TEST_F(PdfPageUtilTest, RemovingAPageKeepsTheCurrentOneWithinTheList)
{
    struct Case {
        int current;
        int expectedIndex;
        int expectedPage; // the file's page shown afterwards
    };
    // Removing page 1 of 3 leaves index 1, now showing the file's page 2. Removing page 3 or page
    // 2 steps back by one, to index 2 and index 1. The index counts from 1 and must not fall below
    // it.
    for (const Case &c : {Case{1, 1, 2}, Case{3, 2, 2}, Case{2, 1, 1}}) {
        // Opened anew for each case, since the removal before left only two pages.
        open("pages_3.pdf");
        ASSERT_TRUE(waitRendered());
        // Taps count from 0 and `pageIndex` from 1, hence the subtraction here and the plain
        // comparison below.
        waitFor(util.onImagesTap(c.current - 1));
        ASSERT_EQ(util.pageIndex, c.current);
        waitFor(util.onRemovePage());
        EXPECT_EQ(asked.last(), QStringLiteral("Are you sure you want to delete the current page?"));
        EXPECT_EQ(util.pageIndex, c.expectedIndex) << c.current;
        EXPECT_EQ(util.pageCount, 2);
        ASSERT_EQ(util.images.size(), 2);
        EXPECT_EQ(util.currentPage()->editData, renderedPage("pages_3.pdf", c.expectedPage)) << c.current;
        // The page that becomes current must be processed by the time the removal has finished,
        // not only selected.
        EXPECT_FALSE(util.currentPage()->needDeal);
    }

    // Works on the two pages left by the last case.
    answer = BNDialogButtonType::negative;
    waitFor(util.onRemovePage());
    EXPECT_EQ(util.images.size(), 2) << "cancelled";
}

TEST_F(PdfPageUtilTest, RemovingAPageWhileLaterPagesRenderKeepsTheFilesLastPage)
{
    openHeld("pages_6.pdf", 4);
    ASSERT_EQ(util.images.size(), 3);
    // Index 1 is the file's page 2. Once it is removed the list holds pages 1 and 3, and the count
    // drops from 6 to 5 while pages 4 to 6 are still to come.
    waitFor(util.onImagesTap(1));
    waitFor(util.onRemovePage());
    EXPECT_EQ(util.pageCount, 5);

    script->release();
    ASSERT_TRUE(waitRendered());
    EXPECT_EQ(util.pageCount, 5);
    ASSERT_EQ(util.images.size(), 5);
    // The pass has to go by the file's own page numbers. If it stopped at the reduced count of 5,
    // the file's page 6 would be lost.
    EXPECT_EQ(util.images.last()->editData, renderedPage("pages_6.pdf", 6));
    EXPECT_EQ(util.images.at(1)->editData, renderedPage("pages_6.pdf", 3));
}

TEST_F(PdfPageUtilTest, TappingAPageNotRenderedYetWaitsForIt)
{
    openHeld("pages_6.pdf", 3);
    // Index 4 is page 5, and only pages 1 and 2 are there. The tap's future finishes without the
    // page: the current page stays at 1 and the jump waits under the overlay.
    waitFor(util.onImagesTap(4));
    EXPECT_EQ(util.pageIndex, 1);
    EXPECT_TRUE(overlayShows());
    waitFor(util.onImagesTap(9)); // beyond the file: nothing
    script->release();
    // Ending on page 5 also shows that the tap beyond the file did not take the place of the one
    // already waiting.
    ASSERT_TRUE(waitUntil([this] { return util.pageIndex == 5 && !overlayShows(); }));
    EXPECT_EQ(util.currentPage()->editData, renderedPage("pages_6.pdf", 5));
}

TEST_F(PdfPageUtilTest, APageThatFailsEndsThePassAndDropsTheWaitingAction)
{
    // Page 4 is held and page 5 fails, so the failure happens only after the release, when a send
    // is already waiting.
    script->failPages << 5;
    openHeld("pages_8.pdf", 4);
    send();
    ASSERT_TRUE(overlayShows());

    script->release();
    // A failed pass counts as finished too; without that, later operations would wait for pages
    // that never come.
    ASSERT_TRUE(waitRendered());
    settle();
    EXPECT_EQ(toasts, QStringList{QStringLiteral("Rendering failed")});
    EXPECT_FALSE(overlayShows());
    EXPECT_EQ(sent, 0) << "the waiting send is dropped, not run on a short job";
    // The count shrinks from the file's 8 to the 4 pages before the failure, so it agrees with the
    // list again.
    EXPECT_EQ(util.pageCount, 4) << "the job keeps the pages that rendered";
    EXPECT_EQ(util.images.size(), 4);

    send();
    EXPECT_EQ(sent, 1) << "nothing waits any more";
}

TEST_F(PdfPageUtilTest, CancelOnTheProgressDialogDropsTheWaitingAction)
{
    openHeld("pages_12.pdf", 6);
    send();
    settle();
    ASSERT_NE(progressDialog(), nullptr);
    // Goes through the button a user would press, so the link from the dialog back to the waiting
    // action is covered as well.
    QTest::mouseClick(progressDialog()->alert()->actionBar()->negativeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(checkDealImagesDialog());

    script->release();
    ASSERT_TRUE(waitRendered());
    settle();
    // The pass has run to its end by now, which is the moment a send that was still waiting would
    // have been carried out.
    EXPECT_EQ(sent, 0);
    EXPECT_EQ(util.images.size(), 12) << "the pages go on rendering";
}

// A file that does not open says why where the user can act on it: a password. Rendering is not what failed.
TEST_F(PdfPageUtilTest, AFileThatDoesNotOpenSaysWhetherAPasswordLocksIt)
{
    // Both inputs fail while opening, so the list stays empty in each case and only the message
    // differs.
    const std::pair<QByteArray, QString> cases[] = {
        {fixturePdf(QStringLiteral("locked.pdf")), QStringLiteral("This PDF file is protected by a password and cannot be opened")},
        {QByteArray("not a pdf"), QStringLiteral("This file cannot be opened as a PDF")},
    };
    for (const auto &[bytes, said] : cases) {
        toasts.clear();
        waitFor(util.loadData(bytes));
        EXPECT_TRUE(util.images.isEmpty());
        // Compares the whole list, so a second message on top of the right one fails the test.
        EXPECT_EQ(toasts, QStringList{said});
    }
}

TEST_F(PdfPageUtilTest, WithoutAnOpenFileNothingWaits)
{
    waitFor(util.loadData(QByteArray("not a pdf")));
    EXPECT_TRUE(util.images.isEmpty());
    EXPECT_EQ(util.pageCount, 0);
    EXPECT_EQ(toasts, QStringList{QStringLiteral("This file cannot be opened as a PDF")});

    // No pass runs that could end a wait, so an operation on the whole job goes on at once.
    EXPECT_FALSE(util.loadFinish());
    send();
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(overlayShows());

    // This file opens, but its first page fails, so the job ends up as empty as after a failed
    // opening and adds one more toast.
    script->failPages << 1;
    open("pages_3.pdf");
    EXPECT_TRUE(util.images.isEmpty());
    EXPECT_EQ(toasts.size(), 2);
    send();
    EXPECT_EQ(sent, 2);
    EXPECT_FALSE(overlayShows());
}

QByteArray pngOf(const QImage &image)
{
    return PdfImageUtil::covertImage(image);
}

TEST_F(PdfPageUtilTest, PrintRecordIsRestoredWithItsSettingsAndWaterMarkThenRefreshed)
{
    QImage mark(30, 10, QImage::Format_ARGB32);
    mark.fill(Qt::red);
    HomePdfSettingBean printed;
    printed.printIndex = 0;
    printed.paper_ai = false;
    printed.paperWidth = 50;
    printed.paperHeight = 30;
    // A record without a common size comes back with `sizeIndex` 1, whereas the unit tests below
    // set an id and get 0.
    printed.commonSizeId.clear();
    printed.water_index = 1;
    printed.water_x = 12;
    // Becomes the alpha of the edited water mark: the red picture goes in opaque, and
    // `editWaterData` is expected back with alpha 100.
    printed.waterMark_value.value = 100;
    printed.waterDataString = QString::fromLatin1(pngOf(mark).toBase64());

    TemplateBean record;
    record.title = QStringLiteral("Shipping job");
    record.fun = AppFun::pdf;
    record.editJsonString = QByteArray::fromStdString(printed.toJson().dump());
    QList<QByteArray> pages;
    // Grey levels 255, 40 and 220 lie well to either side of the threshold, so each page must turn
    // completely white or completely black.
    for (const QColor &colour : {QColor(Qt::white), QColor(40, 40, 40), QColor(220, 220, 220)}) {
        QImage page(60, 40, QImage::Format_ARGB32);
        page.fill(colour);
        pages << pngOf(page);
    }
    record.images = pages;

    waitFor(util.loadTemplate(record));
    EXPECT_EQ(util.file.name, QStringLiteral("Shipping job"));
    // A record brings its pages as images, so there is no PDF to go back to, and a refresh has to
    // use the record itself.
    EXPECT_FALSE(util.file.fileData);
    // All pages come with the record, so the job is complete at once and no rendering pass is
    // needed.
    EXPECT_TRUE(util.loadFinish());
    EXPECT_EQ(util.pageCount, 3);
    EXPECT_EQ(util.loadCount, 3);
    EXPECT_EQ(util.sizeIndex, 1);
    EXPECT_EQ(util.widthController.text(), QStringLiteral("50"));
    EXPECT_EQ(util.setting.printIndex, 0);
    EXPECT_EQ(util.setting.water_x, 12);
    ASSERT_TRUE(util.setting.waterData) << "the water mark comes back from its Base64 text";
    EXPECT_EQ(PdfImageUtil::imageSize(*util.setting.waterData), QSize(30, 10));
    ASSERT_TRUE(util.setting.editWaterData);
    EXPECT_EQ(QImage::fromData(*util.setting.editWaterData).pixelColor(0, 0).alpha(), 100);

    const auto allProcessed = [this] {
        return util.images.size() == 3 &&
               std::none_of(util.images.begin(), util.images.end(), [](const auto &p) { return p->needDeal; });
    };
    // Restoring ends before every page is processed; reading `dealData` earlier could give a page
    // not yet converted.
    ASSERT_TRUE(waitUntil(allProcessed));
    // Black and white at the record's threshold: the dark grey page turns black, the light one white.
    const QList<QRgb> expected = {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(QImage::fromData(util.images.at(i)->dealData).pixel(5, 5) & 0xFFFFFF, expected.at(i) & 0xFFFFFF)
            << i;

    const auto before = util.images.first();
    waitFor(util.onRefresh());
    // Compares the page objects, not their content, which would look the same after a refresh that
    // did nothing.
    EXPECT_NE(util.images.first(), before) << "the record is restored anew";
    EXPECT_EQ(util.pageCount, 3);
    EXPECT_TRUE(waitUntil(allProcessed));
}

TEST_F(PdfPageUtilTest, CloudPdfIsDownloadedIntoTheDocumentCacheUnderItsFullName)
{
    std::optional<CloudArg> opened;
    // The registry is shared by the whole process. The replacement captures a local variable by
    // reference, so the previous entry has to be put back before the test ends.
    const auto previous = dialogPages().cloudDocOpen;
    dialogPages().cloudDocOpen = [&](const QVariant &arg) {
        opened = arg.value<CloudArg>();
        // An empty widget stands in for the cloud dialog; the choice is made further down by
        // dismissing it with a document.
        return new QWidget;
    };
    const QByteArray bytes = fixturePdf(QStringLiteral("pages_3.pdf"));
    const QString address = serveObject(server, QStringLiteral("tagwell/docs/invoice-7f3.pdf"), bytes);

    struct Answer {
        QString extension;
        FileDocType type;
        bool opens;
    };
    // The spreadsheet goes first, while no PDF is open, so an empty list shows that it was
    // refused. The PDF then has to open through the same steps.
    for (const Answer &a : {Answer{QStringLiteral("xlsx"), FileDocType::excel, false},
                           Answer{QStringLiteral("pdf"), FileDocType::pdf, true}}) {
        // A file cached by an earlier run could hide a download that never happened.
        QFile::remove(CacheHelper::getDocCachePath(QStringLiteral("invoice.") + a.extension));
        // Not awaited yet: the future can finish only after the dialog has been answered, so
        // waiting here would block the test.
        const auto adding = util.onAddFile();
        ASSERT_TRUE(waitUntil([] { return checkCloudDocOpenDialog(); }));
        dismissCloudDocOpenDialog(QVariant::fromValue(DocBean(DocBean::Init{
            .name = QStringLiteral("invoice"), .link = address, .extension = a.extension, .docType = a.type})));
        waitFor(adding);
        ASSERT_TRUE(opened);
        EXPECT_EQ(opened->fun, AppFun::pdf);
        EXPECT_EQ(opened->title, QStringLiteral("PDF"));
        EXPECT_TRUE(opened->keyword.isEmpty());
        EXPECT_EQ(util.images.isEmpty(), !a.opens) << a.extension.toStdString();
    }
    // The cached name is built from the document's name and extension, giving `invoice.pdf`, and
    // not from the last part of the link, `invoice-7f3.pdf`.
    QFile cached(CacheHelper::getDocCachePath(QStringLiteral("invoice.pdf")));
    ASSERT_TRUE(cached.open(QIODevice::ReadOnly));
    EXPECT_EQ(cached.readAll(), bytes);
    EXPECT_EQ(util.file.name, QStringLiteral("invoice.pdf"));
    EXPECT_EQ(util.file.fileData, bytes);
    EXPECT_EQ(util.pageCount, 3);
    dialogPages().cloudDocOpen = previous;
}

TEST_F(PdfPageUtilTest, DroppedFileIsReadFromItsPathAndClosedWhenTheUserChanges)
{
    const QString path = QDir(dir.path()).filePath(QStringLiteral("drop.pdf"));
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(fixturePdf(QStringLiteral("pages_1.pdf")));
    // Closing flushes the written bytes, so the controller reads the whole file.
    out.close();
    // No bytes are handed over, which leaves the path as the only source of the content.
    waitFor(util.onDragFile(std::nullopt, QStringLiteral("drop.pdf"), path));
    EXPECT_EQ(util.file.name, QStringLiteral("drop.pdf"));
    EXPECT_EQ(util.images.size(), 1);

    int rebuilds = 0;
    // Set after the file has loaded, so that the count covers `closeData` alone.
    util.rebuild = [&] { ++rebuilds; };
    util.closeData();
    EXPECT_TRUE(util.images.isEmpty());
    EXPECT_FALSE(util.file.fileData);
    EXPECT_TRUE(util.file.name.isEmpty());
    EXPECT_EQ(rebuilds, 1);
    waitFor(util.onRefresh());
    EXPECT_TRUE(util.images.isEmpty()) << "nothing left to refresh";
}

TEST(PdfPageUtilUnits, SizeFieldsFollowTheUnit)
{
    struct Case {
        bool inch;
        double width;
        double height;
        double gap;
        const char *widthText;
        const char *heightText;
        const char *gapText;
    };
    // Sizes are kept in millimetres. In inches they are divided by 25.4 and shown with two
    // decimals: 76 gives 2.99, 100 gives 3.94 and 2 gives 0.08. In millimetres the width and
    // height lose their fraction, so 100.9 shows 100, while the gap is rounded, so 2.5 shows 3.
    const Case cases[] = {
        {true, 76, 100, 2, "2.99", "3.94", "0.08"},
        {false, 76.4, 100.9, 2.5, "76", "100", "3"},
    };
    for (const Case &c : cases) {
        PdfPageUtil util{eventBus()};
        util.isInch = c.inch;
        util.setting.paperWidth = c.width;
        util.setting.paperHeight = c.height;
        util.setting.column_gap = c.gap;
        // An id marks the paper as a common size, which is what keeps `sizeIndex` at 0.
        util.setting.commonSizeId = QStringLiteral("x");
        util.configSetting();
        EXPECT_EQ(util.widthController.text(), QLatin1String(c.widthText)) << c.inch;
        EXPECT_EQ(util.heightController.text(), QLatin1String(c.heightText)) << c.inch;
        EXPECT_EQ(util.columnGapController.text(), QLatin1String(c.gapText)) << c.inch;
        EXPECT_EQ(util.sizeIndex, 0);
    }
}

TEST(PdfPageUtilUnits, NoPaperTakesTheFirstCommonSizeAndCropsWhite)
{
    PdfPageUtil util{eventBus()};
    util.isInch = false;
    // A width of 0 means that no paper has been chosen yet.
    util.setting.paperWidth = 0;
    // Switched off beforehand, so the check below shows that `configSetting` turns it on and does
    // not merely leave it.
    util.setting.paper_ai = false;
    util.configSetting();
    ASSERT_FALSE(util.sizes.isEmpty());
    // The width is cut to whole millimetres, in step with what the size field shows.
    EXPECT_EQ(util.setting.paperWidth, std::trunc(util.sizes.first().width));
    EXPECT_EQ(util.setting.commonSizeId, util.sizes.first().id);
    EXPECT_TRUE(util.setting.paper_ai);
    EXPECT_EQ(util.sizeIndex, 0);
}

// A document whose first page renders on a worker, a moment late; its second comes back cancelled, as a page
// its document abandoned.
class WorkerDocument : public PdfPageDocument {
public:
    int pageCount() const override { return 2; }
    QFuture<std::optional<QByteArray>> render(int page) override
    {
        if (page == 1)
            return QtConcurrent::run([] {
                // The delay makes it likely that the caller has attached its continuation before
                // the worker finishes.
                QThread::msleep(20);
                return std::optional<QByteArray>("page");
            });
        QFutureInterface<std::optional<QByteArray>> abandoned;
        abandoned.reportStarted();
        // Ends the future as cancelled without ever reporting a result, so reading one directly
        // from it would be invalid.
        abandoned.cancelAndFinish();
        return abandoned.future();
    }
    void close() override {}
    bool isClosed() const override { return false; }
};

// A page rendered on a worker ends on the thread that asked for it, where it is continued: Qt 6.4 runs a
// continuation twice when it is attached while a worker finishes the future. An abandoned page gives none.
TEST(PdfPageUtilView, APageRenderedOnAWorkerEndsOnTheThreadThatAskedForIt)
{
    HeldPool held;
    PdfPageUtil util{eventBus()};
    // Put in place directly, without loading a file, so nothing but the two requests below reaches
    // the document.
    util.document = std::make_shared<WorkerDocument>();
    const QFuture<std::optional<QByteArray>> first = util.getPdfPageImage(1);
    EXPECT_EQ(endedOn(first, held), QThread::currentThread());
    EXPECT_EQ(first.result(), QByteArray("page"));
    const QFuture<std::optional<QByteArray>> abandoned = util.getPdfPageImage(2);
    ASSERT_TRUE(waitUntil([&] { return abandoned.isFinished(); }));
    // Checked before `result` is read: the cancelled future must have been turned into a finished
    // one that holds exactly one empty value.
    ASSERT_EQ(abandoned.resultCount(), 1);
    EXPECT_EQ(abandoned.result(), std::nullopt);
}

TEST(PdfPageUtilView, ZoomStopsNearItsBounds)
{
    PdfPageUtil util{eventBus()};
    int rebuilds = 0;
    util.rebuild = [&] { ++rebuilds; };
    for (int i = 0; i < 30; ++i)
        util.onImageSmall();
    EXPECT_NEAR(util.scale, 0.1, 1e-6);
    // From 1 down to 0.1 takes nine steps of 0.1. The other 21 calls change nothing and must not
    // ask for a rebuild.
    EXPECT_EQ(rebuilds, 9);
    util.onImageFit();
    EXPECT_EQ(util.scale, 1);
    util.onImageFit();
    // The first fit is the tenth rebuild; the second finds the scale already at 1 and does
    // nothing.
    EXPECT_EQ(rebuilds, 10);
    for (int i = 0; i < 30; ++i)
        util.onImageBig();
    // Repeated steps of 0.1 are not exact in binary, so the bound is compared with a tolerance.
    EXPECT_NEAR(util.scale, 2, 1e-6);
}

} // namespace
