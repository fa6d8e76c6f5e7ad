// MySQL's test query, table catalogue and table fetch.
#pragma once

#include "kesql/bn_advance_client.h"
#include "kesql/database_catalog_structure.h"

class BNMySqlCatalogStructure {
public:
    static constexpr const char *kTestSql = "SELECT now() FROM dual";

    BNMySqlCatalogStructure(BNAdvanceClient client, QString database)
        : m_ac(std::move(client)), m_database(std::move(database))
    {
    }

    QFuture<bool> testConnection(bool toast);
    QFuture<QList<CatalogNode>> databaseCatalogStructure();
    QFuture<BNAdvanceQueryResult> queryTableData(QString table);

    static QString tableDataSql(const QString &database, const QString &table);

private:
    BNAdvanceClient m_ac;
    QString m_database;
};
