// What the add-data-source dialog shows: the page in front and the SQL source being edited, if any.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/bean/file_doc_type.h"
#include "kesql/sql_connection_bean.h"

#include <optional>

struct AddDataFileState {
    // 0 Excel, 1 CSV, 2 MySQL, 3 SQL Server, 4 PostgreSQL.
    int stackIndex = 0;
    // The edited source's settings, with its remembered password when there is one.
    std::optional<SQLConnectionBean> connection;
    std::optional<DocBean> docBean;
    // Given: only this kind's page shows and the kind cannot be changed.
    std::optional<FileDocType> singleDocType;
};
