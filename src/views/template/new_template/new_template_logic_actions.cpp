// The tab's print and publish commands: what they hand to the previews, the fill page and the publishing
// dialog.
#include "views/template/new_template/new_template_logic.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/event_bus.h"
#include "app/utils/user_util.h"
#include "async/future_await.h"
#include "label_document/entity/label_template_storage.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"

#include <QPointer>

namespace {

constexpr int kPrintThisLabel = 0;
constexpr int kPrintFromData = 1;
// The fill page tells a record handed over from an editor tab by this mark.
constexpr qint64 kFromEditorTab = 1;

// A copy of the tab's record carrying the document as it stands now.
TemplateBean handedCopy(const NewTemplateLogic &logic, const QByteArray &json)
{
    TemplateBean copy = logic.state().templateBean.copyNew();
    copy.editJsonString = json;
    copy.quarterTurns = 0;
    copy.background_quarterTurns = logic.controller().quarterTurns;
    logic.changeVars(copy);
    return copy;
}

// The cover and print image of the document behind the loading overlay. A failed rendering closes the
// overlay and says so; the tab stays as it was.
QFuture<bool> addImages(QPointer<NewTemplateLogic> logic, QByteArray json, std::shared_ptr<TemplateBean> copy)
{
    const BNLoadingResult<TemplateCropBean> rendered = co_await showLoading(logic->getTemplateImage(json, true));
    if (!rendered.hasValue() || !rendered.value()->printData) {
        AppOverlay::toastKey(QStringLiteral("failure_render"));
        co_return false;
    }
    copy->editCoverData = rendered.value()->coverData;
    copy->printData = rendered.value()->printData;
    co_return bool(logic);
}

} // namespace

QFuture<void> NewTemplateLogic::onPrint(QWidget *context)
{
    if (checkPreviewDialog())
        co_return;
    QPointer<NewTemplateLogic> self(this);
    QPointer<QWidget> anchor(context);
    const QByteArray json = controller().exportJson();
    auto copy = std::make_shared<TemplateBean>(handedCopy(*this, json));

    if (controller().hasVariableLinks() && !isLinkDataSource()) {
        if (checkPrintModeDialog())
            co_return;
        const std::optional<int> mode = co_await showPrintModeDialog(anchor);
        if (!self || !mode || (*mode != kPrintThisLabel && *mode != kPrintFromData))
            co_return;
        if (*mode == kPrintFromData) {
            const bool saved = co_await checkSaveBack(true);
            if (!self || !saved)
                co_return;
            MainLogic::jumpToHomeTab();
            copy->fun = AppFun::fill;
            copy->editOrigin = kFromEditorTab;
            state_->services.bus.fire(HomeTabChangeEvent{std::shared_ptr<const TemplateBean>(copy)});
            co_return;
        }
    }

    if (!co_await addImages(self, json, copy) || !self)
        co_return;
    MivoraController &editor = controller();
    if (isLinkDataSource()) {
        QList<LabelTemplateStoragePtr> rows;
        MivoraController::VariableStoragesExport exported = editor.exportVariableStorages();
        while (LabelTemplateStoragePtr row = exported.next())
            rows << row;
        if (!rows.isEmpty()) {
            showPreviewTemplateExcelDialog(editor.variableStoragesIndex + 1, *copy,
                                           QVariant::fromValue(rows));
            co_return;
        }
    }
    copy->hasRed = editor.hasRedColorNode();
    if (editor.isIncludeSerialNumber())
        showPreviewTemplateSerialDialog(*copy);
    else
        showPreviewTemplateDialog(*copy);
}

QFuture<void> NewTemplateLogic::onUpload()
{
    controller().deselectAll();
    if (!UserUtil::currentUser().canPublish || checkTemplateUploadDialog())
        co_return;
    QPointer<NewTemplateLogic> self(this);
    const QByteArray json = controller().exportJson();
    auto copy = std::make_shared<TemplateBean>(handedCopy(*this, json));
    if (!co_await addImages(self, json, copy) || !self)
        co_return;
    showTemplateUploadDialog(*copy);
}
