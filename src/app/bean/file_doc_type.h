// Kinds of data document: uploaded files by suffix and registered SQL database connections.
#pragma once

#include <QString>

#include <optional>

enum class FileDocType { word, pdf, ppt, excel, txt, csv, my_sql, sql_server, postgres_sql, sqlite3, oracle, other };

// The kind named by the server's SQL type text ("MYSQL", "SQL_SERVER", "ORACLE", "POSTGRES", "SQLITE"),
// compared exactly; none for any other text.
std::optional<FileDocType> fileDocTypeFromNetSqlType(const QString &type);
