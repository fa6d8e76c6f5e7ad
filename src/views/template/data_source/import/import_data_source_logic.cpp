/*
 * Carries a data source from loading to the finished import. The label is read first and the sheet
 * second; in variable mode columns are then bound to variables the label already has, while in
 * transform mode a new node is built for each ticked column. The menus change the sheet, the
 * document, a binding or a node kind and lead back into the same steps. Confirming the import
 * checks ticks and bindings, exports the label once and closes the dialog with one document per
 * ticked row. Everything works on one shared state object, and most asynchronous steps continue in
 * the context of the controller, so they are dropped if it goes first.
 */
#include "views/template/data_source/import/import_data_source_logic.h"

#include "app/net/net_client.h"
#include "app/template_editor.h"
#include "app/utils/app_events.h"
#include "app/utils/app_images.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/template_helper.h"
#include "app/utils/time_util.h"
#include "async/failure_text.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "design/bn_dialog_helper.h"
#include "fluent_controls/custom_flyout_target_builder.h"
#include "fluent_controls/fluent_menu_flyout_sub_item.h"
#include "kesql/fkesqlt_manager.h"
#include "ostrel/barcode_node.h"
#include "label_document/entity/lv_excel_entity.h"
#include "vevuzevido/entity/mv_base_adapter.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/nodes/mv_text_node.h"
#include "views/dialog/dialog_pages.h"
#include "views/dialog/dialog_registry.h"

#include <nlohmann/json.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace {

using Json = nlohmann::ordered_json;

constexpr QRgb kBlue = 0xFF3370FF;
constexpr QRgb kGrey = 0xFF646A73;
constexpr int kMenuTextPixels = 12;
constexpr int kAddVariablesHeight = 60;
constexpr qreal kSheetMenuMinWidth = 134;
constexpr qreal kSheetMenuMaxHeight = 450;
constexpr qreal kDocumentMenuMaxWidth = 220;
constexpr int kHomeCloudPage = 2;

// The label read for the import shows the editor's messages the way the dialog shows its own.
class ToastingHost : public MivoraHost {
public:
    void showToast(QWidget *, const QString &message) override { AppOverlay::toast(message); }
};

// Lets a branch that is done at once return the same kind of future as one that has to wait.
QFuture<void> ready()
{
    return QtFuture::makeReadyFuture();
}

// A finished future holding nothing, which callers treat like a failed read.
template <class T>
QFuture<std::optional<T>> none()
{
    return QtFuture::makeReadyFuture(std::optional<T>());
}

// Bridge and start failures reach us as exceptions; the import treats them as a sheet it could not read.
template <class T>
QFuture<std::optional<T>> orNone(QFuture<std::optional<T>> future, const char *what)
{
    // The handler takes no argument, so it catches any exception type. The text in what is kept as
    // a bare pointer and has to outlive the future, as a string literal does.
    return future.onFailed([what] {
        qDebug() << what << failureText();
        return std::optional<T>();
    });
}

} // namespace

ImportDataSourceLogic::ImportDataSourceLogic(std::unique_ptr<ImportDataSourceState> state, EventBus &bus,
                                             QObject *parent)
    : QObject(parent), state_(std::move(state)), bus_(bus)
{
}

ImportDataSourceLogic::~ImportDataSourceLogic()
{
    // The listener goes first, so that nothing during teardown calls back into this object. The
    // served promises belong to the build in progress, the waiting ones to the next. They are
    // finished by hand because a QPromise destroyed unfinished cancels its future, and
    // continuations attached with then would not run.
    state_->tableController.removeListenersOf(this);
    // Builds still waiting for a node end with the dialog.
    for (const auto &promise : std::as_const(transformServed_))
        promise->finish();
    for (const auto &promise : std::as_const(transformWaiting_))
        promise->finish();
}

ImportDataSourceLogic *ImportDataSourceLogic::find(ServiceLocator &locator)
{
    return locator.find<ImportDataSourceLogic>();
}

void ImportDataSourceLogic::onInit()
{
    // Passing this as the owner is what lets the destructor remove the listener again.
    state_->tableController.addListener([this] { update(); }, this);
}

QFuture<void> ImportDataSourceLogic::onReady()
{
    // The label has to come before the sheet, because binding columns and building nodes both work
    // on the label's controller and do nothing without one. A label that could not be read does
    // not stop the sheet from loading. The final true only gives the loading overlay a value to
    // wait for.
    auto task = initialLoadTemplate()
                    .then(this, [this] { return initialLoadTableData(); })
                    .unwrap()
                    .then([] { return true; });
    return showLoading(task).then([](const BNLoadingResult<bool> &) {});
}

void ImportDataSourceLogic::onClose()
{
    state_->tableController.dispose();
}

// --- The label ---

QFuture<void> ImportDataSourceLogic::initialLoadTemplate()
{
    // Takes the first source that applies: the edited JSON held by the bean, then the document
    // behind its link, then whatever the editor builds from the bean itself.
    const TemplateBean &bean = state_->templateBean;
    // With a document, adopt replaces the controller, and one that cannot be read leaves it null.
    // Without a document it keeps the controller there is and only takes the snapshots below.
    const auto adopt = [this](const std::optional<LabelDocumentInput> &json) {
        if (json) {
            QString error;
            std::unique_ptr<MivoraController> read =
                MivoraController::fromJson(*json, std::make_shared<ToastingHost>(), &error);
            if (!read)
                qDebug() << "import: the label cannot be read:" << error;
            state_->controller = std::move(read);
        }
        if (!state_->controller)
            return;
        // Both snapshots are taken before any binding or build touches the label. The values are
        // what removeBindHeadVariable puts back into the nodes, and the storage is the starting
        // point of every transform run.
        state_->loadedValues = state_->controller->getAllVariableValue();
        state_->loadedStorage = state_->controller->templateStorage()->copy();
    };
    if (bean.editJsonString && !bean.editJsonString->isEmpty()) {
        adopt(LabelDocumentInput(*bean.editJsonString));
        return ready();
    }
    if (!bean.link.isEmpty())
        return loadNetTemplateJson(bean.link).then(this, adopt);
    state_->controller = TemplateEditor::initMivoraControllerFromBean(bean);
    // The controller is already set here, so this call only takes the snapshots.
    adopt(std::nullopt);
    return ready();
}

QFuture<std::optional<LabelDocumentInput>> ImportDataSourceLogic::loadNetTemplateJson(const QString &url)
{
    // The first try is quiet; only a second failure is shown.
    return netClient()
        .getSimple(url, false)
        .then(this,
              [url](const std::optional<QByteArray> &body) {
                  // A body from the first try is wrapped in a finished future, so both branches
                  // return the same type and unwrap yields a single body. An empty but present
                  // body counts as an answer and is not asked for again.
                  return body ? QtFuture::makeReadyFuture(body) : netClient().getSimple(url, true);
              })
        .unwrap()
        .then([](const std::optional<QByteArray> &body) {
            // No body after two tries becomes no document, which adopt takes as nothing to read.
            return body ? TemplateHelper::documentOf(*body) : std::optional<LabelDocumentInput>();
        });
}

// --- The sheet ---

QFuture<void> ImportDataSourceLogic::initialLoadTableData()
{
    // Shows the rows of an earlier record if there are any, else reads the sheet. On either path
    // applyMode runs after the table has been filled, since both modes work from the table's
    // columns.
    ImportDataSourceState &s = *state_;
    // Made once per document; updateDocBean resets it, so a new document gets a connection of its
    // own.
    if (s.isSQL() && !s.sqlConnection)
        s.sqlConnection = SQLConnectionBean::fromDocBean(s.docBean);
    // In a mode other than these two the label stays as it was loaded.
    const auto applyMode = [this] {
        if (state_->relationMode == ImportDataRelationMode::transform)
            selectHeadersTransformNodes();
        else if (state_->relationMode == ImportDataRelationMode::variable)
            initBindingHeaderVariable();
    };
    // Both lists must be present and filled; a record with columns but no rows leads to a fresh
    // read.
    if (s.headDataList && s.rowDataList && !s.headDataList->isEmpty() && !s.rowDataList->isEmpty()) {
        s.tableController.updateTableData(*s.headDataList, *s.rowDataList);
        applyMode();
        return ready();
    }
    // An empty name means no sheet has been chosen yet, so the read names none and the answer
    // supplies it below.
    const std::optional<QString> sheet = s.curSheetName.isEmpty() ? std::nullopt : std::optional(s.curSheetName);
    return loadTableData(sheet).then(this, [this, applyMode](const std::optional<DataSourceBean> &bean) {
        ImportDataSourceState &s = *state_;
        if (bean) {
            // A name or list already known wins over the answer. With neither known and the sheets
            // Jan and Feb in the answer, Jan becomes the current sheet; an answer without sheets
            // leaves the name empty.
            if (s.curSheetName.isEmpty())
                s.curSheetName = bean->sheets.value(0);
            if (s.allSheets.isEmpty() && !bean->sheets.isEmpty())
                s.allSheets = bean->sheets;
            s.tableController.updateDataBean(*bean);
        } else {
            // Rows left from another document must not be imported under this document's name.
            s.tableController.updateDataBean(DataSourceBean());
        }
        // Runs after a failed read too: a transform run then goes back to the label as loaded, and
        // the binding step returns at the empty table.
        applyMode();
    });
}

QFuture<std::optional<DataSourceBean>> ImportDataSourceLogic::loadTableData(const std::optional<QString> &sheetName)
{
    // The single place that chooses between a database and a cloud document. Callers take an empty
    // optional as a sheet that could not be read.
    return state_->isSQL() ? querySheetData(sheetName) : netReadExcel(sheetName);
}

QFuture<std::optional<DataSourceBean>> ImportDataSourceLogic::querySheetData(const std::optional<QString> &sheetName)
{
    if (!state_->sqlConnection)
        return none<DataSourceBean>();
    return orNone(FkesqltManager::instance().querySheetData(*state_->sqlConnection, sheetName), "import: sheet query");
}

QFuture<std::optional<DataSourceBean>> ImportDataSourceLogic::netReadExcel(const std::optional<QString> &sheetName)
{
    return FileUtil::docCloudReadSheet(state_->docBean, sheetName);
}

QList<TableRowData> ImportDataSourceLogic::allRows() const
{
    // Copies every row whatever the filter shows, so the import result does not depend on the
    // table once the dialog has closed.
    const auto &all = state_->tableController.allRowDataList();
    return QList<TableRowData>(all.cbegin(), all.cend());
}

std::optional<QStringList> ImportDataSourceLogic::firstShownRow() const
{
    // Follows the search filter, so values previewed from here belong to the first row the user
    // sees. None when the filter leaves no row.
    const auto &shown = state_->tableController.rowDataList();
    if (shown.isEmpty())
        return std::nullopt;
    return shown.first()->values();
}

// --- Binding columns to the label's variables ---

QList<HeaderBinding> matchHeaderBindings(const QList<LvExcelHeader> &stored, const QStringList &titles)
{
    // Pairs the columns saved with a label with the titles of the current sheet. A title found
    // once is matched by name alone, so a column that has moved is still found. For a repeated
    // title the saved index decides: with titles Name, Price, Name and a saved index of 2, the
    // third column is bound, while an index of 5 is out of range and gives no binding.
    QList<HeaderBinding> bindings;
    for (const LvExcelHeader &header : stored) {
        if (!header.variable || header.variable->isEmpty())
            continue;
        const qsizetype first = titles.indexOf(header.header);
        if (first < 0)
            continue;
        if (titles.indexOf(header.header, first + 1) < 0)
            bindings.append({*header.variable, int(first)});
        else if (header.columnIdx >= 0 && header.columnIdx < titles.size())
            bindings.append({*header.variable, int(header.columnIdx)});
    }
    return bindings;
}

void ImportDataSourceLogic::initBindingHeaderVariable()
{
    // Restores the bindings of an earlier import. It needs a label with saved columns and a table
    // that is not empty; otherwise the bindings stay as they are and nobody is notified.
    MivoraController *controller = state_->controller.get();
    MaterialTableController &table = state_->tableController;
    if (!controller || !controller->excel || controller->excel->headers.isEmpty() || table.isEmpty())
        return;
    QStringList titles;
    for (const TableHeadData &head : table.headDataList())
        titles << head.name;
    // The titles were gathered in the order of headDataList, so binding.column is a position in
    // that list.
    for (const HeaderBinding &binding : matchHeaderBindings(controller->excel->headers, titles))
        table.setHeadVariable(binding.variable, binding.column);
    const auto &rows = table.allRowDataList();
    // Takes the first of all rows, whereas later bindings go through firstShownRow and follow the
    // filter. The cell is found by the head's own index, not by its position in the list. Each
    // update passes false, and one notification after the loop covers them all.
    if (!rows.empty()) {
        const TableRowData &first = rows.front();
        for (const TableHeadData &head : table.headDataList()) {
            if (head.isBindVariable())
                controller->updateVariableValue(*head.variable, first.valueAt(head.index), false);
        }
    }
    controller->notifyListeners();
    update();
}

void ImportDataSourceLogic::setBindHeadVariable(const QString &variable, int index)
{
    // index is a position in headDataList, while the cell is looked up by the index stored in that
    // head. A row too short for it gives an empty value, and with no row shown the label keeps the
    // value it had.
    MaterialTableController &table = state_->tableController;
    table.setHeadVariable(variable, index);
    if (!state_->controller || index < 0 || index >= table.headDataList().size())
        return;
    if (const auto row = firstShownRow())
        state_->controller->updateVariableValue(variable, row->value(table.headDataList().at(index).index), true);
}

void ImportDataSourceLogic::removeBindHeadVariable(int index)
{
    // Unbinds a column and gives the nodes that used its variable their loaded values back. An
    // index out of range or a column without a variable changes nothing but still refreshes the
    // views.
    MaterialTableController &table = state_->tableController;
    if (index >= 0 && index < table.headDataList().size() && table.headDataList().at(index).isBindVariable()) {
        // Copied out first, because the next line clears the binding it is read from.
        const QString variable = *table.headDataList().at(index).variable;
        table.setHeadVariable(std::nullopt, index);
        if (MivoraController *controller = state_->controller.get()) {
            for (const LabelNodePtr &node : controller->getVariableNodes(variable).value_or(QList<LabelNodePtr>())) {
                // Values are kept per node key, so two nodes sharing the variable each get their
                // own text back. A node with no entry gets a default value.
                node->setVarValue(state_->loadedValues.value(node->key));
                node->markChanged();
            }
            controller->notifyListeners();
        }
    }
    update();
}

void ImportDataSourceLogic::onLeftHeadSelect(bool selected, int index)
{
    // Unticking also drops the binding, while ticking in variable mode binds nothing by itself. In
    // transform mode every ticked column has a node, so the preview is built again after the tick
    // has changed.
    if (!selected)
        removeBindHeadVariable(index);
    state_->tableController.selectHeadChanged(selected, index);
    if (state_->relationMode == ImportDataRelationMode::transform)
        selectHeadersTransformNodes();
}

void ImportDataSourceLogic::onLeftHeadSelectAll(bool selected)
{
    // Unbinding has to come before selectHeadersAll clears the ticks, because the loop finds its
    // columns by them.
    if (!selected) {
        const QList<TableHeadData> &heads = state_->tableController.headDataList();
        for (int position = 0; position < heads.size(); ++position) {
            if (heads.at(position).selected)
                removeBindHeadVariable(position);
        }
    }
    state_->tableController.selectHeadersAll(selected);
    if (state_->relationMode == ImportDataRelationMode::transform)
        selectHeadersTransformNodes();
}

void ImportDataSourceLogic::setTransform(int index, NodeCode nodeCode, const std::optional<LvBarcodeType> &barcodeType)
{
    // Stores the node kind chosen for a column and builds the whole preview again, since a node of
    // another height moves the ones below it. barcodeType is empty for kinds that have no barcode
    // types.
    MaterialTableController &table = state_->tableController;
    if (index < 0 || index >= table.headDataList().size())
        return;
    table.setTransformInfo(index, barcodeType, nodeCode, table.headDataList().at(index).name);
    selectHeadersTransformNodes();
}

// --- The preview of new nodes ---

QFuture<void> ImportDataSourceLogic::selectHeadersTransformNodes()
{
    // Runs never overlap by way of this method: a request made during a run waits, and all such
    // requests share one further run. Three calls during a run therefore lead to one more build,
    // not three. The returned future finishes with a run that started after the request was made,
    // so its caller sees a preview that includes its change.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    transformWaiting_.append(promise);
    if (transformRunning_)
        transformPending_ = true;
    else
        startTransformRun();
    return promise->future();
}

void ImportDataSourceLogic::startTransformRun()
{
    transformRunning_ = true;
    transformPending_ = false;
    // The number lets a node that arrives late tell whether its run is still the current one.
    ++transformRun_;
    // This run answers the requests gathered so far; later ones collect in the emptied list for
    // the next run.
    transformServed_ = std::exchange(transformWaiting_, {});
    MivoraController *controller = state_->controller.get();
    // Without a label there is nothing to build, but the promises taken over above still have to
    // be finished.
    if (!controller) {
        finishTransformRun();
        return;
    }
    // Text editing and selection refer to nodes on the canvas, so they end before the canvas is
    // cleared.
    controller->endTextEdit();
    controller->deselectAll();
    controller->clear(false);
    controller->variableLinks.clear();
    // Each run starts again from a copy of the label as loaded. Nodes of the previous run do not
    // pile up, and loadedStorage itself stays unchanged for the next one.
    if (const LabelTemplateStoragePtr &loaded = state_->loadedStorage) {
        const LabelTemplateStoragePtr fresh = loaded->copy(false);
        controller->addAll(QList<NodePtr>(fresh->templates.cbegin(), fresh->templates.cend()), false);
        // Copies, so that the keys one build adds to a link are not carried into the next.
        for (const LvVariableLinkPtr &link : loaded->schema().variableLinks)
            controller->variableLinks.append(link->copy());
    }
    // The scaled clock reading is the base for node keys, and transformColumn adds kNodeKeyStep
    // before each use. A reading of 42 gives 42000, so the first key is 42000 plus one step and
    // the second 42000 plus two.
    constexpr qint64 kMicrosPerMs = 1000;
    transformColumn(0, TimeUtil::now_timestamp() * kMicrosPerMs, kNodeInset);
}

void ImportDataSourceLogic::transformColumn(int position, qint64 base, double y)
{
    // Handles the next ticked column from position on and then calls itself for the one after. It
    // is a chain and not a loop because a node may take time to create; position, key base and y
    // are handed along, and the end of the list finishes the run.
    const QList<TableHeadData> &heads = state_->tableController.headDataList();
    while (position < heads.size() && !heads.at(position).selected)
        ++position;
    MivoraController *controller = state_->controller.get();
    if (position >= heads.size() || !controller) {
        finishTransformRun();
        return;
    }
    // A copy, because the node may arrive after the table's list has changed.
    const TableHeadData head = heads.at(position);
    base += kNodeKeyStep;
    const QString key = QString::number(base);
    const std::shared_ptr<MvBaseAdapter> adapter = controller->adapterOfCode(head.trfNodeCode);
    // A kind without an adapter is passed over: the key base has moved on, but y has not, so no
    // gap is left in the preview.
    if (!adapter) {
        transformColumn(position + 1, base, y);
        return;
    }
    WillNewNodeInfo info;
    info.code = head.trfNodeCode;
    const int run = transformRun_;
    // Puts the finished node on the label and starts the next column. Everything it needs is
    // captured by value, as it may run long after this call has returned.
    const auto place = [this, run, position, base, y, head](const LabelNodePtr &node) {
        MivoraController *controller = state_->controller.get();
        // A node of an older run, or one arriving when the label has gone, is dropped so that it
        // cannot end up in a different build.
        if (run != transformRun_ || !controller)
            return;
        if (!node) {
            transformColumn(position + 1, base, y);
            return;
        }
        // The column's title becomes the variable name: it is linked to the new node, filled from
        // the first shown row and bound to the column. That binding is what startImport later
        // demands of every ticked column.
        controller->add(node, false);
        controller->newVariableLink(head.name, {node->key});
        if (const auto row = firstShownRow())
            controller->updateVariableValue(head.name, row->value(head.index), false);
        state_->tableController.setHeadVariable(head.name, position);
        // The title setting is applied before the text is measured, so the size fits the text as
        // shown. The width is at least the canvas less kNodeInset: if the inset were 20 on a
        // canvas 400 wide, a text of 120 would get 380 and one of 500 would keep 500.
        if (auto text = std::dynamic_pointer_cast<MvTextNode>(node)) {
            if (text->variableVisible() != state_->titleVisible)
                text->setVariableVisible(state_->titleVisible);
            const double width = std::max(text->computeTextSize().width(), controller->canvasSize.width() - kNodeInset);
            const double height = text->size.value_or(text->bundleSize()).height() * text->transformScaleY;
            text->size = QSizeF(width, height);
        } else if (auto barcode = std::dynamic_pointer_cast<BarcodeNode>(node)) {
            // Without a chosen type the barcode keeps the one it was created with. A changed type
            // needs the flag, so that the image is made again.
            if (head.trfBarcodeType) {
                barcode->lvType = *head.trfBarcodeType;
                barcode->needsRegenerate = true;
            }
        }
        // Measured after the changes above, so the next node starts below the final size. A box
        // from y 20 with a height of 50 and a gap of 10 would put the next one at 80.
        const QRectF box(node->offset(), node->realSize());
        transformColumn(position + 1, base, box.bottom() + kNodeGap);
    };
    // On the immediate path a future without a result counts as no node, and the column is passed
    // over. On the waiting path the continuation belongs to this object and is dropped if the
    // dialog closes first.
    QFuture<LabelNodePtr> created = adapter->createNode(*controller, info, QPointF(kNodeInset, y), key);
    // Nodes made at once are placed at once, so a build without waiting ends before its caller goes on.
    if (created.isFinished())
        place(created.resultCount() > 0 ? created.result() : nullptr);
    else
        created.then(this, place);
}

void ImportDataSourceLogic::finishTransformRun()
{
    // Cleared before any promise finishes, so a caller that goes on from its future and asks again
    // starts a run instead of queueing behind one that has ended.
    transformRunning_ = false;
    if (MivoraController *controller = state_->controller.get())
        controller->notifyListeners();
    // The list is emptied before its promises finish, because a caller going on from one may start
    // a run that fills it again.
    for (const auto &promise : std::exchange(transformServed_, {}))
        promise->finish();
    update();
    // Serves the requests made during this run. A run started meanwhile by a caller has already
    // reset the flag and taken them along.
    if (transformPending_)
        startTransformRun();
}

void ImportDataSourceLogic::setTitleVisible(std::optional<bool> visible)
{
    // No value counts as off. The setting reaches text nodes only while they are being placed, so
    // the preview is built again.
    state_->titleVisible = visible.value_or(false);
    selectHeadersTransformNodes();
}

// --- Menus ---

FluentMenuRow ImportDataSourceLogic::buildFlyoutItem(bool selected, const QString &label, const FluentMenuRows &items,
                                                     std::function<void()> onPressed, bool subItem)
{
    // Makes one of two row kinds. With subItem set the row opens items and onPressed is not used;
    // otherwise it calls onPressed and items is not used.
    const QColor colour = QColor::fromRgba(selected ? kBlue : kGrey);
    const QIcon check(mipmap(QStringLiteral("check_gou.png")));
    if (subItem) {
        // The list is captured by value, because the submenu asks for it when it opens, after the
        // caller's list has gone.
        auto row = FluentMenuFlyoutSubItem::create(label, [items] { return items; });
        row->textColor = colour;
        row->textPixelSize = kMenuTextPixels;
        if (selected)
            row->trailing = check;
        return row;
    }
    auto row = FluentMenuFlyoutItem::create(label, std::move(onPressed));
    row->textColor = colour;
    row->textPixelSize = kMenuTextPixels;
    row->selected = selected;
    if (selected)
        row->trailingIcon = check;
    return row;
}

void ImportDataSourceLogic::showVariableDropdown(CustomFlyoutTargetBuilder *target, int index)
{
    // Variable mode offers the label's variables, every other mode the node kinds. The menu is
    // made as wide as the button it opens from.
    if (!target)
        return;
    ShowFlyoutParams params;
    params.items = state_->relationMode == ImportDataRelationMode::variable ? getBindModeFlyoutItems(target, index)
                                                                             : getTransformModeFlyoutItems(target, index);
    params.placementMode = FlyoutPlacementMode::automatic;
    params.menuConstraints = BoxConstraints::tightWidth(target->width());
    target->showFlyout(params);
}

FluentMenuRows ImportDataSourceLogic::getBindModeFlyoutItems(CustomFlyoutTargetBuilder *target, int index)
{
    FluentMenuRows rows;
    MivoraController *controller = state_->controller.get();
    if (!controller)
        return rows;
    // A variable already bound to some column is left out, so this menu cannot bind it twice. With
    // variables A, B and C and A bound to the first column, the menu of each column offers B and
    // C.
    QStringList bound;
    for (const TableHeadData &head : state_->tableController.headDataList()) {
        if (head.isBindVariable())
            bound.append(*head.variable);
    }
    for (const QString &name : controller->variableNames()) {
        if (bound.contains(name))
            continue;
        rows.append(buildFlyoutItem(false, name, {}, [this, name, index] { setBindHeadVariable(name, index); }));
    }
    // No rows means the label has no variables or all are bound; a single row leading to the
    // variable settings takes their place.
    if (!rows.isEmpty())
        return rows;
    // The callback runs when the row is pressed, by which time the button may be gone, so it is
    // held by a guarded pointer.
    QPointer<QWidget> context(target);
    auto add = FluentMenuFlyoutItem::create(LocaleTextUtil::text("last_data_import_add_variables"), [this, context] {
        if (state_->controller)
            state_->controller->onVariableSettings(context);
    });
    add->leading = QIcon(mipmap(QStringLiteral("ic_variable_add.png")));
    add->textColor = QColor::fromRgba(kBlue);
    add->textPixelSize = kMenuTextPixels;
    add->constraints = BoxConstraints{0, BoxConstraints::unbounded, kAddVariablesHeight, BoxConstraints::unbounded};
    rows.append(add);
    return rows;
}

FluentMenuRows ImportDataSourceLogic::getTransformModeFlyoutItems(CustomFlyoutTargetBuilder *target, int index)
{
    Q_UNUSED(target);
    // A kind without barcode types becomes one row that applies it directly; a kind with types
    // opens a submenu, and the choice is made there.
    FluentMenuRows rows;
    const QList<TableHeadData> &heads = state_->tableController.headDataList();
    if (index < 0 || index >= heads.size())
        return rows;
    const TableHeadData head = heads.at(index);
    for (const ImportDataTransformBean &choice : std::as_const(state_->transformList)) {
        const bool current = head.trfNodeCode == choice.nodeCode;
        const QString name = LocaleTextUtil::text(choice.nameKey);
        if (choice.barcodeTypes.isEmpty()) {
            const NodeCode code = choice.nodeCode;
            rows.append(buildFlyoutItem(current, name, {}, [this, index, code] { setTransform(index, code, std::nullopt); }));
            continue;
        }
        FluentMenuRows symbologies;
        for (const LvBarcodeType &type : choice.barcodeTypes) {
            const NodeCode code = choice.nodeCode;
            // A type is marked only if the kind matches as well, and a column with no type set
            // marks none.
            symbologies.append(buildFlyoutItem(current && head.trfBarcodeType == type, type.name, {},
                                               [this, index, code, type] { setTransform(index, code, type); }));
        }
        rows.append(buildFlyoutItem(current, name, symbologies, {}, true));
    }
    return rows;
}

QFuture<void> ImportDataSourceLogic::showSheetsDropdown(CustomFlyoutTargetBuilder *target)
{
    // Sheet names are read once per document and kept in allSheets until updateDocBean clears
    // them, so later openings need no read.
    QPointer<CustomFlyoutTargetBuilder> anchor(target);
    const auto open = [this, anchor] {
        // Also checked after a load: the names may still be missing, and the button may have gone
        // while the overlay was up. In either case no menu opens.
        if (state_->allSheets.isEmpty() || !anchor)
            return;
        FluentMenuRows rows;
        for (const QString &sheet : std::as_const(state_->allSheets))
            rows.append(buildFlyoutItem(sheet == state_->curSheetName, sheet, {}, [this, sheet] { updateSheet(sheet); }));
        ShowFlyoutParams params;
        params.items = rows;
        params.menuConstraints =
            BoxConstraints{kSheetMenuMinWidth, BoxConstraints::unbounded, 0, kSheetMenuMaxHeight};
        anchor->showFlyout(params);
    };
    if (!state_->allSheets.isEmpty()) {
        open();
        return ready();
    }
    // A database is asked for its table names. A cloud document is read without naming a sheet,
    // and only the sheet names of the answer are used. A missing connection behaves like a failed
    // query.
    QFuture<std::optional<QStringList>> sheets =
        state_->isSQL()
            ? (state_->sqlConnection ? orNone(FkesqltManager::instance().queryAllSheets(*state_->sqlConnection),
                                              "import: table list")
                                     : none<QStringList>())
            : netReadExcel(std::nullopt).then([](const std::optional<DataSourceBean> &bean) {
                  return bean ? std::optional(bean->sheets) : std::optional<QStringList>();
              });
    return showLoading(sheets).then(this, [this, open](const BNLoadingResult<std::optional<QStringList>> &result) {
        // There are two layers: the loading itself may have produced nothing, or it may hold an
        // empty optional from a failed read. Both leave the list empty, and open then does
        // nothing.
        if (result.hasValue() && *result.value())
            state_->allSheets = **result.value();
        open();
    });
}

QFuture<void> ImportDataSourceLogic::updateSheet(const QString &sheetName)
{
    // Choosing the sheet already shown causes no read, so its ticks and bindings stay.
    if (sheetName == state_->curSheetName)
        return ready();
    return showLoading(loadTableData(sheetName))
        .then(this, [this, sheetName](const BNLoadingResult<std::optional<DataSourceBean>> &result) {
            // A failed read leaves both the old name and the old rows in place. The name changes
            // only together with the rows, so an import does not carry one sheet's rows under
            // another's name.
            if (!result.hasValue() || !*result.value())
                return;
            state_->curSheetName = sheetName;
            state_->tableController.updateDataBean(**result.value());
            if (state_->relationMode == ImportDataRelationMode::transform)
                selectHeadersTransformNodes();
        });
}

void ImportDataSourceLogic::onShowDataSourceDropdown(CustomFlyoutTargetBuilder *target)
{
    // Opens the document menu, whose content comes from the dialog registry; without a registered
    // page nothing happens. What is done next depends on the value the menu closes with.
    const auto &page = dialogPages().addDataSourceDropdown;
    if (!target || !page)
        return;
    ShowFlyoutParams params;
    params.builder = [page](FlyoutOverlay *) { return page(); };
    params.menuConstraints = BoxConstraints{0, kDocumentMenuMaxWidth, 0, BoxConstraints::unbounded};
    QPointer<QWidget> context(target);
    target->showFlyout(params).then(this, [this, context](const QVariant &chosen) {
        // A menu closed without a choice does not yield this type, so it ends here.
        if (chosen.metaType() != QMetaType::fromType<AddDataSourceDropdownBean>())
            return;
        const auto entry = chosen.value<AddDataSourceDropdownBean>();
        // No document from the file dialog leaves the current one in place.
        const auto adoptDoc = [this](const std::optional<DocBean> &doc) {
            if (doc)
                updateDocBean(*doc);
        };
        switch (entry.type) {
        case DataSourceDropdownType::history:
            // A recent database source goes through the file dialog again before it is adopted;
            // other recent documents are adopted directly.
            if (!entry.docBean)
                return;
            if (entry.docBean->isSQL())
                showAddDataSourceFileDialog(entry.docBean, entry.docBean->docType).then(this, adoptDoc);
            else
                updateDocBean(*entry.docBean);
            return;
        case DataSourceDropdownType::add:
            showAddDataSourceFileDialog().then(this, adoptDoc);
            return;
        case DataSourceDropdownType::manager:
            // The controller may go with the dialog, so the delayed step hangs on the application
            // and captures the bus itself, not this object. The bus therefore has to outlive the
            // dialog.
            BNDialogHelper::dismissFrom(context.data());
            // The cloud pane is shown once this dialog has gone.
            QTimer::singleShot(0, qApp, [&bus = bus_] {
                if (const auto &jump = dialogPages().jumpToHomeTab)
                    jump();
                bus.fire(HomeTabChangeEvent{kHomeCloudPage});
            });
            return;
        }
    });
}

QFuture<void> ImportDataSourceLogic::updateDocBean(const DocBean &docBean)
{
    // Everything remembered of the previous document is cleared before loading. Leftover lists
    // would be shown instead of a read, a leftover sheet name would be asked of the wrong
    // document, and a leftover connection would be queried again.
    ImportDataSourceState &s = *state_;
    s.docBean = docBean;
    s.curSheetName.clear();
    s.allSheets.clear();
    s.headDataList.reset();
    s.rowDataList.reset();
    s.sqlConnection.reset();
    // Shows the new document's name while its rows are still loading.
    update();
    return showLoading(initialLoadTableData().then([] { return true; })).then([](const BNLoadingResult<bool> &) {});
}

// --- Import and breaking the link ---

std::optional<ImportDataSourceLogic::ImportStart> ImportDataSourceLogic::startImport()
{
    // Checks for a ticked row, a ticked column and a variable on every ticked column, in that
    // order; the first check that fails shows its message and ends the attempt. A missing label
    // ends it without a message. After that the label is exported and the ticked rows are
    // recorded.
    MaterialTableController &table = state_->tableController;
    const QList<MaterialTableController::Row> &shown = table.rowDataList();
    const auto ticked = [](MaterialTableController::Row row) { return row->selected; };
    // Only rows that pass the filter count; a ticked row the search has hidden is neither checked
    // for nor imported.
    if (std::none_of(shown.cbegin(), shown.cend(), ticked)) {
        AppOverlay::toastKey(QStringLiteral("last_data_import_tip_none_rows"));
        return std::nullopt;
    }
    const QList<TableHeadData> selected = table.selectHeaders();
    if (selected.isEmpty()) {
        AppOverlay::toastKey(QStringLiteral("last_data_import_tip_none_head"));
        return std::nullopt;
    }
    if (std::any_of(selected.cbegin(), selected.cend(), [](const TableHeadData &head) { return !head.isBindVariable(); })) {
        AppOverlay::toastKey(QStringLiteral("last_data_import_tip_head_no_link"));
        return std::nullopt;
    }
    MivoraController *controller = state_->controller.get();
    if (!controller)
        return std::nullopt;
    auto excel = std::make_shared<LvExcelEntity>();
    excel->fileName = state_->docBean.name;
    // All columns are recorded, ticked or not, with their variable if they have one.
    // matchHeaderBindings reads these entries when the label is opened for import again.
    for (const TableHeadData &head : table.headDataList())
        excel->headers.append(LvExcelHeader{head.index, head.name, head.variable});
    // Set before the export, so that the exported label carries the columns; fillRows returns
    // nothing without them.
    controller->excel = excel;
    ImportStart start;
    start.label = controller->exportStorage();
    // There is a ticked row, as checked above, so the iterator can be read.
    const auto first = std::find_if(shown.cbegin(), shown.cend(), ticked);
    const SheetRows &sheet = (*first)->sheet();
    // If all ticked rows share one sheet, the sheet and the row numbers are enough and no cells
    // are copied per row. Ticked rows at places 0, 4 and 7 give sheetRows 0, 4, 7. Otherwise the
    // rows themselves are kept and sheetRows stays empty, which is how fillRows tells the two
    // cases apart.
    const bool oneSheet = std::all_of(shown.cbegin(), shown.cend(), [&sheet](MaterialTableController::Row row) {
        return !row->selected || row->sheet().isSharedWith(sheet);
    });
    if (oneSheet)
        start.sheet = sheet;
    // Goes through the rows as the table shows them, so the documents come out in that order.
    for (const MaterialTableController::Row row : shown) {
        if (!row->selected)
            continue;
        if (oneSheet)
            start.sheetRows.append(qint32(row->sheetRow()));
        else
            start.rows.append(*row);
    }
    return start;
}

RowDocuments ImportDataSourceLogic::fillRows(const ImportStart &start)
{
    // Uses nothing but its argument, because onSureImport runs it on a worker while the dialog's
    // state stays with the window's thread.
    const LvExcelEntityPtr &columns = start.label->schema().excel;
    if (!columns || columns->headers.isEmpty())
        return {};
    // Each row's document as the editor fills one (MivoraController::exportExcelTemplateJson), from the label
    // exported once; a document per row of a large sheet would hold the sheet many times over, so each is
    // made from the row's cells when it is read.
    if (start.sheetRows.isEmpty()) {
        // The rows are captured by value, since a document is filled when it is read, possibly
        // long after start has gone.
        return RowDocuments::filled(start.label, start.rows.size(),
                                    [rows = start.rows](qsizetype row) { return rows.at(row).values(); });
    }
    return RowDocuments::filled(start.label, start.sheetRows.size(),
                                [sheet = start.sheet, places = start.sheetRows](qsizetype row) {
                                    // Turns the document's number into a place in the sheet: with
                                    // places 0, 4 and 7, document 1 is filled from sheet row 4.
                                    return sheet.at(places.at(row));
                                });
}

ImportDataSourceBean ImportDataSourceLogic::importResult(RowDocuments storages) const
{
    // Copies what the receiver needs out of the state, because the table and its controller may go
    // when the dialog closes. The rows include the unticked ones, so they can outnumber the
    // documents.
    const MaterialTableController &table = state_->tableController;
    ImportDataSourceBean bean;
    bean.docBean = state_->docBean.copyNew({.all_sheets = state_->allSheets, .cur_sheet_name = state_->curSheetName});
    bean.headDataList = table.headDataList();
    bean.rowDataList = allRows();
    bean.storages = std::move(storages);
    bean.sheetName = state_->curSheetName;
    bean.allSheets = state_->allSheets;
    return bean;
}

std::optional<ImportDataSourceBean> ImportDataSourceLogic::importTemplateDataSource()
{
    // The direct way to the result: the same checks and filling as onSureImport, but on the
    // calling thread and without overlay, success message or closing.
    const std::optional<ImportStart> start = startImport();
    if (!start)
        return std::nullopt;
    RowDocuments storages = fillRows(*start);
    if (storages.isEmpty())
        return std::nullopt;
    return importResult(std::move(storages));
}

QFuture<void> ImportDataSourceLogic::onSureImport(QWidget *context)
{
    // The checks and the export run before the first wait, on the caller's thread, because they
    // show messages and read the live table and label.
    std::optional<ImportStart> start = startImport();
    if (!start)
        co_return;
    // Taken now, because start is moved into the worker's task below.
    const qsizetype imported = start->size();
    // The dialog can close during the wait and take this controller along; the guarded pointers
    // show that afterwards, before any member is touched.
    QPointer<ImportDataSourceLogic> self(this);
    QPointer<QWidget> dialog(context);
    // The rows are handed over from a worker behind the loading overlay, so that however large the sheet the
    // window goes on answering.
    // Made before it is awaited: a lambda that owns what it captured must not be a temporary of the
    // co_await expression, which GCC destroys once too often.
    const QFuture<BNLoadingResult<RowDocuments>> filling =
        showLoading(runHandedBack([taken = std::move(*start)] { return fillRows(taken); }));
    // Drops what the move left behind, so that the coroutine does not hold on to it during the
    // wait.
    start.reset();
    const BNLoadingResult<RowDocuments> filled = co_await filling;
    // A failed or empty filling leaves the dialog open, with nothing handed over.
    if (!self || !dialog || !filled.hasValue() || filled.value()->isEmpty())
        co_return;
    // Reads the state as it is after the wait, which is why the check on self has to come first.
    const ImportDataSourceBean bean = importResult(*filled.value());
    // The label holds the rows now: that is the import's success. Keeping the source among the recent ones
    // is a convenience whose failure costs nothing of the import, so it is logged only.
    if (!CacheUtil::writeImportDataSource(bean.docBean))
        qWarning().noquote() << "the data source" << bean.docBean.name << "could not be kept in the recent list";
    AppOverlay::toast(LocaleTextUtil::text("last_data_import_tip_success_1") + QString::number(imported)
                      + LocaleTextUtil::text("last_data_import_tip_success_2"));
    // The bean is the dialog's result, so it reaches whoever opened the dialog. This comes last,
    // as the controller may go with the dialog.
    BNDialogHelper::dismissFrom(dialog, QVariant::fromValue(bean));
}

void ImportDataSourceLogic::onBreakLink()
{
    // Goes on to an ordinary import in the same dialog; the refresh makes the dialog ask again
    // whether ticking rows is disabled.
    state_->relationMode = ImportDataRelationMode::variable;
    update();
}

void ImportDataSourceLogic::onSuerBreakLink(QWidget *context)
{
    // Only the document and the flag are filled in. Columns, rows and documents stay empty, since
    // the receiver removes the data source instead of loading one.
    ImportDataSourceBean bean;
    bean.docBean = state_->docBean;
    bean.breakLink = true;
    BNDialogHelper::dismissFrom(context, QVariant::fromValue(bean));
}

QString ImportDataSourceLogic::getTransformName(const TableHeadData &head) const
{
    // Looks at the node kind only, so all barcode types of one kind share a name. A kind missing
    // from the list gives an empty text.
    for (const ImportDataTransformBean &choice : std::as_const(state_->transformList)) {
        if (choice.nodeCode == head.trfNodeCode)
            return LocaleTextUtil::text(choice.nameKey);
    }
    return {};
}
