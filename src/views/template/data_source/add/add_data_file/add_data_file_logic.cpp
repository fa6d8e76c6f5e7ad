/*
 * Holds the dialog's state and runs its imports as coroutines. A file import checks the path,
 * uploads, announces the new document on the event bus and closes the dialog with it; an SQL
 * import tests the connection, registers it on the server, stores or forgets the password, closes
 * the dialog and then announces. The dialog may be destroyed while a coroutine waits, so what is
 * needed afterwards is copied into locals or bound to references before the first co_await.
 * Failures come back as an empty optional, false or an empty list, and a failed import leaves the
 * dialog open.
 */
#include "views/template/data_source/add/add_data_file/add_data_file_logic.h"

#include "app/net/net_client.h"
#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/cache_util.h"
#include "app/utils/event_bus.h"
#include "app/utils/file_util.h"
#include "async/future_await.h"
#include "design/overlay_manager.h"
#include "kesql/fkesqlt_manager.h"
#include "views/dialog/dialog_registry.h"

#include <QDebug>
#include <QFileInfo>
#include <QWidget>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// Closes the dialog that holds the page, and no other, with the document.
void closeWith(OverlayManager &overlay, const QPointer<QWidget> &context, const DocBean &doc)
{
    // The pointer is null once the page was destroyed during the wait, and then there is nothing
    // left to close.
    if (context)
        overlay.dismissContaining(context, QVariant::fromValue(doc));
}

} // namespace

// The bus and the overlay are kept as references, so both must outlive the controller.
AddDataFileLogic::AddDataFileLogic(AddDataFileState state, EventBus &bus, OverlayManager &overlay, QObject *parent)
    : QObject(parent), state_(std::move(state)), bus_(bus), overlay_(overlay)
{
}

void AddDataFileLogic::onInit()
{
    if (state_.docBean) {
        // A password remembered on this computer wins over the one a document of this session carries.
        state_.connection = SQLConnectionBean::fromDocBean(*state_.docBean).copy(CacheUtil::readSqlPassword(state_.docBean->id));
        state_.stackIndex = fileDocTypeToIndex(state_.docBean->docType);
    }
    // Applied last, so a given kind wins over the document's: a CSV document alone selects page 1,
    // but with a single kind of my_sql page 2 shows.
    if (state_.singleDocType)
        state_.stackIndex = fileDocTypeToIndex(*state_.singleDocType);
}

// Excel and any kind without a case of its own map to page 0.
int AddDataFileLogic::fileDocTypeToIndex(FileDocType kind)
{
    switch (kind) {
    case FileDocType::csv:
        return kCsvIndex;
    case FileDocType::my_sql:
        return kMySqlIndex;
    case FileDocType::sql_server:
        return kSqlServerIndex;
    case FileDocType::postgres_sql:
        return kPostgresIndex;
    default:
        return kExcelIndex;
    }
}

void AddDataFileLogic::setStackIndex(int index)
{
    // Choosing the page already in front emits nothing, so the view is not refreshed needlessly.
    if (index == state_.stackIndex)
        return;
    state_.stackIndex = index;
    emit updateUI();
}

QFuture<void> AddDataFileLogic::importExcel(QPointer<QWidget> context, QString path)
{
    return importFile(std::move(context), std::move(path), FileDocType::excel);
}

QFuture<void> AddDataFileLogic::importCSV(QPointer<QWidget> context, QString path)
{
    return importFile(std::move(context), std::move(path), FileDocType::csv);
}

// The arguments are taken by value because a coroutine outlives the call that started it, and
// references could dangle after the first wait.
QFuture<void> AddDataFileLogic::importFile(QPointer<QWidget> context, QString path, FileDocType kind)
{
    // The dialog and its controller may be gone when the upload ends; the overlay is the application's.
    OverlayManager &overlay = overlay_;
    const std::optional<DocBean> doc = co_await uploadDoc(path, kind);
    if (doc)
        closeWith(overlay, context, *doc);
}

QFuture<std::optional<DocBean>> AddDataFileLogic::uploadDoc(QString path, FileDocType kind)
{
    // Bound before the wait so that the event below does not go through a member of a controller
    // that may be gone.
    EventBus &bus = bus_;
    const QFileInfo info(path);
    // False for a missing path and also for a folder.
    if (!info.isFile()) {
        AppOverlay::toastKey(QStringLiteral("last_data_import_failure_file_none"));
        co_return std::nullopt;
    }
    // The upload checks kind and size before it reads anything, so a huge file is refused without being
    // loaded into memory.
    const std::optional<DocBean> doc = co_await FileUtil::uploadDoc(std::nullopt, info.fileName(), path, info.size(), kind);
    // Fired even when the dialog was closed during the upload, because the document exists by
    // then.
    if (doc)
        bus.fire(CloudDocRefreshEvent{doc->docType});
    co_return doc;
}

QFuture<bool> AddDataFileLogic::onSQLConnectionTest(SQLConnectionBean connection)
{
    // One loading display spans both the name check and the connection test. A result without a
    // value counts as failed.
    const BNLoadingResult<bool> passed = co_await showLoading(checkNameThenConnect(std::move(connection)));
    if (!passed.value().value_or(false))
        co_return false;
    AppOverlay::toastKey(QStringLiteral("last_data_import_toast_success_sql_conn"));
    co_return true;
}

QFuture<bool> AddDataFileLogic::checkNameThenConnect(SQLConnectionBean connection)
{
    // The name goes first, so a refused name ends the test without contacting the database.
    const bool nameFree = co_await netDatasourceCheckName(connection);
    if (!nameFree)
        co_return false;
    const bool connected = co_await FkesqltManager::instance().testConnection(connection, true);
    co_return connected;
}

QFuture<bool> AddDataFileLogic::netDatasourceCheckName(SQLConnectionBean connection)
{
    NetClient::Options options;
    if (state_.docBean)
        options.queryParameters.addQueryItem(QStringLiteral("id"), state_.docBean->id);
    options.queryParameters.addQueryItem(QStringLiteral("name"), connection.linkName);
    const std::optional<NetResponse> answer =
        co_await NetClient::instance().get<NetResponse>(QString::fromLatin1(checkNamePath), {}, std::move(options));
    // A request without an answer counts as a name that is not free, just like an error code, so a
    // network failure also stops the test.
    co_return answer && answer->err == 0;
}

QFuture<QStringList> AddDataFileLogic::getSqlAllSheets(SQLConnectionBean connection)
{
    const BNLoadingResult<std::optional<QStringList>> sheets =
        co_await showLoading(FkesqltManager::instance().queryAllSheets(std::move(connection)));
    // Two optionals are unwrapped here, the outer from the loading display and the inner from the
    // query; either one being empty gives an empty list.
    co_return sheets.value().value_or(std::nullopt).value_or(QStringList());
}

QString AddDataFileLogic::netSqlType(DatabaseVendor vendor)
{
    // There is no default case, so compilers that check enum switches can point out a vendor added
    // later without its text.
    switch (vendor) {
    case DatabaseVendor::Mysql:
        return QStringLiteral("MYSQL");
    case DatabaseVendor::SqlServer:
        return QStringLiteral("SQL_SERVER");
    case DatabaseVendor::Postgres:
        return QStringLiteral("POSTGRES");
    case DatabaseVendor::Sqlite:
        return QStringLiteral("SQLITE");
    case DatabaseVendor::Oracle:
        return QStringLiteral("ORACLE");
    }
    return {};
}

QFuture<std::optional<DocBean>> AddDataFileLogic::uploadSql(SQLConnectionBean connection)
{
    // A new source is registered with a null id; an edited one updates its own document.
    const Json id = state_.docBean ? Json(state_.docBean->id.toStdString()) : Json(nullptr);
    // The connection is tested again before anything is registered, since the settings may have
    // changed after an earlier test. The id above is read before this wait, and no member is used
    // after it.
    const bool connected = co_await FkesqltManager::instance().testConnection(connection, false);
    if (!connected) {
        AppOverlay::toastKey(QStringLiteral("last_data_import_toast_failure_sql_conn_2"));
        co_return std::nullopt;
    }
    // The password never leaves this computer.
    const Json body = {{"type", netSqlType(connection.vendor).toStdString()},
                       {"name", connection.linkName.toStdString()},
                       {"link", connection.host.toStdString()},
                       {"db_port", connection.port.toStdString()},
                       {"db_username", connection.user.toStdString()},
                       {"db_name", connection.database.toStdString()},
                       {"db_tables", connection.sheets.toStdString()},
                       {"id", id}};
    const std::optional<NetResponse> answer =
        co_await NetClient::instance().post<NetResponse>(QString::fromLatin1(modifyPath), body);
    if (!answer)
        co_return std::nullopt;
    // Tested ahead of the general error check, which returns without a message, so the user learns
    // about the document limit.
    if (answer->code == QLatin1String("DOCUMENT_COUNT_LIMIT")) {
        AppOverlay::toastKey(QStringLiteral("dialog_file_num_over"));
        co_return std::nullopt;
    }
    // Only a JSON object reaches fromJson; null or any other kind of data ends the import.
    if (answer->err != 0 || !answer->data || !answer->data->is_object())
        co_return std::nullopt;
    DocBean doc = DocBean::fromJson(*answer->data);
    // The table selection is taken from the submitted connection and not from the answer.
    doc.cur_sheet_name = connection.sheets;
    // importSQL files the password under this id, so a document without one is refused.
    if (doc.id.isEmpty())
        co_return std::nullopt;
    co_return doc;
}

QFuture<void> AddDataFileLogic::importSQL(QPointer<QWidget> context, SQLConnectionBean connection, bool savePassword)
{
    EventBus &bus = bus_;
    OverlayManager &overlay = overlay_;
    // Passes a copy of the connection, because its password is still needed below.
    const BNLoadingResult<std::optional<DocBean>> saved = co_await showLoading(uploadSql(connection), {}, true);
    const std::optional<DocBean> doc = saved.value().value_or(std::nullopt);
    if (!doc)
        co_return;
    // Unticked also forgets a password kept for this document earlier: the user chose not to keep it.
    (savePassword ? CacheUtil::writeSqlPassword(doc->id, connection.password) : CacheUtil::removeSqlPassword(doc->id))
        .then([id = doc->id](bool kept) {
            // A failed write or removal is only logged; the source is already registered and the
            // import goes on.
            if (!kept)
                qWarning().noquote() << "the password choice for the document" << id << "holds for this run only";
        });
    // The password is put into a copy made for the dialog's result, while the event below carries
    // just the document's kind.
    DocBean handed = *doc;
    handed.db_password = connection.password;
    closeWith(overlay, context, handed);
    bus.fire(CloudDocRefreshEvent{doc->docType});
}
