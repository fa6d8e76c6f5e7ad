#include "app/utils/cache/local_templates.h"

#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/data_source_link_store.h"
#include "app/utils/macos_file_util.h"
#include "app/utils/share_util.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLocalTemplates, "tagwell.settings")

namespace {

// The labels' data-source links follow their files; a link that could not follow costs the label its rows
// at the next opening (said then), not this change of the label.
void keepLinks(const std::optional<QString> &why)
{
    if (why)
        qCWarning(lcLocalTemplates).noquote() << "the data-source links could not follow:" << *why;
}

} // namespace

std::optional<TemplateBean> LocalTemplates::queryOne(const QString &netId, const QString &db_id)
{
    return CacheDBUtil::queryOneTemplate(db_id, netId);
}

QList<TemplateBean> LocalTemplates::query(int page, const TemplateQuery &filter)
{
    return CacheDBUtil::queryTemplates(filter, (page - 1) * AppDatabase::pageSize);
}

qint64 LocalTemplates::totalPages(const TemplateQuery &filter)
{
    return CacheDBUtil::queryTemplateTotalPage(filter);
}

QString LocalTemplates::filePath(const QString &title, bool record)
{
    return CacheDBUtil::templateFilePath(title, record);
}

qint64 LocalTemplates::insert(const QString &path, const QString &title, double width, double height,
                                   const TemplateInsert &values)
{
    return CacheDBUtil::insertTemplate(path, title, width, height, values).value_or(-1);
}

bool LocalTemplates::remove(const QString &db_id, const QString &path, const QString &fileBookmark,
                                 const QString &id, bool record)
{
    if (db_id.isEmpty())
        return false;
    if (!fileBookmark.isEmpty())
        MacosFileUtil::deleteTemplate(fileBookmark);
    else
        CacheHelper::deleteFile(path);
    if (!CacheDBUtil::deleteTemplate(db_id, id, record))
        return false;
    // A data-source link outliving its label would name the account's documents for nothing.
    if (!record)
        keepLinks(DataSourceLinkStore::forget(path));
    return true;
}

int LocalTemplates::update(qint64 id, qint64 customized, const TemplateUpdate &update)
{
    return CacheDBUtil::updateTemplate(id, customized, update);
}

int LocalTemplates::updateSaveNet(const QString &db_id, qint64 state)
{
    return CacheDBUtil::updateTemplateSaveNet(db_id, state);
}

int LocalTemplates::rename(const QString &db_id, const QString &filePath, qint64 state, const QString &title)
{
    // The same cleaning as the first save and the title dialog's clash check: a title like "../x" or
    // "Sizes 4/6" names a file in this folder, never a path.
    const QFileInfo file(filePath);
    const QString newPath = QDir(file.path()).filePath(ShareUtil::db_template_fileName(title));
    if (!CacheHelper::renameFile(newPath, filePath))
        return -1;
    // The label's data source is kept under its file's name.
    keepLinks(DataSourceLinkStore::follow(filePath, newPath));
    return CacheDBUtil::updateTemplateTitle(db_id, newPath, state, title);
}

std::optional<QList<qint64>> LocalTemplates::unsentIds()
{
    const auto rows = CacheDBUtil::appDatabase().querySaveNetTemplates();
    if (!rows)
        return std::nullopt;
    QList<qint64> ids;
    for (const Template &row : *rows)
        ids.append(row.id);
    return ids;
}

DeleteAllResult LocalTemplates::removeAll(bool record, const QList<qint64> &keep)
{
    const int failedEntries = CacheDBUtil::deleteTemplateDirectory(record, keep);
    DeleteAllResult result = CacheDBUtil::deleteDataTemplateTable(record, keep);
    result.failedEntries = failedEntries;
    if (!record)
        keepLinks(DataSourceLinkStore::forgetMissing());
    if (failedEntries > 0 || result.keptRows > 0)
        qCWarning(lcLocalTemplates) << "deleting all templates left" << failedEntries << "entries and" << result.keptRows
                              << "rows whose files could not be deleted";
    return result;
}

QString LocalTemplates::fileDir()
{
    return CacheDBUtil::templateFileDir();
}

QString LocalTemplates::coverImagePath(const QString &db_id)
{
    return CacheHelper::getCacheFilePath(db_id + QStringLiteral("cover.png"));
}

bool LocalTemplates::fileTaken(const QString &dir, const QString &name)
{
    return !dir.isEmpty() && QFileInfo(QDir(dir).filePath(name)).isFile();
}
