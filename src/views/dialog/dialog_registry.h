// The one place through which screens open, close and test their dialogs, and the loading overlay that
// long operations run behind. Each dialog has a show, a dismiss and a check function; a show completes
// with what its dismiss was given, or none when the dialog closed otherwise.
#pragma once

#include "app/bean/app_fun.h"
#include "app/bean/classification_bean.h"
#include "app/bean/doc_bean.h"
#include "app/bean/template_bean.h"
#include "async/failure_text.h"
#include "async/future_await.h"
#include "async/when_finished.h"
#include "design/bn_dialog_button_type.h"
#include "design/bn_loading_result.h"
#include "views/dialog/data_source_choice.h"
#include "views/dialog/date_selection.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/missing_font_dialog_result.h"

#include <QCoreApplication>
#include <QFuture>
#include <QList>
#include <QPromise>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class BNTextController;
class CustomFlyoutTargetBuilder;
class LvFontFamily;
class QWidget;

// --- Loading overlay ---

namespace dialog_registry_detail {
QString loadingText(const std::optional<QString> &content);
void openLoading(const QString &text);
// Closes the overlay; `closed` runs once it is gone (isAwaitDismiss) or right after asking.
void closeLoading(bool isAwaitDismiss, std::function<void()> closed);
void logFailure(const QString &what);
} // namespace dialog_registry_detail

// Shows the overlay with `content` (else "Please wait...") until dismissLoading; the result is empty.
BNLoadingResult<QVariant> showLoading(const std::optional<QString> &content = {});

// Shows the overlay while `future` runs, then closes it; the result's value is what the operation gave, or
// empty when it failed (the failure is logged and its text kept in the result).
template <class T>
QFuture<BNLoadingResult<T>> showLoading(QFuture<T> future, const std::optional<QString> &content = {},
                                        bool isAwaitDismiss = false)
{
    using namespace dialog_registry_detail;
    openLoading(loadingText(content));
    auto promise = std::make_shared<QPromise<BNLoadingResult<T>>>();
    promise->start();
    // The overlay is a widget: it closes on the UI thread, and also when the future was cancelled. The future
    // is continued, so work on a pool comes through runHandedBack (async/handed_back.h).
    whenFinished(future, QCoreApplication::instance(), [promise, isAwaitDismiss](QFuture<T> done) {
        BNLoadingResult<T> result;
        try {
            if (std::optional<T> value = valueOf(done))
                result = BNLoadingResult<T>(std::move(*value));
            else
                logFailure(QStringLiteral("operation ended without a value"));
        } catch (...) {
            result = BNLoadingResult<T>::failed(failureText());
            logFailure(result.error());
        }
        closeLoading(isAwaitDismiss, [promise, result] {
            promise->addResult(result);
            promise->finish();
        });
    });
    return promise->future();
}

// Closes the loading overlay; with none showing it closes nothing and gives false.
bool dismissLoading();

// --- Centred dialogs with a tag ---

QFuture<QVariant> showLoginDialog();
bool dismissLoginDialog();
bool checkLoginDialog();

QFuture<std::optional<MissingFontDialogResult>> showMissingFontDialog(const QList<LvFontFamily> &fonts);
bool dismissMissingFontDialog(MissingFontDialogResult result);
bool checkMissingFontDialog();

QFuture<QVariant> showLanguageDialog();
bool dismissLanguageDialog();
bool checkLanguageDialog();

QFuture<QVariant> showTemplateOpenDialog();
bool dismissTemplateOpenDialog();
bool checkTemplateOpenDialog();

QFuture<std::optional<TemplateBean>> showTemplateAddDialog(const std::optional<TemplateBean> &templateBean = {});
bool dismissTemplateAddDialog(const std::optional<TemplateBean> &templateBean);
bool checkTemplateAddDialog();

QFuture<std::optional<TemplateBean>> showTemplateSceneDialog(const QString &filterCode = {}, AppFun fun = AppFun::fill);
bool dismissTemplateSceneDialog(const std::optional<TemplateBean> &templateBean);
bool checkTemplateSceneDialog();

QFuture<std::optional<bool>> showPrinterDialog();
bool dismissPrinterDialog();
bool checkPrinterDialog();

QFuture<QVariant> showPrinterSetDialog();
bool dismissPrinterSetDialog();
bool checkPrinterSetDialog();

QFuture<QVariant> showScanSettingDialog(const QVariant &variables);
bool dismissScanSettingDialog(const QVariant &result = {});
bool checkScanSettingDialog();

QFuture<QVariant> showImagePreviewDialog(const QVariant &imagePreviewBean);
bool dismissImagePreviewDialog();
bool checkImagePreviewDialog();

// Returns at once; the dialog counts DealImagesChangeEvent until dismissDealImagesDialog.
BNLoadingResult<QVariant> showDealImagesDialog(int count, int total);
bool dismissDealImagesDialog();
bool checkDealImagesDialog();

QFuture<QVariant> showImageEditPdfAiDialog(const QVariant &imageEditBean);
bool dismissImageEditPdfAiDialog(const QVariant &result = {});
bool checkImageEditPdfAiDialog();

QFuture<QVariant> showImageEditPdfDialog(const QVariant &imageEditBean);
bool dismissImageEditPdfDialog(const QVariant &result = {});
bool checkImageEditPdfDialog();

QFuture<QVariant> showImageEditDialog(const QVariant &imageEditBean);
bool dismissImageEditDialog(const QVariant &result = {});
bool checkImageEditDialog();

QFuture<QVariant> showCloudDocOpenDialog(const QVariant &cloudArg);
bool dismissCloudDocOpenDialog(const QVariant &result = {});
bool checkCloudDocOpenDialog();

QFuture<QVariant> showPreviewPdfDialog(const QVariant &homePdfPreviewBean);
bool dismissPreviewPdfDialog();
bool checkPreviewPdfDialog();

QFuture<QVariant> showCloudOverNumDialog();
bool dismissCloudOverNumDialog();
bool checkCloudOverNumDialog();

// `manual`: the user asked for the check. A version that is not newer than the running one opens nothing.
QFuture<QVariant> showUpdateDialog(const QString &notes, bool forced, bool manual, const QString &link,
                                   const QString &version);
bool dismissUpdateDialog();
bool checkUpdateDialog();

QFuture<std::optional<bool>> showSetBindDialog(bool email, bool unbound);
bool dismissSetBindDialog();
bool checkSetBindDialog();

QFuture<std::optional<bool>> showSetPwdSetDialog();
bool dismissSetPwdSetDialog();
bool checkSetPwdSetDialog();

QFuture<QVariant> showSetPwdDialog(bool hasEmail, bool hasPhone);
bool dismissSetPwdDialog();
bool checkSetPwdDialog();

QFuture<QVariant> showAreaCheckDialog();
bool dismissAreaCheckDialog(const QVariant &result = {});
bool checkAreaCheckDialog();

struct DateDialogOptions {
    bool single = true;
    QString startTime;
    QString endTime;
    QString selectedTime; // centred form only
    // Given: the dialog is attached below this control; else it is centred.
    QWidget *targetContext = nullptr;
    bool usePenetrate = false;
    std::function<void()> onDismiss;
};
QFuture<std::optional<DateSelection>> showDateDialog(const DateDialogOptions &options = {});
bool dismissDateDialog(const std::optional<DateSelection> &selection);
bool checkDateDialog();

QFuture<QVariant> showTemplateUploadDialog(const TemplateBean &templateBean);
bool dismissTemplateUploadDialog();
bool checkTemplateUploadDialog();

QFuture<QVariant> showMineInfoDialog();
bool dismissMineInfoDialog();
bool checkMineInfoDialog();

QFuture<QVariant> showMineAboutDialog();
bool dismissMineAboutDialog();
bool checkMineAboutDialog();

QFuture<QVariant> showPreviewTemplateDialog(const TemplateBean &templateBean);
bool dismissPreviewTemplateDialog();
bool checkPreviewTemplateDialog();

QFuture<QVariant> showPreviewTemplateSerialDialog(const TemplateBean &templateBean);
bool dismissPreviewTemplateSerialDialog();
bool checkPreviewTemplateSerialDialog();

QFuture<QVariant> showPreviewTemplateExcelDialog(int startRow, const TemplateBean &templateBean,
                                                 const QVariant &documents);
bool dismissPreviewTemplateExcelDialog();
bool checkPreviewTemplateExcelDialog();

// Either template preview is open.
bool checkPreviewDialog();

// Renames a template: at most 20 characters, never empty, and (when the name changed or checkSameTitle)
// never the name of a template file already in `folder`.
QFuture<std::optional<QString>> showTemplateTitleDialog(const QString &folder, const QString &title,
                                                        bool checkSameTitle = false,
                                                        const std::optional<QString> &dialogTitle = {});
bool dismissTemplateTitleDialog(const QString &title);
bool checkTemplateTitleDialog();

// --- Attached pop-ups with a tag ---

struct TemplateMoreOptions {
    bool fromOpen = false;
    bool showCopy = true;
    bool showDownload = false;
    bool showOpenFilePath = false;
};
QFuture<QVariant> showTemplateMoreDialog(QWidget *anchor, std::function<void()> onDismiss,
                                         const TemplateBean &templateBean, TemplateMoreOptions options = {});
bool dismissTemplateMoreDialog();
bool checkTemplateMoreDialog();

// Every colour picked goes at once to onColor with its text form; a click outside closes the pop-up.
QFuture<QVariant> showColorDialog(QWidget *anchor, QColor start,
                                  std::function<void(QColor color, const QString &text)> onColor);
bool dismissColorDialog();
bool checkColorDialog();

QFuture<QVariant> showFeedbackMoreDialog(QWidget *anchor, const QVariant &feedback);
bool dismissFeedbackMoreDialog();
bool checkFeedbackMoreDialog();

QFuture<QVariant> showMineDialog(QWidget *anchor);
bool dismissMineDialog();
bool checkMineDialog();

QFuture<std::optional<ClassificationBean>> showClassificationChoiceDialog(QWidget *anchor,
                                                                          const ClassificationBean &current,
                                                                          const QList<ClassificationBean> &list);
bool dismissClassificationChoiceDialog(const std::optional<ClassificationBean> &choice);
bool checkClassificationChoiceDialog();

struct CloudDocMoreOptions {
    bool showCopy = false;
    bool showDownload = false;
    bool showOpen = false;
    bool showRename = false;
};
QFuture<QVariant> showCloudDocMoreDialog(QWidget *anchor, const DocBean &doc, FileDocType type,
                                         std::function<void()> onDismiss, CloudDocMoreOptions options = {});
bool dismissCloudDocMoreDialog();
bool checkCloudDocMoreDialog();

QFuture<QVariant> showTitleBarMoreDialog(QWidget *anchor);
bool dismissTitleBarMoreDialog();
bool checkTitleBarMoreDialog();

// 0 or 1; none when closed otherwise.
QFuture<std::optional<int>> showPrintModeDialog(QWidget *anchor);
bool dismissPrintModeDialog(const QVariant &mode);
bool checkPrintModeDialog();

// --- Dialogs without a tag ---

QFuture<QVariant> showHelpDialog();
QFuture<QVariant> showShortcutKeyDialog();
QFuture<QVariant> showCustomerServiceDialog();
QFuture<QVariant> showPrintDebugDialog();
// The water-mark text as typed; none when closed otherwise.
QFuture<std::optional<QString>> showPdfWaterTextDialog();
QFuture<QVariant> showHostDialog();
QFuture<QVariant> showEmojiDialog(QWidget *anchor, BNTextController *text, std::function<void()> onChanged,
                                  std::function<void()> onDismiss = {});
QFuture<QVariant> showImportDataSourceDialog(const ImportDataSourceArgs &args);
QFuture<std::optional<DocBean>> showAddDataSourceFileDialog(const std::optional<DocBean> &docBean = {},
                                                            std::optional<FileDocType> singleDocType = {});
// The editor's data-source flyout and what follows the choice: the import dialog's result, the flyout's
// own value, or none. `relationMode` is none while the label has no variables.
QFuture<QVariant> showAddDataSourceDropdown(CustomFlyoutTargetBuilder *anchor,
                                            std::optional<ImportDataRelationMode> relationMode,
                                            const TemplateBean &templateBean);
QFuture<std::optional<BNDialogButtonType>> showNoneVariableMessageDialog();

// Connects the services that open dialogs through the registry (the sign-in prompt of the user session).
void installDialogRegistryHooks();
