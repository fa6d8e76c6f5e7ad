#include "views/template/new_template/new_template_logic.h"

#include "app/bean/template_bean.h"
#include "app/net/net_client.h"
#include "app/template_editor.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/file_util.h"
#include "app/utils/cache/local_templates.h"
#include "app/utils/locale_text_util.h"
#include "app/utils/string_util.h"
#include "app/utils/service_locator.h"
#include "app/utils/template_helper.h"
#include "app/utils/unit_util.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "design/bn_dialog_helper.h"
#include "design/design_clock.h"
#include "design/table_view/material_table_controller.h"
#include "json_input/json_input.h"
#include "ostrel/lv_font_family.h"
#include "ostrel/lv_image.h"
#include "vevuzevido/state/mivora_controller.h"
#include "views/dialog/dialog_registry.h"
#include "views/template/new_template/button_delegate.h"
#include "views/template/new_template/data_source_links.h"
#include "views/template/new_template/node_delegate.h"

#include <QPointer>
#include <QCoreApplication>
#include <QPromise>

#include <nlohmann/json.hpp>

#include <utility>

namespace {

// A document this long (in characters) is read on a worker: below it a read takes a frame or two.
constexpr qsizetype kReadOnWorkerBytes = 1 << 20;

using Json = nlohmann::ordered_json;

// Completes after ms on the kit's clock; cancelled when context goes first.
QFuture<void> after(int ms, QObject *context)
{
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    DesignClock::current().singleShot(ms, context, [waiter] { waiter->finish(); });
    return waiter->future();
}

// Completes at the next turn of the event loop, once the event in progress is done; cancelled when context goes
// first.
QFuture<void> nextTurn(QObject *context)
{
    auto waiter = std::make_shared<QPromise<void>>();
    waiter->start();
    QMetaObject::invokeMethod(context, [waiter] { waiter->finish(); }, Qt::QueuedConnection);
    return waiter->future();
}

// The tab's document read on a worker once the event that opened the tab is done, the record giving its text up
// to the worker (a save writes the document anew); none when the tab went first.
QFuture<MivoraDocumentRead> readAfterThisEvent(QObject *tab, std::shared_ptr<NewTemplateState> state)
{
    co_await nextTurn(tab);
    if (!state->templateBean.editJsonString)
        co_return MivoraDocumentRead{};
    QByteArray text = std::exchange(*state->templateBean.editJsonString, QByteArray());
    state->templateBean.editJsonString.reset();
    const QString fonts = state->controller().fontDirectory;
    // Made before it is awaited: a lambda that owns what it captured must not be a temporary of the co_await
    // expression, which GCC destroys once too often.
    const QFuture<MivoraDocumentRead> reading = runHandedBack([text = std::move(text), fonts]() mutable {
        return MivoraController::readDocument(std::exchange(text, QByteArray()), fonts, true);
    });
    co_return co_await reading;
}

// One message that names what the user needs to know; the tab stays usable behind it.
void tell(const QString &message)
{
    BNMessageAlertOptions alert;
    alert.title = LocaleTextUtil::text("generic_tip");
    alert.hideNegative = true;
    BNDialogHelper::showMessageAlertDialog(message, LocaleTextUtil::text("generic_sure"), alert);
}

} // namespace

QString NewTemplateLogic::unreadableMessage(const QString &reason)
{
    return LocaleTextUtil::text("hint_template_unreadable") + QStringLiteral(": ") + StringUtil::shownReason(reason) + QLatin1Char('\n')
           + LocaleTextUtil::text("hint_template_unreadable_save");
}

NewTemplateLogic::NewTemplateLogic(std::shared_ptr<NewTemplateState> state, QString tag,
                                   Setting<SettingForm::flag> neverTip, QObject *parent)
    : QObject(parent), state_(std::move(state)), tag_(std::move(tag)), cloudSaveNeverTip_(neverTip)
{
}

NewTemplateLogic::~NewTemplateLogic()
{
    onClose();
}

NewTemplateLogic *NewTemplateLogic::of(const ServiceLocator &locator, const QString &tag)
{
    return locator.find<NewTemplateLogic>(tag);
}

MivoraController &NewTemplateLogic::controller() const
{
    return state_->controller();
}

bool NewTemplateLogic::isLinkDataSource() const
{
    return state_->hasController() && state_->controller().hasExcel() && state_->dataSourceBean.has_value();
}

void NewTemplateLogic::onInit()
{
    // The record as opened is the record as last saved, so that a settings change that keeps title and
    // columns is no unsaved change by itself.
    writeOldData();
    writeNewData();
    initMivoraController();
    state_->buttonDelegate->logic = this;
    checkLocal();
    state_->subscription = state_->services.bus.onAll([this](const BusMessage &message) { onEvent(message); });
}

void NewTemplateLogic::onClose()
{
    state_->subscription.cancel();
    state_->dataSourceBean.reset();
}

QFuture<void> NewTemplateLogic::initMivoraController()
{
    MivoraControllerArgs args = TemplateEditor::mivoraControllerArgs(state_->templateBean);
    args.backgroundImage = templateBackgroundImage(state_->templateBean.backgroundData, state_->templateBean.background);
    args.copyNodes = TemplateHelper::copyNodes();
    state_->setController(std::make_unique<MivoraController>(args));

    QPointer<NewTemplateLogic> self(this);
    co_await loadJsonData();
    if (!self)
        co_return;
    co_await restoreDataSource();
    if (!self)
        co_return;
    // The snapshot is the document as loaded: an edit made right after the load is an unsaved change.
    state_->preEditJson = QString::fromUtf8(controller().exportSnapshot());
}

std::shared_ptr<LvImage> NewTemplateLogic::templateBackgroundImage(const std::optional<QByteArray> &bytes,
                                                                   const QString &text) const
{
    return TemplateHelper::getTemplateBackgroundImage(state_->templateBean, bytes, text);
}

QFuture<void> NewTemplateLogic::loadJsonData()
{
    QPointer<NewTemplateLogic> self(this);
    const std::shared_ptr<NewTemplateState> state = state_;
    MivoraImportOptions options;
    options.backgroundImageURL = state->templateBean.background;
    options.fontsMissing = [self](const QList<Json> &fonts) {
        QList<LvFontFamily> families;
        for (const Json &font : fonts)
            families << LvFontFamily::fromJson(font);
        showMissingFontDialog(families).then(QCoreApplication::instance(), [self](const auto &) {
            if (self)
                emit self->updateUI();
        });
    };
    options.appTips = [] {
        BNMessageAlertOptions alert;
        alert.title = LocaleTextUtil::text("generic_tip");
        alert.hideNegative = true;
        BNDialogHelper::showMessageAlertDialog(LocaleTextUtil::text("dialog_template_open_app"), LocaleTextUtil::text("generic_sure"), alert);
    };

    options.nodesDropped = [](int count) {
        tell(count > 0 ? LocaleTextUtil::text("hint_template_unknown_kept").replace(QStringLiteral("%s"), QString::number(count))
                       : LocaleTextUtil::text("hint_template_unknown_members_kept"));
    };

    // A document that cannot be read opens as an empty label; saving that over the stored file or its
    // cloud copy would lose the label, so the tab refuses plain saves until the user chooses Save as.
    const auto unreadable = [state](const QString &reason) {
        qWarning("the label %s opens empty: %s", qUtf8Printable(state->templateBean.title), qUtf8Printable(reason));
        state->unreadable = reason;
        tell(unreadableMessage(reason));
    };
    const auto load = [&](const LabelDocumentInput &document) {
        const QString error = state->controller().importJson(document, options);
        if (!error.isEmpty())
            unreadable(error);
    };
    state->unreadable.clear();

    if (state->dataSourceBean && !state->dataSourceBean->storages.isEmpty()) {
        state->controller().importVariableStorages(state->dataSourceBean->storages, options);
        co_return;
    }
    if (state->templateBean.editJsonString && !state->templateBean.editJsonString->isEmpty()) {
        if (state->templateBean.editJsonString->size() < kReadOnWorkerBytes) {
            load(*state->templateBean.editJsonString);
            co_return;
        }
        // A label of large pictures takes seconds to read and decode: a worker does it behind the loading
        // overlay while the window answers, and only the import is left to the UI thread. The record gives
        // its text up to the worker (a save writes the document anew), so that the text is let go as soon as
        // it is parsed instead of staying beside the label made of it. Whoever handed the tab its record (the
        // file's reader, the window that opens it) lets go of its copy once the event that opened the tab is
        // done: only then is the worker's copy the only one.
        const QFuture<BNLoadingResult<MivoraDocumentRead>> reading = showLoading(readAfterThisEvent(this, state));
        const BNLoadingResult<MivoraDocumentRead> read = co_await reading;
        if (!self)
            co_return;
        const QString error = read.hasValue() ? state->controller().importRead(*read.value(), options) : read.error();
        if (!error.isEmpty())
            unreadable(error);
        co_return;
    }
    const QString link = state->templateBean.link;
    if (link.isEmpty())
        co_return;
    // The first attempt is silent; only a second failure is shown.
    const auto fetch = [](QString url) -> QFuture<std::optional<QByteArray>> {
        std::optional<QByteArray> body = co_await NetClient::instance().getSimple(url, false);
        if (!body)
            body = co_await NetClient::instance().getSimple(url, true);
        co_return body;
    };
    const BNLoadingResult<std::optional<QByteArray>> fetched = co_await showLoading(fetch(link));
    if (!self)
        co_return;
    if (!fetched.value() || !*fetched.value()) {
        unreadable(QStringLiteral("the document could not be downloaded"));
        co_return;
    }
    if (const std::optional<LabelDocumentInput> document = TemplateHelper::documentOf(**fetched.value()))
        load(*document);
    else
        unreadable(QStringLiteral("the answer is not a label document"));
}

QFuture<void> NewTemplateLogic::configPreEditJson()
{
    QPointer<NewTemplateLogic> self(this);
    co_await after(preEditDelayMs, this);
    // A label-settings change is an unsaved change like any edit, so a snapshot once taken stays the document
    // as loaded or last saved; only a tab that has none yet takes it now.
    if (!self || !state_->hasController() || (state_->preEditJson && !state_->preEditJson->isEmpty()))
        co_return;
    state_->preEditJson = QString::fromUtf8(controller().exportSnapshot());
}

QFuture<void> NewTemplateLogic::checkLocal()
{
    TemplateBean &record = state_->templateBean;
    if (!record.id.isEmpty() && record.db_id.isEmpty() && !record.isPublic()) {
        if (const std::optional<TemplateBean> row = LocalTemplates::queryOne(record.id))
            record.db_id = row->db_id;
    }
    return QtFuture::makeReadyFuture();
}

namespace {

QVariantMap settingsOf(const TemplateBean &record)
{
    return {{QStringLiteral("title"), record.title},
            {QStringLiteral("column"), int(record.column_count)},
            {QStringLiteral("column_space"), record.column_gap}};
}

} // namespace

void NewTemplateLogic::writeOldData()
{
    state_->oldData = settingsOf(state_->templateBean);
}

void NewTemplateLogic::writeNewData()
{
    state_->newData = settingsOf(state_->templateBean);
}

bool NewTemplateLogic::isOld() const
{
    if (state_->oldData != state_->newData)
        return false;
    if (!state_->preEditJson || state_->preEditJson->isEmpty())
        return true;
    return controller().isEqualSnapshot(state_->preEditJson->toUtf8()) != MivoraController::templateChanged;
}

bool NewTemplateLogic::needsSaving() const
{
    return !isOld() || state_->dataSourceChanged;
}

QFuture<bool> NewTemplateLogic::checkSaveBack(bool denyUnable)
{
    if (!needsSaving())
        co_return true;
    QPointer<NewTemplateLogic> self(this);
    co_await checkLocal();
    const QString question = LocaleTextUtil::text("dialog_template_save");
    const QString cancel = LocaleTextUtil::text("generic_cancel");
    const QString save = LocaleTextUtil::text("generic_save");
    // "Cancel" and a dismissed question keep the tab with its changes; going on unsaved is an answer of its
    // own, offered only where the caller may go on without a save.
    const AppOverlay::ButtonAnswer answer =
        denyUnable ? co_await AppOverlay::showMessage(LocaleTextUtil::text("generic_tip"), question, cancel, save)
                   : co_await AppOverlay::showThree(question, cancel, save, LocaleTextUtil::text("generic_no_save"));
    if (answer == BNDialogButtonType::positive)
        co_return self ? co_await self->onSave() : false;
    co_return answer == BNDialogButtonType::positive2 && !denyUnable;
}

QFuture<bool> NewTemplateLogic::templateClosed()
{
    if (state_->hasController())
        controller().deselectAll();
    const std::shared_ptr<NewTemplateState> state = state_;
    const bool mayClose = co_await checkSaveBack();
    if (mayClose) {
        auto closed = std::make_shared<TemplateBean>(state->templateBean.copyNew());
        if (!closed->editOrigin)
            closed->editOrigin = 1;
        state->services.bus.fire(TemplateFillCloseEvent{closed});
    }
    co_return mayClose;
}

QFuture<void> NewTemplateLogic::onEdit(const TemplateBean &templateBean)
{
    state_->templateBean = templateBean;
    writeOldData();
    writeNewData();
    MivoraController &editor = controller();
    MivoraTemplateUpdate update;
    update.size = QSizeF(templateBean.width, templateBean.height);
    update.scale = editor.unitScale;
    update.circular = templateBean.type == 1;
    editor.updateTemplate(update);
    QPointer<NewTemplateLogic> self(this);
    co_await loadJsonData();
    if (self)
        emit self->updateUI();
}

void NewTemplateLogic::loadVariableStorages(const ImportDataSourceBean &dataSourceBean)
{
    if (dataSourceBean.storages.isEmpty())
        return;
    state_->dataSourceBean = dataSourceBean;
    controller().importVariableStorages(dataSourceBean.storages);
    emit updateUI();
}

QFuture<void> NewTemplateLogic::restoreDataSource()
{
    if (state_->dataSourceBean || !state_->unreadable.isEmpty() || !state_->hasController() || !controller().hasExcel())
        co_return;
    const std::optional<DataSourceLink> link = DataSourceLinks::recall(state_->templateBean.db_filePath);
    if (!link)
        co_return;
    QPointer<NewTemplateLogic> self(this);
    const BNLoadingResult<LinkedSheet> read = co_await showLoading(DataSourceLinks::read(*link));
    if (!self || state_->dataSourceBean)
        co_return;
    const std::optional<LinkedSheet> linked = read.value();
    const std::optional<DataSourceBean> sheet = linked ? linked->sheet : std::nullopt;
    const LinkedSheet::Found found = linked ? linked->found : LinkedSheet::Found::same;
    const QString &name = link->docBean.name;
    QList<qint32> bound;
    QList<TableRowData> rows;
    if (sheet) {
        for (qsizetype row = 0; row < sheet->data.size(); ++row)
            rows.append(TableRowData(false, sheet->data, row));
        for (int row : link->rows) {
            if (row >= 0 && row < rows.size()) {
                rows[row].selected = true;
                bound.append(row);
            }
        }
        // The positions bound in the old file name nothing in particular in the new one: every row it has.
        if (bound.isEmpty() && found == LinkedSheet::Found::replaced) {
            for (qsizetype row = 0; row < rows.size(); ++row) {
                rows[row].selected = true;
                bound.append(qint32(row));
            }
        }
    }
    // A document that cannot be read leaves the label with its variables, as it was saved; the user learns
    // why its rows are missing instead of finding them gone.
    const auto unread = [&link, &linked] {
        qWarning("the data rows of %s could not be read again", qUtf8Printable(link->docBean.name));
        const QString why = linked ? linked->why : QString();
        tell(why.isEmpty() ? LocaleTextUtil::text("hint_data_source_unread").replace(QStringLiteral("%s"), link->docBean.name)
                           : why);
    };
    if (bound.isEmpty()) {
        unread();
        co_return;
    }
    MivoraController &editor = controller();
    const LabelTemplateStoragePtr label = editor.exportStorage();
    if (!label->schema().excel || label->schema().excel->headers.isEmpty()) {
        unread();
        co_return;
    }
    MaterialTableController table;
    table.updateDataBean(*sheet);
    QList<TableHeadData> heads = table.headDataList();
    // A bound column the sheet no longer has is named to the user, and its fields are emptied on every row:
    // left alone they would print the value the label was saved with, as if it were each row's.
    QStringList gone;
    qsizetype cellsNeeded = 0;
    for (const LvExcelHeader &header : std::as_const(label->schema().excel->headers)) {
        if (!header.variable || header.columnIdx < 0)
            continue;
        cellsNeeded = std::max(cellsNeeded, qsizetype(header.columnIdx) + 1);
        if (header.columnIdx >= heads.size())
            gone << header.header;
    }
    // The rows' documents as importExcel fills them, each made when it is read: a document per row of a large
    // sheet would hold the sheet many times over.
    const RowDocuments storages = RowDocuments::filled(
        label, bound.size(), [cells = sheet->data, bound, cellsNeeded](qsizetype row) {
            QStringList filled = cells.at(bound.at(row));
            while (filled.size() < cellsNeeded)
                filled.append(QString());
            return filled;
        });
    for (TableHeadData &head : heads) {
        const auto bound = std::find_if(editor.excel->headers.cbegin(), editor.excel->headers.cend(),
                                        [&head](const LvExcelHeader &header) { return header.columnIdx == head.index; });
        head.variable = bound == editor.excel->headers.cend() ? std::nullopt : bound->variable;
        head.selected = head.variable.has_value();
    }
    ImportDataSourceBean bean;
    bean.allSheets = link->allSheets.isEmpty() ? sheet->sheets : link->allSheets;
    bean.sheetName = link->sheetName.isEmpty() ? bean.allSheets.value(0) : link->sheetName;
    bean.docBean = (linked ? linked->docBean : link->docBean).copyNew({.all_sheets = bean.allSheets, .cur_sheet_name = bean.sheetName});
    bean.headDataList = heads;
    bean.rowDataList = rows;
    bean.storages = storages;
    state_->dataSourceBean = std::move(bean);
    editor.importVariableStorages(storages);
    emit updateUI();

    QStringList said;
    if (found == LinkedSheet::Found::replaced)
        said << LocaleTextUtil::text("hint_data_source_replaced").arg(name, QString::number(bound.size()));
    else if (found == LinkedSheet::Found::lastCopy)
        said << LocaleTextUtil::text("hint_data_source_last_copy").arg(name);
    if (!gone.isEmpty())
        said << LocaleTextUtil::text("hint_data_source_columns_gone").arg(name, gone.join(QStringLiteral(", ")));
    if (!said.isEmpty())
        tell(said.join(QStringLiteral("\n\n")));
}

void NewTemplateLogic::changeVars(TemplateBean &templateBean) const
{
    const MivoraController &editor = controller();
    if (editor.hasVariableLinks()) {
        templateBean.customized = 1;
        templateBean.variables = editor.variableNames().join(QLatin1Char(','));
    } else {
        templateBean.customized = 0;
        templateBean.variables.clear();
    }
}

void NewTemplateLogic::applyUnit()
{
    MivoraController &editor = controller();
    editor.unit = LabelUnit::fromType(UnitUtil::isInch() ? MvUnitType::inch : MvUnitType::mm);
    editor.notifyListeners();
}

void NewTemplateLogic::onEvent(const BusMessage &message)
{
    if (!state_->hasController())
        return;
    if (message.is<PrinterStateRefreshEvent>()) {
        controller().updateTemplate(false);
    } else if (message.is<LanguageChangeEvent>()) {
        state_->nodeDelegate->loadData();
        applyUnit();
    } else if (message.is<UnitChangeEvent>()) {
        applyUnit();
    } else if (const auto *stored = message.as<TemplateUtilLocalRefreshEvent>()) {
        TemplateBean &record = state_->templateBean;
        if (stored->data && !record.db_id.isEmpty() && stored->data->db_id == record.db_id) {
            record.id = stored->data->id;
            record.visibility = QStringLiteral("PRIVATE");
        }
    } else if (message.is<TemplateUtilLoginEvent>()) {
        state_->nodeDelegate->loadData();
    }
}
