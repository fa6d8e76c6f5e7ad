// SQL Server's test query, schema/table catalogue and table fetch.
#pragma once

#include "kesql/bn_advance_client.h"
#include "kesql/database_catalog_structure.h"

// Pairs static builders of SQL text, which need no client, with calls that answer through futures.
// The client is moved in at construction and held by value, so each object owns the one its calls
// use.
class BNSqlServerCatalogStructure {
public:
    static constexpr const char *kTestSql = "SELECT  CURRENT_TIMESTAMP";

    explicit BNSqlServerCatalogStructure(BNAdvanceClient client) : m_ac(std::move(client)) {}

    QFuture<bool> testConnection(bool toast);
    QFuture<QList<CatalogNode>> databaseCatalogStructure();
    QFuture<BNAdvanceQueryResult> queryTableData(QString table);

    static QString schemasSql();
    static QString schemaChildrenSql(const QString &schema);
    static QString tableDataSql(const QString &table);

private:
    QFuture<QList<CatalogNode>> schemaChildren(QString schema);
    BNAdvanceClient m_ac;
};
