/*
 * Translates between the server's SQL type texts and the database kinds. The two functions repeat
 * the same five pairs, so a new database needs a line in both to survive the round trip.
 */
#include "app/bean/file_doc_type.h"
#include "app/bean/file_doc_net_type.h"

std::optional<FileDocType> fileDocTypeFromNetSqlType(const QString &type)
{
    if (type == QLatin1String("MYSQL"))
        return FileDocType::my_sql;
    if (type == QLatin1String("SQL_SERVER"))
        return FileDocType::sql_server;
    if (type == QLatin1String("ORACLE"))
        return FileDocType::oracle;
    if (type == QLatin1String("POSTGRES"))
        return FileDocType::postgres_sql;
    if (type == QLatin1String("SQLITE"))
        return FileDocType::sqlite3;
    // The comparison is case-sensitive, so "mysql" ends here, as does an empty text.
    return std::nullopt;
}

std::optional<QString> netSqlTypeOfFileDocType(FileDocType kind)
{
    switch (kind) {
    case FileDocType::my_sql:
        return QStringLiteral("MYSQL");
    case FileDocType::sql_server:
        return QStringLiteral("SQL_SERVER");
    case FileDocType::postgres_sql:
        return QStringLiteral("POSTGRES");
    case FileDocType::sqlite3:
        return QStringLiteral("SQLITE");
    case FileDocType::oracle:
        return QStringLiteral("ORACLE");
    // File kinds such as pdf land here, and so would a new database kind without its own case.
    default:
        return std::nullopt;
    }
}
