// Runs one query over the bridge, collects its streamed parts and turns cells into display texts.
#pragma once

#include "kesql/kesql_notifier.h"
#include "kesql/kesql_types.h"

#include <QFuture>
#include <QList>
#include <QStringList>

#include <memory>
#include <optional>

class KesqlClient;

struct BNAdvanceQueryResult {
    QStringList columns;
    QList<QStringList> rows;
    std::optional<QList<RpcError>> errors; // none when no error came
};

class BNAdvanceClient {
public:
    // redact removes the connection's password from texts that reach a toast or the log.
    BNAdvanceClient(std::shared_ptr<KesqlClient> client, QString connection, KesqlNotifier notifier,
                    std::function<QString(QString)> redact = {});

    QFuture<BNAdvanceQueryResult> querySql(QString sql, bool toast);
    void showErrorToast(bool toast, const std::optional<BNAdvanceQueryResult> &result) const;

    // One row of a "data" part as display texts, one per column; short rows give empty cells.
    static QStringList convertRow(const nlohmann::ordered_json &row, const QStringList &columns, const QStringList &types);
    // The text after the last ">>>" (empty when the message ends with it), or the whole message.
    static QString afterLastChain(const QString &message);

private:
    std::shared_ptr<KesqlClient> m_xc;
    QString m_conn;
    KesqlNotifier m_notifier;
    std::function<QString(QString)> m_redact;
};

// Hexadecimal text to bytes: a leading "0x" and white space are ignored. Throws KesqlException.
QByteArray hexToBytes(const QString &text);
