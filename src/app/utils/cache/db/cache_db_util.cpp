#include <QCoreApplication>
#include "app/utils/cache/db/cache_db_util.h"

#include "app/bean/template_file.h"
#include "app/net/net_string_null_extension.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/cache/folder_sync.h"
#include "app/utils/macos_file_util.h"
#include "app/utils/share_util.h"
#include "app/utils/time_util.h"
#include "async/future_await.h"
#include "async/handed_back.h"
#include "json_input/json_input.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcTemplates, "tagwell.templates")

namespace {

std::unique_ptr<AppDatabase> &database()
{
    static std::unique_ptr<AppDatabase> db;
    return db;
}

using Json = nlohmann::ordered_json;

std::optional<qint64> idOf(const QString &db_id)
{
    return db_id.isEmpty() ? std::nullopt : std::optional<qint64>(NetStringNullExtension::toInt(db_id));
}

QString joined(const QString &dir, const QString &name)
{
    return QDir(dir).filePath(name);
}

// The files SQLite keeps beside a database while it writes.
const QStringList &companionEndings()
{
    static const QStringList endings = {QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")};
    return endings;
}

// Where a rebuild makes the new database before it moves in.
QString rebuiltPath()
{
    return joined(CacheDBUtil::dbPath(), QLatin1String(CacheDBUtil::fileName)) + QStringLiteral(".rebuilt");
}

QString outsideListPath()
{
    return joined(CacheDBUtil::dbPath(), QLatin1String(CacheDBUtil::outsideListName));
}

// One of our small list files; an empty list when there is none (one that cannot be read is kept aside and
// the user told).
Json readList(const QString &path)
{
    return CacheHelper::readOwnJson(path, Json::array(), QStringLiteral("label list"));
}

bool writeList(const QString &path, const Json &list)
{
    const QByteArray bytes = QByteArray::fromStdString(list.dump());
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    if (writeWhole(path, bytes))
        return true;
    qCWarning(lcTemplates).noquote() << path << "could not be written";
    return false;
}

QString textOf(const Json &entry, const char *key)
{
    const auto found = entry.is_object() ? entry.find(key) : entry.end();
    return found != entry.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

// The labels kept outside the template folder, as the database's rows name them now.
void rememberOutsideLabels()
{
    const auto rows = CacheDBUtil::appDatabase().queryOutsideTemplates();
    if (!rows)
        return;
    Json list = Json::array();
    for (const Template &row : *rows)
        list.push_back({{"title", row.title.toStdString()},
                        {"path", QDir::cleanPath(joined(row.fileDir, row.fileName)).toStdString()}});
    (void)writeList(outsideListPath(), list);
}

// Whether a process still writes the file: writeWhole holds a lock on its temporary file while it lives.
bool heldByAWriter(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return true;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// On a file system without unnamed files, a store written by a process that was ended before its rename
// leaves a temporary copy beside it: the store's name and six more letters. No writer holds it any more.
void removeLeftTemporaries(const QString &folder, const QRegularExpression &names)
{
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!names.match(files.fileName()).hasMatch() || heldByAWriter(path))
            continue;
        if (QFile::remove(path))
            qCInfo(lcTemplates).noquote() << "removed" << path << "left by a write that was cut short";
    }
}

void removeLeftTemporaries()
{
    static const QRegularExpression stores(QStringLiteral("^.+\\.(tqz|json|db)\\.[A-Za-z0-9]{6}$"));
    for (const QString &folder : {CacheHelper::filePath(), CacheDBUtil::dbPath(), CacheDBUtil::templatePath(false),
                                  CacheDBUtil::templatePath(true)})
        removeLeftTemporaries(folder, stores);
    // Beside a label kept elsewhere, only that label's own temporary copies: the folder is the user's.
    for (const Json &entry : readList(outsideListPath())) {
        const QFileInfo label(textOf(entry, "path"));
        if (label.fileName().endsWith(QLatin1String(ShareUtil::templateSuffix)))
            removeLeftTemporaries(label.path(),
                                  QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(label.fileName()) +
                                                     QStringLiteral("\\.[A-Za-z0-9]{6}$")));
    }
}

// Whether the folders hold no label and no print record, and no label is known outside them.
bool noLabelAnywhere()
{
    for (bool record : {false, true}) {
        QDirIterator files(CacheDBUtil::templatePath(record),
                           {QStringLiteral("*") + QLatin1String(ShareUtil::templateSuffix)}, QDir::Files);
        if (files.hasNext())
            return false;
    }
    return !QFileInfo::exists(outsideListPath());
}

// Whether SQLite can use the database as the application does: opened read-write, so that the journal of a
// write cut short is rolled back first, and found whole by its check.
bool passesItsCheck(const QString &path)
{
    const QString connection = QStringLiteral("template-database-check");
    bool whole = false;
    {
        QSqlDatabase check = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        check.setDatabaseName(path);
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
    if (!QFile::exists(path))
        return false;
    if (!passesItsCheck(path))
        return true;
    // Only now: a rolled-back journal may have put the first page back.
    QFile file(path);
    static const QByteArray header("SQLite format 3", 16); // with its closing zero byte
    return !file.open(QIODevice::ReadOnly) || file.read(header.size()) != header;
}

TemplatesCompanion companionOf(const Template &row)
{
    TemplatesCompanion companion = TemplatesCompanion::insert(
        row.title, row.fileDir, row.fileName, row.fileBookmark, row.fileInternal, row.timestamp, row.width,
        row.height, row.saveNet, row.netId, row.customized);
    companion.id = row.id;
    companion.saveNetErrorTimes = row.saveNetErrorTimes;
    return companion;
}

// The row of a template file no row names. A file that cannot be read still gets its row, so the lists
// show it (and offer its deletion) as they show any unreadable template. `listedTitle`, when given, is the
// title the label was last listed under: a label kept outside the template folder keeps its file's name and
// the title inside it through a rename, so neither tells its title.
// The row links to a cloud template only by the cloud id the file holds: a label whose file knows none
// never reached the cloud, and is uploaded as a new template, whatever the account holds of its title.
TemplatesCompanion rowOfFile(const QFileInfo &info, const QString &listedTitle = QString())
{
    const TemplateFile::ReadResult read = TemplateFile::read(info.filePath());
    QString title = info.completeBaseName();
    double width = 0;
    double height = 0;
    qint64 customized = 0;
    QString netId;
    qint64 saveNet = 0;
    qint64 timestamp = info.lastModified().toMSecsSinceEpoch();
    if (const auto &bean = read.bean) {
        if (!bean->title.isEmpty())
            title = bean->title;
        width = bean->width;
        height = bean->height;
        customized = bean->customized;
        netId = bean->id;
        saveNet = netId.isEmpty() ? 0 : bean->db_saveNet;
        if (bean->db_ctimestamp > 0)
            timestamp = bean->db_ctimestamp;
    }
    if (!listedTitle.isEmpty())
        title = listedTitle;
    return TemplatesCompanion::insert(title, info.path(), info.fileName(), QString(),
                                      CacheHelper::internalFilePath(info.filePath()), timestamp, width, height,
                                      saveNet, netId, customized);
}

// The rows of a rebuilt table: every row the damaged file still holds whose template file is there (wherever
// it lies), then a row for each file of the table's folder that none of them names.
// The labels kept outside the template folder join them from the list beside the database, for when the old
// rows cannot be read. Every label the old rows or that list name whose file is gone is named in `missing`.
QList<TemplatesCompanion> rebuiltRows(const QString &damaged, bool record, QStringList &missing)
{
    QList<TemplatesCompanion> rows;
    QSet<QString> named;
    for (const Template &row : AppDatabase::salvageRows(damaged, record)) {
        const QString path = QDir::cleanPath(joined(row.fileDir, row.fileName));
        if (row.fileBookmark.isEmpty() && !QFileInfo(path).isFile()) {
            if (!record)
                missing.append(row.title);
            named.insert(path);
            continue;
        }
        named.insert(path);
        rows.append(companionOf(row));
    }
    QDirIterator files(CacheDBUtil::templatePath(record),
                       {QStringLiteral("*") + QLatin1String(ShareUtil::templateSuffix)}, QDir::Files);
    while (files.hasNext()) {
        const QString path = QDir::cleanPath(files.next());
        if (!named.contains(path))
            rows.append(rowOfFile(files.fileInfo()));
        named.insert(path);
    }
    if (record)
        return rows;
    for (const Json &entry : readList(outsideListPath())) {
        const QString path = QDir::cleanPath(textOf(entry, "path"));
        if (path.isEmpty() || named.contains(path))
            continue;
        named.insert(path);
        const QFileInfo file(path);
        if (file.isFile())
            rows.append(rowOfFile(file, textOf(entry, "title")));
        else
            missing.append(textOf(entry, "title").isEmpty() ? file.completeBaseName() : textOf(entry, "title"));
    }
    return rows;
}

QString reportPath(const QString &fresh)
{
    return fresh + QStringLiteral(".json");
}

// What a rebuild did, kept beside the database until the user was told (rebuildTold), so that a start that
// finishes a rebuild another start began, or that follows a start ended before its notice showed, says it.
Json reportJson(const CacheDBUtil::Rebuild &report)
{
    Json missing = Json::array();
    for (const QString &title : report.missing)
        missing.push_back(title.toStdString());
    return {{"keptAs", report.keptAs.toStdString()},
            {"templates", report.templates},
            {"records", report.records},
            {"missing", std::move(missing)}};
}

CacheDBUtil::Rebuild reportOf(const Json &json)
{
    CacheDBUtil::Rebuild report;
    report.keptAs = textOf(json, "keptAs");
    const auto count = [&json](const char *key) {
        const auto found = json.is_object() ? json.find(key) : json.end();
        return found != json.end() && found->is_number_integer() ? int(std::clamp<qint64>(found->get<qint64>(), 0, INT_MAX)) : 0;
    };
    report.templates = count("templates");
    report.records = count("records");
    if (const auto found = json.is_object() ? json.find("missing") : json.end(); found != json.end() && found->is_array())
        for (const Json &title : *found)
            if (title.is_string())
                report.missing.append(QString::fromStdString(title.get<std::string>()));
    return report;
}

std::optional<CacheDBUtil::Rebuild> &rebuildReport()
{
    static std::optional<CacheDBUtil::Rebuild> report;
    return report;
}

// The report of a rebuild whose database has moved in and that the user has not been told of yet.
std::optional<CacheDBUtil::Rebuild> untoldRebuild(const QString &fresh)
{
    if (QFile::exists(fresh) || !QFile::exists(reportPath(fresh)))
        return std::nullopt;
    QFile file(reportPath(fresh));
    return reportOf(file.open(QIODevice::ReadOnly) ? JsonInput::parse(file.readAll()) : Json());
}

// Moves the whole new database in once the damaged one has gone aside; its report stays for the notice.
void finishRebuild(const QString &path, const QString &fresh)
{
    for (const QString &ending : companionEndings())
        if (QFile::exists(path + ending))
            CacheHelper::keepAside(path + ending, QStringLiteral("template database journal"));
    if (!QFile::rename(fresh, path)) {
        qCWarning(lcTemplates) << "the rebuilt template database could not be moved to" << path;
        return;
    }
    syncFolder(CacheDBUtil::dbPath());
    const CacheDBUtil::Rebuild report = untoldRebuild(fresh).value_or(CacheDBUtil::Rebuild{});
    qCInfo(lcTemplates) << "rebuilt" << report.templates << "templates and" << report.records << "print records";
    if (!report.missing.isEmpty())
        qCWarning(lcTemplates).noquote() << "labels not found again:" << report.missing.join(QStringLiteral(", "));
}

// Builds the new database beside the damaged one in one transaction, and only once it is whole moves the
// damaged one aside (its journal and the like with it: they belong to it alone) and the new one in. A process
// killed while building leaves the damaged file in place, so the next start rebuilds again; one killed
// between the two moves leaves the whole new file, which the next start moves in (finishRebuild).
void rebuild(const QString &path, const QString &fresh)
{
    for (const QString &ending : QStringList{QString()} + companionEndings())
        CacheHelper::deleteFile(fresh + ending);
    QStringList missing;
    const QList<TemplatesCompanion> templates = rebuiltRows(path, false, missing);
    QStringList missingRecords;
    const QList<TemplatesCompanion> records = rebuiltRows(path, true, missingRecords);
    bool built = false;
    {
        AppDatabase database(fresh);
        built = database.insertAll(templates, records);
    }
    if (!built) {
        qCWarning(lcTemplates) << "the template database could not be rebuilt; it is left as it is";
        return;
    }
    syncFolder(CacheDBUtil::dbPath());
    const QString aside = path + QStringLiteral(".unreadable-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    CacheDBUtil::Rebuild report{aside, int(templates.size()), int(records.size()), missing};
    if (!writeWhole(reportPath(fresh), QByteArray::fromStdString(reportJson(report).dump()))) {
        qCWarning(lcTemplates) << "the template database could not be rebuilt; it is left as it is";
        return;
    }
    if (!QFile::rename(path, aside)) {
        qCWarning(lcTemplates).noquote() << "template database" << path << "is unreadable and could not be moved aside";
        return;
    }
    qCWarning(lcTemplates).noquote() << "template database" << path << "was unreadable and is kept as" << aside;
    for (const QString &ending : companionEndings())
        if (QFile::exists(path + ending) && !QFile::rename(path + ending, aside + ending))
            qCWarning(lcTemplates) << "could not move" << path + ending << "aside";
    finishRebuild(path, fresh);
}

// A save cut short after it wrote a new label's file and before its row leaves a file no row names; its row
// is made from the file at the next start, as a rebuild would make it, so the lists show the label and a
// label the file says is waiting is uploaded.
void adoptFilesWithoutRows(AppDatabase &database)
{
    for (bool record : {false, true}) {
        const auto rows = database.queryAllTemplates(record);
        if (!rows)
            continue;
        // By name: the folder holds each name once, and rows keep the folder as it was called when they
        // were written, which a support folder moved or reached through a link no longer matches.
        QSet<QString> named;
        for (const Template &row : *rows)
            named.insert(row.fileName);
        QDirIterator files(CacheDBUtil::templatePath(record),
                           {QStringLiteral("*") + QLatin1String(ShareUtil::templateSuffix)}, QDir::Files);
        while (files.hasNext()) {
            const QString path = files.next();
            if (named.contains(files.fileName()))
                continue;
            if (database.insertTemplate(rowOfFile(files.fileInfo()), record))
                qCInfo(lcTemplates).noquote() << "took up" << path << "whose row a cut-short save never wrote";
            else
                qCWarning(lcTemplates).noquote() << "no row could be made for" << path;
        }
    }
}

} // namespace

void CacheDBUtil::init()
{
    for (const QString &folder : {dbPath(), templatePath(false), templatePath(true)})
        CacheHelper::createDirectory(folder);
    const QString path = joined(dbPath(), QLatin1String(fileName));
    const QString fresh = rebuiltPath();
    // A rebuild ended after the damaged file went aside: the new file is whole and only has to move in, once
    // nothing of the damaged one is left beside its name.
    if (!QFile::exists(path) && QFile::exists(fresh))
        finishRebuild(path, fresh);
    if (damagedDatabase(path)) {
        // A first start ended while it made the database leaves it empty: there is nothing to rebuild it from
        // and nothing to keep, so it is made again as at any first start.
        if (QFileInfo(path).size() == 0 && noLabelAnywhere()) {
            qCInfo(lcTemplates) << "the template database of a first start that was cut short is made again";
            for (const QString &ending : QStringList{QString()} + companionEndings())
                CacheHelper::deleteFile(path + ending);
        } else {
            rebuild(path, fresh);
        }
    }
    rebuildReport() = untoldRebuild(fresh);
    removeLeftTemporaries();
    database() = std::make_unique<AppDatabase>(path);
    adoptFilesWithoutRows(*database());
    // The connection must close while the application and its SQL driver still exist; a static
    // destroyed after them would call into an unloaded driver.
    static const bool closesWithTheApplication = [] {
        qAddPostRoutine([] { database().reset(); });
        return true;
    }();
    Q_UNUSED(closesWithTheApplication);
}

bool CacheDBUtil::recordCloudLink(const QString &db_id, const QString &netId, qint64 uploadedTimestamp, bool uploaded)
{
    const auto id = idOf(db_id);
    const auto row = id ? appDatabase().queryTemplate(*id, QString()) : std::nullopt;
    if (!row || !row->fileInternal || !row->fileBookmark.isEmpty() || netId.isEmpty())
        return false;
    const QString path = joined(row->fileDir, row->fileName);
    // The file as it lies, every member kept: only the link changes.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString why;
    Json document = JsonInput::parse(file.readAll(), &why);
    file.close();
    if (!document.is_object()) {
        qCWarning(lcTemplates).noquote() << "the cloud id of" << path << "is not written into it:" << why;
        return false;
    }
    document["id"] = netId.toStdString();
    // A file saved again since the upload began holds an edit the cloud has not seen yet.
    const auto saved = document.find("db_ctimestamp");
    if (uploaded && saved != document.end() && saved->is_number_integer() && saved->get<qint64>() == uploadedTimestamp)
        document["db_saveNet"] = 2;
    if (!writeWhole(path, QByteArray::fromStdString(document.dump()))) {
        qCWarning(lcTemplates).noquote() << "the cloud id of" << path << "could not be written into it";
        return false;
    }
    return true;
}

std::optional<CacheDBUtil::Rebuild> CacheDBUtil::takeRebuild()
{
    return std::exchange(rebuildReport(), std::nullopt);
}

void CacheDBUtil::rebuildTold()
{
    const QString report = reportPath(rebuiltPath());
    if (QFile::exists(report))
        CacheHelper::deleteFile(report);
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
    takeRow(bean, row, record);
    return bean;
}

void CacheDBUtil::takeRow(TemplateBean &bean, const Template &row, bool record)
{
    const QString path = joined(row.fileDir, row.fileName);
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

QFuture<QList<TemplateBean>> CacheDBUtil::queryTemplatesOnWorkers(const TemplateQuery &query, int offset)
{
    const std::optional<QList<Template>> rows = appDatabase().queryTemplates(query, offset);
    // Named before the await: GCC 12 destroys a lambda written inside an awaited expression twice.
    const std::function<TemplateBean(const Template &)> decode = [record = query.record](const Template &row) {
        return changeTemplate(row, record);
    };
    QFuture<QList<TemplateBean>> beans = mapHandedBack(rows.value_or(QList<Template>()), decode);
    co_return co_await exclusively(std::move(beans));
}

qint64 CacheDBUtil::queryTemplateTotalPage(const TemplateQuery &query)
{
    return appDatabase().queryTemplateTotalPage(query).value_or(1);
}

std::optional<qint64> CacheDBUtil::insertTemplate(const QString &filePath, const QString &title, double width,
                                                  double height, const TemplateInsert &values)
{
    const QFileInfo file(filePath);
    const bool internal = CacheHelper::internalFilePath(filePath);
    const std::optional<qint64> id = appDatabase().insertTemplate(
        TemplatesCompanion::insert(title, file.path(), file.fileName(), values.fileBookmark, internal,
                                   values.timestamp.value_or(TimeUtil::now_timestamp()), width, height, values.saveNet,
                                   values.netId, values.customized.value_or(0)),
        values.record);
    if (id && !internal && !values.record)
        rememberOutsideLabels();
    return id;
}

bool CacheDBUtil::deleteTemplate(const QString &db_id, const QString &, bool record)
{
    const auto id = idOf(db_id);
    const bool deleted = id && appDatabase().deleteTemplate(*id, record);
    if (deleted && !record)
        rememberOutsideLabels();
    return deleted;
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
    const int changed = appDatabase().updateTemplate(id, row);
    if (changed > 0 && (update.filePath || update.title))
        rememberOutsideLabels();
    return changed;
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
    const int changed = appDatabase().updateTemplate(*id, row);
    if (changed > 0)
        rememberOutsideLabels();
    return changed;
}

std::optional<Template> CacheDBUtil::queryOneTemplateFile(const QString &dir, bool internal, const QString &name)
{
    const auto rows = appDatabase().queryTemplateFile(dir, internal, name);
    if (!rows || rows->size() != 1)
        return std::nullopt;
    return rows->first();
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

// The application's own rows but those spared, and whether the database would let them all go (a
// transaction rolled back). Files go only after this, so a database that refuses never keeps rows whose
// files are gone.
DeletableRows deletableRows(bool record, const QList<qint64> &spare)
{
    const auto rows = CacheDBUtil::appDatabase().queryAllTemplates(record);
    if (!rows)
        return {{}, QStringLiteral("cannot read the rows of ") + AppDatabase::table(record)};
    QList<Template> going;
    QList<qint64> ids;
    for (const Template &row : *rows) {
        if (spare.contains(row.id))
            continue;
        going.append(row);
        ids.append(row.id);
    }
    const RowsDeleted trial = CacheDBUtil::appDatabase().deleteAllTemplates(ids, record, AppDatabase::Deletion::trial);
    return {going, trial.error};
}

} // namespace

int CacheDBUtil::deleteTemplateDirectory(bool record, const QList<qint64> &spare)
{
    if (const QString refusal = deletableRows(record, spare).refusal; !refusal.isEmpty()) {
        qWarning().noquote() << "the template folder is kept: the database will not delete its rows:" << refusal;
        return 0;
    }
    // A spared row's file name is spared wherever the row says its folder is: sparing one file too many
    // costs nothing, deleting a kept label's file would lose it.
    QSet<QString> spared;
    if (!spare.isEmpty()) {
        const auto rows = appDatabase().queryAllTemplates(record);
        if (!rows) {
            qWarning().noquote() << "the template folder is kept: the labels to keep cannot be read";
            return 0;
        }
        for (const Template &row : *rows)
            if (spare.contains(row.id))
                spared.insert(row.fileName);
    }
    if (spared.isEmpty())
        return CacheHelper::deleteDataDirectory(templatePath(record));
    int failed = 0;
    const QDir dir(templatePath(record));
    for (const QFileInfo &entry :
         dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        if (spared.contains(entry.fileName()))
            continue;
        const bool gone = entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
                                                              : QFile::remove(entry.filePath());
        if (!gone) {
            qWarning().noquote() << "could not delete" << entry.filePath();
            ++failed;
        }
    }
    return failed;
}

DeleteAllResult CacheDBUtil::deleteDataTemplateTable(bool record, const QList<qint64> &spare)
{
    DeleteAllResult result;
    const DeletableRows deletable = deletableRows(record, spare);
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
