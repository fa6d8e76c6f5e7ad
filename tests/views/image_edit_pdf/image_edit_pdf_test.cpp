// PDF page editors: the count cells' rules, one answer per finish with the counts and the apply-to-all choice,
// and the automatic split's spacings, its detection off the UI thread and boxes that move with the page.
#include "app/generated/app_translation.h"
#include "app/utils/app_overlay.h"
#include "app/utils/locale_util.h"
#include "design/bn_button.h"
#include "design/bn_click.h"
#include "design/bn_dialog_card.h"
#include "design/bn_single_picker_widget.h"
#include "design/bn_switch.h"
#include "design/bn_text_controller.h"
#include "design/bn_text_field.h"
#include "design/overlay_manager.h"
#include "print/pdf_image_util.h"
#include "support/wait_until.h"
#include "views/dialog/dialog_registry.h"
#include "views/image/edit/editor_crop_line_layer_painter.h"
#include "views/image/edit/image_cropper.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_box_painter.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_menu_bar.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_page.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_util.h"
#include "views/image/edit/pdf/ai/image_edit_pdf_ai_view.h"
#include "views/image/edit/pdf/image_edit_pdf_menu_bar.h"
#include "views/image/edit/pdf/image_edit_pdf_num_cell.h"
#include "views/image/edit/pdf/image_edit_pdf_page.h"
#include "views/image/edit/pdf/image_edit_pdf_pages.h"
#include "views/image/edit/pdf/image_edit_pdf_util.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMutex>
#include <QPainter>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <atomic>

namespace {

// Goes through PdfImageUtil's own encoder because ImageEditBean carries a page as encoded bytes,
// not as a QImage. The pictures built in these tests pass through here before an editor gets them.
QByteArray png(const QImage &image)
{
    return PdfImageUtil::covertImage(image);
}

// A page with two dark blocks far apart on white, the way a sheet of two labels renders.
QByteArray twoLabelPage()
{
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // This block's centre is 30 + 120/2 = 90 across and 40 + 80/2 = 80 down. The dialog test for
    // the automatic split looks for its first box at 90/400 and 80/300, so moving or resizing the
    // block or the page means changing those numbers too.
    painter.fillRect(QRect(30, 40, 120, 80), Qt::black);
    painter.fillRect(QRect(230, 160, 140, 100), Qt::black);
    return png(page);
}

} // namespace

// A window the registry stands its dialogs on, with the editors installed.
class ImageEditPdfDialogs : public ::testing::Test {
protected:
    // The manager gets its host before the editor pages are installed on it, and the host is
    // already shown, so a dialog opened by a test is visible and can take clicks at once.
    void SetUp() override
    {
        host.resize(1200, 900);
        host.show();
        OverlayManager::instance().setHost(&host);
        installImageEditPdfPages(OverlayManager::instance());
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test body early with its dialog still open, so both editors
        // and the loading view are dismissed here whether or not the test did it. This comes
        // before the host is taken away, while the manager still has a window to work on.
        dismissImageEditPdfDialog();
        dismissImageEditPdfAiDialog();
        dismissLoading();
        // The manager is a singleton and outlives the fixture. Without this it would keep a
        // pointer to a host that is destroyed with the test.
        OverlayManager::instance().setHost(nullptr);
    }

    // Looks among the descendants of the topmost view, so it finds a page only while no other
    // overlay, such as a picker, lies above it. Gives null when nothing is open or the top view
    // holds no such page, hence the ASSERT after each call.
    template <class Page>
    Page *shownPage()
    {
        QWidget *top = OverlayManager::instance().topView();
        return top ? top->findChild<Page *>() : nullptr;
    }

    QWidget host;
};

TEST(ImageEditPdfNumCell, ArrowsAndLeavingKeepTheCountBetweenZeroAndTen)
{
    // One cell text and what the three static rules make of it. A nullopt means the arrow has no
    // step to offer from that text, which is different from a step that gives the same text.
    struct Case {
        const char *text;
        std::optional<QString> up;
        std::optional<QString> down;
        QString leave;
    };
    // An empty cell counts as 0. The limit of ten is applied on leaving, not on the way down: from
    // "25" the down arrow gives "24", while leaving gives "10". The up arrow offers nothing from
    // 10 on, and the down arrow nothing at 0.
    const Case cases[] = {
        {"", "1", std::nullopt, "0"},
        {"0", "1", std::nullopt, "0"},
        {"3", "4", "2", "3"},
        {"9", "10", "8", "9"},
        {"10", std::nullopt, "9", "10"},
        {"25", std::nullopt, "24", "10"},
        {"99", std::nullopt, "98", "10"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ImageEditPdfNumCell::up(QString::fromLatin1(c.text)), c.up);
        EXPECT_EQ(ImageEditPdfNumCell::down(QString::fromLatin1(c.text)), c.down);
        EXPECT_EQ(ImageEditPdfNumCell::leave(QString::fromLatin1(c.text)), c.leave);
    }

    // On the cell: typing keeps two digits and reports each edit, leaving corrects, arrows step and report.
    BNTextController text(QStringLiteral("0"));
    int changes = 0;
    // Declared after the controller and the counter, so it is destroyed before them: the cell, a
    // child of this window, refers to both.
    QWidget window;
    auto *cell = new ImageEditPdfNumCell(QStringLiteral("Horizontal"), &text, [&] { ++changes; }, &window);
    window.show();
    QLineEdit *field = cell->field()->lineEdit();
    // With the "0" selected the first digit replaces it. Of "2x57" the 2 is taken, the x refused,
    // the 5 taken and the 7 refused as a third digit, which leaves "25" after two reported
    // changes.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("2x57"));
    EXPECT_EQ(text.text(), QStringLiteral("25"));
    EXPECT_EQ(changes, 2);
    // The event is sent straight to the field, so the check does not depend on the platform giving
    // the test window the focus. Leaving turns 25 into 10 in the controller and in the field, and
    // that correction is reported as the third change.
    QFocusEvent leave(QEvent::FocusOut);
    QApplication::sendEvent(field, &leave);
    EXPECT_EQ(text.text(), QStringLiteral("10"));
    EXPECT_EQ(field->text(), QStringLiteral("10"));
    EXPECT_EQ(changes, 3);
    // At the upper end the arrow changes nothing and therefore reports nothing, so the counter
    // stays at 3.
    QTest::mouseClick(cell->upArrow(), Qt::LeftButton);
    EXPECT_EQ(text.text(), QStringLiteral("10"));
    EXPECT_EQ(changes, 3);
    // Emptied from outside the cell, which is not reported. The arrows then go from empty to 1, to
    // 2 and back to 1, three reported steps that bring the counter from 3 to 6.
    text.setText(QString());
    QTest::mouseClick(cell->upArrow(), Qt::LeftButton);
    QTest::mouseClick(cell->upArrow(), Qt::LeftButton);
    EXPECT_EQ(text.text(), QStringLiteral("2"));
    QTest::mouseClick(cell->downArrow(), Qt::LeftButton);
    EXPECT_EQ(text.text(), QStringLiteral("1"));
    EXPECT_EQ(changes, 6);
}

// A count of pieces is whole: "1.5" or "1,5", typed key by key or pasted, gives 1 and says why, never 15.
TEST(ImageEditPdfNumCell, DecimalMarkEndsTheCountAndIsSaid)
{
    QStringList toasts;
    // The sink is global to the application and this one refers to a local list, so it has to be
    // replaced before the test returns, as the last line does.
    AppOverlay::setToastSink([&toasts](const QString &text) { toasts << text; });
    // Taken from the translation table for the locale in force, so the comparison holds in
    // whatever language the test runs.
    const QString hint = AppTranslation::text(QStringLiteral("hint_whole_numbers_only"), LocaleUtil::currentLocale());
    struct Case {
        const char *before; // in the cell, the caret at its end
        const char *put;
        bool pasted; // else typed key by key
        const char *shown;
        bool said;
    };
    // Typed key by key, the 5 of "1.5" arrives after the mark was refused and must still be
    // dropped, or the cell would show 15. Pasted, the text arrives whole and is cut at the mark;
    // ".7" after "3" adds nothing. The last row is the counter-check: "12" has no mark, so it is
    // kept and no hint appears.
    const Case cases[] = {
        {"", "1.5", false, "1", true}, {"", "1,5", false, "1", true}, {"", "1.5", true, "1", true},
        {"", "1,5", true, "1", true},  {"3", ".7", true, "3", true},  {"", "12", false, "12", false},
    };
    for (const Case &c : cases) {
        const std::string where = std::string("\"") + c.before + "\" + \"" + c.put + (c.pasted ? "\" pasted" : "\" typed");
        BNTextController text(QString::fromLatin1(c.before));
        QWidget window;
        auto *cell = new ImageEditPdfNumCell(QStringLiteral("Horizontal"), &text, {}, &window);
        QLineEdit *field = cell->field()->lineEdit();
        // Puts the caret behind the existing text, so ".7" is tried after the "3" and not in front
        // of it.
        field->setCursorPosition(int(field->text().size()));
        // Emptied for each case, otherwise the hint from an earlier row would count for "12" as
        // well.
        toasts.clear();
        // insert() hands the field the whole text as one edit, as a paste does, while keyClicks
        // sends a separate key event for each character.
        if (c.pasted)
            field->insert(QString::fromLatin1(c.put));
        else
            QTest::keyClicks(field, QString::fromLatin1(c.put));
        EXPECT_EQ(text.text(), QString::fromLatin1(c.shown)) << where;
        EXPECT_EQ(toasts.contains(hint), c.said) << where;
    }
    AppOverlay::setToastSink({});
}

TEST_F(ImageEditPdfDialogs, CropGridAnswersOnceWithItsCountsAndChoice)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    auto answer = showImageEditPdfDialog(QVariant::fromValue(ImageEditBean{ImageEditBean::kRectangle, std::nullopt, png(image)}));
    auto *page = shownPage<ImageEditPdfPage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), ImageEditPdfPage::kSize);
    ImageEditPdfUtil *util = page->util();
    EXPECT_EQ(util->horizontalController->text(), QStringLiteral("0"));
    EXPECT_FALSE(util->useAll);
    ASSERT_TRUE(page->cropper());
    // No fixed ratio, and the crop area starts as the whole page.
    EXPECT_FALSE(page->cropper()->config().cropAspectRatio);
    EXPECT_EQ(page->cropper()->state()->cropRect, QRectF(0, 0, 300, 200));

    // The grid follows what is typed and stepped.
    ImageEditPdfMenuBar *bar = page->menuBar();
    // One step up from the initial 0 gives one horizontal line, which the grid layer must show
    // without any confirming step.
    QTest::mouseClick(bar->horizontalCell()->upArrow(), Qt::LeftButton);
    bar->verticalCell()->field()->lineEdit()->setFocus();
    // Nothing is selected here, so the 2 lands behind the initial 0 and the text becomes "02". It
    // is left that way while the field has the focus, and the grid must still read it as two
    // lines.
    QTest::keyClicks(bar->verticalCell()->field()->lineEdit(), QStringLiteral("2"));
    EXPECT_EQ(util->verticalController->text(), QStringLiteral("02"));
    EXPECT_EQ(page->gridLayer().horizontalLines, 1);
    EXPECT_EQ(page->gridLayer().verticalLines, 2);
    QTest::mouseClick(bar->useAllSwitch(), Qt::LeftButton);
    EXPECT_TRUE(util->useAll);
    EXPECT_TRUE(bar->useAllSwitch()->value());

    int answers = 0;
    // This handler closes the dialog with the info it was given, and that is what completes
    // answer. Counting first shows how often the editor finished, which the future alone could not
    // tell, since it holds a single result.
    util->onFinish = [&answers](const ImageEditInfo &info) {
        ++answers;
        dismissImageEditPdfDialog(QVariant::fromValue(info));
    };
    QTest::mouseClick(bar->finishButton(), Qt::LeftButton);
    // A second finish while the first crop is still under way, as a double click would cause. It
    // must be ignored, so cropping() is still true for the first crop and just one answer follows.
    util->cropImage();
    EXPECT_TRUE(util->cropping());
    ASSERT_TRUE(waitUntil([&] { return answer.isFinished(); }));
    // answer is finished after the first crop, too early to rule out a second one. Once the
    // workers are idle a surplus crop would have raised the count to 2.
    ASSERT_TRUE(waitForWorkers()) << "a second crop would have answered by now";
    EXPECT_EQ(answers, 1);
    ASSERT_TRUE(answer.result().canConvert<ImageEditInfo>());
    const auto info = answer.result().value<ImageEditInfo>();
    EXPECT_EQ(info.horizontalLines, 1);
    EXPECT_EQ(info.verticalLines, 2);
    EXPECT_TRUE(info.applyToAll);
    // Untouched: the whole page, neither cut nor turned.
    EXPECT_FALSE(info.needCrop);
    EXPECT_FALSE(info.hasRotateAngle);
    EXPECT_EQ(info.cropRect, QRectF(0, 0, 300, 200));
    // Decoding the answered bytes shows that they hold the picture at its full size, not just that
    // the reported rectangle says so.
    EXPECT_EQ(QImage::fromData(info.data).size(), QSize(300, 200));

    // Nothing survives the dialog; closing it answers nothing.
    auto closed = showImageEditPdfDialog(QVariant::fromValue(ImageEditBean{ImageEditBean::kRectangle, std::nullopt, png(image)}));
    // Looked up again for the new dialog; the page and util pointers from the first one must not
    // be used past its close.
    page = shownPage<ImageEditPdfPage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->util()->verticalController->text(), QStringLiteral("0"));
    EXPECT_FALSE(page->util()->useAll);
    // Makes a real edit before closing, so the invalid answer below shows that a turned page is
    // dropped, not merely that an untouched one has nothing to give.
    QTest::mouseClick(page->menuBar()->rotateRightButton(), Qt::LeftButton);
    EXPECT_EQ(page->cropper()->quarterTurns(), 1);
    ASSERT_TRUE(dismissImageEditPdfDialog());
    ASSERT_TRUE(waitUntil([&] { return closed.isFinished(); }));
    EXPECT_FALSE(closed.result().isValid());
}

TEST(ImageEditPdfAiUtil, SpacingsPickOnlyNewValuesAndDetectOffTheUiThread)
{
    QStringList shown;
    ImageEditPdfAiUtil util;
    for (double value : util.spaceValues)
        shown << ImageEditPdfAiUtil::spaceText(value);
    EXPECT_EQ(shown, QStringList({"0%", "5%", "10%", "15%", "20%", "25%", "30%", "35%", "40%"}));

    // Both are written by the detection on its worker and read by the UI thread in the waits and
    // checks, so they are atomic.
    std::atomic<int> runs = 0;
    std::atomic<bool> onUiThread = false;
    // Detection runs on a worker: the run is counted only after its spacing is recorded, under the lock.
    QMutex askedLock;
    QList<double> askedX;
    const auto real = util.detect;
    // Wraps the real detection: it notes the thread and the spacing, then passes the argument on,
    // so the boxes found are genuine. It has to be in place before loadConfig, which starts the
    // first run.
    util.detect = [&](const PdfImageAiSplitArg &arg) {
        if (QThread::currentThread() == qApp->thread())
            onUiThread = true;
        EXPECT_FALSE(arg.useAll);
        {
            const QMutexLocker locker(&askedLock);
            askedX << arg.spaceX;
        }
        ++runs;
        return real(arg);
    };
    int rebuilds = 0;
    util.rebuild = [&] { ++rebuilds; };
    util.loadConfig({ImageEditBean::kRectangle, std::nullopt, twoLabelPage()});
    ASSERT_TRUE(waitUntil([&] { return util.offsets.has_value(); }));
    EXPECT_EQ(util.offsets->rects.size(), 2);
    // Neither the spacing already in force nor a missing choice may start a detection. A surplus
    // run that came late would still show up as an extra entry in askedX below.
    util.chooseSpaceX(0);
    util.chooseSpaceX(std::nullopt);
    EXPECT_EQ(runs, 1);
    // The new value is readable at once, before its detection is done. The vertical choice that
    // follows starts the third run, which still carries the horizontal 0.2, hence the recorded 0,
    // 0.2, 0.2.
    util.chooseSpaceX(0.2);
    EXPECT_EQ(util.spaceX, 0.2);
    ASSERT_TRUE(waitUntil([&] { return runs == 2; }));
    util.chooseSpaceY(0.2);
    ASSERT_TRUE(waitUntil([&] { return runs == 3; }));
    {
        const QMutexLocker locker(&askedLock);
        EXPECT_EQ(askedX, QList<double>({0, 0.2, 0.2}));
    }
    EXPECT_FALSE(onUiThread);
    EXPECT_GT(rebuilds, 0);

    // A blank page finds nothing and still answers the chosen spacings, without the page.
    QImage blank(200, 100, QImage::Format_RGB32);
    blank.fill(Qt::white);
    ImageEditPdfAiUtil blankUtil;
    blankUtil.loadConfig({ImageEditBean::kRectangle, std::nullopt, png(blank)});
    // With no blocks to find, offsets stays empty and cannot serve as a sign that detection is
    // over, so the returned future is awaited instead.
    const QFuture<void> detected = blankUtil.chooseSpaceY(0.05);
    ASSERT_TRUE(waitUntil([&] { return detected.isFinished(); }));
    EXPECT_FALSE(blankUtil.offsets);
    blankUtil.onUseAll();
    std::optional<PdfImageAiSplitArg> answer;
    blankUtil.onFinish = [&](std::optional<PdfImageAiSplitArg> a) { answer = a; };
    // onSend calls the handler before it returns, so answer can be checked without waiting. Having
    // found no boxes does not hold the answer back.
    blankUtil.onSend();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->spaceY, 0.05);
    EXPECT_EQ(answer->spaceX, 0);
    EXPECT_TRUE(answer->useAll);
    EXPECT_FALSE(answer->data);
}

TEST(ImageEditPdfAiBoxPainter, BoxesScaleToThePaintedSizeAndAreDashed)
{
    PdfImageUtilSquareArg offsets;
    offsets.width = 400;
    offsets.height = 200;
    offsets.rects = {QRect(40, 20, 200, 100)};
    const ImageEditPdfAiBoxPainter painter(offsets);
    // Each axis has its own scale: 200/400 = 0.5 across and 50/200 = 0.25 down. The box at 40, 20
    // sized 200 by 100 thus becomes 20, 5 sized 100 by 25.
    EXPECT_EQ(painter.boxes({200, 50}), QList<QRectF>({QRectF(20, 5, 100, 25)}));

    QImage out(200, 100, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read. At 200 by 100 both scales
        // are 0.5, which puts the box at 20, 10 with a size of 100 by 50.
        QPainter p(&out);
        painter.paint(p, {200, 100});
    }
    // Along the top edge (y 10, x 20 to 120): two pixels on, two off, all the way.
    const QRgb blue = 0xFF3370FF;
    int on = 0;
    // Keeps clear of the corners at 20 and 120, where the side lines meet the top edge; the
    // furthest pixel read is 109 + 4 = 113. A pattern of two on and two off repeats after four
    // pixels and is reversed after two. The 88 pixels from 22 to 109 hold 22 whole periods, so 44
    // are blue.
    for (int x = 22; x < 110; ++x) {
        on += out.pixel(x, 10) == blue;
        EXPECT_EQ(out.pixel(x, 10), out.pixel(x + 4, 10)) << x;
        EXPECT_NE(out.pixel(x, 10), out.pixel(x + 2, 10)) << x;
    }
    EXPECT_EQ(on, 44);
    // A point well inside the box is still white: the box is an outline without a fill.
    EXPECT_EQ(out.pixel(60, 30), qRgb(255, 255, 255));
}

TEST_F(ImageEditPdfDialogs, AiSplitBoxesFollowZoomAndPanAndTheAnswerCarriesTheChoices)
{
    auto answer = showImageEditPdfAiDialog(QVariant::fromValue(ImageEditBean{ImageEditBean::kRectangle, std::nullopt, twoLabelPage()}));
    auto *page = shownPage<ImageEditPdfAiPage>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->size(), ImageEditPdfAiPage::kSize);
    ImageEditPdfAiView *view = page->view();
    ASSERT_TRUE(view);
    // The boxes come from a detection on a worker, so they can be compared with the page only
    // after offsets is set.
    ASSERT_TRUE(waitUntil([&] { return page->util()->offsets.has_value(); }));
    EXPECT_EQ(page->menuBar()->spaceXText(), QStringLiteral("0%"));

    // The page is shown whole inside the margin; each box sits where its block is on the page.
    const QRectF page0 = view->imageRectOnScreen();
    ASSERT_FALSE(page0.isEmpty());
    EXPECT_NEAR(page0.center().x(), view->width() / 2.0, 0.5);
    const QList<QRectF> boxes0 = view->boxesOnScreen();
    ASSERT_EQ(boxes0.size(), 2);
    // Expresses a box as fractions of the page rectangle, which makes boxes comparable across zoom
    // and pan. A box 50 wide on a page 200 wide gives 0.25, and so does one 100 wide on the same
    // page shown at 400.
    const auto relative = [](const QRectF &box, const QRectF &on) {
        return QRectF((box.x() - on.x()) / on.width(), (box.y() - on.y()) / on.height(), box.width() / on.width(),
                      box.height() / on.height());
    };
    const QRectF first = relative(boxes0.first(), page0);
    // The tolerance is a share of the page: 0.05 allows 20 of its 400 pixels across and 15 of its
    // 300 down, room for a detected box that does not hug its block exactly.
    EXPECT_NEAR(first.center().x(), 90.0 / 400, 0.05);
    EXPECT_NEAR(first.center().y(), 80.0 / 300, 0.05);

    // Zoom in about a point, then pan: the boxes keep their place on the page.
    const QPointF focal = page0.center() + QPointF(30, 10);
    // An angle delta of 120 is one notch of an ordinary wheel. The point lies off the page's
    // centre, so the zoom moves the page as well as enlarging it.
    QWheelEvent wheel(focal, view->mapToGlobal(focal), {}, {0, 120}, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(view, &wheel);
    const QRectF zoomed = view->imageRectOnScreen();
    EXPECT_GT(zoomed.width(), page0.width() * 1.1);
    // The drag runs from 100, 100 to 140, 70, so the page must move by 40 and -30. The shift is
    // measured from the zoomed rectangle, because the zoom had already moved the edges.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseMove(view, QPoint(140, 70));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(140, 70));
    const QRectF moved = view->imageRectOnScreen();
    EXPECT_NEAR(moved.left() - zoomed.left(), 40, 0.01);
    EXPECT_NEAR(moved.top() - zoomed.top(), -30, 0.01);
    const QList<QRectF> boxes1 = view->boxesOnScreen();
    for (int i = 0; i < 2; ++i) {
        const QRectF before = relative(boxes0.at(i), page0), after = relative(boxes1.at(i), moved);
        EXPECT_NEAR(after.x(), before.x(), 1e-9);
        EXPECT_NEAR(after.y(), before.y(), 1e-9);
        EXPECT_NEAR(after.width(), before.width(), 1e-9);
    }
    QTest::mouseClick(page->menuBar()->resetButton(), Qt::LeftButton);
    EXPECT_EQ(view->imageRectOnScreen(), page0);
    EXPECT_EQ(view->boxesOnScreen(), boxes0);

    // The box opens the picker below itself with every spacing and the current one marked.
    QTest::mouseClick(page->menuBar()->spaceYBox(), Qt::LeftButton);
    // The picker now lies on top of the editor, so topView() gives the picker's card instead of
    // the editor page.
    auto *card = qobject_cast<BNDialogCard *>(OverlayManager::instance().topView());
    auto *picker = card ? qobject_cast<BNSinglePickerWidget *>(card->view()) : nullptr;
    ASSERT_TRUE(picker);
    QStringList rows;
    for (BNClick *row : picker->rows())
        rows << row->findChild<QLabel *>()->text();
    EXPECT_EQ(rows, QStringList({"0%", "5%", "10%", "15%", "20%", "25%", "30%", "35%", "40%"}));
    EXPECT_EQ(picker->markedRow(), 0);
    // Row 2 is the third spacing, 10%. The editor gets the choice once the picker has answered,
    // hence the wait for spaceY.
    QTest::mouseClick(picker->rows().at(2), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return page->util()->spaceY == 0.1; }));
    EXPECT_EQ(page->menuBar()->spaceYText(), QStringLiteral("10%"));
    QTest::mouseClick(page->menuBar()->useAllSwitch(), Qt::LeftButton);
    // A new spacing starts another detection. Finish is pressed only after the loading view has
    // gone, so the answer is not taken in the middle of that work.
    ASSERT_TRUE(waitUntil([&] { return OverlayManager::instance().loadingView() == nullptr; }));
    QTest::mouseClick(page->menuBar()->finishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return answer.isFinished(); }));
    ASSERT_TRUE(answer.result().canConvert<PdfImageAiSplitArg>());
    const auto split = answer.result().value<PdfImageAiSplitArg>();
    EXPECT_EQ(split.spaceY, 0.1);
    EXPECT_EQ(split.spaceX, 0);
    EXPECT_TRUE(split.useAll);
    EXPECT_FALSE(split.data);

    auto closed = showImageEditPdfAiDialog(QVariant::fromValue(ImageEditBean{ImageEditBean::kRectangle, std::nullopt, twoLabelPage()}));
    ASSERT_TRUE(checkImageEditPdfAiDialog());
    ASSERT_TRUE(waitUntil([&] { return OverlayManager::instance().loadingView() == nullptr; }));
    // Dismissed without a value, the dialog completes its future with an invalid QVariant, which a
    // caller can tell from a split with default spacings.
    ASSERT_TRUE(dismissImageEditPdfAiDialog());
    ASSERT_TRUE(waitUntil([&] { return closed.isFinished(); }));
    EXPECT_FALSE(closed.result().isValid());
}
