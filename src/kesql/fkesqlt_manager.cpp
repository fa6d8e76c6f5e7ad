#include "kesql/fkesqlt_manager.h"

#include "async/future_await.h"
#include "kesql/bn_advance_client.h"
#include "kesql/kesql_client.h"
#include "kesql/kesql_nanny.h"
#include "kesql/schema/bn_my_sql_catalog_structure.h"
#include "kesql/schema/bn_schema_catalog_structure.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcKesqlManager, "tagwell.kesql.manager", QtInfoMsg)

namespace fkesqlt_detail {

// Coroutine frames cannot hold the logging macros' local types; they log through here.
void logRefused(const QString &text)
{
    qCWarning(lcKesqlManager).noquote() << "connection refused:" << text;
}

QStringList flatten(const QList<CatalogNode> &catalogue)
{
    QStringList names;
    for (const CatalogNode &node : catalogue) {
        if (node.level == PostgresStructureType::Schema) {
            for (const CatalogNode &child : node.children)
                names.append(node.name + u'.' + child.name);
        } else {
            names.append(node.name);
        }
    }
    return names;
}

} // namespace fkesqlt_detail

using namespace fkesqlt_detail;

FkesqltManager &FkesqltManager::instance()
{
    static FkesqltManager manager;
    return manager;
}

BNAdvanceClient FkesqltManager::advanceClient(const SQLConnectionBean &bean) const
{
    return BNAdvanceClient(m_client, bean.connection().name, m_notifier,
                           [bean](QString text) { return bean.redact(std::move(text)); });
}

QFuture<std::shared_ptr<KesqlClient>> FkesqltManager::connectClient(QString address)
{
    return KesqlClient::connect(address, {m_options.replyTimeoutMs, m_options.connectDelayMs, 20000});
}

QFuture<QString> FkesqltManager::startServer()
{
    if (m_starting) {
        // A start is under way: wait for it instead of starting a second server.
        co_return co_await *m_starting;
    }
    QFuture<QString> running = startServerAndClient();
    m_starting = running;
    try {
        const QString address = co_await running;
        m_starting.reset();
        co_return address;
    } catch (...) {
        m_starting.reset();
        throw;
    }
}

QFuture<QString> FkesqltManager::startServerAndClient()
{
    if (!m_address)
        m_address = KesqlNanny::instance().startServer();
    if (!m_client)
        m_client = co_await connectClient(*m_address);
    co_return *m_address;
}

QFuture<bool> FkesqltManager::hasConnection(SQLConnectionBean bean)
{
    if (!m_client)
        co_await startServer();
    const QList<KesqltConnection> listed = co_await m_client->listConnections();
    const QString name = bean.connection().name;
    co_return std::any_of(listed.begin(), listed.end(), [&](const KesqltConnection &c) { return c.name == name; });
}

QFuture<bool> FkesqltManager::addConnection(SQLConnectionBean bean, bool toast)
{
    const KesqltConnection connection = bean.connection();
    // A registered name is reused only while it stands for the same settings; otherwise the
    // server replaces it (it never keeps an old DSN under a name given a new one).
    if (co_await hasConnection(bean) && m_registered.value(connection.name) == connection.dsn)
        co_return true;
    const std::optional<ResponsePayload> reply = co_await m_client->addConnection(connection.dsn, connection.name);
    if (reply && !reply->error) {
        m_registered.insert(connection.name, connection.dsn);
        co_return true;
    }
    if (toast) {
        QString text;
        if (reply && reply->error && !reply->error->message.isEmpty()) {
            const QString tail = BNAdvanceClient::afterLastChain(reply->error->message);
            text = bean.redact(tail.isEmpty() ? reply->error->message : tail);
        } else {
            text = m_notifier.tr(QStringLiteral("last_data_import_toast_failure_sql_conn"));
        }
        m_notifier.show(text);
    }
    if (reply && reply->error)
        logRefused(bean.redact(reply->error->message));
    co_return false;
}

QFuture<bool> FkesqltManager::removeConnection(SQLConnectionBean bean)
{
    const QString name = bean.connection().name;
    if (!co_await hasConnection(bean)) {
        m_registered.remove(name);
        co_return true;
    }
    const std::optional<ResponsePayload> reply = co_await m_client->removeConnection(name);
    if (!reply || (reply->error && !reply->result))
        co_return false;
    m_registered.remove(name);
    co_return true;
}

QFuture<bool> FkesqltManager::testConnection(SQLConnectionBean bean, bool errToast)
{
    if (!co_await addConnection(bean, errToast))
        co_return false;
    bool ok = false;
    switch (bean.vendor) {
    case DatabaseVendor::Postgres:
    case DatabaseVendor::SqlServer: {
        BNSchemaCatalogStructure catalogue(*SchemaCatalogSql::of(bean.vendor), advanceClient(bean));
        ok = co_await catalogue.testConnection(errToast);
        break;
    }
    case DatabaseVendor::Mysql: {
        BNMySqlCatalogStructure catalogue(advanceClient(bean), bean.database);
        ok = co_await catalogue.testConnection(errToast);
        break;
    }
    case DatabaseVendor::Sqlite:
    case DatabaseVendor::Oracle:
        break; // no catalogue: no answer
    }
    co_await removeConnection(bean);
    co_return ok;
}

QFuture<std::optional<QStringList>> FkesqltManager::queryAllSheets(SQLConnectionBean bean, bool doneRemoveConn)
{
    if (!co_await addConnection(bean, true))
        co_return std::nullopt;
    std::optional<QList<CatalogNode>> catalogue;
    switch (bean.vendor) {
    case DatabaseVendor::Postgres:
    case DatabaseVendor::SqlServer: {
        BNSchemaCatalogStructure structure(*SchemaCatalogSql::of(bean.vendor), advanceClient(bean));
        catalogue = co_await structure.databaseCatalogStructure();
        break;
    }
    case DatabaseVendor::Mysql: {
        BNMySqlCatalogStructure structure(advanceClient(bean), bean.database);
        catalogue = co_await structure.databaseCatalogStructure();
        break;
    }
    case DatabaseVendor::Sqlite:
    case DatabaseVendor::Oracle:
        break;
    }
    if (doneRemoveConn)
        co_await removeConnection(bean);
    if (!catalogue)
        co_return std::nullopt;
    co_return flatten(*catalogue);
}

QFuture<std::optional<DataSourceBean>> FkesqltManager::querySheetData(SQLConnectionBean bean,
                                                                       std::optional<QString> table)
{
    QStringList sheets;
    QString name;
    if (table && !table->isEmpty()) {
        if (!co_await addConnection(bean, true)) {
            co_await removeConnection(bean);
            co_return std::nullopt;
        }
        name = *table;
    } else {
        sheets = (co_await queryAllSheets(bean, false)).value_or(QStringList());
        if (sheets.isEmpty()) {
            co_await removeConnection(bean);
            co_return std::nullopt;
        }
        name = sheets.first();
    }
    std::optional<BNAdvanceQueryResult> result;
    switch (bean.vendor) {
    case DatabaseVendor::Postgres:
    case DatabaseVendor::SqlServer: {
        BNSchemaCatalogStructure structure(*SchemaCatalogSql::of(bean.vendor), advanceClient(bean));
        result = co_await structure.queryTableData(name);
        break;
    }
    case DatabaseVendor::Mysql: {
        BNMySqlCatalogStructure structure(advanceClient(bean), bean.database);
        result = co_await structure.queryTableData(name);
        break;
    }
    case DatabaseVendor::Sqlite:
    case DatabaseVendor::Oracle:
        break;
    }
    // The connection is dropped whatever the outcome, so a failed fetch leaves nothing registered.
    co_await removeConnection(bean);
    if (result && (!result->rows.isEmpty() || !result->errors))
        co_return DataSourceBean{sheets, result->columns, std::move(result->rows)};
    co_return std::nullopt;
}

QFuture<std::optional<QString>> FkesqltManager::close()
{
    std::optional<QString> answer;
    if (m_client) {
        answer = co_await m_client->close();
    }
    KesqlNanny::instance().stopServer();
    m_client.reset();
    m_address.reset();
    m_registered.clear();
    co_return answer;
}
