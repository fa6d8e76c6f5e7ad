// What the application calls to use an SQL database as a data source: test, list tables, fetch one.
#pragma once

#include "kesql/data_source_bean.h"
#include "kesql/kesql_notifier.h"
#include "kesql/sql_connection_bean.h"

#include <QFuture>
#include <QHash>

#include <memory>
#include <optional>

class KesqlClient;
class BNAdvanceClient;

class FkesqltManager {
public:
    struct Options {
        int replyTimeoutMs = 120000;
        int connectDelayMs = 1000;
    };

    static FkesqltManager &instance();

    void setNotifier(KesqlNotifier notifier) { m_notifier = std::move(notifier); }
    void setOptions(Options options) { m_options = options; }

    QFuture<QString> startServer();
    QFuture<bool> hasConnection(SQLConnectionBean bean);
    QFuture<bool> addConnection(SQLConnectionBean bean, bool toast);
    QFuture<bool> removeConnection(SQLConnectionBean bean);
    QFuture<bool> testConnection(SQLConnectionBean bean, bool errToast = true);
    QFuture<std::optional<QStringList>> queryAllSheets(SQLConnectionBean bean, bool doneRemoveConn = true);
    QFuture<std::optional<DataSourceBean>> querySheetData(SQLConnectionBean bean, std::optional<QString> table);
    QFuture<std::optional<QString>> close();

    bool hasClient() const { return m_client != nullptr; }

private:
    FkesqltManager() = default;
    QFuture<std::shared_ptr<KesqlClient>> connectClient(QString address);
    QFuture<QString> startServerAndClient();
    BNAdvanceClient advanceClient(const SQLConnectionBean &bean) const;

    KesqlNotifier m_notifier;
    Options m_options;
    std::optional<QString> m_address;
    std::shared_ptr<KesqlClient> m_client;
    std::optional<QFuture<QString>> m_starting; // shared by calls that overlap a start
    QHash<QString, QString> m_registered;       // bridge name -> DSN this manager registered
};
