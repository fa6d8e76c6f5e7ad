#include "views/dialog/dialog_registry.h"

#include "app/app_version.h"
#include "app/utils/app_events.h"
#include "app/utils/app_update.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "app/utils/share_util.h"
#include "app/utils/user_util.h"
#include "async/ui_thread.h"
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

#include <iterator>
#include <utility>

namespace {

// Every dialog that has a tag. The colour pop-up has a tag of its own, so closing or testing a template
// menu never touches it.
enum class Tag {
    login, missingFont, language, templateOpen, templateCustom, templateScene, printer, printerSet, scanSetting,
    imagePreview, dealImages, imageEditPdfAi, imageEditPdf, imageEdit, cloudDocOpen, previewPdf, cloudOverNum,
    update, setBind, setPwdSet, setPwd, areaCheck, date, templateUpload, mineInfo, mineAbout, previewTemplate,
    previewTemplateSerial, previewTemplateExcel, templateTitle, templateMore, templateColor, feedbackMore, mine,
    classificationChoice, cloudDocMore, titleBarMore, printMode
};

// Each tag's text, in the enum's order, written nowhere else.
constexpr const char *kTagTexts[] = {
    "Login", "MissingFont", "Language", "TemplateOpen", "TemplateCustom", "TemplateScene", "Printer",
    "PrinterSet", "ScanSetting", "ImagePreview", "DealImages", "ImageEditPdfAi", "ImageEditPdf", "ImageEdit",
    "CloudDocOpen", "PreviewPdf", "CloudOverNum", "Update", "SetBind", "SetPwdSet", "SetPwd", "AreaCheck",
    "Date", "TemplateUpload", "MineInfo", "MineAbout", "PreviewTemplate", "PreviewTemplateSerial",
    "PreviewTemplateExcel", "TemplateTitle", "TemplateMore", "TemplateColor", "FeedbackMore", "Mine",
    "ClassificationChoice", "CloudDocMore", "TitleBarMore", "PrintMode"
};
static_assert(std::size(kTagTexts) == std::size_t(Tag::printMode) + 1);

QString tagText(Tag tag)
{
    return QString::fromLatin1(kTagTexts[std::size_t(tag)]);
}

// A category travels in a holder: the category's own comparison is recursive, which QVariant cannot register.
struct ClassificationChoice {
    ClassificationBean bean;
};

constexpr int kTitleMaxLength = 20;
constexpr int kNoneVariableMessageLines = 2;
constexpr int kHomeCloudPage = 2;

QFuture<QVariant> none()
{
    return QtFuture::makeReadyFuture(QVariant());
}

// Start-up refuses to go on while a page has no builder (missingDialogPages), so only a test that installs
// part of the pages reaches this: the caller sees a closed dialog.
QFuture<QVariant> uninstalled(const QString &page)
{
    qCritical().noquote() << "dialog registry: no page installed for" << page << "; nothing opened";
    return none();
}

bool isOpen(Tag tag)
{
    requireUiThread("dialog registry");
    return OverlayManager::instance().isOpen(tagText(tag));
}

bool close(Tag tag, const QVariant &result = {})
{
    requireUiThread("dialog registry");
    return BNDialogHelper::dismiss(result, tagText(tag));
}

template <class T>
QFuture<std::optional<T>> typed(QFuture<QVariant> future)
{
    return future.then([](const QVariant &value) {
        return value.metaType() == QMetaType::fromType<T>() ? std::optional<T>(value.value<T>()) : std::optional<T>();
    });
}

template <class Builder, class... Args>
QFuture<QVariant> centre(const Builder &builder, Tag tag, bool clickMaskDismiss, Args &&...args)
{
    requireUiThread("dialog registry");
    if (!builder)
        return uninstalled(tagText(tag));
    return BNDialogHelper::showCenterDialog(builder(std::forward<Args>(args)...), clickMaskDismiss, tagText(tag));
}

// Guarded dialogs open once: a second show while one is open answers none and leaves the first alone.
template <class Builder, class... Args>
QFuture<QVariant> guardedCentre(const Builder &builder, Tag tag, Args &&...args)
{
    if (isOpen(tag))
        return none();
    return centre(builder, tag, false, std::forward<Args>(args)...);
}

template <class Builder, class... Args>
QFuture<QVariant> attach(Qt::Alignment alignment, QWidget *anchor, Tag tag, std::function<void()> onDismiss,
                         const Builder &builder, Args &&...args)
{
    requireUiThread("dialog registry");
    if (!builder)
        return uninstalled(tagText(tag));
    return BNDialogHelper::showAttach(alignment, builder(std::forward<Args>(args)...), anchor, std::move(onDismiss),
                                      tagText(tag));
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
    return content ? *content : DesignTranslation::tr("dialog_waiting");
}

void openLoading(const QString &text)
{
    requireUiThread("showLoading");
    OverlayManager::instance().showLoading(text);
}

void closeLoading(bool isAwaitDismiss, std::function<void()> closed)
{
    requireUiThread("showLoading");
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
    ErrorLog::write(what);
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
    return guardedCentre(dialogPages().login, Tag::login);
}
bool dismissLoginDialog()
{
    return close(Tag::login, true);
}
bool checkLoginDialog()
{
    return isOpen(Tag::login);
}

QFuture<std::optional<MissingFontDialogResult>> showMissingFontDialog(const QList<LvFontFamily> &fonts)
{
    return typed<MissingFontDialogResult>(
        BNDialogHelper::showCenterDialog(new MissingFontDialog(fonts), false, tagText(Tag::missingFont)));
}
bool dismissMissingFontDialog(MissingFontDialogResult result)
{
    return close(Tag::missingFont, QVariant::fromValue(result));
}
bool checkMissingFontDialog()
{
    return isOpen(Tag::missingFont);
}

QFuture<QVariant> showLanguageDialog()
{
    return centre(dialogPages().language, Tag::language, true);
}
bool dismissLanguageDialog()
{
    return close(Tag::language);
}
bool checkLanguageDialog()
{
    return isOpen(Tag::language);
}

QFuture<QVariant> showTemplateOpenDialog()
{
    return guardedCentre(dialogPages().templateOpen, Tag::templateOpen);
}
bool dismissTemplateOpenDialog()
{
    return close(Tag::templateOpen);
}
bool checkTemplateOpenDialog()
{
    return isOpen(Tag::templateOpen);
}

QFuture<std::optional<TemplateBean>> showTemplateAddDialog(const std::optional<TemplateBean> &templateBean)
{
    return typed<TemplateBean>(guardedCentre(dialogPages().templateCustom, Tag::templateCustom, templateBean));
}
bool dismissTemplateAddDialog(const std::optional<TemplateBean> &templateBean)
{
    return close(Tag::templateCustom, templateBean ? QVariant::fromValue(*templateBean) : QVariant());
}
bool checkTemplateAddDialog()
{
    return isOpen(Tag::templateCustom);
}

QFuture<std::optional<TemplateBean>> showTemplateSceneDialog(const QString &filterCode, AppFun fun)
{
    return typed<TemplateBean>(guardedCentre(dialogPages().templateScene, Tag::templateScene, false, false, filterCode, fun));
}
bool dismissTemplateSceneDialog(const std::optional<TemplateBean> &templateBean)
{
    return close(Tag::templateScene, templateBean ? QVariant::fromValue(*templateBean) : QVariant());
}
bool checkTemplateSceneDialog()
{
    return isOpen(Tag::templateScene);
}

QFuture<std::optional<bool>> showPrinterDialog()
{
    return typed<bool>(centre(dialogPages().printer, Tag::printer, true));
}
bool dismissPrinterDialog()
{
    return close(Tag::printer, true);
}
bool checkPrinterDialog()
{
    return isOpen(Tag::printer);
}

QFuture<QVariant> showPrinterSetDialog()
{
    return centre(dialogPages().printerSet, Tag::printerSet, true);
}
bool dismissPrinterSetDialog()
{
    return close(Tag::printerSet);
}
bool checkPrinterSetDialog()
{
    return isOpen(Tag::printerSet);
}

QFuture<QVariant> showScanSettingDialog(const QVariant &variables)
{
    return guardedCentre(dialogPages().scanSetting, Tag::scanSetting, variables);
}
bool dismissScanSettingDialog(const QVariant &result)
{
    return close(Tag::scanSetting, result);
}
bool checkScanSettingDialog()
{
    return isOpen(Tag::scanSetting);
}

QFuture<QVariant> showImagePreviewDialog(const QVariant &imagePreviewBean)
{
    return centre(dialogPages().imagePreview, Tag::imagePreview, true, imagePreviewBean);
}
bool dismissImagePreviewDialog()
{
    return close(Tag::imagePreview);
}
bool checkImagePreviewDialog()
{
    return isOpen(Tag::imagePreview);
}

BNLoadingResult<QVariant> showDealImagesDialog(int count, int total)
{
    auto cancel = [] {
        eventBus().fire(DealImagesCancelEvent{});
        dismissDealImagesDialog();
    };
    BNDialogHelper::showCenterDialog(new DealImagesDialog(count, total, cancel), false,
                                     tagText(Tag::dealImages));
    return {};
}
bool dismissDealImagesDialog()
{
    return close(Tag::dealImages);
}
bool checkDealImagesDialog()
{
    return isOpen(Tag::dealImages);
}

QFuture<QVariant> showImageEditPdfAiDialog(const QVariant &imageEditBean)
{
    return centre(dialogPages().imageEditPdfAi, Tag::imageEditPdfAi, true, imageEditBean);
}
bool dismissImageEditPdfAiDialog(const QVariant &result)
{
    return close(Tag::imageEditPdfAi, result);
}
bool checkImageEditPdfAiDialog()
{
    return isOpen(Tag::imageEditPdfAi);
}

QFuture<QVariant> showImageEditPdfDialog(const QVariant &imageEditBean)
{
    return centre(dialogPages().imageEditPdf, Tag::imageEditPdf, true, imageEditBean);
}
bool dismissImageEditPdfDialog(const QVariant &result)
{
    return close(Tag::imageEditPdf, result);
}
bool checkImageEditPdfDialog()
{
    return isOpen(Tag::imageEditPdf);
}

QFuture<QVariant> showImageEditDialog(const QVariant &imageEditBean)
{
    return centre(dialogPages().imageEdit, Tag::imageEdit, true, imageEditBean);
}
bool dismissImageEditDialog(const QVariant &result)
{
    return close(Tag::imageEdit, result);
}
bool checkImageEditDialog()
{
    return isOpen(Tag::imageEdit);
}

QFuture<QVariant> showCloudDocOpenDialog(const QVariant &cloudArg)
{
    return guardedCentre(dialogPages().cloudDocOpen, Tag::cloudDocOpen, cloudArg);
}
bool dismissCloudDocOpenDialog(const QVariant &result)
{
    return close(Tag::cloudDocOpen, result);
}
bool checkCloudDocOpenDialog()
{
    return isOpen(Tag::cloudDocOpen);
}

QFuture<QVariant> showPreviewPdfDialog(const QVariant &homePdfPreviewBean)
{
    return centre(dialogPages().previewPdf, Tag::previewPdf, false, homePdfPreviewBean);
}
bool dismissPreviewPdfDialog()
{
    return close(Tag::previewPdf);
}
bool checkPreviewPdfDialog()
{
    return isOpen(Tag::previewPdf);
}

QFuture<QVariant> showCloudOverNumDialog()
{
    return BNDialogHelper::showCenterDialog(new CloudOverNumDialog, true, tagText(Tag::cloudOverNum));
}
bool dismissCloudOverNumDialog()
{
    return close(Tag::cloudOverNum);
}
bool checkCloudOverNumDialog()
{
    return isOpen(Tag::cloudOverNum);
}

QFuture<QVariant> showUpdateDialog(const QString &notes, bool forced, bool manual, const QString &link,
                                   const QString &version)
{
    if (!AppUpdate::isNewer(version, QString::fromLatin1(AppVersion::text))) {
        if (manual) {
            BNMessageAlertOptions options;
            options.hideNegative = true;
            options.title = DesignTranslation::tr("generic_tip");
            BNDialogHelper::showMessageAlertDialog(DesignTranslation::tr("dialog_app_latest").arg(DesignTranslation::tr("app_name")),
                                                   DesignTranslation::tr("generic_i_known"), options);
        }
        return none();
    }
    return centre(dialogPages().update, Tag::update, !forced, version, notes, link, forced);
}
bool dismissUpdateDialog()
{
    return close(Tag::update);
}
bool checkUpdateDialog()
{
    return isOpen(Tag::update);
}

QFuture<std::optional<bool>> showSetBindDialog(bool email, bool unbound)
{
    return typed<bool>(centre(dialogPages().setBind, Tag::setBind, true, email, unbound, false));
}
bool dismissSetBindDialog()
{
    return close(Tag::setBind, true);
}
bool checkSetBindDialog()
{
    return isOpen(Tag::setBind);
}

QFuture<std::optional<bool>> showSetPwdSetDialog()
{
    return typed<bool>(centre(dialogPages().setPwdSet, Tag::setPwdSet, true));
}
bool dismissSetPwdSetDialog()
{
    return close(Tag::setPwdSet, true);
}
bool checkSetPwdSetDialog()
{
    return isOpen(Tag::setPwdSet);
}

QFuture<QVariant> showSetPwdDialog(bool hasEmail, bool hasPhone)
{
    return centre(dialogPages().setPwd, Tag::setPwd, true, hasEmail, hasPhone);
}
bool dismissSetPwdDialog()
{
    return close(Tag::setPwd);
}
bool checkSetPwdDialog()
{
    return isOpen(Tag::setPwd);
}

QFuture<QVariant> showAreaCheckDialog()
{
    return centre(dialogPages().areaCheck, Tag::areaCheck, false);
}
bool dismissAreaCheckDialog(const QVariant &result)
{
    return close(Tag::areaCheck, result);
}
bool checkAreaCheckDialog()
{
    return isOpen(Tag::areaCheck);
}

QFuture<std::optional<DateSelection>> showDateDialog(const DateDialogOptions &options)
{
    const QString tag = tagText(Tag::date);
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
    return close(Tag::date, selection ? QVariant::fromValue(*selection) : QVariant());
}
bool checkDateDialog()
{
    return isOpen(Tag::date);
}

QFuture<QVariant> showTemplateUploadDialog(const TemplateBean &templateBean)
{
    return centre(dialogPages().templateUpload, Tag::templateUpload, false, templateBean);
}
bool dismissTemplateUploadDialog()
{
    return close(Tag::templateUpload);
}
bool checkTemplateUploadDialog()
{
    return isOpen(Tag::templateUpload);
}

QFuture<QVariant> showMineInfoDialog()
{
    return centre(dialogPages().mineInfo, Tag::mineInfo, true);
}
bool dismissMineInfoDialog()
{
    return close(Tag::mineInfo);
}
bool checkMineInfoDialog()
{
    return isOpen(Tag::mineInfo);
}

QFuture<QVariant> showMineAboutDialog()
{
    return centre(dialogPages().mineAbout, Tag::mineAbout, true);
}
bool dismissMineAboutDialog()
{
    return close(Tag::mineAbout);
}
bool checkMineAboutDialog()
{
    return isOpen(Tag::mineAbout);
}

QFuture<QVariant> showPreviewTemplateDialog(const TemplateBean &templateBean)
{
    return centre(dialogPages().previewTemplate, Tag::previewTemplate, false, templateBean);
}
bool dismissPreviewTemplateDialog()
{
    return close(Tag::previewTemplate);
}
bool checkPreviewTemplateDialog()
{
    return isOpen(Tag::previewTemplate);
}

QFuture<QVariant> showPreviewTemplateSerialDialog(const TemplateBean &templateBean)
{
    return centre(dialogPages().previewTemplateSerial, Tag::previewTemplateSerial, false, templateBean);
}
bool dismissPreviewTemplateSerialDialog()
{
    return close(Tag::previewTemplateSerial);
}
bool checkPreviewTemplateSerialDialog()
{
    return isOpen(Tag::previewTemplateSerial);
}

QFuture<QVariant> showPreviewTemplateExcelDialog(int startRow, const TemplateBean &templateBean,
                                                 const QVariant &documents)
{
    return centre(dialogPages().previewTemplateExcel, Tag::previewTemplateExcel, false, startRow, templateBean,
                  documents);
}
bool dismissPreviewTemplateExcelDialog()
{
    return close(Tag::previewTemplateExcel);
}
bool checkPreviewTemplateExcelDialog()
{
    return isOpen(Tag::previewTemplateExcel);
}

bool checkPreviewDialog()
{
    return isOpen(Tag::previewTemplate) || isOpen(Tag::previewTemplateSerial);
}

QFuture<std::optional<QString>> showTemplateTitleDialog(const QString &folder, const QString &title,
                                                        bool checkSameTitle, const std::optional<QString> &dialogTitle)
{
    auto *text = new BNTextController(title);
    BNInputAlertOptions options;
    options.tag = tagText(Tag::templateTitle);
    options.maxLength = kTitleMaxLength;
    options.dismissAfterClick = false;
    options.textController = text;
    // The kit refuses an empty field with the hint before this runs.
    options.onPositive = [text, folder, title, checkSameTitle](QWidget *context) {
        const QString name = text->text();
        if ((name != title || checkSameTitle)
            && LocalTemplates::fileTaken(folder, ShareUtil::db_template_fileName(name))) {
            OverlayManager::instance().showToast(DesignTranslation::tr("hint_template_title_repeat"));
            QWidget *alert = context;
            while (alert && !qobject_cast<BNAlertDialog *>(alert))
                alert = alert->parentWidget();
            if (auto *edit = alert ? alert->findChild<QLineEdit *>() : nullptr)
                edit->setFocus();
            return;
        }
        dismissTemplateTitleDialog(name);
    };
    return BNDialogHelper::showInputAlertDialog(DesignTranslation::tr("hint_rename"), DesignTranslation::tr("generic_cancel"), DesignTranslation::tr("generic_sure"), title,
                                                dialogTitle.value_or(DesignTranslation::tr("generic_rename")), options)
        .then(qApp, [text](std::optional<QString> name) {
            text->deleteLater();
            return name;
        });
}
bool dismissTemplateTitleDialog(const QString &title)
{
    return close(Tag::templateTitle, title);
}
bool checkTemplateTitleDialog()
{
    return isOpen(Tag::templateTitle);
}

// --- Attached pop-ups with a tag ---

QFuture<QVariant> showTemplateMoreDialog(QWidget *anchor, std::function<void()> onDismiss,
                                         const TemplateBean &templateBean, TemplateMoreOptions options)
{
    return attach(Qt::AlignCenter, anchor, Tag::templateMore, std::move(onDismiss), dialogPages().templateMore,
                  templateBean, options.fromOpen, options.showCopy, options.showDownload, options.showOpenFilePath,
                  false);
}
bool dismissTemplateMoreDialog()
{
    return close(Tag::templateMore);
}
bool checkTemplateMoreDialog()
{
    return isOpen(Tag::templateMore);
}

QFuture<QVariant> showColorDialog(QWidget *anchor, QColor start,
                                  std::function<void(QColor color, const QString &text)> onColor)
{
    LabelColorPickerOptions options;
    options.color = start;
    options.onChanged = std::move(onColor);
    return BNDialogHelper::showAttach(Qt::AlignTop | Qt::AlignHCenter, new LabelColorPicker(options), anchor, {},
                                      tagText(Tag::templateColor));
}
bool dismissColorDialog()
{
    return close(Tag::templateColor);
}
bool checkColorDialog()
{
    return isOpen(Tag::templateColor);
}

QFuture<QVariant> showFeedbackMoreDialog(QWidget *anchor, const QVariant &feedback)
{
    return attach(Qt::AlignBottom | Qt::AlignRight, anchor, Tag::feedbackMore, {}, dialogPages().feedbackMore, feedback);
}
bool dismissFeedbackMoreDialog()
{
    return close(Tag::feedbackMore);
}
bool checkFeedbackMoreDialog()
{
    return isOpen(Tag::feedbackMore);
}

QFuture<QVariant> showMineDialog(QWidget *anchor)
{
    return attach(Qt::AlignLeft | Qt::AlignVCenter, anchor, Tag::mine, {}, dialogPages().mine);
}
bool dismissMineDialog()
{
    return close(Tag::mine);
}
bool checkMineDialog()
{
    return isOpen(Tag::mine);
}

QFuture<std::optional<ClassificationBean>> showClassificationChoiceDialog(QWidget *anchor,
                                                                          const ClassificationBean &current,
                                                                          const QList<ClassificationBean> &list)
{
    return typed<ClassificationChoice>(BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignLeft,
                                                                  new ClassificationChoiceDialog(current, list), anchor,
                                                                  {}, tagText(Tag::classificationChoice)))
        .then([](std::optional<ClassificationChoice> choice) {
            return choice ? std::optional(choice->bean) : std::optional<ClassificationBean>();
        });
}
bool dismissClassificationChoiceDialog(const std::optional<ClassificationBean> &choice)
{
    return close(Tag::classificationChoice, choice ? QVariant::fromValue(ClassificationChoice{*choice}) : QVariant());
}
bool checkClassificationChoiceDialog()
{
    return isOpen(Tag::classificationChoice);
}

QFuture<QVariant> showCloudDocMoreDialog(QWidget *anchor, const DocBean &doc, FileDocType type,
                                         std::function<void()> onDismiss, CloudDocMoreOptions options)
{
    return attach(Qt::AlignCenter, anchor, Tag::cloudDocMore, std::move(onDismiss), dialogPages().cloudDocMore, doc, type,
                  false, options.showCopy, options.showDownload, options.showOpen, options.showRename);
}
bool dismissCloudDocMoreDialog()
{
    return close(Tag::cloudDocMore);
}
bool checkCloudDocMoreDialog()
{
    return isOpen(Tag::cloudDocMore);
}

QFuture<QVariant> showTitleBarMoreDialog(QWidget *anchor)
{
    return attach(Qt::AlignBottom | Qt::AlignRight, anchor, Tag::titleBarMore, {}, dialogPages().titleBarMore);
}
bool dismissTitleBarMoreDialog()
{
    return close(Tag::titleBarMore);
}
bool checkTitleBarMoreDialog()
{
    return isOpen(Tag::titleBarMore);
}

QFuture<std::optional<int>> showPrintModeDialog(QWidget *anchor)
{
    return typed<int>(attach(Qt::AlignBottom | Qt::AlignLeft, anchor, Tag::printMode, {}, dialogPages().printMode));
}
bool dismissPrintModeDialog(const QVariant &mode)
{
    return close(Tag::printMode, mode);
}
bool checkPrintModeDialog()
{
    return isOpen(Tag::printMode);
}

// --- Dialogs without a tag ---

QFuture<QVariant> showHelpDialog()
{
    const auto &page = dialogPages().help;
    return page ? BNDialogHelper::showCenterDialog(page()) : uninstalled(QStringLiteral("help"));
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
    return page ? BNDialogHelper::showCenterDialog(page()) : uninstalled(QStringLiteral("printDebug"));
}

QFuture<std::optional<QString>> showPdfWaterTextDialog()
{
    return typed<QString>(BNDialogHelper::showCenterDialog(new PdfWaterTextDialog));
}

QFuture<QVariant> showHostDialog()
{
    const auto &picker = dialogPages().host;
    return picker ? picker() : uninstalled(QStringLiteral("host"));
}

QFuture<QVariant> showEmojiDialog(QWidget *anchor, BNTextController *text, std::function<void()> onChanged,
                                  std::function<void()> onDismiss)
{
    const auto &page = dialogPages().emoji;
    if (!page)
        return uninstalled(QStringLiteral("emoji"));
    return BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignLeft, page(text, std::move(onChanged)), anchor,
                                      std::move(onDismiss));
}

QFuture<QVariant> showImportDataSourceDialog(const ImportDataSourceArgs &args)
{
    const auto &page = dialogPages().importDataSource;
    return page ? BNDialogHelper::showCenterDialog(page(args), false) : uninstalled(QStringLiteral("importDataSource"));
}

QFuture<std::optional<DocBean>> showAddDataSourceFileDialog(const std::optional<DocBean> &docBean,
                                                            std::optional<FileDocType> singleDocType)
{
    const auto &page = dialogPages().addDataFile;
    return typed<DocBean>(page ? BNDialogHelper::showCenterDialog(page(docBean, singleDocType), false)
                               : uninstalled(QStringLiteral("addDataFile")));
}

QFuture<QVariant> showAddDataSourceDropdown(CustomFlyoutTargetBuilder *anchor,
                                            std::optional<ImportDataRelationMode> relationMode,
                                            const TemplateBean &templateBean)
{
    if (!anchor || !dialogPages().addDataSourceDropdown)
        return uninstalled(QStringLiteral("addDataSourceDropdown"));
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
    options.title = DesignTranslation::tr("generic_tip");
    options.textMaxLines = kNoneVariableMessageLines;
    options.wrapLocale = wrapped.contains(LocaleUtil::getLocaleCode());
    return BNDialogHelper::showMessageAlertThreeDialog(
        LocaleTextUtil::text(QStringLiteral("last_data_import_tip_no_var_node")), DesignTranslation::tr("generic_cancel"),
        LocaleTextUtil::text(QStringLiteral("last_data_import_tip_set_var")),
        LocaleTextUtil::text(QStringLiteral("last_data_import_tip_new_var")), options);
}

void installDialogRegistryHooks()
{
    UserUtil::setLoginHook([] { return showLoginDialog(); });
    AppUpdate::setDialogHook([](const AppUpdate::DialogRequest &request) {
        showUpdateDialog(request.content, request.force, request.manual, request.link, request.version);
    });
}

namespace {

template <auto member>
bool installed(const DialogPages &pages)
{
    return static_cast<bool>(pages.*member);
}

// Every page the registry opens, by the name start-up reports when it is missing. The jump to the home tab
// is no page: the main page sets it when it is built.
constexpr std::pair<const char *, bool (*)(const DialogPages &)> kPages[] = {
    {"login", installed<&DialogPages::login>},
    {"language", installed<&DialogPages::language>},
    {"templateOpen", installed<&DialogPages::templateOpen>},
    {"templateCustom", installed<&DialogPages::templateCustom>},
    {"templateScene", installed<&DialogPages::templateScene>},
    {"printer", installed<&DialogPages::printer>},
    {"printerSet", installed<&DialogPages::printerSet>},
    {"scanSetting", installed<&DialogPages::scanSetting>},
    {"imagePreview", installed<&DialogPages::imagePreview>},
    {"imageEditPdfAi", installed<&DialogPages::imageEditPdfAi>},
    {"imageEditPdf", installed<&DialogPages::imageEditPdf>},
    {"imageEdit", installed<&DialogPages::imageEdit>},
    {"cloudDocOpen", installed<&DialogPages::cloudDocOpen>},
    {"previewPdf", installed<&DialogPages::previewPdf>},
    {"update", installed<&DialogPages::update>},
    {"setBind", installed<&DialogPages::setBind>},
    {"setPwdSet", installed<&DialogPages::setPwdSet>},
    {"setPwd", installed<&DialogPages::setPwd>},
    {"areaCheck", installed<&DialogPages::areaCheck>},
    {"templateUpload", installed<&DialogPages::templateUpload>},
    {"mineInfo", installed<&DialogPages::mineInfo>},
    {"mineAbout", installed<&DialogPages::mineAbout>},
    {"previewTemplate", installed<&DialogPages::previewTemplate>},
    {"previewTemplateSerial", installed<&DialogPages::previewTemplateSerial>},
    {"previewTemplateExcel", installed<&DialogPages::previewTemplateExcel>},
    {"templateMore", installed<&DialogPages::templateMore>},
    {"feedbackMore", installed<&DialogPages::feedbackMore>},
    {"mine", installed<&DialogPages::mine>},
    {"cloudDocMore", installed<&DialogPages::cloudDocMore>},
    {"titleBarMore", installed<&DialogPages::titleBarMore>},
    {"printMode", installed<&DialogPages::printMode>},
    {"help", installed<&DialogPages::help>},
    {"printDebug", installed<&DialogPages::printDebug>},
    {"host", installed<&DialogPages::host>},
    {"emoji", installed<&DialogPages::emoji>},
    {"importDataSource", installed<&DialogPages::importDataSource>},
    {"addDataFile", installed<&DialogPages::addDataFile>},
    {"addDataSourceDropdown", installed<&DialogPages::addDataSourceDropdown>},
};

} // namespace

QStringList missingDialogPages(const DialogPages &pages)
{
    QStringList missing;
    for (const auto &[name, isInstalled] : kPages) {
        if (!isInstalled(pages))
            missing << QString::fromLatin1(name);
    }
    return missing;
}

DialogPages &dialogPages()
{
    static DialogPages pages;
    return pages;
}
