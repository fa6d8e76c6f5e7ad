#include "app/bean/file_doc_type.h"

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
    return std::nullopt;
}
