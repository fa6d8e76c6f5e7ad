/*
 * Reads a cloud document's sheets into the table controller and carries the shown data on into a
 * template tab. loadData and updateSheet both read through netReadExcel and change the table only
 * when it delivers a bean, so a failed read leaves the former rows showing. The two template
 * routes differ in their first dialog and meet in importInto, which describes the data by docBean,
 * sheetName and sheetNames. docBean has to be set before the first read, and loadConfig has to run
 * before changes of the table can reach onUpdate.
 */
#include "views/cloud/doc/detail/cloud_doc_detail_util.h"

#include "app/bean/template_bean.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/file_util.h"
#include "async/failure_text.h"
#include "design/bn_dialog_helper.h"
#include "kesql/fkesqlt_manager.h"
#include "kesql/sql_connection_bean.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"
#include "views/main/main_logic.h"
#include "views/main/template_tab_page.h"

#include <QDebug>

namespace {

// Gives the branches that have nothing to wait for the same return type as those that start
// another read or dialog; unwrap() can only flatten a continuation that returns a future.
QFuture<void> ready()
{
    return QtFuture::makeReadyFuture();
}

// A result without a value and a value that is an empty optional both come out as nullopt, so
// callers need a single test before they use the bean.
std::optional<DataSourceBean> valueOf(const BNLoadingResult<std::optional<DataSourceBean>> &result)
{
    return result.value() ? *result.value() : std::nullopt;
}

} // namespace

CloudDocDetailUtil::CloudDocDetailUtil(QObject *parent) : QObject(parent) {}

void CloudDocDetailUtil::loadConfig()
{
    // The listener goes through updateUI, which looks at onUpdate at each change, so a callback
    // set after this call is still used.
    tableController.addListener([this] { updateUI(); }, this);
}

QFuture<void> CloudDocDetailUtil::loadData()
{
    return showLoading(netReadExcel())
        .then(this,
              [this](const BNLoadingResult<std::optional<DataSourceBean>> &result) {
                  const std::optional<DataSourceBean> bean = valueOf(result);
                  // No bean means nothing is touched: sheetNames, sheetName and the table keep
                  // what they held.
                  if (!bean)
                      return ready();
                  sheetNames = bean->sheets;
                  // change has to be false here: the stored name already equals sheetName, so the
                  // default would make updateSheet return at once and the stored sheet's rows
                  // would not be read.
                  if (!sheetName.isEmpty())
                      return updateSheet(sheetName, false);
                  // value(0) gives an empty name for a document without sheets, where at(0) would
                  // assert.
                  sheetName = sheetNames.value(0);
                  tableController.updateDataBean(*bean);
                  return ready();
              })
        .unwrap();
}

QFuture<std::optional<DataSourceBean>> CloudDocDetailUtil::netReadExcel(const std::optional<QString> &sheetName)
{
    if (!docBean.isSQL())
        return FileUtil::docCloudReadSheet(docBean, sheetName);
    SQLConnectionBean connection = SQLConnectionBean::fromDocBean(docBean);
    // A connection opened from the cloud list carries no password: the one kept on this computer serves.
    if (connection.password.isEmpty())
        connection = connection.copy(CacheUtil::readSqlPassword(docBean.id));
    // A query that throws ends as an empty optional, the same answer as no data, so callers handle
    // both in one place. The handler captures nothing and so does not depend on this object still
    // existing.
    return FkesqltManager::instance().querySheetData(connection, sheetName).onFailed([] {
        qDebug() << "cloud document detail: table query" << failureText();
        return std::optional<DataSourceBean>();
    });
}

QFuture<void> CloudDocDetailUtil::updateSheet(const QString &name, bool change)
{
    if (change && name == sheetName)
        return ready();
    // name is captured as a copy because the caller's string may be gone by the time the read
    // ends.
    return showLoading(netReadExcel(name)).then(this, [this, name](const BNLoadingResult<std::optional<DataSourceBean>> &result) {
        const std::optional<DataSourceBean> bean = valueOf(result);
        if (!bean)
            return;
        // The name is set before the table is updated, so a listener that runs on the new rows
        // already finds the matching sheetName.
        sheetName = name;
        tableController.updateDataBean(*bean);
    });
}

QFuture<void> CloudDocDetailUtil::onSubTitle(QWidget *context)
{
    BNPickerOptions options;
    options.targetContext = context;
    options.maxWidth = kSheetPickerMaxWidth;
    // indexOf gives -1 for a name that is not in the list, and the picker then keeps its default
    // selection. With sheets A, B and C and B shown, the index is 1.
    if (const qsizetype shown = sheetNames.indexOf(sheetName); shown >= 0)
        options.selectedIndex = int(shown);
    return BNDialogHelper::showSinglePickerDialog<QString>([](const QString &name) { return name; }, sheetNames,
                                                           std::move(options))
        .then(this,
              [this](const std::optional<QString> &chosen) {
                  // A picker closed without a choice changes nothing; choosing the sheet already
                  // shown ends in updateSheet without a read.
                  return chosen ? updateSheet(*chosen) : ready();
              })
        .unwrap();
}

QFuture<void> CloudDocDetailUtil::onTemplateCheck()
{
    return showTemplateSceneDialog()
        .then(this,
              [this](const std::optional<TemplateBean> &chosen) {
                  // An existing template may already be open in a tab, so alwaysNewTab is false
                  // and importInto looks for that tab first.
                  return chosen ? importInto(*chosen, ImportDataRelationMode::variable, false) : ready();
              })
        .unwrap();
}

QFuture<void> CloudDocDetailUtil::onTemplateAdd()
{
    return showTemplateAddDialog()
        .then(this,
              [this](const std::optional<TemplateBean> &created) {
                  // A label that has just been created goes to a tab of its own, without a search
                  // for an open one.
                  return created ? importInto(*created, ImportDataRelationMode::transform, true) : ready();
              })
        .unwrap();
}

QFuture<void> CloudDocDetailUtil::importInto(const TemplateBean &templateBean, ImportDataRelationMode mode,
                                             bool alwaysNewTab)
{
    ImportDataSourceArgs args;
    args.docBean = docBean;
    args.relationMode = QVariant::fromValue(mode);
    args.templateBean = templateBean;
    args.sheetName = sheetName;
    args.allSheets = sheetNames;
    // templateBean is captured by copy since the dialog's answer arrives after the caller's
    // reference may have ended. An invalid QVariant means there is nothing to import, and no tab
    // is touched.
    return showImportDataSourceDialog(args).then(this, [templateBean, alwaysNewTab](const QVariant &imported) {
        if (!imported.isValid())
            return;
        TemplateTabPage *open = alwaysNewTab ? nullptr : MainLogic::getTemplateWidget(templateBean);
        if (open) {
            // The open tab takes over the rows instead of a second tab opening on the same template.
            MainLogic::jumpToTemplateTab(templateBean);
            open->loadVariableStorages(imported);
        } else if (MainLogic *main = MainLogic::of()) {
            main->addTemplateTab(templateBean, imported);
        }
    });
}

void CloudDocDetailUtil::updateUI()
{
    // Calling an empty std::function throws, so the view may leave onUpdate unset or clear it.
    if (onUpdate)
        onUpdate();
}
