// The server's SQL type text of a database kind, the inverse of fileDocTypeFromNetSqlType.
#pragma once

#include "app/bean/file_doc_type.h"

// "MYSQL", "SQL_SERVER", "POSTGRES", "SQLITE" or "ORACLE"; none for a kind that is not a database.
std::optional<QString> netSqlTypeOfFileDocType(FileDocType kind);
