// The catalogue of a database whose tables live in schemas (PostgreSQL, SQL Server): one class, with each
// vendor's SQL as data.
#pragma once

#include "kesql/bn_advance_client.h"
#include "kesql/database_catalog_structure.h"
#include "kesql/sql_connection_bean.h"

// A vendor's catalogue SQL. Names that enter it are quoted by the vendor's rule, never pasted in.
struct SchemaCatalogSql {
    const char *testSql;
    const char *schemasSql;
    // The tables of one schema: tablesBefore, the schema name as a string literal, tablesAfter.
    const char *tablesBefore;
    const char *tablesAfter;
    char16_t identifierOpen;
    char16_t identifierClose;

    QString schemaChildrenSql(const QString &schema) const;
    // "schema.table" (or a bare table name) as the statement that fetches every row.
    QString tableDataSql(const QString &table) const;

    static const SchemaCatalogSql postgres;
    static const SchemaCatalogSql sqlServer;
    // The SQL of a vendor with schemas; none for the others.
    static const SchemaCatalogSql *of(DatabaseVendor vendor);
};

class BNSchemaCatalogStructure {
public:
    BNSchemaCatalogStructure(const SchemaCatalogSql &sql, BNAdvanceClient client)
        : sql_(sql), ac_(std::move(client))
    {
    }

    QFuture<bool> testConnection(bool toast);
    // Every schema with its tables, one query for the schemas and one per schema.
    QFuture<QList<CatalogNode>> databaseCatalogStructure();
    QFuture<BNAdvanceQueryResult> queryTableData(QString table);

private:
    QFuture<QList<CatalogNode>> schemaChildren(QString schema);

    SchemaCatalogSql sql_;
    BNAdvanceClient ac_;
};
