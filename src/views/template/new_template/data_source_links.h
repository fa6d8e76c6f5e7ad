// Which data source each saved label was bound to, kept on this machine beside the label files, so that a
// label reopened from its file binds the same rows of the same sheet again.
#pragma once

#include "app/bean/doc_bean.h"
#include "kesql/data_source_bean.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ImportDataSourceBean;

struct DataSourceLink {
    // The document without its password, which never leaves memory.
    DocBean docBean;
    QString sheetName;
    QStringList allSheets;
    // The positions in the sheet of the rows that were imported, in sheet order.
    QList<int> rows;
};

// The sheet a link names as it reads now, or why it cannot be read, in the user's words.
struct LinkedSheet {
    std::optional<DataSourceBean> sheet;
    QString why;
};

class DataSourceLinks {
public:
    // The store's file in the support folder.
    static QString path();
    // What a save of the label at `labelFile` binds: the link of its data source, or none when it has none.
    static std::optional<DataSourceLink> linkOf(const std::optional<ImportDataSourceBean> &bound);
    // Keeps the link of the label's file, or forgets it when there is none; why the store could not be
    // written, or nothing.
    [[nodiscard]] static std::optional<QString> remember(const QString &labelFile, const std::optional<DataSourceLink> &link);
    // The link kept for the label's file; none when there is none or the store cannot be read.
    static std::optional<DataSourceLink> recall(const QString &labelFile);
    // Reads the linked sheet again: a file through the server, a table through the SQL bridge with the
    // password kept on this computer.
    static QFuture<LinkedSheet> read(DataSourceLink link);
};
