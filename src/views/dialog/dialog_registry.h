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
// A page no area installed: nothing opens and the caller sees a closed dialog.
QFuture<QVariant> uninstalled(const QString &page);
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

// --- Dialogs with a tag ---

// Every dialog the overlay manager knows by a tag. The colour pop-up has a tag of its own, so closing or
// testing a template menu never touches it.
enum class DialogTag : unsigned char {
    login, missingFont, language, templateOpen, templateCustom, templateScene, printer, printerSet, scanSetting,
    imagePreview, dealImages, imageEditPdfAi, imageEditPdf, imageEdit, cloudDocOpen, previewPdf, cloudOverNum,
    update, setBind, setPwdSet, setPwd, areaCheck, date, templateUpload, mineInfo, mineAbout, previewTemplate,
    previewTemplateSerial, previewTemplateExcel, templateTitle, templateMore, templateColor, feedbackMore, mine,
    classificationChoice, cloudDocMore, titleBarMore, printMode
};
inline constexpr int kDialogTagCount = int(DialogTag::printMode) + 1;

// One tagged dialog: its row of the registry's table says its tag text, where it opens, whether the mask
// closes it, whether a second show is refused, and which result its dismiss hands over.
class DialogKind {
public:
    constexpr DialogKind(DialogTag id) : id_(id) {}
    DialogTag id() const { return id_; }
    QString tag() const;

    // Builds the page only when the dialog may open (a guarded kind already open answers none at once; a
    // missing builder opens nothing and answers none). An attached kind opens against `anchor`.
    QFuture<QVariant> show(const std::function<QWidget *()> &page, QWidget *anchor = nullptr,
                           std::function<void()> onDismiss = {}) const;
    // A kind with a fixed result hands over that result whatever it is given; false when none was open.
    bool dismiss(const QVariant &result = {}) const;
    template <class T>
    bool dismiss(const std::optional<T> &value) const
    {
        return dismiss(value ? QVariant::fromValue(*value) : QVariant());
    }
    bool check() const;

private:
    DialogTag id_;
};

QFuture<QVariant> showLoginDialog();
inline bool dismissLoginDialog() { return DialogKind(DialogTag::login).dismiss(); }
inline bool checkLoginDialog() { return DialogKind(DialogTag::login).check(); }

QFuture<std::optional<MissingFontDialogResult>> showMissingFontDialog(const QList<LvFontFamily> &fonts);
inline bool dismissMissingFontDialog(MissingFontDialogResult result) { return DialogKind(DialogTag::missingFont).dismiss(QVariant::fromValue(result)); }
inline bool checkMissingFontDialog() { return DialogKind(DialogTag::missingFont).check(); }

QFuture<QVariant> showLanguageDialog();
inline bool dismissLanguageDialog() { return DialogKind(DialogTag::language).dismiss(); }
inline bool checkLanguageDialog() { return DialogKind(DialogTag::language).check(); }

QFuture<QVariant> showTemplateOpenDialog();
inline bool dismissTemplateOpenDialog() { return DialogKind(DialogTag::templateOpen).dismiss(); }
inline bool checkTemplateOpenDialog() { return DialogKind(DialogTag::templateOpen).check(); }

QFuture<std::optional<TemplateBean>> showTemplateAddDialog(const std::optional<TemplateBean> &templateBean = {});
inline bool dismissTemplateAddDialog(const std::optional<TemplateBean> &templateBean) { return DialogKind(DialogTag::templateCustom).dismiss(templateBean); }
inline bool checkTemplateAddDialog() { return DialogKind(DialogTag::templateCustom).check(); }

QFuture<std::optional<TemplateBean>> showTemplateSceneDialog(const QString &filterCode = {}, AppFun fun = AppFun::fill);
inline bool dismissTemplateSceneDialog(const std::optional<TemplateBean> &templateBean) { return DialogKind(DialogTag::templateScene).dismiss(templateBean); }
inline bool checkTemplateSceneDialog() { return DialogKind(DialogTag::templateScene).check(); }

QFuture<std::optional<bool>> showPrinterDialog();
inline bool dismissPrinterDialog() { return DialogKind(DialogTag::printer).dismiss(); }
inline bool checkPrinterDialog() { return DialogKind(DialogTag::printer).check(); }

QFuture<QVariant> showPrinterSetDialog();
inline bool dismissPrinterSetDialog() { return DialogKind(DialogTag::printerSet).dismiss(); }
inline bool checkPrinterSetDialog() { return DialogKind(DialogTag::printerSet).check(); }

QFuture<QVariant> showScanSettingDialog(const QVariant &variables);
inline bool dismissScanSettingDialog(const QVariant &result = {}) { return DialogKind(DialogTag::scanSetting).dismiss(result); }
inline bool checkScanSettingDialog() { return DialogKind(DialogTag::scanSetting).check(); }

QFuture<QVariant> showImagePreviewDialog(const QVariant &imagePreviewBean);
inline bool dismissImagePreviewDialog() { return DialogKind(DialogTag::imagePreview).dismiss(); }
inline bool checkImagePreviewDialog() { return DialogKind(DialogTag::imagePreview).check(); }

// Returns at once; the dialog counts DealImagesChangeEvent until dismissDealImagesDialog.
BNLoadingResult<QVariant> showDealImagesDialog(int count, int total);
inline bool dismissDealImagesDialog() { return DialogKind(DialogTag::dealImages).dismiss(); }
inline bool checkDealImagesDialog() { return DialogKind(DialogTag::dealImages).check(); }

QFuture<QVariant> showImageEditPdfAiDialog(const QVariant &imageEditBean);
inline bool dismissImageEditPdfAiDialog(const QVariant &result = {}) { return DialogKind(DialogTag::imageEditPdfAi).dismiss(result); }
inline bool checkImageEditPdfAiDialog() { return DialogKind(DialogTag::imageEditPdfAi).check(); }

QFuture<QVariant> showImageEditPdfDialog(const QVariant &imageEditBean);
inline bool dismissImageEditPdfDialog(const QVariant &result = {}) { return DialogKind(DialogTag::imageEditPdf).dismiss(result); }
inline bool checkImageEditPdfDialog() { return DialogKind(DialogTag::imageEditPdf).check(); }

QFuture<QVariant> showImageEditDialog(const QVariant &imageEditBean);
inline bool dismissImageEditDialog(const QVariant &result = {}) { return DialogKind(DialogTag::imageEdit).dismiss(result); }
inline bool checkImageEditDialog() { return DialogKind(DialogTag::imageEdit).check(); }

QFuture<QVariant> showCloudDocOpenDialog(const QVariant &cloudArg);
inline bool dismissCloudDocOpenDialog(const QVariant &result = {}) { return DialogKind(DialogTag::cloudDocOpen).dismiss(result); }
inline bool checkCloudDocOpenDialog() { return DialogKind(DialogTag::cloudDocOpen).check(); }

QFuture<QVariant> showPreviewPdfDialog(const QVariant &homePdfPreviewBean);
inline bool dismissPreviewPdfDialog() { return DialogKind(DialogTag::previewPdf).dismiss(); }
inline bool checkPreviewPdfDialog() { return DialogKind(DialogTag::previewPdf).check(); }

QFuture<QVariant> showCloudOverNumDialog();
inline bool dismissCloudOverNumDialog() { return DialogKind(DialogTag::cloudOverNum).dismiss(); }
inline bool checkCloudOverNumDialog() { return DialogKind(DialogTag::cloudOverNum).check(); }

// `manual`: the user asked for the check. A version that is not newer than the running one opens nothing.
QFuture<QVariant> showUpdateDialog(const QString &notes, bool forced, bool manual, const QString &link,
                                   const QString &version);
inline bool dismissUpdateDialog() { return DialogKind(DialogTag::update).dismiss(); }
inline bool checkUpdateDialog() { return DialogKind(DialogTag::update).check(); }

QFuture<std::optional<bool>> showSetBindDialog(bool email, bool unbound);
inline bool dismissSetBindDialog() { return DialogKind(DialogTag::setBind).dismiss(); }
inline bool checkSetBindDialog() { return DialogKind(DialogTag::setBind).check(); }

QFuture<std::optional<bool>> showSetPwdSetDialog();
inline bool dismissSetPwdSetDialog() { return DialogKind(DialogTag::setPwdSet).dismiss(); }
inline bool checkSetPwdSetDialog() { return DialogKind(DialogTag::setPwdSet).check(); }

QFuture<QVariant> showSetPwdDialog(bool hasEmail, bool hasPhone);
inline bool dismissSetPwdDialog() { return DialogKind(DialogTag::setPwd).dismiss(); }
inline bool checkSetPwdDialog() { return DialogKind(DialogTag::setPwd).check(); }

QFuture<QVariant> showAreaCheckDialog();
inline bool dismissAreaCheckDialog(const QVariant &result = {}) { return DialogKind(DialogTag::areaCheck).dismiss(result); }
inline bool checkAreaCheckDialog() { return DialogKind(DialogTag::areaCheck).check(); }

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
inline bool dismissDateDialog(const std::optional<DateSelection> &selection) { return DialogKind(DialogTag::date).dismiss(selection); }
inline bool checkDateDialog() { return DialogKind(DialogTag::date).check(); }

QFuture<QVariant> showTemplateUploadDialog(const TemplateBean &templateBean);
inline bool dismissTemplateUploadDialog() { return DialogKind(DialogTag::templateUpload).dismiss(); }
inline bool checkTemplateUploadDialog() { return DialogKind(DialogTag::templateUpload).check(); }

QFuture<QVariant> showMineInfoDialog();
inline bool dismissMineInfoDialog() { return DialogKind(DialogTag::mineInfo).dismiss(); }
inline bool checkMineInfoDialog() { return DialogKind(DialogTag::mineInfo).check(); }

QFuture<QVariant> showMineAboutDialog();
inline bool dismissMineAboutDialog() { return DialogKind(DialogTag::mineAbout).dismiss(); }
inline bool checkMineAboutDialog() { return DialogKind(DialogTag::mineAbout).check(); }

QFuture<QVariant> showPreviewTemplateDialog(const TemplateBean &templateBean);
inline bool dismissPreviewTemplateDialog() { return DialogKind(DialogTag::previewTemplate).dismiss(); }
inline bool checkPreviewTemplateDialog() { return DialogKind(DialogTag::previewTemplate).check(); }

QFuture<QVariant> showPreviewTemplateSerialDialog(const TemplateBean &templateBean);
inline bool dismissPreviewTemplateSerialDialog() { return DialogKind(DialogTag::previewTemplateSerial).dismiss(); }
inline bool checkPreviewTemplateSerialDialog() { return DialogKind(DialogTag::previewTemplateSerial).check(); }

QFuture<QVariant> showPreviewTemplateExcelDialog(int startRow, const TemplateBean &templateBean,
                                                 const QVariant &documents);
inline bool dismissPreviewTemplateExcelDialog() { return DialogKind(DialogTag::previewTemplateExcel).dismiss(); }
inline bool checkPreviewTemplateExcelDialog() { return DialogKind(DialogTag::previewTemplateExcel).check(); }

// Either template preview is open.
inline bool checkPreviewDialog() { return checkPreviewTemplateDialog() || checkPreviewTemplateSerialDialog(); }

// Renames a template: at most 20 characters, never empty, and (when the name changed or checkSameTitle)
// never the name of a template file already in `folder`.
QFuture<std::optional<QString>> showTemplateTitleDialog(const QString &folder, const QString &title,
                                                        bool checkSameTitle = false,
                                                        const std::optional<QString> &dialogTitle = {});
inline bool dismissTemplateTitleDialog(const QString &title) { return DialogKind(DialogTag::templateTitle).dismiss(title); }
inline bool checkTemplateTitleDialog() { return DialogKind(DialogTag::templateTitle).check(); }

// Attached pop-ups: each closes on a click outside it.

struct TemplateMoreOptions {
    bool fromOpen = false;
    bool showCopy = true;
    bool showDownload = false;
    bool showOpenFilePath = false;
};
QFuture<QVariant> showTemplateMoreDialog(QWidget *anchor, std::function<void()> onDismiss,
                                         const TemplateBean &templateBean, TemplateMoreOptions options = {});
inline bool dismissTemplateMoreDialog() { return DialogKind(DialogTag::templateMore).dismiss(); }
inline bool checkTemplateMoreDialog() { return DialogKind(DialogTag::templateMore).check(); }

// Every colour picked goes at once to onColor with its text form; a click outside closes the pop-up.
QFuture<QVariant> showColorDialog(QWidget *anchor, QColor start,
                                  std::function<void(QColor color, const QString &text)> onColor);
inline bool dismissColorDialog() { return DialogKind(DialogTag::templateColor).dismiss(); }
inline bool checkColorDialog() { return DialogKind(DialogTag::templateColor).check(); }

QFuture<QVariant> showFeedbackMoreDialog(QWidget *anchor, const QVariant &feedback);
inline bool dismissFeedbackMoreDialog() { return DialogKind(DialogTag::feedbackMore).dismiss(); }
inline bool checkFeedbackMoreDialog() { return DialogKind(DialogTag::feedbackMore).check(); }

QFuture<QVariant> showMineDialog(QWidget *anchor);
inline bool dismissMineDialog() { return DialogKind(DialogTag::mine).dismiss(); }
inline bool checkMineDialog() { return DialogKind(DialogTag::mine).check(); }

QFuture<std::optional<ClassificationBean>> showClassificationChoiceDialog(QWidget *anchor,
                                                                          const ClassificationBean &current,
                                                                          const QList<ClassificationBean> &list);
bool dismissClassificationChoiceDialog(const std::optional<ClassificationBean> &choice);
inline bool checkClassificationChoiceDialog() { return DialogKind(DialogTag::classificationChoice).check(); }

struct CloudDocMoreOptions {
    bool showCopy = false;
    bool showDownload = false;
    bool showOpen = false;
    bool showRename = false;
};
QFuture<QVariant> showCloudDocMoreDialog(QWidget *anchor, const DocBean &doc, FileDocType type,
                                         std::function<void()> onDismiss, CloudDocMoreOptions options = {});
inline bool dismissCloudDocMoreDialog() { return DialogKind(DialogTag::cloudDocMore).dismiss(); }
inline bool checkCloudDocMoreDialog() { return DialogKind(DialogTag::cloudDocMore).check(); }

QFuture<QVariant> showTitleBarMoreDialog(QWidget *anchor);
inline bool dismissTitleBarMoreDialog() { return DialogKind(DialogTag::titleBarMore).dismiss(); }
inline bool checkTitleBarMoreDialog() { return DialogKind(DialogTag::titleBarMore).check(); }

// 0 or 1; none when closed otherwise.
QFuture<std::optional<int>> showPrintModeDialog(QWidget *anchor);
inline bool dismissPrintModeDialog(const QVariant &mode) { return DialogKind(DialogTag::printMode).dismiss(mode); }
inline bool checkPrintModeDialog() { return DialogKind(DialogTag::printMode).check(); }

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
