// The editor's data-source flyout and the dialogs its choice leads through, opened through the registry.
#include "views/dialog/dialog_registry.h"

#include "app/utils/app_events.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "design/bn_dialog_helper.h"
#include "design/design_translation.h"
#include "fluent_controls/custom_flyout_target_builder.h"

#include <QApplication>

namespace {

constexpr int kNoneVariableMessageLines = 2;
// One index serves both events fired for the manager entry: the home tab and the page within the
// cloud view.
constexpr int kHomeCloudPage = 2;

// A finished future with an invalid QVariant, the result when the user backs out of the mode
// question or of confirming a connection.
QFuture<QVariant> none()
{
    return QtFuture::makeReadyFuture(QVariant());
}

// A mode that is already known passes straight through without a dialog. Otherwise positive2 means
// transform, and another button or no button at all gives an empty optional, which ends the flow.
// The continuation needs no context object because it merely maps a value and touches no widgets.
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

// Leaving the file dialog without a document resolves to the flyout's own choice, not to an empty
// value. The continuation is bound to qApp because it may open the next dialog, which has to
// happen on the GUI thread; unwrap() flattens the nested future into the one returned.
QFuture<QVariant> addFromFile(const QVariant &chosen, ImportDataRelationMode mode, const TemplateBean &templateBean)
{
    return showAddDataSourceFileDialog()
        .then(qApp,
              [chosen, mode, templateBean](std::optional<DocBean> doc) {
                  return doc ? importInto(*doc, mode, templateBean) : QtFuture::makeReadyFuture(chosen);
              })
        .unwrap();
}

// Documents that are not SQL are imported directly. For SQL the document returned by the dialog is
// imported, not the one passed in, so edits made there take effect; backing out gives an empty
// result.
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

// Chains flyout, mode question, source dialog and import into a single future. The arguments are
// captured by value since the continuations run after this call has returned.
QFuture<QVariant> showAddDataSourceDropdown(CustomFlyoutTargetBuilder *anchor,
                                            std::optional<ImportDataRelationMode> relationMode,
                                            const TemplateBean &templateBean)
{
    if (!anchor || !dialogPages().addDataSourceDropdown)
        return dialog_registry_detail::uninstalled(QStringLiteral("addDataSourceDropdown"));
    ShowFlyoutParams params;
    params.builder = [](FlyoutOverlay *) { return dialogPages().addDataSourceDropdown(); };
    return anchor->showFlyout(params)
        .then(qApp,
              [relationMode, templateBean](const QVariant &chosen) -> QFuture<QVariant> {
                  // A dismissed flyout delivers no bean, and a value of another type is not
                  // understood here; both go back to the caller unchanged.
                  if (chosen.metaType() != QMetaType::fromType<AddDataSourceDropdownBean>())
                      return QtFuture::makeReadyFuture(chosen);
                  const auto entry = chosen.value<AddDataSourceDropdownBean>();
                  if (entry.type == DataSourceDropdownType::manager) {
                      // The jump is optional and runs before the events; they are fired whether or
                      // not it is installed.
                      if (const auto &jump = dialogPages().jumpToHomeTab)
                          jump();
                      eventBus().fire(HomeTabChangeEvent{kHomeCloudPage});
                      eventBus().fire(CloudIndexChangeEvent{kHomeCloudPage});
                      return QtFuture::makeReadyFuture(chosen);
                  }
                  // Ends a history entry that carries no document, which is what makes
                  // dereferencing entry.docBean further down valid.
                  if (entry.type == DataSourceDropdownType::history && !entry.docBean)
                      return QtFuture::makeReadyFuture(chosen);
                  return askRelationMode(relationMode)
                      .then(qApp,
                            [chosen, entry, templateBean](std::optional<ImportDataRelationMode> mode) {
                                // Without a mode nothing is imported, and the caller gets an empty
                                // value instead of the flyout's choice.
                                if (!mode)
                                    return none();
                                // The manager type has already returned above, so whatever is not
                                // add must be history here.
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
    // Compared as complete, case-sensitive codes: "es_ES" turns wrapLocale on, a bare "es" would
    // not.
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
