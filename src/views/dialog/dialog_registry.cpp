/*
 * Opens, closes and queries the application's dialogs and its loading overlay. A tagged dialog has
 * a row in kKinds, and DialogKind applies that row's rules before handing the widget to
 * BNDialogHelper; openPage() and attachPage() feed it the builders that screens installed in
 * dialogPages(). Answers come back as QFuture<QVariant>, which typed() narrows to an optional of
 * the expected type. A few dialogs whose behaviour depends on their arguments call the helper
 * directly but keep their tag, and the last group has no tag at all. installDialogRegistryHooks()
 * lets the user and update code open dialogs through callbacks.
 */
#include "views/dialog/dialog_registry.h"

#include "app/app_version.h"
#include "app/utils/app_events.h"
#include "app/utils/app_update.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/event_bus.h"
#include "app/utils/share_util.h"
#include "app/utils/user_util.h"
#include "async/ui_thread.h"
#include "design/bn_alert_dialog.h"
#include "design/bn_dialog_helper.h"
#include "design/bn_text_controller.h"
#include "design/design_translation.h"
#include "design/overlay_manager.h"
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

// A dialog opened against a control instead of centred.
constexpr Qt::Alignment kCentred = {};

// What a tagged dialog is, in DialogTag's order: the registry's only place for tag texts.
struct KindRow {
    // The key under which show, dismiss and check find the same dialog, so two rows must not share
    // a text.
    const char *tag;
    bool mask = false;     // centred: a click on the mask closes it
    bool guarded = false;  // a second show while one is open answers none and leaves the first alone
    bool answersTrue = false; // its dismiss always hands over true
    // Zero alignment means centred; any other value is handed to showAttach together with the
    // anchor.
    Qt::Alignment attachedAt = kCentred;
};

// Fields left out of a row keep their defaults. Login, for example, has no mask, is guarded and
// always answers true, while MissingFont is plainly centred with every rule off.
constexpr KindRow kKinds[] = {
    {.tag = "Login", .guarded = true, .answersTrue = true},
    {.tag = "MissingFont"},
    {.tag = "Language", .mask = true},
    {.tag = "TemplateOpen", .guarded = true},
    {.tag = "TemplateCustom", .guarded = true},
    {.tag = "TemplateScene", .guarded = true},
    {.tag = "Printer", .mask = true, .answersTrue = true},
    {.tag = "PrinterSet", .mask = true},
    {.tag = "ScanSetting", .guarded = true},
    {.tag = "ImagePreview", .mask = true},
    {.tag = "DealImages"},
    {.tag = "ImageEditPdfAi", .mask = true},
    {.tag = "ImageEditPdf", .mask = true},
    {.tag = "ImageEdit", .mask = true},
    {.tag = "CloudDocOpen", .guarded = true},
    {.tag = "PreviewPdf"},
    {.tag = "CloudOverNum", .mask = true},
    {.tag = "Update", .mask = true}, // a forced update is not closed by the mask (showUpdateDialog)
    {.tag = "SetBind", .mask = true, .answersTrue = true},
    {.tag = "SetPwdSet", .mask = true, .answersTrue = true},
    {.tag = "SetPwd", .mask = true},
    {.tag = "AreaCheck"},
    {.tag = "Date", .mask = true}, // attached below a control when given one (showDateDialog)
    {.tag = "TemplateUpload"},
    {.tag = "MineInfo", .mask = true},
    {.tag = "MineAbout", .mask = true},
    {.tag = "PreviewTemplate"},
    {.tag = "PreviewTemplateSerial"},
    {.tag = "PreviewTemplateExcel"},
    {.tag = "TemplateTitle", .mask = true}, // the kit's input alert (showTemplateTitleDialog)
    {.tag = "TemplateMore", .attachedAt = Qt::AlignCenter},
    {.tag = "TemplateColor", .attachedAt = Qt::AlignTop | Qt::AlignHCenter},
    {.tag = "FeedbackMore", .attachedAt = Qt::AlignBottom | Qt::AlignRight},
    {.tag = "Mine", .attachedAt = Qt::AlignLeft | Qt::AlignVCenter},
    {.tag = "ClassificationChoice", .attachedAt = Qt::AlignBottom | Qt::AlignLeft},
    {.tag = "CloudDocMore", .attachedAt = Qt::AlignCenter},
    {.tag = "TitleBarMore", .attachedAt = Qt::AlignBottom | Qt::AlignRight},
    {.tag = "PrintMode", .attachedAt = Qt::AlignBottom | Qt::AlignLeft},
};
// Catches a missing or surplus row only. Two swapped rows still compile and would give both
// dialogs the other's tag and rules, so a new DialogTag value needs its row at the same position.
static_assert(std::size(kKinds) == std::size_t(kDialogTagCount));

const KindRow &row(DialogTag id)
{
    // The enum value is the index, which requires DialogTag to count up from zero without gaps.
    return kKinds[std::size_t(id)];
}

// A category travels in a holder: the category's own comparison is recursive, which QVariant cannot register.
struct ClassificationChoice {
    // Both ends must use this wrapper: the dismiss function packs it and the show function unpacks
    // it. A bare ClassificationBean would fail the type check in typed() and arrive as no choice.
    ClassificationBean bean;
};

constexpr int kTitleMaxLength = 20;

// An already finished future holding an invalid QVariant, which typed() turns into an empty
// optional. Callers can therefore treat a dialog that never opened like one closed without an
// answer.
QFuture<QVariant> none()
{
    return QtFuture::makeReadyFuture(QVariant());
}

using dialog_registry_detail::uninstalled;

// Narrows a dialog's answer to T, or to an empty optional when it holds anything else, an invalid
// QVariant included.
template <class T>
QFuture<std::optional<T>> typed(QFuture<QVariant> future)
{
    // No context object is given, so this runs in the thread that finishes the future, or at once
    // if it has already finished.
    return future.then([](const QVariant &value) {
        // The type must match exactly and nothing is converted: with T as bool, a QVariant holding
        // true gives true, but one holding the int 1 gives an empty optional.
        return value.metaType() == QMetaType::fromType<T>() ? std::optional<T>(value.value<T>()) : std::optional<T>();
    });
}

// Opens the page an area installed, built from `args` only when the kind may open.
template <class Builder, class... Args>
QFuture<QVariant> openPage(DialogTag id, const Builder &builder, const Args &...args)
{
    // The lambda refers to the builder and arguments by reference, which holds only because show()
    // calls it before returning; keeping it for later would leave dangling references. An empty
    // builder becomes an empty function, which show() reports as not installed.
    return DialogKind(id).show(builder ? std::function<QWidget *()>([&] { return builder(args...); }) : nullptr);
}

// The counterpart of openPage() for kinds with an attachedAt value. For a centred kind show()
// would ignore both the anchor and onDismiss.
template <class Builder, class... Args>
QFuture<QVariant> attachPage(DialogTag id, QWidget *anchor, std::function<void()> onDismiss, const Builder &builder,
                             const Args &...args)
{
    return DialogKind(id).show(builder ? std::function<QWidget *()>([&] { return builder(args...); }) : nullptr,
                               anchor, std::move(onDismiss));
}

} // namespace

// --- Loading overlay ---

namespace dialog_registry_detail {

// Only a missing text falls back to the waiting message; an empty string that was passed on
// purpose is kept.
QString loadingText(const std::optional<QString> &content)
{
    return content ? *content : DesignTranslation::tr("dialog_waiting");
}

void openLoading(const QString &text)
{
    requireUiThread("showLoading");
    OverlayManager::instance().showLoading(text);
}

// Takes the overlay down and calls `closed` exactly when the caller may go on: at once, or after
// the view is really gone if isAwaitDismiss is set. `closed` must hold a callable, since nothing
// here tests it.
void closeLoading(bool isAwaitDismiss, std::function<void()> closed)
{
    requireUiThread("showLoading");
    auto &overlays = OverlayManager::instance();
    // Fetched before closing, while the manager still has the view. The QPointer turns null if
    // closing destroys the view straight away.
    QPointer<QWidget> view = overlays.loadingView();
    overlays.closeLoading();
    // With no view left there is no destroyed signal to wait for, and connecting anyway would
    // leave `closed` uncalled.
    if (!isAwaitDismiss || !view) {
        closed();
        return;
    }
    // The view reports its end from inside its layer's destruction; answer once that has finished.
    QObject::connect(view, &QObject::destroyed, qApp,
                     [closed = std::move(closed)] { QTimer::singleShot(0, qApp, closed); });
}

// Start-up refuses to go on while a page has no builder (missingDialogPages), so only a test that installs
// part of the pages reaches this: the caller sees a closed dialog.
QFuture<QVariant> uninstalled(const QString &page)
{
    qCritical().noquote() << "dialog registry: no page installed for" << page << "; nothing opened";
    return QtFuture::makeReadyFuture(QVariant());
}

void logFailure(const QString &what)
{
    // Written twice on purpose of reach: to Qt's message output and to the application's own error
    // log.
    qWarning().noquote() << "operation behind the loading overlay failed:" << what;
    ErrorLog::write(what);
}

} // namespace dialog_registry_detail

BNLoadingResult<QVariant> showLoading(const std::optional<QString> &content)
{
    // The overlay is requested before the handle is returned, so work started on the next line
    // already runs behind it.
    dialog_registry_detail::openLoading(dialog_registry_detail::loadingText(content));
    return {};
}

bool dismissLoading()
{
    // Only the overlay: with none showing, the topmost dialog may be a form the user is typing in.
    return OverlayManager::instance().closeLoading();
}

// --- Dialogs with a tag ---

QString DialogKind::tag() const
{
    return QString::fromLatin1(row(id_).tag);
}

// Applies the kind's rules in a fixed order: guard, then builder, then placement. The page is
// built only in the last step, so a refused call creates no widget that somebody would have to
// delete.
QFuture<QVariant> DialogKind::show(const std::function<QWidget *()> &page, QWidget *anchor,
                                   std::function<void()> onDismiss) const
{
    requireUiThread("dialog registry");
    const KindRow &kind = row(id_);
    // A second showLoginDialog() while the first is open ends here with an empty answer; the first
    // dialog and its future stay as they are. Kinds without the guard go on even when one is open.
    if (kind.guarded && check())
        return none();
    if (!page)
        return uninstalled(tag());
    // Qt::AlignCenter is not zero, so TemplateMore and CloudDocMore count as attached, not as
    // centred.
    if (kind.attachedAt == kCentred)
        return BNDialogHelper::showCenterDialog(page(), kind.mask, tag());
    // Only attached dialogs use the anchor and onDismiss, and the mask setting plays no part for
    // them.
    return BNDialogHelper::showAttach(kind.attachedAt, page(), anchor, std::move(onDismiss), tag());
}

// Closes the dialog by its tag and gives its future the result. For a kind with answersTrue the
// argument is replaced: dismissing Printer with false, or with nothing, still hands over true.
bool DialogKind::dismiss(const QVariant &result) const
{
    requireUiThread("dialog registry");
    return BNDialogHelper::dismiss(row(id_).answersTrue ? QVariant(true) : result, tag());
}

bool DialogKind::check() const
{
    requireUiThread("dialog registry");
    // Looks the dialog up by tag, so it also finds one that was opened past show() under the same
    // tag, such as a forced update.
    return OverlayManager::instance().isOpen(tag());
}

// The builder is read from dialogPages() at the moment of the call, so what counts is whether the
// page is installed by then. The one-line functions below work the same way.
QFuture<QVariant> showLoginDialog() { return openPage(DialogTag::login, dialogPages().login); }
QFuture<QVariant> showLanguageDialog() { return openPage(DialogTag::language, dialogPages().language); }
QFuture<QVariant> showTemplateOpenDialog() { return openPage(DialogTag::templateOpen, dialogPages().templateOpen); }
// Without a template the empty optional goes to the page as it is. An empty answer means the
// dialog closed without handing over a TemplateBean, or was refused by the guard.
QFuture<std::optional<TemplateBean>> showTemplateAddDialog(const std::optional<TemplateBean> &templateBean)
{
    return typed<TemplateBean>(openPage(DialogTag::templateCustom, dialogPages().templateCustom, templateBean));
}
QFuture<std::optional<TemplateBean>> showTemplateSceneDialog(const QString &filterCode, AppFun fun)
{
    // The page's first two flags are fixed to false here; callers choose only the filter code and
    // the function.
    return typed<TemplateBean>(openPage(DialogTag::templateScene, dialogPages().templateScene, false, false, filterCode, fun));
}
// The kind answers true on every dismiss through the registry, so callers need to tell only true
// from empty.
QFuture<std::optional<bool>> showPrinterDialog() { return typed<bool>(openPage(DialogTag::printer, dialogPages().printer)); }
QFuture<QVariant> showPrinterSetDialog() { return openPage(DialogTag::printerSet, dialogPages().printerSet); }
// The record stays a QVariant all the way to the page, which has to know the type inside; nothing
// is checked on the way. The other record pages below follow the same rule.
QFuture<QVariant> showScanSettingDialog(const QVariant &variables) { return openPage(DialogTag::scanSetting, dialogPages().scanSetting, variables); }
QFuture<QVariant> showImagePreviewDialog(const QVariant &bean) { return openPage(DialogTag::imagePreview, dialogPages().imagePreview, bean); }
QFuture<QVariant> showImageEditPdfAiDialog(const QVariant &bean) { return openPage(DialogTag::imageEditPdfAi, dialogPages().imageEditPdfAi, bean); }
QFuture<QVariant> showImageEditPdfDialog(const QVariant &bean) { return openPage(DialogTag::imageEditPdf, dialogPages().imageEditPdf, bean); }
QFuture<QVariant> showImageEditDialog(const QVariant &bean) { return openPage(DialogTag::imageEdit, dialogPages().imageEdit, bean); }
QFuture<QVariant> showCloudDocOpenDialog(const QVariant &cloudArg) { return openPage(DialogTag::cloudDocOpen, dialogPages().cloudDocOpen, cloudArg); }
QFuture<QVariant> showPreviewPdfDialog(const QVariant &bean) { return openPage(DialogTag::previewPdf, dialogPages().previewPdf, bean); }
QFuture<std::optional<bool>> showSetBindDialog(bool email, bool unbound)
{
    // The builder's third flag is always false from here.
    return typed<bool>(openPage(DialogTag::setBind, dialogPages().setBind, email, unbound, false));
}
QFuture<std::optional<bool>> showSetPwdSetDialog() { return typed<bool>(openPage(DialogTag::setPwdSet, dialogPages().setPwdSet)); }
QFuture<QVariant> showSetPwdDialog(bool hasEmail, bool hasPhone) { return openPage(DialogTag::setPwd, dialogPages().setPwd, hasEmail, hasPhone); }
QFuture<QVariant> showAreaCheckDialog() { return openPage(DialogTag::areaCheck, dialogPages().areaCheck); }
QFuture<QVariant> showTemplateUploadDialog(const TemplateBean &bean) { return openPage(DialogTag::templateUpload, dialogPages().templateUpload, bean); }
QFuture<QVariant> showMineInfoDialog() { return openPage(DialogTag::mineInfo, dialogPages().mineInfo); }
QFuture<QVariant> showMineAboutDialog() { return openPage(DialogTag::mineAbout, dialogPages().mineAbout); }
QFuture<QVariant> showPreviewTemplateDialog(const TemplateBean &bean) { return openPage(DialogTag::previewTemplate, dialogPages().previewTemplate, bean); }
QFuture<QVariant> showPreviewTemplateSerialDialog(const TemplateBean &bean)
{
    return openPage(DialogTag::previewTemplateSerial, dialogPages().previewTemplateSerial, bean);
}
QFuture<QVariant> showPreviewTemplateExcelDialog(int startRow, const TemplateBean &bean, const QVariant &documents)
{
    // The builder takes the start row first, then the template, in the same order as this
    // function's parameters.
    return openPage(DialogTag::previewTemplateExcel, dialogPages().previewTemplateExcel, startRow, bean, documents);
}

QFuture<std::optional<MissingFontDialogResult>> showMissingFontDialog(const QList<LvFontFamily> &fonts)
{
    return typed<MissingFontDialogResult>(openPage(DialogTag::missingFont, dialogPages().missingFont, fonts));
}

// Opens the progress dialog and returns a handle without waiting. The future from show() is not
// passed on, so cancelling reaches the worker through the event bus and not through an answer.
BNLoadingResult<QVariant> showDealImagesDialog(int count, int total)
{
    EventBus &bus = eventBus();
    // Fires the event before closing, so listeners that are called directly hear of the cancel
    // while the dialog is still open. The bus is held by reference and must outlive the dialog.
    auto cancel = [&bus] {
        bus.fire(DealImagesCancelEvent{});
        dismissDealImagesDialog();
    };
    DialogKind(DialogTag::dealImages).show([&] { return new DealImagesDialog(count, total, cancel, bus); });
    return {};
}

QFuture<QVariant> showCloudOverNumDialog()
{
    return DialogKind(DialogTag::cloudOverNum).show([] { return new CloudOverNumDialog; });
}

// Offers an update, or says there is none. The page's arguments come in another order than these
// parameters: version, notes, link, forced.
QFuture<QVariant> showUpdateDialog(const QString &notes, bool forced, bool manual, const QString &link,
                                   const QString &version)
{
    // This test comes first, so even a forced update is dropped when its version is not newer than
    // the running one.
    if (!AppUpdate::isNewer(version, QString::fromLatin1(AppVersion::text))) {
        // Only a check the user asked for gets the message that the application is current; an
        // automatic one ends silently. Both answer none.
        if (manual) {
            BNMessageAlertOptions options;
            options.hideNegative = true;
            options.title = DesignTranslation::tr("generic_tip");
            BNDialogHelper::showMessageAlertDialog(DesignTranslation::tr("dialog_app_latest").arg(DesignTranslation::tr("app_name")),
                                                   DesignTranslation::tr("generic_i_known"), options);
        }
        return none();
    }
    const auto &page = dialogPages().update;
    // A normal update takes the usual path and gets the closing mask from its row.
    if (!forced)
        return openPage(DialogTag::update, page, version, notes, link, forced);
    // The one kind whose mask depends on its arguments: a forced update stays until its own buttons close it.
    requireUiThread("dialog registry");
    // Passes false for the mask in place of the row's true. The tag stays the same, so dismiss()
    // and check() treat both forms of the update alike.
    return page ? BNDialogHelper::showCenterDialog(page(version, notes, link, forced), false, DialogKind(DialogTag::update).tag())
                : uninstalled(DialogKind(DialogTag::update).tag());
}

QFuture<std::optional<DateSelection>> showDateDialog(const DateDialogOptions &options)
{
    const DialogKind date(DialogTag::date);
    // Without a control the dialog is centred by its row, and onDismiss and usePenetrate are not
    // used.
    if (!options.targetContext)
        return typed<DateSelection>(date.show(
            [&] { return new DateDialog(options.single, options.startTime, options.endTime, options.selectedTime); }));
    // Attached, it may let a click outside reach the control beneath, which no other kind does.
    auto *dialog = new DateDialog(options.single, options.startTime, options.endTime, QString());
    // The row describes the centred form, so the attached one goes to the helper directly, under
    // the same tag so that dismissing by tag reaches either form.
    return typed<DateSelection>(BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignRight, dialog, options.targetContext,
                                                           options.onDismiss, date.tag(), options.usePenetrate));
}

// Asks for a new title and answers with it, or with an empty optional when the alert closes
// without one. The alert stays open while the name is taken.
QFuture<std::optional<QString>> showTemplateTitleDialog(const QString &folder, const QString &title,
                                                        bool checkSameTitle, const std::optional<QString> &dialogTitle)
{
    // Created without a parent and used by both the alert and onPositive, so it has to live until
    // the alert's future finishes; the continuation at the end deletes it.
    auto *text = new BNTextController(title);
    BNInputAlertOptions options;
    options.tag = DialogKind(DialogTag::templateTitle).tag();
    options.maxLength = kTitleMaxLength;
    // The confirm button must not close the alert by itself, because a name that is already taken
    // has to leave the user in the field.
    options.dismissAfterClick = false;
    options.textController = text;
    // The kit refuses an empty field with the hint before this runs.
    options.onPositive = [text, folder, title, checkSameTitle](QWidget *context) {
        const QString name = text->text();
        // An unchanged title normally skips the file check, since its own file would count as
        // taken. Renaming "A" to "A" passes when checkSameTitle is false, but is refused when it
        // is true and the folder already has that file.
        if ((name != title || checkSameTitle)
            && LocalTemplates::fileTaken(folder, ShareUtil::db_template_fileName(name))) {
            OverlayManager::instance().showToast(DesignTranslation::tr("hint_template_title_repeat"));
            // The callback's widget may lie anywhere inside the alert, so the parents are climbed
            // until the BNAlertDialog is found. If there is none, the focus is left alone and the
            // toast still shows.
            QWidget *alert = context;
            while (alert && !qobject_cast<BNAlertDialog *>(alert))
                alert = alert->parentWidget();
            if (auto *edit = alert ? alert->findChild<QLineEdit *>() : nullptr)
                edit->setFocus();
            return;
        }
        // Reached only with an accepted name; this closes the alert and hands the name to its
        // future.
        dismissTemplateTitleDialog(name);
    };
    // Naming qApp as context runs the continuation in the application's thread, where the
    // controller belongs. deleteLater puts the deletion off to the event loop, so widgets still
    // winding down can use the controller, and the name passes through unchanged.
    return BNDialogHelper::showInputAlertDialog(DesignTranslation::tr("hint_rename"), DesignTranslation::tr("generic_cancel"), DesignTranslation::tr("generic_sure"), title,
                                                dialogTitle.value_or(DesignTranslation::tr("generic_rename")), options)
        .then(qApp, [text](std::optional<QString> name) {
            text->deleteLater();
            return name;
        });
}

QFuture<QVariant> showTemplateMoreDialog(QWidget *anchor, std::function<void()> onDismiss,
                                         const TemplateBean &templateBean, TemplateMoreOptions options)
{
    // The fixed false fills the builder's last flag, which TemplateMoreOptions does not set here.
    return attachPage(DialogTag::templateMore, anchor, std::move(onDismiss), dialogPages().templateMore, templateBean,
                      options.fromOpen, options.showCopy, options.showDownload, options.showOpenFilePath, false);
}

// Chosen colours arrive through onColor, which the picker receives as its change callback, not
// through a typed answer. No onDismiss is passed, so a caller that needs to know about closing has
// only the future.
QFuture<QVariant> showColorDialog(QWidget *anchor, QColor start,
                                  std::function<void(QColor color, const QString &text)> onColor)
{
    LabelColorPickerOptions options;
    options.color = start;
    options.onChanged = std::move(onColor);
    return DialogKind(DialogTag::templateColor).show([&] { return new LabelColorPicker(options); }, anchor);
}

QFuture<QVariant> showFeedbackMoreDialog(QWidget *anchor, const QVariant &feedback)
{
    return attachPage(DialogTag::feedbackMore, anchor, {}, dialogPages().feedbackMore, feedback);
}
QFuture<QVariant> showMineDialog(QWidget *anchor) { return attachPage(DialogTag::mine, anchor, {}, dialogPages().mine); }

// Takes two steps: typed() accepts only the holder, then the continuation unwraps the category.
// Closing without a choice leaves both optionals empty.
QFuture<std::optional<ClassificationBean>> showClassificationChoiceDialog(QWidget *anchor,
                                                                          const ClassificationBean &current,
                                                                          const QList<ClassificationBean> &list)
{
    return typed<ClassificationChoice>(DialogKind(DialogTag::classificationChoice)
                                           .show([&] { return new ClassificationChoiceDialog(current, list); }, anchor))
        .then([](std::optional<ClassificationChoice> choice) {
            return choice ? std::optional(choice->bean) : std::optional<ClassificationBean>();
        });
}
// An empty choice is sent as an invalid QVariant, so the waiting caller gets an empty optional,
// the same as when nothing was picked.
bool dismissClassificationChoiceDialog(const std::optional<ClassificationBean> &choice)
{
    return DialogKind(DialogTag::classificationChoice)
        .dismiss(choice ? QVariant::fromValue(ClassificationChoice{*choice}) : QVariant());
}

QFuture<QVariant> showCloudDocMoreDialog(QWidget *anchor, const DocBean &doc, FileDocType type,
                                         std::function<void()> onDismiss, CloudDocMoreOptions options)
{
    // The builder takes five flags in a row, which the compiler cannot tell apart: the fixed false
    // comes first, then copy, download, open and rename.
    return attachPage(DialogTag::cloudDocMore, anchor, std::move(onDismiss), dialogPages().cloudDocMore, doc, type, false,
                      options.showCopy, options.showDownload, options.showOpen, options.showRename);
}
QFuture<QVariant> showTitleBarMoreDialog(QWidget *anchor) { return attachPage(DialogTag::titleBarMore, anchor, {}, dialogPages().titleBarMore); }
QFuture<std::optional<int>> showPrintModeDialog(QWidget *anchor)
{
    // The page has to dismiss with an int; an enum value stored as its own type would not match
    // and would read as no choice.
    return typed<int>(attachPage(DialogTag::printMode, anchor, {}, dialogPages().printMode));
}

// --- Dialogs without a tag ---

QFuture<QVariant> showHelpDialog()
{
    // Untagged dialogs have no row, so DialogKind can neither find nor close them, and each
    // function must test its own builder before calling it. Calling an empty std::function would
    // throw.
    const auto &page = dialogPages().help;
    return page ? BNDialogHelper::showCenterDialog(page()) : uninstalled(QStringLiteral("help"));
}

QFuture<QVariant> showShortcutKeyDialog()
{
    return BNDialogHelper::showCenterDialog(new ShortcutKeyDialog);
}

QFuture<QVariant> showCustomerServiceDialog()
{
    return BNDialogHelper::showCenterDialog(new CustomerServiceDialog(OverlayManager::instance()));
}

QFuture<QVariant> showPrintDebugDialog()
{
    const auto &page = dialogPages().printDebug;
    return page ? BNDialogHelper::showCenterDialog(page()) : uninstalled(QStringLiteral("printDebug"));
}

QFuture<std::optional<QString>> showPdfWaterTextDialog()
{
    // Confirming an empty text is still an answer: the optional then holds an empty string,
    // whereas closing without one leaves the optional empty.
    return typed<QString>(BNDialogHelper::showCenterDialog(new PdfWaterTextDialog(OverlayManager::instance())));
}

QFuture<QVariant> showHostDialog()
{
    const auto &picker = dialogPages().host;
    // Unlike the other entries, this one returns a future of its own instead of a widget, so no
    // helper call wraps it.
    return picker ? picker() : uninstalled(QStringLiteral("host"));
}

QFuture<QVariant> showEmojiDialog(QWidget *anchor, BNTextController *text, std::function<void()> onChanged,
                                  std::function<void()> onDismiss)
{
    const auto &page = dialogPages().emoji;
    // Tested before the callbacks are moved away, so nothing is consumed when the page is absent.
    if (!page)
        return uninstalled(QStringLiteral("emoji"));
    return BNDialogHelper::showAttach(Qt::AlignBottom | Qt::AlignLeft, page(text, std::move(onChanged)), anchor,
                                      std::move(onDismiss));
}

QFuture<QVariant> showImportDataSourceDialog(const ImportDataSourceArgs &args)
{
    const auto &page = dialogPages().importDataSource;
    // The explicit false keeps a click on the mask from closing the dialog and losing the binding
    // in progress.
    return page ? BNDialogHelper::showCenterDialog(page(args), false) : uninstalled(QStringLiteral("importDataSource"));
}

QFuture<std::optional<DocBean>> showAddDataSourceFileDialog(const std::optional<DocBean> &docBean,
                                                            std::optional<FileDocType> singleDocType)
{
    const auto &page = dialogPages().addDataFile;
    // Both branches give a QFuture<QVariant>, so a page that is not installed also comes out of
    // typed() as an empty optional.
    return typed<DocBean>(page ? BNDialogHelper::showCenterDialog(page(docBean, singleDocType), false)
                               : uninstalled(QStringLiteral("addDataFile")));
}

// Connects the lower layers to the dialogs without making them include this header. It has to run
// before UserUtil or AppUpdate first needs a dialog.
void installDialogRegistryHooks()
{
    UserUtil::setLoginHook([] { return showLoginDialog(); });
    AppUpdate::setDialogHook([](const AppUpdate::DialogRequest &request) {
        // The request's fields are matched by position to notes, forced, manual, link and version.
        // The returned future is dropped, so the update code learns nothing of the answer here.
        showUpdateDialog(request.content, request.force, request.manual, request.link, request.version);
    });
}
