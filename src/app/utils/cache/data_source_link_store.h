// Which data source each saved label was bound to, kept on this machine beside the label files and keyed by
// the label's file, so that a label reopened from its file binds the same rows of the same sheet again. The
// links follow their labels: a renamed label takes its link along, a deleted one drops it, and signing out
// drops them all.
#pragma once

#include "app/bean/doc_bean.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DataSourceLink {
    // The document without its password, which never leaves memory.
    DocBean docBean;
    QString sheetName;
    QStringList allSheets;
    // The positions in the sheet of the rows that were imported, in sheet order.
    QList<int> rows;
};

class DataSourceLinkStore {
public:
    // The store's file in the support folder.
    static QString path();

    // Each change below reads the whole file, changes it and writes it whole again; it gives why the file
    // could not be changed, or nothing. A file that cannot be read as links is moved aside (and the user told
    // where) before anything is written, never written over.

    // Keeps the link of the label's file, or forgets it when there is none.
    [[nodiscard]] static std::optional<QString> remember(const QString &labelFile, const std::optional<DataSourceLink> &link);
    // The label's file was renamed: its link goes with it.
    [[nodiscard]] static std::optional<QString> follow(const QString &oldFile, const QString &newFile);
    // The label's file was deleted.
    [[nodiscard]] static std::optional<QString> forget(const QString &labelFile);
    // Drops the links of label files that are no longer there.
    [[nodiscard]] static std::optional<QString> forgetMissing();
    // Drops every link: the account they were made under signs out.
    [[nodiscard]] static std::optional<QString> forgetAll();

    // The link kept for the label's file; none when there is none or the store cannot be read.
    static std::optional<DataSourceLink> recall(const QString &labelFile);
};
