// Reading a saved label's data source again when the label is reopened from its file: the link kept by
// DataSourceLinkStore names the document, and the document is looked up afresh, so that a label reads what
// its document holds now rather than the copy it was bound to.
#pragma once

#include "app/bean/doc_bean.h"
#include "app/utils/cache/data_source_link_store.h"
#include "kesql/data_source_bean.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct ImportDataSourceBean;

// The sheet a link names as it reads now, or why it cannot be read, in the user's words.
struct LinkedSheet {
    // What the document was found to be when the label was opened again.
    enum class Found {
        // As it was bound (or a database, whose tables are read live).
        same,
        // The server holds another file under the same document.
        replaced,
        // The server no longer has the document.
        deleted,
        // The server could not say: the sheet, if any, is read from the file the label was bound to.
        lastCopy,
    };
    std::optional<DataSourceBean> sheet;
    QString why;
    Found found = Found::same;
    // The document as the server has it now (the link's own when the server could not say).
    DocBean docBean;
};

class DataSourceLinks {
public:
    // The store's file in the support folder.
    static QString path() { return DataSourceLinkStore::path(); }
    // What a save of the label at `labelFile` binds: the link of its data source, or none when it has none.
    static std::optional<DataSourceLink> linkOf(const std::optional<ImportDataSourceBean> &bound);
    // Keeps the link of the label's file, or forgets it when there is none; why the store could not be
    // written, or nothing.
    [[nodiscard]] static std::optional<QString> remember(const QString &labelFile, const std::optional<DataSourceLink> &link)
    {
        return DataSourceLinkStore::remember(labelFile, link);
    }
    // The link kept for the label's file; none when there is none or the store cannot be read.
    static std::optional<DataSourceLink> recall(const QString &labelFile) { return DataSourceLinkStore::recall(labelFile); }
    // Reads the linked sheet again: a file looked up by its document id on the server and read through the
    // server, a table through the SQL bridge with the password kept on this computer.
    static QFuture<LinkedSheet> read(DataSourceLink link);
};
