#include <QCoreApplication>
#include "app/utils/cache/db/cache_db_util.h"

#include "app/bean/template_file.h"
#include "app/net/net_string_null_extension.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/macos_file_util.h"
#include "app/utils/share_util.h"
#include "app/utils/time_util.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

Q_LOGGING_CATEGORY(lcTemplates, "tagwell.templates")

namespace {

std::unique_ptr<AppDatabase> &database()
{
    static std::unique_ptr<AppDatabase> db;
    return db;
}

std::optional<qint64> idOf(const QString &db_id)
{
    return db_id.isEmpty() ? std::nullopt : std::optional<qint64>(NetStringNullExtension::toInt(db_id));
}

QString joined(const QString &dir, const QString &name)
{
    return QDir(dir).filePath(name);
}

// Whether SQLite finds the database whole; a file it cannot open or read through fails.
bool passesItsCheck(const QString &path)
{
    const QString connection = QStringLiteral("template-database-check");
    bool whole = false;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        check.setDatabaseName(path);
        check.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (check.open()) {
            QSqlQuery query(check);
            whole = query.exec(QStringLiteral("PRAGMA quick_check")) && query.next()
                    && query.value(0).toString() == QLatin1String("ok");
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return whole;
}

// A database file that SQLite would silently take as a new, empty database (no bytes, or not a database at
// all), or one whose pages are damaged: opening it would hide every template, or fail on the next query,
// while their files stay in the folder.
bool damagedDatabase(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return false;
    static const QByteArray header("SQLite format 3", 16); // with its closing zero byte
    if (!file.open(QIODevice::ReadOnly) || file.read(header.size()) != header)
        return true;
    file.close();
    return !passesItsCheck(path);
}

// The rows of a rebuilt database, from the files that are their source. A file that cannot be read still
// gets its row, so the lists show it (and offer its deletion) as they show any unreadable template.
void insertRowsOfFolder(bool record)
{
    QDirIterator files(CacheDBUtil::templatePath(record), {QStringLiteral("*") + QLatin1String(ShareUtil::templateSuffix)},
                       QDir::Files);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        const TemplateFile::ReadResult read = TemplateFile::read(path);
        TemplateInsert values;
        values.record = record;
        values.timestamp = files.fileInfo().lastModified().toMSecsSinceEpoch();
        QString title = files.fileInfo().completeBaseName();
        double width = 0;
        double height = 0;
        if (const auto &bean = read.bean) {
            if (!bean->title.isEmpty())
                title = bean->title;
            width = bean->width;
            height = bean->height;
            values.customized = bean->customized;
            values.netId = bean->id;
            values.saveNet = bean->db_saveNet;
            if (bean->db_ctimestamp > 0)
                values.timestamp = bean->db_ctimestamp;
        }
        if (CacheDBUtil::insertTemplate(path, title, width, height, values))
            ++count;
    }
    qCInfo(lcTemplates) << "rebuilt" << count << (record ? "print records" : "templates") << "from their files";
}

} // namespace

void CacheDBUtil::init()
{
    for (const QString &folder : {dbPath(), templatePath(false), templatePath(true)})
        CacheHelper::createDirectory(folder);
    const QString path = joined(dbPath(), QLatin1String(fileName));
    const bool damaged = damagedDatabase(path) && CacheHelper::keepAside(path, QStringLiteral("template database"));
    database() = std::make_unique<AppDatabase>(path);
    if (damaged) {
        for (bool record : {false, true})
            insertRowsOfFolder(record);
    }
    // The connection must close while the application and its SQL driver still exist; a static
    // destroyed after them would call into an unloaded driver.
    static const bool closesWithTheApplication = [] {
        qAddPostRoutine([] { database().reset(); });
        return true;
    }();
    Q_UNUSED(closesWithTheApplication);
}

AppDatabase &CacheDBUtil::appDatabase()
{
    if (!database())
        init();
    return *database();
}

QString CacheDBUtil::dbPath()
{
    return joined(CacheHelper::filePath(), QStringLiteral("db"));
}

QString CacheDBUtil::templatePath(bool record)
{
    return joined(dbPath(), record ? QStringLiteral("record") : QStringLiteral("template"));
}

QString CacheDBUtil::templateFileDir(bool record)
{
    return templatePath(record);
}

QString CacheDBUtil::templateFilePath(const QString &name, bool record)
{
    return joined(templatePath(record), ShareUtil::db_template_fileName(name));
}

TemplateBean CacheDBUtil::changeTemplate(const Template &row, bool record)
{
    const QString path = joined(row.fileDir, row.fileName);
    // The file's UTF-8 text as it lies on disk: decoding it as JSON checks it is UTF-8, so the page does
    // not pay for a round trip through QString. A name that is not a text file's gives no text.
    QByteArray text;
    if (!row.fileBookmark.isEmpty()) {
        text = MacosFileUtil::readTemplate(row.fileBookmark).toUtf8();
    } else if (CacheHelper::textFileName(path)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll();
    }
    TemplateBean bean;
    bool read = false;
    if (!text.isEmpty()) {
        TemplateFile::ReadResult result = TemplateFile::decode(text);
        if (result.bean) {
            bean = std::move(*result.bean);
            read = true;
        } else {
            qCWarning(lcTemplates).noquote() << "template file" << path << "is" << result.error;
        }
    }
    if (!read) {
        bean = TemplateBean();
        bean.width = row.width;
        bean.height = row.height;
        bean.localFileError = true;
    }
    bean.db_local = 1;
    bean.db_id = QString::number(row.id);
    bean.db_ctimestamp = row.timestamp;
    bean.db_filePath = path;
    bean.db_fileBookmark = row.fileBookmark;
    bean.db_saveNet = row.saveNet;
    bean.displayTime = TimeUtil::time_yyyy_MM_dd_HH_mm_ss(row.timestamp);
    bean.id = row.netId;
    bean.title = row.title;
    bean.printRecord = record;
    bean.customized = row.customized;
    // A file outside the application's folders is never linked to a cloud template.
    if (!CacheHelper::internalFilePath(path))
        bean.id.clear();
    return bean;
}

std::optional<TemplateBean> CacheDBUtil::queryOneTemplate(const QString &db_id, const QString &netId)
{
    const auto row = appDatabase().queryTemplate(idOf(db_id), netId);
    return row ? std::optional<TemplateBean>(changeTemplate(*row)) : std::nullopt;
}

QList<TemplateBean> CacheDBUtil::queryTemplates(const TemplateQuery &query, int offset)
{
    QList<TemplateBean> beans;
    const auto rows = appDatabase().queryTemplates(query, offset);
    if (!rows)
        return beans;
    beans.reserve(rows->size());
    for (const Template &row : *rows)
        beans.append(changeTemplate(row, query.record));
    return beans;
}

qint64 CacheDBUtil::queryTemplateTotalPage(const TemplateQuery &query)
{
    return appDatabase().queryTemplateTotalPage(query).value_or(1);
}

std::optional<qint64> CacheDBUtil::insertTemplate(const QString &filePath, const QString &title, double width,
                                                  double height, const TemplateInsert &values)
{
    const QFileInfo file(filePath);
    return appDatabase().insertTemplate(
        TemplatesCompanion::insert(title, file.path(), file.fileName(), values.fileBookmark,
                                   CacheHelper::internalFilePath(filePath),
                                   values.timestamp.value_or(TimeUtil::now_timestamp()), width, height, values.saveNet,
                                   values.netId, values.customized.value_or(0)),
        values.record);
}

bool CacheDBUtil::deleteTemplate(const QString &db_id, const QString &, bool record)
{
    const auto id = idOf(db_id);
    return id && appDatabase().deleteTemplate(*id, record);
}

int CacheDBUtil::updateTemplate(qint64 id, qint64 customized, const TemplateUpdate &update)
{
    TemplatesCompanion row;
    row.title = update.title;
    if (update.filePath) {
        const QFileInfo file(*update.filePath);
        row.fileDir = file.path();
        row.fileName = file.fileName();
    }
    row.fileBookmark = update.fileBookmark;
    row.timestamp = update.timestamp.value_or(TimeUtil::now_timestamp());
    row.width = update.width;
    row.height = update.height;
    row.saveNet = update.saveNet;
    row.saveNetErrorTimes = update.saveNetErrorTimes;
    row.netId = update.netId;
    row.customized = customized;
    return appDatabase().updateTemplate(id, row);
}

int CacheDBUtil::updateTemplateSaveNet(const QString &db_id, qint64 state)
{
    const auto id = idOf(db_id);
    if (!id)
        return -1;
    TemplatesCompanion row;
    row.saveNet = state;
    row.timestamp = TimeUtil::now_timestamp();
    return appDatabase().updateTemplate(*id, row);
}

int CacheDBUtil::updateTemplateTitle(const QString &db_id, const QString &filePath, qint64 state, const QString &title)
{
    const auto id = idOf(db_id);
    if (!id)
        return -1;
    const QFileInfo file(filePath);
    TemplatesCompanion row;
    row.title = title;
    row.fileDir = file.path();
    row.fileName = file.fileName();
    row.saveNet = state;
    row.timestamp = TimeUtil::now_timestamp();
    return appDatabase().updateTemplate(*id, row);
}

std::optional<TemplateBean> CacheDBUtil::queryOneTemplateFile(const QString &dir, bool internal, const QString &name)
{
    const auto rows = appDatabase().queryTemplateFile(dir, internal, name);
    if (!rows || rows->size() != 1)
        return std::nullopt;
    return changeTemplate(rows->first());
}

QList<TemplateBean> CacheDBUtil::querySaveNetTemplates()
{
    QList<TemplateBean> beans;
    for (const Template &row : appDatabase().querySaveNetTemplates().value_or(QList<Template>())) {
        TemplateBean bean = changeTemplate(row);
        if (!bean.localFileError)
            beans.append(std::move(bean));
    }
    return beans;
}

namespace {

struct DeletableRows {
    QList<Template> rows;
    QString refusal; // why the database would not let them go; empty when it would
};

// The application's own rows, and whether the database would let them all go (a transaction rolled back).
// Files go only after this, so a database that refuses never keeps rows whose files are gone.
DeletableRows deletableRows(bool record)
{
    const auto rows = CacheDBUtil::appDatabase().queryAllTemplates(record);
    if (!rows)
        return {{}, QStringLiteral("cannot read the rows of ") + AppDatabase::table(record)};
    QList<qint64> ids;
    for (const Template &row : *rows)
        ids.append(row.id);
    const RowsDeleted trial = CacheDBUtil::appDatabase().deleteAllTemplates(ids, record, AppDatabase::Deletion::trial);
    return {*rows, trial.error};
}

} // namespace

int CacheDBUtil::deleteTemplateDirectory(bool record)
{
    if (const QString refusal = deletableRows(record).refusal; !refusal.isEmpty()) {
        qWarning().noquote() << "the template folder is kept: the database will not delete its rows:" << refusal;
        return 0;
    }
    return CacheHelper::deleteDataDirectory(templatePath(record));
}

DeleteAllResult CacheDBUtil::deleteDataTemplateTable(bool record)
{
    DeleteAllResult result;
    const DeletableRows deletable = deletableRows(record);
    if (!deletable.refusal.isEmpty()) {
        result.error = deletable.refusal;
        qWarning().noquote() << "no template deleted: the database refuses:" << result.error;
        return result;
    }
    QList<qint64> gone;
    for (const Template &row : deletable.rows) {
        const QString path = joined(row.fileDir, row.fileName);
        CacheHelper::deleteFile(path);
        if (QFileInfo::exists(path))
            ++result.keptRows;
        else
            gone.append(row.id);
    }
    const RowsDeleted deleted = appDatabase().deleteAllTemplates(gone, record);
    result.deletedRows = deleted.rows;
    result.error = deleted.error;
    if (!deleted.ok())
        qWarning().noquote() << "the rows of deleted templates are kept:" << deleted.error;
    return result;
}

QStringList CacheDBUtil::stringToList(const QString &text)
{
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char(','));
}
