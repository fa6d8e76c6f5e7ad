/*
 * Ties the tab's label to rows of a data document, or unties it. A request first passes the login
 * check; a label that is already linked then gets the import dialog with its present binding
 * filled in, and any other label gets the flyout. Both answer later with a QVariant, whose import
 * result record is either adopted into the tab's state and the editor or used to clear them. Each
 * continuation checks the tab and the editor again, since either may be gone by the time the
 * answer arrives.
 */
#include "views/template/new_template/button_delegate.h"

#include "app/utils/user_util.h"
#include "design/bn_dialog_helper.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/mivora_json.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/data_source/import/import_data_source_logic.h"
#include "views/template/new_template/new_template_logic.h"
#include "views/template/new_template/new_template_state.h"

#include <QPointer>

namespace {

// The result of the dialog or flyout when it is an import result record.
std::optional<ImportDataSourceBean> resultOf(const QVariant &result)
{
    // Without this check an invalid or foreign QVariant would come out of value() as a
    // default-constructed bean, and a dismissed dialog could be adopted as an empty data source.
    if (result.metaType() != QMetaType::fromType<ImportDataSourceBean>())
        return std::nullopt;
    return result.value<ImportDataSourceBean>();
}

} // namespace

void ButtonDelegate::onAddDataSource(QWidget *context, MivoraController &controller, QWidget *anchor)
{
    Q_UNUSED(context);
    QPointer<NewTemplateLogic> tab = logic;
    QPointer<MivoraController> editor(&controller);
    QPointer<CustomFlyoutTargetBuilder> flyoutAnchor(qobject_cast<CustomFlyoutTargetBuilder *>(anchor));
    NewTemplateState *tabState = &state;
    UserUtil::checkLogin().then(tab.data(), [tab, editor, flyoutAnchor, tabState](bool signedIn) {
        if (!signedIn || !tab || !editor)
            return;
        // The dialog works on the label as it is now, every serial node at its first number.
        TemplateBean copy = tabState->templateBean;
        const LabelDocumentRead current = MivoraJson::jsonToStorage(editor->templateStorage(), 0);
        if (current)
            copy.editJsonString = current.storage->toJsonText();
        // The state takes the record before updateUI goes out, so a listener that reads the state
        // on that signal finds the new binding.
        const auto adopt = [tab, editor, tabState](const ImportDataSourceBean &bean) {
            tabState->dataSourceBean = bean;
            editor->importVariableStorages(bean.storages);
            emit tab->updateUI();
        };

        if (tab->isLinkDataSource()) {
            // This reference serves only to fill args below. No lambda may capture it, because
            // adopt overwrites the bean it refers to and reset() destroys it.
            const ImportDataSourceBean &bound = *tabState->dataSourceBean;
            ImportDataSourceArgs args;
            args.docBean = bound.docBean;
            args.relationMode = QVariant::fromValue(ImportDataRelationMode::breakLink);
            args.templateBean = copy;
            args.headDataList = QVariant::fromValue(bound.headDataList);
            args.rowDataList = QVariant::fromValue(bound.rowDataList);
            args.sheetName = bound.sheetName;
            args.allSheets = bound.allSheets;
            // Closing after the main button was pressed ends the binding; before, it changes nothing.
            args.onClose = [](QWidget *view, ImportDataSourceLogic &dialog) {
                if (dialog.state().relationMode == ImportDataRelationMode::variable)
                    dialog.onSuerBreakLink(view);
                else
                    BNDialogHelper::dismissFrom(view);
            };
            showImportDataSourceDialog(args).then(tab.data(), [tab, editor, tabState, adopt](const QVariant &result) {
                const std::optional<ImportDataSourceBean> bean = resultOf(result);
                if (!bean || !tab || !editor)
                    return;
                if (!bean->breakLink) {
                    adopt(*bean);
                    return;
                }
                // The tab's record and the editor's side of the binding are cleared together, and
                // updateUI is emitted only once both agree.
                tabState->dataSourceBean.reset();
                editor->removeExcel();
                editor->removeVariableStorages();
                editor->setSerialIndex(0, true);
                emit tab->updateUI();
            });
            return;
        }

        const std::optional<ImportDataRelationMode> mode =
            editor->hasVariableLinks() ? std::optional(ImportDataRelationMode::variable) : std::nullopt;
        showAddDataSourceDropdown(flyoutAnchor.data(), mode, copy)
            .then(tab.data(), [tab, editor, adopt](const QVariant &result) {
                const std::optional<ImportDataSourceBean> bean = resultOf(result);
                // This label has no linked source to end, so a breakLink record is ignored just
                // like a dismissed flyout.
                if (bean && !bean->breakLink && tab && editor)
                    adopt(*bean);
            });
    });
}
