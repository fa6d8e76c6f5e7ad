/*
 * Checks the show, dismiss and check functions of the dialog registry against the overlay manager,
 * with plain labels standing in for most pages. Two tables run the tagged dialogs through one
 * common course: open, look up by tag, click outside, dismiss, compare the answer. The remaining
 * tests cover single behaviours: missing builders, pop-ups sharing an anchor, the loading
 * overlay's ways of ending, the title dialog's name checks and the update offer. Page builders
 * live in the shared dialogPages(), so a test sets them before showing anything and TearDown
 * empties them again.
 */
#include "dialog_fixture.h"

#include "app/app_version.h"
#include "app/utils/share_util.h"
#include "async/handed_back.h"
#include "design/bn_alert_message_widget.h"
#include "design/bn_button.h"
#include "design/bn_dialog_action_bar.h"
#include "design/bn_dialog_text_field.h"
#include "design/bn_dialog_title_bar.h"
#include "design/bn_loading_widget.h"
#include "design/bn_text_field.h"
#include "views/dialog/cloud_over_num_dialog.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "vevuzevido/views/widgets/hsv_color_area.h"
#include "vevuzevido/views/widgets/label_color_picker.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPromise>

#include <optional>
#include <stdexcept>

namespace {

// Turns an empty optional into an invalid QVariant, so dialogs with typed answers fit the same
// table column as those that answer a QVariant, and "no answer" looks alike for both.
template <class T>
QFuture<QVariant> asVariant(QFuture<std::optional<T>> future)
{
    return future.then([](std::optional<T> value) { return value ? QVariant::fromValue(*value) : QVariant(); });
}

// Reduces a template to its title, so a table row can expect a plain string; an empty optional
// again becomes an invalid QVariant.
QFuture<QVariant> titleOf(QFuture<std::optional<TemplateBean>> future)
{
    return future.then([](std::optional<TemplateBean> value) { return value ? QVariant(value->title) : QVariant(); });
}

// Builds a new label on each call, because a dialog may be shown several times or stacked within
// one test.
QLabel *stubPage()
{
    return new QLabel(QStringLiteral("page"));
}

} // namespace

class DialogRegistryTest : public DialogFixture {
protected:
    void TearDown() override
    {
        // Some builders capture locals of the test body by reference, and those are gone by now.
        // Emptying the registry keeps a later test from calling them, and gives the test of a page
        // without a builder its empty start.
        dialogPages() = {};
        DialogFixture::TearDown();
    }
    // A click on the dimmed mask, far from the centred card.
    void clickMask() { clickAt({5, 5}); }
    // Gives null when the newest view is not an alert, which the update test uses to detect that
    // no message was shown.
    BNAlertDialog *topAlert() { return top<BNAlertDialog>(); }
};

// Each row is taken through an idle dismiss, a click on the mask, a second show on top of the
// first, and the closing dismiss. Login, for example, survives the mask, turns the second show
// away and then answers true; Printer is closed by the mask, is shown again, stacks a second copy
// and needs two dismissals.
TEST_F(DialogRegistryTest, TaggedDialogsOpenCloseAndGuardByTheirTag)
{
    auto &pages = dialogPages();
    pages.login = stubPage;
    pages.templateOpen = stubPage;
    pages.templateCustom = [](const std::optional<TemplateBean> &) { return stubPage(); };
    pages.templateScene = [](bool, bool, const QString &, AppFun) { return stubPage(); };
    pages.scanSetting = [](const QVariant &) { return stubPage(); };
    pages.cloudDocOpen = [](const QVariant &) { return stubPage(); };
    pages.printer = stubPage;
    pages.language = stubPage;
    pages.setBind = [](bool, bool, bool) { return stubPage(); };
    pages.areaCheck = stubPage;
    pages.previewTemplate = [](const TemplateBean &) { return stubPage(); };

    TemplateBean chosen;
    chosen.title = QStringLiteral("chosen");
    struct Case {
        const char *name;
        std::function<QFuture<QVariant>()> show;
        std::function<bool()> dismiss;
        std::function<bool()> check;
        // True where a click on the mask closes the dialog.
        bool mask;
        // True where a second show is turned away while the first dialog is open; false where the
        // two stack.
        bool guarded;
        QVariant result; // what the show yields after the dismiss
    };
    const Case cases[] = {
        {"Login", showLoginDialog, dismissLoginDialog, checkLoginDialog, false, true, true},
        {"TemplateOpen", showTemplateOpenDialog, dismissTemplateOpenDialog, checkTemplateOpenDialog, false, true, {}},
        {"TemplateCustom", [] { return titleOf(showTemplateAddDialog()); },
         [chosen] { return dismissTemplateAddDialog(chosen); }, checkTemplateAddDialog, false, true, "chosen"},
        {"TemplateScene", [] { return titleOf(showTemplateSceneDialog()); },
         [chosen] { return dismissTemplateSceneDialog(chosen); }, checkTemplateSceneDialog, false, true, "chosen"},
        {"ScanSetting", [] { return showScanSettingDialog(QStringList{"a"}); },
         [] { return dismissScanSettingDialog(7); }, checkScanSettingDialog, false, true, 7},
        {"CloudDocOpen", [] { return showCloudDocOpenDialog({}); }, [] { return dismissCloudDocOpenDialog("doc"); },
         checkCloudDocOpenDialog, false, true, "doc"},
        {"Printer", [] { return asVariant(showPrinterDialog()); }, dismissPrinterDialog, checkPrinterDialog, true,
         false, true},
        {"Language", showLanguageDialog, dismissLanguageDialog, checkLanguageDialog, true, false, {}},
        {"SetBind", [] { return asVariant(showSetBindDialog(true, false)); }, dismissSetBindDialog,
         checkSetBindDialog, true, false, true},
        {"AreaCheck", showAreaCheckDialog, [] { return dismissAreaCheckDialog(3); }, checkAreaCheckDialog, false,
         false, 3},
        {"PreviewTemplate", [chosen] { return showPreviewTemplateDialog(chosen); }, dismissPreviewTemplateDialog,
         checkPreviewTemplateDialog, false, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the first show: with no dialog of that tag open, a dismiss has to
        // report false.
        EXPECT_FALSE(c.dismiss()) << "nothing of that tag is open";

        auto first = c.show();
        settle();
        ASSERT_TRUE(c.check());
        clickMask();
        // Where the mask is no way out, the same future goes on waiting and serves the rest of the
        // row.
        EXPECT_EQ(first.isFinished(), c.mask);
        if (c.mask) {
            EXPECT_FALSE(first.result().isValid()) << "a click on the mask gives none";
            EXPECT_FALSE(c.check());
            // The mask ended the first dialog, so a new one is opened to give the steps below
            // something to stack on and dismiss.
            first = c.show();
            settle();
        }

        auto second = c.show();
        settle();
        if (c.guarded) {
            // A guarded show answers at once with an invalid value and adds no overlay, so its
            // caller is not left waiting for the dialog that was already there.
            ASSERT_TRUE(second.isFinished());
            EXPECT_FALSE(second.result().isValid());
            EXPECT_EQ(overlays().openCount(), 1);
        } else {
            EXPECT_EQ(overlays().openCount(), 2);
            // With two copies open, a dismiss closes the newer one, so the second future finishes
            // first and the first is left for the dismiss below.
            EXPECT_TRUE(c.dismiss());
            ASSERT_TRUE(second.isFinished());
        }

        EXPECT_TRUE(c.dismiss());
        ASSERT_TRUE(first.isFinished()) << "the first caller still gets its answer";
        EXPECT_EQ(first.result(), c.result);
        EXPECT_FALSE(c.check());
        EXPECT_EQ(overlays().openCount(), 0);
    }
}

// Every tagged kind through the functions callers use: it opens under its own tag text, only its own check
// finds it, a click outside closes it only where that is its rule, and its dismiss hands over the right result.
TEST_F(DialogRegistryTest, EveryTaggedKindOpensUnderItsOwnTagAndClosesByItsDismiss)
{
    // The page builders take different parameters, so one generic lambda that ignores its
    // arguments can fill all of these slots.
    const auto stub = [](auto &&...) -> QWidget * { return stubPage(); };
    auto &pages = dialogPages();
    pages.missingFont = stub;
    pages.login = pages.language = pages.templateOpen = pages.printer = pages.printerSet = pages.setPwdSet = stub;
    pages.areaCheck = pages.mineInfo = pages.mineAbout = pages.mine = pages.titleBarMore = pages.printMode = stub;
    pages.scanSetting = pages.imagePreview = pages.imageEditPdfAi = pages.imageEditPdf = pages.imageEdit = stub;
    pages.cloudDocOpen = pages.previewPdf = pages.feedbackMore = stub;
    pages.templateUpload = pages.previewTemplate = pages.previewTemplateSerial = stub;
    pages.templateCustom = stub;
    pages.templateScene = stub;
    pages.update = stub;
    pages.setBind = stub;
    pages.setPwd = stub;
    pages.previewTemplateExcel = stub;
    pages.templateMore = stub;
    pages.cloudDocMore = stub;

    auto *anchor = new QLabel(QStringLiteral("anchor"), host.get());
    anchor->setGeometry(850, 600, 80, 30); // far from the window's centre, where centred dialogs sit
    anchor->show();
    // The anchor's 80 by 30 rectangle at 850, 600 grows by 250 on each side, to x 600 to 1179 and
    // y 350 to 879. A view whose centre falls inside counts as attached to the anchor.
    const QRect nearAnchor = anchor->geometry().adjusted(-250, -250, 250, 250);
    TemplateBean chosen;
    chosen.title = QStringLiteral("chosen");
    ClassificationBean category;
    category.id = QStringLiteral("c1");
    const QDate day(2026, 3, 4);

    struct Case {
        const char *tag; // as the overlay manager knows it
        std::function<QFuture<QVariant>()> show;
        std::function<bool()> dismiss;
        std::function<bool()> check;
        bool outsideCloses; // a click on the mask, or outside an attached pop-up
        QVariant result;    // what the show yields after the dismiss
        // Defaults to false, so only the rows of pop-ups opened from the anchor have to name it.
        bool attached = false;
    };
    // Fills the answer column for DealImages, whose row drops what the show returns; for that row
    // the checks on the answer hold trivially, and the open and close checks are the ones that
    // count.
    const auto ready = [] { return QtFuture::makeReadyFuture(QVariant()); };
    // Dismissals that take a value use a different one in most rows, such as 7, 1, 2, 3, 4 and 5,
    // so an answer delivered under the wrong tag shows up as a mismatch. Update is given 99.0
    // because that dialog opens only for a version newer than the running one.
    const Case cases[] = {
        {"Login", showLoginDialog, dismissLoginDialog, checkLoginDialog, false, true},
        {"MissingFont", [] { return asVariant(showMissingFontDialog({})); },
         [] { return dismissMissingFontDialog(MissingFontDialogResult::download_done); }, checkMissingFontDialog,
         false, QVariant::fromValue(MissingFontDialogResult::download_done)},
        {"Language", showLanguageDialog, dismissLanguageDialog, checkLanguageDialog, true, {}},
        {"TemplateOpen", showTemplateOpenDialog, dismissTemplateOpenDialog, checkTemplateOpenDialog, false, {}},
        {"TemplateCustom", [] { return titleOf(showTemplateAddDialog()); },
         [chosen] { return dismissTemplateAddDialog(chosen); }, checkTemplateAddDialog, false, "chosen"},
        {"TemplateScene", [] { return titleOf(showTemplateSceneDialog()); },
         [chosen] { return dismissTemplateSceneDialog(chosen); }, checkTemplateSceneDialog, false, "chosen"},
        {"Printer", [] { return asVariant(showPrinterDialog()); }, dismissPrinterDialog, checkPrinterDialog, true, true},
        {"PrinterSet", showPrinterSetDialog, dismissPrinterSetDialog, checkPrinterSetDialog, true, {}},
        {"ScanSetting", [] { return showScanSettingDialog({}); }, [] { return dismissScanSettingDialog(7); },
         checkScanSettingDialog, false, 7},
        {"ImagePreview", [] { return showImagePreviewDialog({}); }, dismissImagePreviewDialog,
         checkImagePreviewDialog, true, {}},
        {"DealImages", [ready] { showDealImagesDialog(1, 20); return ready(); }, dismissDealImagesDialog,
         checkDealImagesDialog, false, {}},
        {"ImageEditPdfAi", [] { return showImageEditPdfAiDialog({}); }, [] { return dismissImageEditPdfAiDialog(1); },
         checkImageEditPdfAiDialog, true, 1},
        {"ImageEditPdf", [] { return showImageEditPdfDialog({}); }, [] { return dismissImageEditPdfDialog(2); },
         checkImageEditPdfDialog, true, 2},
        {"ImageEdit", [] { return showImageEditDialog({}); }, [] { return dismissImageEditDialog(3); },
         checkImageEditDialog, true, 3},
        {"CloudDocOpen", [] { return showCloudDocOpenDialog({}); }, [] { return dismissCloudDocOpenDialog(4); },
         checkCloudDocOpenDialog, false, 4},
        {"PreviewPdf", [] { return showPreviewPdfDialog({}); }, dismissPreviewPdfDialog, checkPreviewPdfDialog, false,
         {}},
        {"CloudOverNum", showCloudOverNumDialog, dismissCloudOverNumDialog, checkCloudOverNumDialog, true, {}},
        {"Update", [] { return showUpdateDialog({}, false, false, {}, QStringLiteral("99.0")); }, dismissUpdateDialog,
         checkUpdateDialog, true, {}},
        {"SetBind", [] { return asVariant(showSetBindDialog(false, true)); }, dismissSetBindDialog, checkSetBindDialog,
         true, true},
        {"SetPwdSet", [] { return asVariant(showSetPwdSetDialog()); }, dismissSetPwdSetDialog, checkSetPwdSetDialog,
         true, true},
        {"SetPwd", [] { return showSetPwdDialog(true, false); }, dismissSetPwdDialog, checkSetPwdDialog, true, {}},
        {"AreaCheck", showAreaCheckDialog, [] { return dismissAreaCheckDialog(5); }, checkAreaCheckDialog, false, 5},
        {"Date", [] { return asVariant(showDateDialog()); }, [day] { return dismissDateDialog(DateSelection(day)); },
         checkDateDialog, true, QVariant::fromValue(DateSelection(day))},
        {"TemplateUpload", [chosen] { return showTemplateUploadDialog(chosen); }, dismissTemplateUploadDialog,
         checkTemplateUploadDialog, false, {}},
        {"MineInfo", showMineInfoDialog, dismissMineInfoDialog, checkMineInfoDialog, true, {}},
        {"MineAbout", showMineAboutDialog, dismissMineAboutDialog, checkMineAboutDialog, true, {}},
        {"PreviewTemplate", [chosen] { return showPreviewTemplateDialog(chosen); }, dismissPreviewTemplateDialog,
         checkPreviewTemplateDialog, false, {}},
        {"PreviewTemplateSerial", [chosen] { return showPreviewTemplateSerialDialog(chosen); },
         dismissPreviewTemplateSerialDialog, checkPreviewTemplateSerialDialog, false, {}},
        {"PreviewTemplateExcel", [chosen] { return showPreviewTemplateExcelDialog(1, chosen, {}); },
         dismissPreviewTemplateExcelDialog, checkPreviewTemplateExcelDialog, false, {}},
        {"TemplateTitle", [] { return asVariant(showTemplateTitleDialog(QDir::tempPath(), QStringLiteral("a"))); },
         [] { return dismissTemplateTitleDialog(QStringLiteral("b")); }, checkTemplateTitleDialog, true, "b"},
        {"TemplateMore", [anchor] { return showTemplateMoreDialog(anchor, {}, TemplateBean()); },
         dismissTemplateMoreDialog, checkTemplateMoreDialog, true, {}, true},
        {"TemplateColor", [anchor] { return showColorDialog(anchor, Qt::red, {}); }, dismissColorDialog,
         checkColorDialog, true, {}, true},
        {"FeedbackMore", [anchor] { return showFeedbackMoreDialog(anchor, {}); }, dismissFeedbackMoreDialog,
         checkFeedbackMoreDialog, true, {}, true},
        {"Mine", [anchor] { return showMineDialog(anchor); }, dismissMineDialog, checkMineDialog, true, {}, true},
        {"ClassificationChoice",
         [anchor, category] {
             // Only the id is compared, so the row can expect the plain string c1.
             return showClassificationChoiceDialog(anchor, category, {category}).then([](std::optional<ClassificationBean> c) {
                 return c ? QVariant(c->id) : QVariant();
             });
         },
         [category] { return dismissClassificationChoiceDialog(category); }, checkClassificationChoiceDialog, true,
         "c1", true},
        {"CloudDocMore", [anchor] { return showCloudDocMoreDialog(anchor, DocBean(), FileDocType(), {}); },
         dismissCloudDocMoreDialog, checkCloudDocMoreDialog, true, {}, true},
        {"TitleBarMore", [anchor] { return showTitleBarMoreDialog(anchor); }, dismissTitleBarMoreDialog,
         checkTitleBarMoreDialog, true, {}, true},
        {"PrintMode", [anchor] { return asVariant(showPrintModeDialog(anchor)); },
         [] { return dismissPrintModeDialog(1); }, checkPrintModeDialog, true, 1, true},
    };
    // Ties the table to kDialogTagCount: when that count changes, the test stops here until the
    // rows match it.
    ASSERT_EQ(std::size(cases), std::size_t(kDialogTagCount));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tag);
        auto answer = c.show();
        settle();
        ASSERT_EQ(overlays().openCount(), 1);
        EXPECT_TRUE(overlays().isOpen(QString::fromLatin1(c.tag)));
        QWidget *view = overlays().topView();
        // The centre is brought into the host's coordinates, the ones the anchor's geometry is
        // given in, since the view may sit deeper in the widget tree.
        const QPoint centre = host->mapFromGlobal(view->mapToGlobal(view->rect().center()));
        EXPECT_EQ(nearAnchor.contains(centre), c.attached) << "centre at " << centre.x() << "," << centre.y();
        // Asks the check of every row, not just this one, so a check that answers for another
        // dialog's tag is caught as an extra name in the list.
        QStringList found;
        for (const Case &other : cases) {
            if (other.check())
                found << QString::fromLatin1(other.tag);
        }
        EXPECT_EQ(found, QStringList{QString::fromLatin1(c.tag)});

        EXPECT_TRUE(c.dismiss());
        settle();
        EXPECT_FALSE(c.check());
        EXPECT_EQ(overlays().openCount(), 0);
        ASSERT_TRUE(answer.isFinished());
        EXPECT_EQ(answer.result(), c.result);
        EXPECT_FALSE(c.dismiss()) << "a dismiss of a closed tag closes nothing";

        // The first opening ended by its dismiss, so the click outside needs a dialog of its own.
        // Its answer is not looked at here, only whether the tag is still open.
        c.show();
        settle();
        clickMask();
        EXPECT_EQ(!c.check(), c.outsideCloses);
        // Rows that ignore the outside click still have their dialog up. It is removed here
        // because the next row expects exactly one open overlay.
        while (overlays().openCount() > 0)
            overlays().dismiss();
        settle();
    }
}

// The answer is compared as an optional<bool>, where "closed without choosing" and "chose false"
// are different values; a caller that reads only the bool would mix them up.
TEST_F(DialogRegistryTest, PrinterDialogClosedByTheMaskAnswersNoneNotFalse)
{
    dialogPages().printer = stubPage;
    auto answer = showPrinterDialog();
    settle();
    clickMask();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::nullopt);
}

// No builder is registered here, since TearDown emptied the registry. The future is finished as
// soon as the show returns, without settle, so a caller waiting on it does not hang.
TEST_F(DialogRegistryTest, PageWithoutBuilderOpensNothingAndAnswersNone)
{
    auto answer = showTemplateOpenDialog();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_FALSE(answer.result().isValid());
    EXPECT_EQ(overlays().openCount(), 0);
    EXPECT_FALSE(checkTemplateOpenDialog());
}

// The shortcut sheet is the bystander: a dismiss looks for its own tag and reports false when it
// finds none, instead of closing whichever dialog is newest.
TEST_F(DialogRegistryTest, DismissOfAClosedTagLeavesOtherDialogsOpen)
{
    auto sheet = showShortcutKeyDialog();
    settle();
    EXPECT_FALSE(dismissLoginDialog());
    EXPECT_FALSE(dismissCloudOverNumDialog());
    EXPECT_EQ(overlays().openCount(), 1);
    EXPECT_FALSE(sheet.isFinished());
}

// Uses the real dialog rather than a label, because the test needs its title bar. Closing it there
// ends the show with an invalid value, the same answer a click on the mask gives.
TEST_F(DialogRegistryTest, TitleBarCloseButtonAnswersNone)
{
    auto answer = showCloudOverNumDialog();
    settle();
    auto *dialog = top<CloudOverNumDialog>();
    ASSERT_NE(dialog, nullptr);
    click(dialog->titleBar()->closeButton());
    ASSERT_TRUE(answer.isFinished());
    EXPECT_FALSE(answer.result().isValid());
}

// checkPreviewDialog is true while either preview is open, whereas checkPreviewTemplateDialog
// stays false for the serial one. Each preview is opened alone, so neither can hide a missing half
// of the combined check.
TEST_F(DialogRegistryTest, PreviewCheckCoversBothTemplatePreviews)
{
    dialogPages().previewTemplate = [](const TemplateBean &) { return stubPage(); };
    dialogPages().previewTemplateSerial = [](const TemplateBean &) { return stubPage(); };
    EXPECT_FALSE(checkPreviewDialog());
    showPreviewTemplateSerialDialog({});
    EXPECT_TRUE(checkPreviewDialog());
    EXPECT_FALSE(checkPreviewTemplateDialog());
    dismissPreviewTemplateSerialDialog();
    EXPECT_FALSE(checkPreviewDialog());
    showPreviewTemplateDialog({});
    EXPECT_TRUE(checkPreviewDialog());
}

// Two pop-ups hang on the same anchor, the colour one opened last and therefore on top. They must
// be told apart by tag, since anchor and position do not distinguish them.
TEST_F(DialogRegistryTest, ColourPopUpIsNotTheTemplateMenu)
{
    auto *anchor = new QLabel(QStringLiteral("anchor"), host.get());
    anchor->setGeometry(400, 300, 80, 30);
    anchor->show();
    dialogPages().templateMore = [](const TemplateBean &, bool, bool, bool, bool, bool) { return stubPage(); };
    showTemplateMoreDialog(anchor, {}, TemplateBean());
    QStringList picked;
    // The callback gets the colour and its text form together; hexOf has to produce the same text
    // from the colour, so the two cannot drift apart.
    showColorDialog(anchor, Qt::red, [&](QColor color, const QString &text) {
        picked << text;
        EXPECT_EQ(LabelColorPicker::hexOf(color), text);
    });
    settle();
    EXPECT_TRUE(checkTemplateMoreDialog());
    EXPECT_TRUE(checkColorDialog());
    auto *picker = top<LabelColorPicker>();
    ASSERT_NE(picker, nullptr);
    // The picker starts from the colour passed to the show, before any click has changed it.
    EXPECT_EQ(picker->currentColor(), QColor(Qt::red));
    QTest::mouseClick(picker->area(), Qt::LeftButton, {}, picker->area()->rect().center());
    settle();
    EXPECT_EQ(picked.size(), 1) << "each colour goes to the callback at once";
    EXPECT_TRUE(checkColorDialog()) << "and the pop-up stays open";

    // The template menu lies beneath the colour pop-up, so this dismiss has to reach past the top
    // overlay.
    EXPECT_TRUE(dismissTemplateMoreDialog());
    EXPECT_FALSE(checkTemplateMoreDialog());
    EXPECT_TRUE(checkColorDialog()) << "closing the template menu leaves the colour pop-up open";
    // The menu is already closed. A second dismiss reports false and must not fall through to the
    // colour pop-up, which the next line still expects to close.
    EXPECT_FALSE(dismissTemplateMoreDialog());
    EXPECT_TRUE(dismissColorDialog());
    EXPECT_EQ(overlays().openCount(), 0);
}

// With no operation to wait for, the returned result is empty from the start and nothing ends the
// overlay by itself; dismissLoading has to be called. Without a message argument the label shows
// the translated waiting text.
TEST_F(DialogRegistryTest, LoadingWithoutOperationStaysUntilDismissed)
{
    const auto result = showLoading();
    EXPECT_FALSE(result.hasValue());
    settle();
    EXPECT_TRUE(overlays().isLoading());
    auto *view = qobject_cast<BNLoadingWidget *>(overlays().loadingView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->messageLabel()->text(), en("dialog_waiting"));
    EXPECT_TRUE(dismissLoading());
    EXPECT_FALSE(overlays().isLoading());
}

// Runs the same operation with and without awaitDismiss. Both give 5 and both stop loading at
// once; they differ in whether the answer comes before or after the overlay's widget is destroyed.
TEST_F(DialogRegistryTest, LoadingRunsAnOperationAndReturnsItsValue)
{
    for (const bool awaitDismiss : {false, true}) {
        SCOPED_TRACE(awaitDismiss);
        QPromise<int> operation;
        operation.start();
        auto result = showLoading(operation.future(), QStringLiteral("Saving"), awaitDismiss);
        settle();
        EXPECT_TRUE(overlays().isLoading());
        // A QPointer turns null when the widget is destroyed, which is how the continuation below
        // can tell that the view is gone.
        QPointer<QWidget> view = overlays().loadingView();
        ASSERT_FALSE(view.isNull());

        bool viewGoneAtAnswer = false;
        // Attached before the operation finishes, so it runs when the answer is delivered and
        // records the view's state at that moment. Looking after waitFor would be too late, as the
        // view may be gone by then in both rounds.
        auto seen = result.then([&](const BNLoadingResult<int> &) { viewGoneAtAnswer = view.isNull(); });
        operation.addResult(5);
        operation.finish();
        // Checked before any event loop runs: the manager stops reporting a loading overlay as
        // soon as the operation finishes, even while the widget still awaits deletion.
        EXPECT_FALSE(overlays().isLoading());
        // An event loop has to run here, because with awaitDismiss the answer depends on the
        // view's deferred deletion.
        waitFor(result);
        ASSERT_TRUE(result.isFinished());
        EXPECT_EQ(result.result().value(), std::optional<int>(5));
        EXPECT_EQ(viewGoneAtAnswer, awaitDismiss) << "awaiting the close answers only once the overlay is gone";
    }
}

// The exception does not reach the caller through the future. It comes back as a result without a
// value whose error() holds the exception's text, so callers test hasValue instead of catching.
TEST_F(DialogRegistryTest, LoadingWithFailingOperationClosesAndAnswersEmpty)
{
    QPromise<int> operation;
    operation.start();
    auto result = showLoading(operation.future());
    operation.setException(std::make_exception_ptr(std::runtime_error("disk full")));
    operation.finish();
    waitFor(result);
    ASSERT_TRUE(result.isFinished());
    EXPECT_FALSE(result.result().hasValue());
    EXPECT_EQ(result.result().error(), "disk full");
    EXPECT_FALSE(overlays().isLoading());
    QFile log(CacheHelper::getErrorLogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // Looks for the text rather than comparing the whole file, since the cache folder is set up
    // once per process and the log may hold entries from other tests.
    EXPECT_TRUE(log.readAll().contains("disk full")) << "the failure is written to the error log";
}

// An operation done on a worker (handed back: the overlay continues it), or cancelled, closes the overlay on
// the UI thread (the test build aborts on an overlay touched from elsewhere) and answers empty for a
// cancellation.
TEST_F(DialogRegistryTest, LoadingClosesOnTheUiThreadWhateverEndsTheOperation)
{
    auto fromWorker = showLoading(runHandedBack([] { return 3; }));
    waitFor(fromWorker);
    EXPECT_EQ(fromWorker.result().value(), std::optional<int>(3));
    EXPECT_FALSE(overlays().isLoading());

    // Held in an optional so the test can destroy the promise at a chosen moment, after the
    // overlay has started waiting on its future.
    std::optional<QPromise<int>> dropped(std::in_place);
    dropped->start();
    auto cancelled = showLoading(dropped->future());
    dropped.reset(); // a promise dropped unfinished cancels its future
    waitFor(cancelled);
    EXPECT_FALSE(cancelled.result().hasValue());
    EXPECT_FALSE(overlays().isLoading());
}

// Two ordinary dialogs are open and no loading overlay. dismissLoading has to report false and
// leave both futures waiting, so a stray call cannot cost the user an open dialog.
TEST_F(DialogRegistryTest, DismissLoadingWithoutOverlayLeavesEveryDialogOpen)
{
    auto lower = showShortcutKeyDialog();
    auto upper = showCustomerServiceDialog();
    settle();
    EXPECT_FALSE(dismissLoading());
    settle();
    EXPECT_FALSE(upper.isFinished());
    EXPECT_FALSE(lower.isFinished());
    EXPECT_EQ(overlays().openCount(), 2);
}

// Adds a folder that already holds a template named Shelf, the name the title dialog's checks are
// tried against.
class TemplateTitleTest : public DialogRegistryTest {
protected:
    void SetUp() override
    {
        DialogRegistryTest::SetUp();
        // The file name comes from ShareUtil, not from a literal, so that it has the form the
        // application gives its template files. Opening it for writing creates it, and an empty
        // file is enough for a check on names.
        QFile existing(folder.filePath(ShareUtil::db_template_fileName(QStringLiteral("Shelf"))));
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    // Needs the title alert to be the newest dialog, because topAlert is used without a null
    // check; the same holds for pressSure.
    QLineEdit *edit() { return topAlert()->content()->findChild<QLineEdit *>(); }
    void pressSure() { click(topAlert()->actionBar()->positiveButton()); }

    // A member, so each test gets a new folder, and names left by one test cannot collide in
    // another.
    QTemporaryDir folder;
};

// Shelf exists in the folder, yet it is accepted without a toast: with checkSameTitle left at its
// default, keeping the name the dialog started with is not a clash.
TEST_F(TemplateTitleTest, UnchangedNameClosesAtOnceWithThatName)
{
    auto answer = showTemplateTitleDialog(folder.path(), QStringLiteral("Shelf"));
    settle();
    EXPECT_EQ(edit()->maxLength(), 20);
    pressSure();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<QString>("Shelf"));
    EXPECT_TRUE(toasts.isEmpty());
}

// A refusal shows a toast and keeps the dialog and its future open, so the same dialog is tried
// three times: Shelf is refused as taken, the empty name is refused with another hint, and Drawer,
// which has no file, is accepted.
TEST_F(TemplateTitleTest, ExistingFileNameAndEmptyNameAreRefused)
{
    auto answer = showTemplateTitleDialog(folder.path(), QStringLiteral("Shelf"), true, QStringLiteral("Save as"));
    settle();
    EXPECT_EQ(topAlert()->titleBar()->title(), "Save as");
    pressSure();
    EXPECT_FALSE(answer.isFinished()) << "with checkSameTitle the existing file refuses its own name";
    // Reading with value gives an empty string when no toast was caught, so a missing toast fails
    // the comparison instead of ending the run.
    EXPECT_EQ(toasts.value(0), en("hint_template_title_repeat"));

    edit()->clear();
    pressSure();
    EXPECT_FALSE(answer.isFinished());
    EXPECT_EQ(toasts.value(1), en("hint_rename"));

    QTest::keyClicks(edit(), "Drawer");
    pressSure();
    ASSERT_TRUE(answer.isFinished());
    EXPECT_EQ(answer.result(), std::optional<QString>("Drawer"));
}

// The dialog starts from Box, so Shelf is a real change of name and collides with the existing
// file even without checkSameTitle. The whole toast list is compared, so a second hint would fail
// too.
TEST_F(TemplateTitleTest, RenamingOntoAnotherExistingNameIsRefused)
{
    auto answer = showTemplateTitleDialog(folder.path(), QStringLiteral("Box"));
    settle();
    edit()->setText(QStringLiteral("Shelf"));
    pressSure();
    EXPECT_FALSE(answer.isFinished());
    EXPECT_TRUE(checkTemplateTitleDialog());
    EXPECT_EQ(toasts, QStringList{en("hint_template_title_repeat")});
}

// A newer version opens the update page, whether or not the user asked. Otherwise an asked check
// gets an alert saying so, and an automatic one stays silent.
TEST_F(DialogRegistryTest, UpdateIsOfferedOnlyForANewerVersion)
{
    int pagesBuilt = 0;
    dialogPages().update = [&](const QString &, const QString &, const QString &, bool) {
        ++pagesBuilt;
        return stubPage();
    };
    // Taken from the application, so the rows for the equal version and for one with .1 appended
    // follow the version being built.
    const QString running = QString::fromLatin1(AppVersion::text);
    struct Case {
        QString version;
        bool manual;
        bool message;
        bool page;
    };
    // 1.10.0 must count as newer although 1.4.99 does not: the parts compare as numbers, 10
    // against 4, while as text 1.10.0 would sort before 1.4.99. The fixed rows hold only while the
    // running version is at least 1.4.99 and below 1.10.0.
    const Case cases[] = {
        {running, true, true, false},   {running, false, false, false},   {"1.4.9", true, true, false},
        {"1.4.99", false, false, false}, {"1.10.0", false, false, true}, {running + ".1", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version.toStdString() + (c.manual ? " asked" : " automatic"));
        pagesBuilt = 0;
        showUpdateDialog(QStringLiteral("notes"), false, c.manual, QStringLiteral("https://x/setup"), c.version);
        settle();
        EXPECT_EQ(pagesBuilt, c.page ? 1 : 0);
        EXPECT_EQ(checkUpdateDialog(), c.page);
        // When the page is expected, the newest view is the label, so no alert is looked for.
        auto *alert = c.page ? nullptr : topAlert();
        EXPECT_EQ(alert != nullptr, c.message);
        if (alert) {
            auto *message = qobject_cast<BNAlertMessageWidget *>(alert->content());
            ASSERT_NE(message, nullptr);
            EXPECT_EQ(message->text(), QStringLiteral("Tagwell is up to date"));
            // The message has nothing to decline; the negative button may be absent or merely
            // hidden, and both are accepted.
            BNButton *negative = alert->actionBar()->negativeButton();
            EXPECT_TRUE(negative == nullptr || negative->isHidden());
        }
        EXPECT_EQ(overlays().openCount(), c.page || c.message ? 1 : 0);
        // Closes the page or message of this row, so the next one can count its overlays from
        // zero.
        overlays().dismiss();
    }
}

// The second argument makes the update forced. The same call with false there is closed by a click
// outside, as the Update row of the tag table shows.
TEST_F(DialogRegistryTest, ForcedUpdateIsNotClosedByTheMask)
{
    dialogPages().update = [](const QString &, const QString &, const QString &, bool) { return stubPage(); };
    showUpdateDialog({}, true, false, {}, QStringLiteral("99.0"));
    settle();
    clickMask();
    EXPECT_TRUE(checkUpdateDialog());
}
