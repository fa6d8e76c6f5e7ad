// Which data source each saved label was bound to, kept on this machine beside the label files, so that a
// label reopened from its file binds the same rows of the same sheet again.
#pragma once

#include "app/bean/doc_bean.h"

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

class DataSourceLinks {
public:
    // The store's file in the support folder.
    static QString path();
    // What a save of the label at `labelFile` binds: the link of its data source, or none when it has none
    // or its rows cannot be read again from the document alone (an SQL table needs its connection).
    static std::optional<DataSourceLink> linkOf(const std::optional<ImportDataSourceBean> &bound);
    // Keeps the link of the label's file, or forgets it when there is none; why the store could not be
    // written, or nothing.
    [[nodiscard]] static std::optional<QString> remember(const QString &labelFile, const std::optional<DataSourceLink> &link);
    // The link kept for the label's file; none when there is none or the store cannot be read.
    static std::optional<DataSourceLink> recall(const QString &labelFile);
};
