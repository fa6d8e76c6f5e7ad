// The vendors' catalogue queries.
#include "kesql/schema/bn_my_sql_catalog_structure.h"
#include "kesql/schema/bn_schema_catalog_structure.h"

#include "async/future_await.h"
#include "kesql/schema/catalog_sql.h"

namespace catalog_detail {

// Every cell of every row becomes one node, in row order.
QList<CatalogNode> cellsAsNodes(const BNAdvanceQueryResult &result, PostgresStructureType level)
{
    QList<CatalogNode> nodes;
    for (const QStringList &row : result.rows)
        for (const QString &cell : row)
            nodes.append({level, cell, {}});
    return nodes;
}

QFuture<bool> hasRow(QFuture<BNAdvanceQueryResult> query)
{
    const BNAdvanceQueryResult result = co_await query;
    co_return !result.rows.isEmpty();
}

} // namespace catalog_detail

using namespace catalog_detail;

// Vendors with schemas

const SchemaCatalogSql SchemaCatalogSql::postgres = {
    "SELECT  CURRENT_TIMESTAMP",
    "SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname !~ '^pg_' AND nspname <> 'information_schema' "
    "ORDER BY nspname",
    "SELECT table_name FROM information_schema.tables WHERE table_schema = ",
    "",
    u'"',
    u'"',
};

const SchemaCatalogSql SchemaCatalogSql::sqlServer = {
    "SELECT  CURRENT_TIMESTAMP",
    "SELECT s.name FROM sys.schemas s WHERE HAS_PERMS_BY_NAME(s.name, 'SCHEMA', 'VIEW DEFINITION') = 1 "
    "AND s.name NOT IN ('sys', 'guest', 'INFORMATION_SCHEMA', 'db_owner', 'db_datareader', 'db_datawriter', "
    "'db_securityadmin', 'db_accessadmin', 'db_ddladmin', 'db_backupoperator', 'db_denydatareader', "
    "'db_denydatawriter') ORDER BY s.name",
    // Each schema node lists its own tables, so every listed schema.table can be fetched.
    "SELECT t.name FROM sys.tables t JOIN sys.schemas s ON t.schema_id = s.schema_id "
    "WHERE t.is_ms_shipped = 0 AND s.name = N",
    " AND HAS_PERMS_BY_NAME(QUOTENAME(s.name) + '.' + QUOTENAME(t.name), 'OBJECT', 'SELECT') = 1 ORDER BY t.name",
    u'[',
    u']',
};

const SchemaCatalogSql *SchemaCatalogSql::of(DatabaseVendor vendor)
{
    switch (vendor) {
    case DatabaseVendor::Postgres:
        return &postgres;
    case DatabaseVendor::SqlServer:
        return &sqlServer;
    case DatabaseVendor::Mysql:
    case DatabaseVendor::Sqlite:
    case DatabaseVendor::Oracle:
        break;
    }
    return nullptr;
}

QString SchemaCatalogSql::schemaChildrenSql(const QString &schema) const
{
    return QString::fromLatin1(tablesBefore) + catalog_sql::stringLiteral(schema) + QString::fromLatin1(tablesAfter);
}

QString SchemaCatalogSql::tableDataSql(const QString &table) const
{
    return QStringLiteral("SELECT * FROM ") + catalog_sql::qualifiedName(table, identifierOpen, identifierClose);
}

QFuture<bool> BNSchemaCatalogStructure::testConnection(bool toast)
{
    return hasRow(ac_.querySql(QString::fromLatin1(sql_.testSql), toast));
}

QFuture<QList<CatalogNode>> BNSchemaCatalogStructure::databaseCatalogStructure()
{
    const BNAdvanceQueryResult schemas = co_await ac_.querySql(QString::fromLatin1(sql_.schemasSql), true);
    QList<CatalogNode> nodes = cellsAsNodes(schemas, PostgresStructureType::Schema);
    for (CatalogNode &node : nodes)
        node.children = co_await schemaChildren(node.name);
    co_return nodes;
}

QFuture<QList<CatalogNode>> BNSchemaCatalogStructure::schemaChildren(QString schema)
{
    const BNAdvanceQueryResult tables = co_await ac_.querySql(sql_.schemaChildrenSql(schema), true);
    co_return cellsAsNodes(tables, PostgresStructureType::SchemaTable);
}

QFuture<BNAdvanceQueryResult> BNSchemaCatalogStructure::queryTableData(QString table)
{
    return ac_.querySql(sql_.tableDataSql(table), true);
}

// MySQL

QString BNMySqlCatalogStructure::tableDataSql(const QString &database, const QString &table)
{
    return QStringLiteral("SELECT * FROM ") + catalog_sql::quoted(database, u'`', u'`') + u'.'
           + catalog_sql::quoted(table, u'`', u'`');
}

QFuture<bool> BNMySqlCatalogStructure::testConnection(bool toast)
{
    return hasRow(m_ac.querySql(QString::fromLatin1(kTestSql), toast));
}

QFuture<QList<CatalogNode>> BNMySqlCatalogStructure::databaseCatalogStructure()
{
    const BNAdvanceQueryResult tables = co_await m_ac.querySql(QStringLiteral("SHOW TABLES"), true);
    co_return cellsAsNodes(tables, PostgresStructureType::SchemaTable);
}

QFuture<BNAdvanceQueryResult> BNMySqlCatalogStructure::queryTableData(QString table)
{
    return m_ac.querySql(tableDataSql(m_database, table), true);
}
