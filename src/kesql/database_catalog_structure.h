// One node of a database catalogue: a schema with its tables, or a table.
#pragma once

#include <QList>
#include <QString>

enum class PostgresStructureType { Schema, SchemaTable };

inline QString postgresStructureTypeName(PostgresStructureType level)
{
    return level == PostgresStructureType::Schema ? QStringLiteral("PostgresStructureType.Schema")
                                                  : QStringLiteral("PostgresStructureType.SchemaTable");
}

template <typename Level>
struct DatabaseCatalogStructure {
    Level level;
    QString name;
    QList<DatabaseCatalogStructure> children;
};

using CatalogNode = DatabaseCatalogStructure<PostgresStructureType>;
