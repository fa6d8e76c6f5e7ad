#include "views/dialog/dialog_registry.h"

#include "app/utils/app_events.h"
#include "app/utils/app_util.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/share_util.h"
#include "app/utils/user_util.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "views/dialog/classification_choice_dialog.h"
#include "views/dialog/cloud_over_num_dialog.h"
#include "views/dialog/customer_service_dialog.h"
#include "views/dialog/date_dialog.h"
#include "views/dialog/deal_images_dialog.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/missing_font_dialog.h"
#include "views/dialog/pdf_water_text_dialog.h"
#include "views/dialog/shortcut_key_dialog.h"
#include "vevuzevido/views/widgets/label_color_picker.h"

#include <QApplication>
#include <QDebug>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

// The tags, written nowhere else.
constexpr const char *kLogin = "Login";
constexpr const char *kMissingFont = "MissingFont";
constexpr const char *kLanguage = "Language";
constexpr const char *kTemplateOpen = "TemplateOpen";
constexpr const char *kTemplateCustom = "TemplateCustom";
constexpr const char *kTemplateScene = "TemplateScene";
constexpr const char *kPrinter = "Printer";
constexpr const char *kPrinterSet = "PrinterSet";
constexpr const char *kScanSetting = "ScanSetting";
constexpr const char *kImagePreview = "ImagePreview";
constexpr const char *kDealImages = "DealImages";
constexpr const char *kImageEditPdfAi = "ImageEditPdfAi";
constexpr const char *kImageEditPdf = "ImageEditPdf";
constexpr const char *kImageEdit = "ImageEdit";
constexpr const char *kCloudDocOpen = "CloudDocOpen";
constexpr const char *kPreviewPdf = "PreviewPdf";
constexpr const char *kCloudOverNum = "CloudOverNum";
constexpr const char *kUpdate = "Update";
constexpr const char *kSetBind = "SetBind";
constexpr const char *kSetPwdSet = "SetPwdSet";
constexpr const char *kSetPwd = "SetPwd";
constexpr const char *kAreaCheck = "AreaCheck";
constexpr const char *kDate = "Date";
constexpr const char *kTemplateUpload = "TemplateUpload";
constexpr const char *kMineInfo = "MineInfo";
constexpr const char *kMineAbout = "MineAbout";
constexpr const char *kPreviewTemplate = "PreviewTemplate";
constexpr const char *kPreviewTemplateSerial = "PreviewTemplateSerial";
constexpr const char *kPreviewTemplateExcel = "PreviewTemplateExcel";
constexpr const char *kTemplateTitle = "TemplateTitle";
constexpr const char *kTemplateMore = "TemplateMore";
// The colour pop-up has a tag of its own, so closing or testing a template menu never touches it.
constexpr const char *kTemplateColor = "TemplateColor";
constexpr const char *kFeedbackMore = "FeedbackMore";
constexpr const char *kMine = "Mine";
constexpr const char *kClassificationChoice = "ClassificationChoice";
constexpr const char *kCloudDocMore = "CloudDocMore";
constexpr const char *kTitleBarMore = "TitleBarMore";
constexpr const char *kPrintMode = "PrintMode";

// A category travels in a holder: the category's own comparison is recursive, which QVariant cannot register.
struct ClassificationChoice {
    ClassificationBean bean;
};

constexpr int kTitleMaxLength = 20;
constexpr int kNoneVariableMessageLines = 2;
constexpr int kHomeCloudPage = 2;

QString tr(const char *key)
{
    return DesignTranslation::tr(QString::fromLatin1(key));
}

QFuture<QVariant> none()
{
    return QtFuture::makeReadyFuture(QVariant());
}

// A page whose screen is not part of the application yet opens nothing; its caller sees a closed dialog.
QFuture<QVariant> missingPage(const char *page)
{
    qWarning().noquote() << "dialog registry:" << page << "has no page builder yet; nothing opened";
    return none();
}

bool isOpen(const char *tag)
{
    return OverlayManager::instance().isOpen(QString::fromLatin1(tag));
}

bool close(const char *tag, const QVariant &result = {})
{
    return BNDialogHelper::dismiss(result, QString::fromLatin1(tag));
}

template <class T>
QFuture<std::optional<T>> typed(QFuture<QVariant> future)
{
    return future.then([](const QVariant &value) {
        return value.metaType() == QMetaType::fromType<T>() ? std::optional<T>(value.value<T>()) : std::optional<T>();
    });
}

template <class Builder, class... Args>
QFuture<QVariant> centre(const Builder &builder, const char *tag, bool clickMaskDismiss, Args &&...args)
{
    if (!builder)
        return missingPage(tag);
    return BNDialogHelper::showCenterDialog(builder(std::forward<Args>(args)...), clickMaskDismiss,
                                            QString::fromLatin1(tag));
}

// Guarded dialogs open once: a second show while one is open answers none and leaves the first alone.
template <class Builder, class... Args>
QFuture<QVariant> guardedCentre(const Builder &builder, const char *tag, Args &&...args)
{
    if (isOpen(tag))
        return none();
    return centre(builder, tag, false, std::forward<Args>(args)...);
}

template <class Builder, class... Args>
QFuture<QVariant> attach(Qt::Alignment alignment, QWidget *anchor, const char *tag, std::function<void()> onDismiss,
                         const Builder &builder, Args &&...args)
{
    if (!builder)
        return missingPage(tag);
    return BNDialogHelper::showAttach(alignment, builder(std::forward<Args>(args)...), anchor, std::move(onDismiss),
                                      QString::fromLatin1(tag));
}

QFuture<std::optional<ImportDataRelationMode>> askRelationMode(std::optional<ImportDataRelationMode> mode)
{
    if (mode)
        return QtFuture::makeReadyFuture(mode);
    return showNoneVariableMessageDialog().then([](std::optional<BNDialogButtonType> pressed) {
        return pressed == BNDialogButtonType::positive2 ? std::optional(ImportDataRelationMode::transform)
                                                        : std::optional<ImportDataRelationMode>();
    });
}

QFuture<QVariant> importInto(const DocBean &doc, ImportDataRelationMode mode, const TemplateBean &templateBean)
{
    ImportDataSourceArgs args;
    args.docBean = doc;
    args.relationMode = QVariant::fromValue(mode);
    args.templateBean = templateBean;
    return showImportDataSourceDialog(args);
}

QFuture<QVariant> addFromFile(const QVariant &chosen, ImportDataRelationMode mode, const TemplateBean &templateBean)
{
    return showAddDataSourceFileDialog()
        .then(qApp,
              [chosen, mode, templateBean](std::optional<DocBean> doc) {
                  return doc ? importInto(*doc, mode, templateBean) : QtFuture::makeReadyFuture(chosen);
              })
        .unwrap();
}

QFuture<QVariant> addFromHistory(const DocBean &doc, ImportDataRelationMode mode, const TemplateBean &templateBean)
{
    if (!doc.isSQL())
        return importInto(doc, mode, templateBean);
    // A connection is confirmed (and may be edited) before its data is read.
    return showAddDataSourceFileDialog(doc, doc.docType)
        .then(qApp,
              [mode, templateBean](std::optional<DocBean> confirmed) {
                  return confirmed ? importInto(*confirmed, mode, templateBean) : none();
              })
        .unwrap();
}

} // namespace

// --- Loading overlay ---

namespace dialog_registry_detail {

QString loadingText(const std::optional<QString> &content)
{
    return content ? *content : tr("dialog_waiting");
}

void openLoading(const QString &text)
{
    OverlayManager::instance().showLoading(text);
}

void closeLoading(bool isAwaitDismiss, std::function<void()> closed)
{
    auto &overlays = OverlayManager::instance();
    QPointer<QWidget> view = overlays.loadingView();
    overlays.closeLoading();
    if (!isAwaitDismiss || !view) {
        closed();
        return;
    }
    // The view reports its end from inside its layer's destruction; answer once that has finished.
    QObject::connect(view, &QObject::destroyed, qApp,
                     [closed = std::move(closed)] { QTimer::singleShot(0, qApp, closed); });
}

void logFailure(const QString &what)
{
    qWarning().noquote() << "operation behind the loading overlay failed:" << what;
    CacheUtil::writeErrorLog(what);
}

} // namespace dialog_registry_detail

BNLoadingResult<QVariant> showLoading(const std::optional<QString> &content)
{
    dialog_registry_detail::openLoading(dialog_registry_detail::loadingText(content));
    return {};
}

bool dismissLoading()
{
    // Only the overlay: with none showing, the topmost dialog may be a form the user is typing in.
    return OverlayManager::instance().closeLoading();
}

// --- Centred dialogs with a tag ---

QFuture<QVariant> showLoginDialog()
{
    return guardedCentre(dialogPages().login, kLogin);
}
bool dismissLoginDialog()
{
    return close(kLogin, true);
}
bool checkLoginDialog()
{
    return isOpen(kLogin);
}

QFuture<std::optional<MissingFontDialogResult>> showMissingFontDialog(const QList<LvFontFamily> &fonts)
{
    return typed<MissingFontDialogResult>(
        BNDialogHelper::showCenterDialog(new MissingFontDialog(fonts), false, QString::fromLatin1(kMissingFont)));
}
bool dismissMissingFontDialog(MissingFontDialogResult result)
{
    return close(kMissingFont, QVariant::fromValue(result));
}
bool checkMissingFontDialog()
{
    return isOpen(kMissingFont);
}

QFuture<QVariant> showLanguageDialog()
{
    return centre(dialogPages().language, kLanguage, true);
}
bool dismissLanguageDialog()
{
    return close(kLanguage);
}
bool checkLanguageDialog()
{
    return isOpen(kLanguage);
}

QFuture<QVariant> showTemplateOpenDialog()
{
    return guardedCentre(dialogPages().templateOpen, kTemplateOpen);
}
bool dismissTemplateOpenDialog()
{
    return close(kTemplateOpen);
}
bool checkTemplateOpenDialog()
{
    return isOpen(kTemplateOpen);
}

QFuture<std::optional<TemplateBean>> showTemplateAddDialog(const std::optional<TemplateBean> &templateBean)
{
    return typed<TemplateBean>(guardedCentre(dialogPages().templateCustom, kTemplateCustom, templateBean));
}
bool dismissTemplateAddDialog(const std::optional<TemplateBean> &templateBean)
{
    return close(kTemplateCustom, templateBean ? QVariant::fromValue(*templateBean) : QVariant());
}
bool checkTemplateAddDialog()
{
    return isOpen(kTemplateCustom);
}

QFuture<std::optional<TemplateBean>> showTemplateSceneDialog(const QString &filterCode, AppFun fun)
{
    return typed<TemplateBean>(guardedCentre(dialogPages().templateScene, kTemplateScene, false, false, filterCode, fun));
}
bool dismissTemplateSceneDialog(const std::optional<TemplateBean> &templateBean)
{
    return close(kTemplateScene, templateBean ? QVariant::fromValue(*templateBean) : QVariant());
}
bool checkTemplateSceneDialog()
{
    return isOpen(kTemplateScene);
}

QFuture<std::optional<bool>> showPrinterDialog()
{
    return typed<bool>(centre(dialogPages().printer, kPrinter, true));
}
bool dismissPrinterDialog()
{
    return close(kPrinter, true);
}
bool checkPrinterDialog()
{
    return isOpen(kPrinter);
}

QFuture<QVariant> showPrinterSetDialog()
{
    return centre(dialogPages().printerSet, kPrinterSet, true);
}
bool dismissPrinterSetDialog()
{
    return close(kPrinterSet);
}
bool checkPrinterSetDialog()
{
    return isOpen(kPrinterSet);
}

QFuture<QVariant> showScanSettingDialog(const QVariant &variables)
{
    return guardedCentre(dialogPages().scanSetting, kScanSetting, variables);
}
bool dismissScanSettingDialog(const QVariant &result)
{
    return close(kScanSetting, result);
}
bool checkScanSettingDialog()
{
    return isOpen(kScanSetting);
}

QFuture<QVariant> showImagePreviewDialog(const QVariant &imagePreviewBean)
{
    return centre(dialogPages().imagePreview, kImagePreview, true, imagePreviewBean);
}
bool dismissImagePreviewDialog()
{
    return close(kImagePreview);
}
bool checkImagePreviewDialog()
{
    return isOpen(kImagePreview);
}

BNLoadingResult<QVariant> showDealImagesDialog(int count, int total)
{
    auto cancel = [] {
        eventBus().fire(DealImagesCancelEvent{});
        dismissDealImagesDialog();
    };
    BNDialogHelper::showCenterDialog(new DealImagesDialog(count, total, cancel), false,
                                     QString::fromLatin1(kDealImages));
    return {};
}
bool dismissDealImagesDialog()
{
    return close(kDealImages);
}
bool checkDealImagesDialog()
{
    return isOpen(kDealImages);
}

QFuture<QVariant> showImageEditPdfAiDialog(const QVariant &imageEditBean)
{
    return centre(dialogPages().imageEditPdfAi, kImageEditPdfAi, true, imageEditBean);
}
bool dismissImageEditPdfAiDialog(const QVariant &result)
{
    return close(kImageEditPdfAi, result);
}
bool checkImageEditPdfAiDialog()
{
    return isOpen(kImageEditPdfAi);
}

QFuture<QVariant> showImageEditPdfDialog(const QVariant &imageEditBean)
{
    return centre(dialogPages().imageEditPdf, kImageEditPdf, true, imageEditBean);
}
bool dismissImageEditPdfDialog(const QVariant &result)
{
    return close(kImageEditPdf, result);
}
bool checkImageEditPdfDialog()
{
    return isOpen(kImageEditPdf);
}

QFuture<QVariant> showImageEditDialog(const QVariant &imageEditBean)
{
    return centre(dialogPages().imageEdit, kImageEdit, true, imageEditBean);
}
bool dismissImageEditDialog(const QVariant &result)
{
    return close(kImageEdit, result);
}
bool checkImageEditDialog()
{
    return isOpen(kImageEdit);
}

QFuture<QVariant> showCloudDocOpenDialog(const QVariant &cloudArg)
{
    return guardedCentre(dialogPages().cloudDocOpen, kCloudDocOpen, cloudArg);
}
bool dismissCloudDocOpenDialog(const QVariant &result)
{
    return close(kCloudDocOpen, result);
}
bool checkCloudDocOpenDialog()
{
    return isOpen(kCloudDocOpen);
}

QFuture<QVariant> showPreviewPdfDialog(const QVariant &homePdfPreviewBean)
{
    return centre(dialogPages().previewPdf, kPreviewPdf, false, homePdfPreviewBean);
}
bool dismissPreviewPdfDialog()
{
    return close(kPreviewPdf);
}
bool checkPreviewPdfDialog()
{
    return isOpen(kPreviewPdf);
}

QFuture<QVariant> showCloudOverNumDialog()
{
    return BNDialogHelper::showCenterDialog(new CloudOverNumDialog, true, QString::fromLatin1(kCloudOverNum));
}
bool dismissCloudOverNumDialog()
{
    return close(kCloudOverNum);
}
bool checkCloudOverNumDialog()
{
    return isOpen(kCloudOverNum);
}

QFuture<QVariant> showUpdateDialog(const QString &notes, bool forced, bool manual, const QString &link,
                                   const QString &version)
{
    if (!AppUtil::isNewerVersion(version, QString::fromLatin1(AppUtil::version))) {
        if (manual) {
            BNMessageAlertOptions options;
            options.hideNegative = true;
            options.title = tr("generic_tip");
            BNDialogHelper::showMessageAlertDialog(tr("app_name") + QLatin1Char(' ') + tr("dialog_last_version"),
                                                   tr("generic_i_known"), options);
        }
        return none();
    }
    return centre(dialogPages().update, kUpdate, !forced, version, notes, link, forced);
}
bool dismissUpdateDialog()
{
    return close(kUpdate);
}
bool checkUpdateDialog()
{
    return isOpen(kUpdate);
}

QFuture<std::optional<bool>> showSetBindDialog(bool email, bool unbound)
{
    return typed<bool>(centre(dialogPages().setBind, kSetBind, true, email, unbound, false));
}
bool dismissSetBindDialog()
{
    return close(kSetBind, true);
}
bool checkSetBindDialog()
{
    return isOpen(kSetBind);
}

QFuture<std::optional<bool>> showSetPwdSetDialog()
{
    return typed<bool>(centre(dialogPages().setPwdSet, kSetPwdSet, true));
}
bool dismissSetPwdSetDialog()
{
    return close(kSetPwdSet, true);
}
bool checkSetPwdSetDialog()
{
    return isOpen(kSetPwdSet);
}

QFuture<QVariant> showSetPwdDialog(bool hasEmail, bool hasPhone)
{
    return centre(dialogPages().setPwd, kSetPwd, true, hasEmail, hasPhone);
}
bool dismissSetPwdDialog()
{
    return close(kSetPwd);
}
bool checkSetPwdDialog()
{
    return isOpen(kSetPwd);
}

QFuture<QVariant> showAreaCheckDialog()
{
    return centre(dialogPages().areaCheck, kAreaCheck, false);
}
bool dismissAreaCheckDialog(const QVariant &result)
{
    return close(kAreaCheck, result);
}
bool checkAreaCheckDialog()
{
    return isOpen(kAreaCheck);
}

QFuture<std::optional<DateSelection>> showDateDialog(const DateDialogOptions &options)
{
    const QString tag = QString::fromLatin1(kDate);
    if (!options.targetContext) {
        auto *dialog = new DateDialog(options.single, options.startTime, options.endTime, options.selectedTime);
        return typed<DateSelection>(BNDialogHelper::showCenterDialog(dialog, true, tag));
    }
    auto *dialog = new DateDialog(options.single, options.startTime, options.endTime, QString());
    return typed<DateSelection>(BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignRight, dialog,
                                                           options.targetContext, options.onDismiss, tag,
                                                           options.usePenetrate));
}
bool dismissDateDialog(const std::optional<DateSelection> &selection)
{
    return close(kDate, selection ? QVariant::fromValue(*selection) : QVariant());
}
bool checkDateDialog()
{
    return isOpen(kDate);
}

QFuture<QVariant> showTemplateUploadDialog(const TemplateBean &templateBean)
{
    return centre(dialogPages().templateUpload, kTemplateUpload, false, templateBean);
}
bool dismissTemplateUploadDialog()
{
    return close(kTemplateUpload);
}
bool checkTemplateUploadDialog()
{
    return isOpen(kTemplateUpload);
}

QFuture<QVariant> showMineInfoDialog()
{
    return centre(dialogPages().mineInfo, kMineInfo, true);
}
bool dismissMineInfoDialog()
{
    return close(kMineInfo);
}
bool checkMineInfoDialog()
{
    return isOpen(kMineInfo);
}

QFuture<QVariant> showMineAboutDialog()
{
    return centre(dialogPages().mineAbout, kMineAbout, true);
}
bool dismissMineAboutDialog()
{
    return close(kMineAbout);
}
bool checkMineAboutDialog()
{
    return isOpen(kMineAbout);
}

QFuture<QVariant> showPreviewTemplateDialog(const TemplateBean &templateBean)
{
    return centre(dialogPages().previewTemplate, kPreviewTemplate, false, templateBean);
}
bool dismissPreviewTemplateDialog()
{
    return close(kPreviewTemplate);
}
bool checkPreviewTemplateDialog()
{
    return isOpen(kPreviewTemplate);
}

QFuture<QVariant> showPreviewTemplateSerialDialog(const TemplateBean &templateBean)
{
    return centre(dialogPages().previewTemplateSerial, kPreviewTemplateSerial, false, templateBean);
}
bool dismissPreviewTemplateSerialDialog()
{
    return close(kPreviewTemplateSerial);
}
bool checkPreviewTemplateSerialDialog()
{
    return isOpen(kPreviewTemplateSerial);
}

QFuture<QVariant> showPreviewTemplateExcelDialog(int startRow, const TemplateBean &templateBean,
                                                 const QVariant &documents)
{
    return centre(dialogPages().previewTemplateExcel, kPreviewTemplateExcel, false, startRow, templateBean,
                  documents);
}
bool dismissPreviewTemplateExcelDialog()
{
    return close(kPreviewTemplateExcel);
}
bool checkPreviewTemplateExcelDialog()
{
    return isOpen(kPreviewTemplateExcel);
}

bool checkPreviewDialog()
{
    return isOpen(kPreviewTemplate) || isOpen(kPreviewTemplateSerial);
}

QFuture<std::optional<QString>> showTemplateTitleDialog(const QString &folder, const QString &title,
                                                        bool checkSameTitle, const std::optional<QString> &dialogTitle)
{
    auto *text = new BNTextController(title);
    BNInputAlertOptions options;
    options.tag = QString::fromLatin1(kTemplateTitle);
    options.maxLength = kTitleMaxLength;
    options.dismissAfterClick = false;
    options.textController = text;
    // The kit refuses an empty field with the hint before this runs.
    options.onPositive = [text, folder, title, checkSameTitle](QWidget *context) {
        const QString name = text->text();
        if ((name != title || checkSameTitle)
            && CacheUtil::findFileDirName(folder, ShareUtil::db_template_fileName(name))) {
            OverlayManager::instance().showToast(tr("hint_template_title_repeat"));
            QWidget *alert = context;
            while (alert && !qobject_cast<BNAlertDialog *>(alert))
                alert = alert->parentWidget();
            if (auto *edit = alert ? alert->findChild<QLineEdit *>() : nullptr)
                edit->setFocus();
            return;
        }
        dismissTemplateTitleDialog(name);
    };
    return BNDialogHelper::showInputAlertDialog(tr("hint_rename"), tr("generic_cancel"), tr("generic_sure"), title,
                                                dialogTitle.value_or(tr("generic_rename")), options)
        .then([text](std::optional<QString> name) {
            text->deleteLater();
            return name;
        });
}
bool dismissTemplateTitleDialog(const QString &title)
{
    return close(kTemplateTitle, title);
}
bool checkTemplateTitleDialog()
{
    return isOpen(kTemplateTitle);
}

// --- Attached pop-ups with a tag ---

QFuture<QVariant> showTemplateMoreDialog(QWidget *anchor, std::function<void()> onDismiss,
                                         const TemplateBean &templateBean, TemplateMoreOptions options)
{
    return attach(Qt::AlignCenter, anchor, kTemplateMore, std::move(onDismiss), dialogPages().templateMore,
                  templateBean, options.fromOpen, options.showCopy, options.showDownload, options.showOpenFilePath,
                  false);
}
bool dismissTemplateMoreDialog()
{
    return close(kTemplateMore);
}
bool checkTemplateMoreDialog()
{
    return isOpen(kTemplateMore);
}

QFuture<QVariant> showColorDialog(QWidget *anchor, QColor start,
                                  std::function<void(QColor color, const QString &text)> onColor)
{
    LabelColorPickerOptions options;
    options.color = start;
    options.onChanged = std::move(onColor);
    return BNDialogHelper::showAttach(Qt::AlignTop | Qt::AlignHCenter, new LabelColorPicker(options), anchor, {},
                                      QString::fromLatin1(kTemplateColor));
}
bool dismissColorDialog()
{
    return close(kTemplateColor);
}
bool checkColorDialog()
{
    return isOpen(kTemplateColor);
}

QFuture<QVariant> showFeedbackMoreDialog(QWidget *anchor, const QVariant &feedback)
{
    return attach(Qt::AlignBottom | Qt::AlignRight, anchor, kFeedbackMore, {}, dialogPages().feedbackMore, feedback);
}
bool dismissFeedbackMoreDialog()
{
    return close(kFeedbackMore);
}
bool checkFeedbackMoreDialog()
{
    return isOpen(kFeedbackMore);
}

QFuture<QVariant> showMineDialog(QWidget *anchor)
{
    return attach(Qt::AlignLeft | Qt::AlignVCenter, anchor, kMine, {}, dialogPages().mine);
}
bool dismissMineDialog()
{
    return close(kMine);
}
bool checkMineDialog()
{
    return isOpen(kMine);
}

QFuture<std::optional<ClassificationBean>> showClassificationChoiceDialog(QWidget *anchor,
                                                                          const ClassificationBean &current,
                                                                          const QList<ClassificationBean> &list)
{
    return typed<ClassificationChoice>(BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignLeft,
                                                                  new ClassificationChoiceDialog(current, list), anchor,
                                                                  {}, QString::fromLatin1(kClassificationChoice)))
        .then([](std::optional<ClassificationChoice> choice) {
            return choice ? std::optional(choice->bean) : std::optional<ClassificationBean>();
        });
}
bool dismissClassificationChoiceDialog(const std::optional<ClassificationBean> &choice)
{
    return close(kClassificationChoice, choice ? QVariant::fromValue(ClassificationChoice{*choice}) : QVariant());
}
bool checkClassificationChoiceDialog()
{
    return isOpen(kClassificationChoice);
}

QFuture<QVariant> showCloudDocMoreDialog(QWidget *anchor, const DocBean &doc, FileDocType type,
                                         std::function<void()> onDismiss, CloudDocMoreOptions options)
{
    return attach(Qt::AlignCenter, anchor, kCloudDocMore, std::move(onDismiss), dialogPages().cloudDocMore, doc, type,
                  false, options.showCopy, options.showDownload, options.showOpen, options.showRename);
}
bool dismissCloudDocMoreDialog()
{
    return close(kCloudDocMore);
}
bool checkCloudDocMoreDialog()
{
    return isOpen(kCloudDocMore);
}

QFuture<QVariant> showTitleBarMoreDialog(QWidget *anchor)
{
    return attach(Qt::AlignBottom | Qt::AlignRight, anchor, kTitleBarMore, {}, dialogPages().titleBarMore);
}
bool dismissTitleBarMoreDialog()
{
    return close(kTitleBarMore);
}
bool checkTitleBarMoreDialog()
{
    return isOpen(kTitleBarMore);
}

QFuture<std::optional<int>> showPrintModeDialog(QWidget *anchor)
{
    return typed<int>(attach(Qt::AlignBottom | Qt::AlignLeft, anchor, kPrintMode, {}, dialogPages().printMode));
}
bool dismissPrintModeDialog(const QVariant &mode)
{
    return close(kPrintMode, mode);
}
bool checkPrintModeDialog()
{
    return isOpen(kPrintMode);
}

// --- Dialogs without a tag ---

QFuture<QVariant> showHelpDialog()
{
    const auto &page = dialogPages().help;
    return page ? BNDialogHelper::showCenterDialog(page()) : missingPage("help");
}

QFuture<QVariant> showShortcutKeyDialog()
{
    return BNDialogHelper::showCenterDialog(new ShortcutKeyDialog);
}

QFuture<QVariant> showCustomerServiceDialog()
{
    return BNDialogHelper::showCenterDialog(new CustomerServiceDialog);
}

QFuture<QVariant> showPrintDebugDialog()
{
    const auto &page = dialogPages().printDebug;
    return page ? BNDialogHelper::showCenterDialog(page()) : missingPage("print debug");
}

QFuture<std::optional<QString>> showPdfWaterTextDialog()
{
    return typed<QString>(BNDialogHelper::showCenterDialog(new PdfWaterTextDialog));
}

QFuture<QVariant> showHostDialog()
{
    const auto &picker = dialogPages().host;
    return picker ? picker() : missingPage("host picker");
}

QFuture<QVariant> showEmojiDialog(QWidget *anchor, BNTextController *text, std::function<void()> onChanged,
                                  std::function<void()> onDismiss)
{
    const auto &page = dialogPages().emoji;
    if (!page)
        return missingPage("emoji picker");
    return BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignLeft, page(text, std::move(onChanged)), anchor,
                                      std::move(onDismiss));
}

QFuture<QVariant> showImportDataSourceDialog(const ImportDataSourceArgs &args)
{
    const auto &page = dialogPages().importDataSource;
    return page ? BNDialogHelper::showCenterDialog(page(args), false) : missingPage("import data source");
}

QFuture<std::optional<DocBean>> showAddDataSourceFileDialog(const std::optional<DocBean> &docBean,
                                                            std::optional<FileDocType> singleDocType)
{
    const auto &page = dialogPages().addDataFile;
    return typed<DocBean>(page ? BNDialogHelper::showCenterDialog(page(docBean, singleDocType), false)
                               : missingPage("add data source"));
}

QFuture<QVariant> showAddDataSourceDropdown(CustomFlyoutTargetBuilder *anchor,
                                            std::optional<ImportDataRelationMode> relationMode,
                                            const TemplateBean &templateBean)
{
    if (!anchor || !dialogPages().addDataSourceDropdown)
        return missingPage("data source flyout");
    ShowFlyoutParams params;
    params.builder = [](FlyoutOverlay *) { return dialogPages().addDataSourceDropdown(); };
    return anchor->showFlyout(params)
        .then(qApp,
              [relationMode, templateBean](const QVariant &chosen) -> QFuture<QVariant> {
                  if (chosen.metaType() != QMetaType::fromType<AddDataSourceDropdownBean>())
                      return QtFuture::makeReadyFuture(chosen);
                  const auto entry = chosen.value<AddDataSourceDropdownBean>();
                  if (entry.type == DataSourceDropdownType::manager) {
                      if (const auto &jump = dialogPages().jumpToHomeTab)
                          jump();
                      eventBus().fire(HomeTabChangeEvent{kHomeCloudPage});
                      eventBus().fire(CloudIndexChangeEvent{kHomeCloudPage});
                      return QtFuture::makeReadyFuture(chosen);
                  }
                  if (entry.type == DataSourceDropdownType::history && !entry.docBean)
                      return QtFuture::makeReadyFuture(chosen);
                  return askRelationMode(relationMode)
                      .then(qApp,
                            [chosen, entry, templateBean](std::optional<ImportDataRelationMode> mode) {
                                if (!mode)
                                    return none();
                                return entry.type == DataSourceDropdownType::add
                                           ? addFromFile(chosen, *mode, templateBean)
                                           : addFromHistory(*entry.docBean, *mode, templateBean);
                            })
                      .unwrap();
              })
        .unwrap();
}

QFuture<std::optional<BNDialogButtonType>> showNoneVariableMessageDialog()
{
    static const QStringList wrapped = {QStringLiteral("ru_RU"), QStringLiteral("id_ID"), QStringLiteral("ms_MY"),
                                        QStringLiteral("th_TH"), QStringLiteral("es_ES")};
    BNThreeAlertOptions options;
    options.title = tr("generic_tip");
    options.textMaxLines = kNoneVariableMessageLines;
    options.wrapLocale = wrapped.contains(LocaleUtil::getLocaleCode());
    return BNDialogHelper::showMessageAlertThreeDialog(
        LocaleTextUtil::text(QStringLiteral("last_data_import_tip_no_var_node")), tr("generic_cancel"),
        LocaleTextUtil::text(QStringLiteral("last_data_import_tip_set_var")),
        LocaleTextUtil::text(QStringLiteral("last_data_import_tip_new_var")), options);
}

void installDialogRegistryHooks()
{
    UserUtil::setLoginHook([] { return showLoginDialog(); });
    AppUtil::setUpdateDialogHook([](const AppUtil::UpdateDialogRequest &request) {
        showUpdateDialog(request.content, request.force, request.manual, request.link, request.version);
    });
}

DialogPages &dialogPages()
{
    static DialogPages pages;
    return pages;
}
