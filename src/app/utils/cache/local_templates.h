// The local template database with the files its rows point to: the labels saved on this computer and
// the print history's copies.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/cache/db/cache_db_util.h"

#include <QList>
#include <QString>

#include <optional>

class LocalTemplates {
public:
    static std::optional<TemplateBean> queryOne(const QString &netId, const QString &db_id = QString());
    // Page numbers start at 1.
    static QList<TemplateBean> query(int page, const TemplateQuery &filter = {});
    static qint64 totalPages(const TemplateQuery &filter = {});
    static QString filePath(const QString &title, bool record = false);
    // The new local id, negative on failure.
    [[nodiscard]] static qint64 insert(const QString &path, const QString &title, double width, double height,
                                       const TemplateInsert &values = {});
    // Deletes the file (through its bookmark when there is one), then the row; false for an empty id.
    [[nodiscard]] static bool remove(const QString &db_id, const QString &path, const QString &fileBookmark = QString(),
                                     const QString &id = QString(), bool record = false);
    [[nodiscard]] static int update(qint64 id, qint64 customized, const TemplateUpdate &update = {});
    [[nodiscard]] static int updateSaveNet(const QString &db_id, qint64 state);
    // Renames the file to the new title and updates the row; -1 when the file is gone or the id empty.
    [[nodiscard]] static int rename(const QString &db_id, const QString &filePath, qint64 state, const QString &title);
    // Empties the folder, then deletes the rows of the application's own files that are gone; the labels
    // in `keep` stay with their files.
    static DeleteAllResult removeAll(bool record = false, const QList<qint64> &keep = {});
    // The application's own labels that have not reached the cloud (waiting, refused, over the quota, or
    // saved while signed out), in id order; none when the database cannot be read.
    static std::optional<QList<qint64>> unsentIds();
    static QString fileDir();
    static QString coverImagePath(const QString &db_id);
    // Whether a label file of that name is already in the folder.
    static bool fileTaken(const QString &dir, const QString &name);
};
