/*
 * Stores label rows in a SQLite file with two tables of the same columns, chosen by the `record`
 * flag, and answers filtered, paged and counted queries on them. Queries and edits call open()
 * first, which connects once and brings an older file to the current schema in one transaction.
 * The column list drives both table creation and the SELECT lists, and rowOf() reads results by
 * position in that same order. Failures come back as no value, false, -1 or a reason, so callers
 * can tell many of them from an empty result. Salvage stands apart: it opens its own connection
 * and steps over the parts of a table that SQLite cannot read.
 */
#include "app/utils/cache/db/app_database.h"

#include <QAtomicInt>
#include <QLoggingCategory>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>
#include <utility>

Q_LOGGING_CATEGORY(lcDatabase, "tagwell.db")

namespace {

struct Column {
    const char *name;
    // As the table declares it.
    const char *declared;
    // "text", "integer" or "real": the kind the migration's fallbacks and resets go by.
    const char *kind;
};

// The order is a contract with rowOf(), which reads by index: "title" is 1 and "customized" is 12.
// A column put in the middle shifts every later index there. A new column also needs an entry in
// migrate(), since this list alone creates tables only in files at version 0.
constexpr Column columns[] = {
    {"id", "INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT", "integer"},
    {"title", "TEXT NOT NULL", "text"},
    {"fileDir", "TEXT NOT NULL", "text"},
    {"fileName", "TEXT NOT NULL", "text"},
    {"fileBookmark", "TEXT NOT NULL", "text"},
    {"fileInternal", "INTEGER NOT NULL", "integer"},
    {"timestamp", "INTEGER NOT NULL", "integer"},
    {"width", "REAL NOT NULL", "real"},
    {"height", "REAL NOT NULL", "real"},
    {"saveNet", "INTEGER NOT NULL", "integer"},
    {"saveNetErrorTimes", "INTEGER NOT NULL", "integer"},
    {"netId", "TEXT NOT NULL", "text"},
    {"customized", "INTEGER NULL", "integer"},
};

// A name that is not in the list is a programming error and ends the program, so the reference
// returned is always valid.
const Column &columnNamed(const char *name)
{
    for (const Column &column : columns)
        if (qstrcmp(column.name, name) == 0)
            return column;
    qFatal("no column %s", name);
}

QString createStatement(const QString &table)
{
    QStringList parts;
    for (const Column &column : columns)
        parts << QStringLiteral("\"%1\" %2").arg(QLatin1String(column.name), QLatin1String(column.declared));
    return QStringLiteral("CREATE TABLE IF NOT EXISTS \"%1\" (%2)").arg(table, parts.join(QStringLiteral(", ")));
}

// Names are listed instead of using "*", because ALTER TABLE appends columns at the end: in a
// migrated file "fileBookmark" stands after the older columns, and positions would no longer fit
// rowOf(). The text is built once, on first use.
const QString &selectColumns()
{
    static const QString list = [] {
        QStringList names;
        for (const Column &column : columns)
            names << QStringLiteral("\"%1\"").arg(QLatin1String(column.name));
        return names.join(QStringLiteral(", "));
    }();
    return list;
}

// Expects a row selected with selectColumns(). A NULL in "customized" reads as 0.
Template rowOf(const QSqlQuery &query)
{
    Template row;
    row.id = query.value(0).toLongLong();
    row.title = query.value(1).toString();
    row.fileDir = query.value(2).toString();
    row.fileName = query.value(3).toString();
    row.fileBookmark = query.value(4).toString();
    row.fileInternal = query.value(5).toLongLong() != 0;
    row.timestamp = query.value(6).toLongLong();
    row.width = query.value(7).toDouble();
    row.height = query.value(8).toDouble();
    row.saveNet = query.value(9).toLongLong();
    row.saveNetErrorTimes = query.value(10).toLongLong();
    row.netId = query.value(11).toString();
    row.customized = query.value(12).toLongLong();
    return row;
}

// A filter as SQL with its bound values.
struct Condition {
    // Each "?" in `parts` takes its value from `values` by position, so both lists must grow in
    // the same order.
    QStringList parts;
    QVariantList values;

    QString where() const
    {
        // No parts give an empty text, so the result can be appended to any statement. The leading
        // space separates it from the table name.
        return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
    }
};

// LIKE treats "%" and "_" as wildcards; the searched text is taken as it stands.
QString likeContaining(const QString &text)
{
    QString escaped = text;
    // The backslash is escaped first; done later, it would double the ones added for "%" and "_".
    // The text 5%_a ends up as %5\%\_a%, which matches those four characters anywhere in a title.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

Condition conditionOf(const TemplateQuery &query)
{
    Condition condition;
    if (!query.title.isEmpty()) {
        const QString like = QStringLiteral("\"title\" LIKE ? ESCAPE '\\'");
        bool number = false;
        const double value = query.title.trimmed().toDouble(&number);
        if (number && std::isfinite(value)) {
            // The brackets are needed because the parts are joined with AND, which binds tighter
            // than OR. Without them a row of matching width would slip past the date filter.
            condition.parts << QStringLiteral("(%1 OR \"width\" = ? OR \"height\" = ?)").arg(like);
            condition.values << likeContaining(query.title) << value << value;
        } else {
            condition.parts << like;
            condition.values << likeContaining(query.title);
        }
    }
    if (query.timestamp_start) {
        condition.parts << QStringLiteral("\"timestamp\" >= ?");
        condition.values << *query.timestamp_start;
    }
    if (query.timestamp_end) {
        condition.parts << QStringLiteral("\"timestamp\" <= ?");
        // The upper bound is moved on by endOfDayMs, so rows saved after the given moment but
        // within that span still match.
        condition.values << *query.timestamp_end + AppDatabase::endOfDayMs;
    }
    // A filter set to 0 still applies, since the test is whether a value was given. A NULL in the
    // column equals neither 0 nor 1, which is why resetColumn() clears NULLs after a migration.
    if (query.customized) {
        condition.parts << QStringLiteral("\"customized\" = ?");
        condition.values << *query.customized;
    }
    return condition;
}

// On success the query stands before its first row, so a caller that wants a result must still
// call next(). On failure the reason stays in the query's lastError().
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values = {})
{
    if (!query.prepare(sql)) {
        qCWarning(lcDatabase).noquote() << "cannot prepare" << sql << ":" << query.lastError().text();
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        qCWarning(lcDatabase).noquote() << "statement failed" << sql << ":" << query.lastError().text();
        return false;
    }
    return true;
}

// Qt keeps connection names for the whole process, and adding a name twice replaces the first
// connection. The counter gives every object and every salvage a name of its own.
QAtomicInt connectionCounter;

bool insertRow(QSqlQuery &query, const TemplatesCompanion &row, bool record)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    // Names, marks and values are gathered in one pass, so the third mark takes the third column's
    // value. Columns the companion does not yield are left to SQLite, which hands out the id when
    // none is given.
    for (const auto &[name, value] : row.columns()) {
        names << QStringLiteral("\"%1\"").arg(name);
        marks << QStringLiteral("?");
        values << value;
    }
    return run(query,
               QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                   .arg(AppDatabase::table(record), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               values);
}

// A row read by column name, so that a file of an older schema reads too.
Template namedRowOf(const QSqlQuery &query)
{
    const QSqlRecord fields = query.record();
    const auto value = [&](const char *name) {
        const int at = fields.indexOf(QLatin1String(name));
        // A column the file lacks gives an invalid QVariant, which converts to 0 or an empty text.
        // A table without "customized" therefore reads as 0 there instead of failing.
        return at < 0 ? QVariant() : query.value(at);
    };
    Template row;
    row.id = value("id").toLongLong();
    row.title = value("title").toString();
    row.fileDir = value("fileDir").toString();
    row.fileName = value("fileName").toString();
    row.fileBookmark = value("fileBookmark").toString();
    row.fileInternal = value("fileInternal").toLongLong() != 0;
    row.timestamp = value("timestamp").toLongLong();
    row.width = value("width").toDouble();
    row.height = value("height").toDouble();
    row.saveNet = value("saveNet").toLongLong();
    row.saveNetErrorTimes = value("saveNetErrorTimes").toLongLong();
    row.netId = value("netId").toString();
    row.customized = value("customized").toLongLong();
    return row;
}

// The row next to `from` in the direction asked; none at the end, an error where SQLite cannot read on.
struct Probe {
    // No row with `failed` false means the table ends in that direction; with `failed` true
    // nothing is known about what lies beyond.
    std::optional<Template> row;
    bool failed = false;
};

// The comparison is strict, so passing the id of the last row read moves on to its neighbour.
// Errors are returned without a log line, because salvage meets them over and over on a damaged
// file.
Probe probe(QSqlDatabase &db, const QString &table, qint64 from, bool upward)
{
    QSqlQuery query(db);
    query.setForwardOnly(true);
    const QString sql = QStringLiteral("SELECT * FROM \"%1\" WHERE \"id\" %2 ? ORDER BY \"id\" %3 LIMIT 1")
                            .arg(table, upward ? QStringLiteral(">") : QStringLiteral("<"),
                                 upward ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    if (!query.prepare(sql))
        return {std::nullopt, true};
    query.addBindValue(from);
    if (!query.exec())
        return {std::nullopt, true};
    if (query.next())
        return {namedRowOf(query), false};
    // next() gives false both at the end and on a read error; only lastError() tells the two
    // apart.
    return {std::nullopt, query.lastError().isValid()};
}

} // namespace

// Nothing is opened here. The file is first touched by open(), which the other methods call
// themselves.
AppDatabase::AppDatabase(QString path)
    : path_(std::move(path)),
      connection_(QStringLiteral("tagwell-templates-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

AppDatabase::~AppDatabase()
{
    if (QSqlDatabase::contains(connection_)) {
        // The handle lives only for this statement, because removeDatabase() wants no handle left
        // in use. The false argument keeps Qt from opening a closed connection just to close it.
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

bool AppDatabase::open()
{
    if (opened_)
        return true;
    // The name stays registered after a failed attempt, so a retry picks up the same connection
    // instead of adding it again.
    QSqlDatabase db = QSqlDatabase::contains(connection_) ? QSqlDatabase::database(connection_, false)
                                                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
    db.setDatabaseName(path_);
    if (!db.open()) {
        qCWarning(lcDatabase).noquote() << "cannot open" << path_ << ":" << db.lastError().text();
        return false;
    }
    qCInfo(lcDatabase).noquote() << "template database" << path_;
    QSqlQuery query(db);
    if (!run(query, QStringLiteral("PRAGMA user_version")) || !query.next()) {
        db.close();
        return false;
    }
    const int version = query.value(0).toInt();
    // Ends the version query, so that no read is still active when the migration commits or rolls
    // back.
    query.finish();
    // Any difference counts, a newer file included; migrate() refuses that one, and the file then
    // stays closed.
    if (version != schemaVersion) {
        // user_version is part of the file and follows the transaction, so the new columns and the
        // new number arrive together or not at all. A failed step skips the rest of the chain.
        if (!db.transaction() || !migrate(version) ||
            !run(query, QStringLiteral("PRAGMA user_version = %1").arg(schemaVersion)) || !db.commit()) {
            qCWarning(lcDatabase).noquote() << "could not bring" << path_ << "from version" << version << "to"
                                            << schemaVersion << "; the file is left as it was";
            db.rollback();
            db.close();
            return false;
        }
    }
    // Runs for files already at the current version too, and after the commit, so an index that
    // fails cannot undo a migration.
    addIndexes();
    // Set only once everything has worked, so after a failure the next call tries again from the
    // start.
    opened_ = true;
    return true;
}

void AppDatabase::addIndexes()
{
    // The lists read a page newest first, often of customised labels only, and count what they list: without
    // an index every page sorts the whole table. An index changes nothing a reader of the file relies on, so
    // it needs no schema version, and a file that cannot take one (read-only) is listed without it.
    static constexpr std::pair<const char *, const char *> indexes[] = {
        {"timestamp", "\"timestamp\""}, {"customized_timestamp", "\"customized\", \"timestamp\""}};
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    for (bool record : {false, true}) {
        for (const auto &[suffix, columns] : indexes) {
            // Index names share one namespace across the database, so the table's name is put in
            // front to keep the two tables' indexes apart.
            const QString name = table(record) + QLatin1Char('_') + QLatin1String(suffix);
            if (!query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS \"%1\" ON \"%2\" (%3)")
                                .arg(name, table(record), QLatin1String(columns))))
                qCInfo(lcDatabase).noquote() << "no index" << name << ":" << query.lastError().text();
        }
    }
}

// Runs inside the transaction open() began; returning false makes open() roll back whatever was
// done so far.
bool AppDatabase::migrate(int from)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // SQLite reports 0 for a file whose version was never set, as a new file is. The tables are
    // created in their current shape, so the column steps below are not needed.
    if (from == 0) {
        for (bool record : {false, true})
            if (!run(query, createStatement(table(record))))
                return false;
        return true;
    }
    if (from > schemaVersion) {
        qCWarning(lcDatabase) << "the file's schema version" << from << "is newer than this application's";
        return false;
    }
    // Each pair is the version that brought a column in. A file at version 1 gets both columns,
    // one at version 2 only "customized". A later column belongs at the end, with its own version.
    for (const auto &[version, name] : {std::pair{2, "fileBookmark"}, std::pair{3, "customized"}}) {
        if (from >= version)
            continue;
        const Column &column = columnNamed(name);
        for (bool record : {false, true}) {
            const QString t = table(record);
            if (!addColumn(t, QLatin1String(column.name), QLatin1String(column.declared), QLatin1String(column.kind)))
                return false;
            // Existing rows hold NULL in a column added without a default, such as "customized".
            // The reset makes that 0, so that a filter on 0 finds old rows. Its failure does not
            // stop the migration.
            resetColumn(t, QLatin1String(column.name), QLatin1String(column.kind));
        }
    }
    return true;
}

bool AppDatabase::addColumn(const QString &table, const QString &column, const QString &declared, const QString &type)
{
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    const QString plain = QStringLiteral("ALTER TABLE \"%1\" ADD COLUMN \"%2\" %3").arg(table, column, declared);
    // The declared form is tried first. SQLite accepts it for a column that may be NULL, but
    // refuses NOT NULL without a default, and the error text is what leads to the second form
    // below.
    if (query.exec(plain))
        return true;
    const QString error = query.lastError().text();
    if (!error.contains(QLatin1String("NOT NULL"))) {
        qCWarning(lcDatabase).noquote() << "statement failed" << plain << ":" << error;
        return false;
    }
    // A NOT NULL column cannot be added without a default; add it with its type's empty value.
    QString ending;
    if (type == QLatin1String("text"))
        ending = QStringLiteral(" TEXT NOT NULL DEFAULT \"\"");
    else if (type == QLatin1String("integer"))
        ending = QStringLiteral(" INTEGER NOT NULL DEFAULT 0");
    else if (type == QLatin1String("real"))
        ending = QStringLiteral(" REAL NOT NULL DEFAULT 0.0");
    else
        return true;
    // A column added this way keeps its default for good, unlike the same column in a newly
    // created file.
    return run(query, QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + column + ending);
}

void AppDatabase::resetColumn(const QString &table, const QString &column, const QString &type)
{
    QString value;
    if (type == QLatin1String("integer"))
        value = QStringLiteral(" = 0 ");
    else if (type == QLatin1String("real"))
        value = QStringLiteral(" = 0.0 ");
    else if (type == QLatin1String("text"))
        value = QStringLiteral(" = '' ");
    else
        return;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // For "customized" this reads UPDATE ... SET customized = 0 WHERE customized IS NULL. Rows
    // that already hold a value are not touched, so running it twice changes nothing more.
    const QString sql =
        QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + column + value + QStringLiteral("WHERE ") + column + QStringLiteral(" IS NULL");
    if (!query.exec(sql))
        qCInfo(lcDatabase).noquote() << "reset of" << table << column << "skipped:" << query.lastError().text();
}

// Since open() migrates first, this is the version after any upgrade, not the one the file came
// with.
std::optional<int> AppDatabase::userVersion()
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!run(query, QStringLiteral("PRAGMA user_version")) || !query.next())
        return std::nullopt;
    return query.value(0).toInt();
}

// The statement must select selectColumns() in that order, because rowOf() goes by position. No
// value means the query could not run; an empty list means it ran and matched nothing.
std::optional<QList<Template>> AppDatabase::selectRows(const QString &sql, const QVariantList &values)
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // Forward-only spares Qt from caching rows that are read once, in order.
    query.setForwardOnly(true);
    if (!run(query, sql, values))
        return std::nullopt;
    QList<Template> rows;
    while (query.next())
        rows.append(rowOf(query));
    return rows;
}

// The id wins when both are given, and with neither there is no query at all. A failed query and a
// row that does not exist both give no value here.
std::optional<Template> AppDatabase::queryTemplate(std::optional<qint64> id, const QString &netId)
{
    QString sql = QStringLiteral("SELECT %1 FROM \"template\" WHERE ").arg(selectColumns());
    QVariant value;
    if (id) {
        sql += QStringLiteral("\"id\" = ?");
        value = *id;
    } else if (!netId.isEmpty()) {
        // Several rows may share a cloud id. The latest timestamp comes first, and on a tie the
        // highest id, so the answer does not vary between calls.
        sql += QStringLiteral("\"netId\" = ? ORDER BY \"timestamp\" DESC, \"id\" DESC");
        value = netId;
    } else {
        return std::nullopt;
    }
    const auto rows = selectRows(sql, {value});
    if (!rows || rows->isEmpty())
        return std::nullopt;
    if (rows->size() > 1)
        qCInfo(lcDatabase).noquote() << rows->size() << "rows hold the cloud id" << netId
                                     << "; the most recently saved answers";
    return rows->first();
}

std::optional<QList<Template>> AppDatabase::queryTemplates(const TemplateQuery &query, int offset)
{
    const Condition condition = conditionOf(query);
    QVariantList values = condition.values;
    // LIMIT and OFFSET come last in the statement, so their values follow the filter's. The offset
    // counts rows, not pages, and a negative one is taken as 0.
    values << pageSize << qMax(0, offset);
    return selectRows(QStringLiteral("SELECT %1 FROM \"%2\"%3 ORDER BY \"timestamp\" DESC LIMIT ? OFFSET ?")
                          .arg(selectColumns(), table(query.record), condition.where()),
                      values);
}

std::optional<qint64> AppDatabase::queryTemplateTotal(const TemplateQuery &query)
{
    if (!open())
        return std::nullopt;
    // Built from the same condition as the list, so the count and the pages agree for one query.
    const Condition condition = conditionOf(query);
    QSqlQuery sql(QSqlDatabase::database(connection_, false));
    if (!run(sql, QStringLiteral("SELECT COUNT(*) FROM \"%1\"%2").arg(table(query.record), condition.where()),
             condition.values) ||
        !sql.next())
        return std::nullopt;
    return sql.value(0).toLongLong();
}

std::optional<qint64> AppDatabase::queryTemplateTotalPage(const TemplateQuery &query)
{
    const auto total = queryTemplateTotal(query);
    if (!total)
        return std::nullopt;
    // Rounds up: with a page size of 20, 20 rows give 1 page and 21 give 2. No rows give 1 page as
    // well, because -1 / 20 is cut to 0.
    return (*total - 1) / pageSize + 1;
}

std::optional<qint64> AppDatabase::insertTemplate(const TemplatesCompanion &row, bool record)
{
    if (!open())
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    // A savepoint rather than a transaction, so that a caller's own transaction may hold many inserts.
    if (!run(query, QStringLiteral("SAVEPOINT insert_template")))
        return std::nullopt;
    // A file is one label: a row already naming it (made from the file by a start while this save was cut
    // off between its file and its row, or left by a save over the same outside file) gives way to this one.
    // Files in the support folder go by name alone, as a start matches them.
    const bool inserted =
        (row.fileInternal.value_or(false)
             ? run(query, QStringLiteral("DELETE FROM \"%1\" WHERE \"fileInternal\" != 0 AND \"fileName\" = ?")
                              .arg(table(record)),
                   {row.fileName.value_or(QString())})
             : run(query,
                   QStringLiteral("DELETE FROM \"%1\" WHERE \"fileInternal\" = 0 AND \"fileDir\" = ? AND \"fileName\" = ?")
                       .arg(table(record)),
                   {row.fileDir.value_or(QString()), row.fileName.value_or(QString())})) &&
        insertRow(query, row, record);
    // Read before RELEASE, which runs on the same query object and would replace the insert's
    // result.
    const qint64 id = query.lastInsertId().toLongLong();
    // Outside a caller's transaction, releasing the savepoint commits. Inside one, the rows still
    // depend on the caller's commit.
    if (inserted && run(query, QStringLiteral("RELEASE insert_template")))
        return id;
    // ROLLBACK TO undoes the delete and the insert but leaves the savepoint open, so the RELEASE
    // after it is needed to close it. The row that was to be replaced is back afterwards.
    run(query, QStringLiteral("ROLLBACK TO insert_template"));
    run(query, QStringLiteral("RELEASE insert_template"));
    return std::nullopt;
}

// Both lists are written or neither is. Unlike insertTemplate(), this does not remove rows that
// already name the same file.
bool AppDatabase::insertAll(const QList<TemplatesCompanion> &templates, const QList<TemplatesCompanion> &records)
{
    if (!open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return false;
    bool inserted = true;
    {
        // The query lives in its own block so that it is destroyed before the commit or rollback.
        // After the first failed row the && skips the inserts that remain.
        QSqlQuery query(db);
        for (bool record : {false, true})
            for (const TemplatesCompanion &row : record ? records : templates)
                inserted = inserted && insertRow(query, row, record);
    }
    if (inserted && db.commit())
        return true;
    qCWarning(lcDatabase).noquote() << "the rows could not be written to" << path_ << ":" << db.lastError().text();
    db.rollback();
    return false;
}

QList<Template> AppDatabase::salvageRows(const QString &path, bool record)
{
    // Consecutive probes that fail before the rest of the table counts as lost: with the step doubling each
    // time, they reach past any id SQLite hands out.
    constexpr int maxFailedProbes = 63;
    const QString connection = QStringLiteral("tagwell-salvage-%1").arg(connectionCounter.fetchAndAddRelaxed(1));
    QList<Template> rows;
    {
        // The block makes sure the database handle and its queries are gone before
        // removeDatabase() below. If the file cannot be opened, the list is returned empty.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        if (db.open()) {
            const QString name = table(record);
            // `last` is the id of the highest row read so far, and `step` how far beyond it the
            // next probe starts. A step of 0 asks for the direct neighbour.
            qint64 last = 0;
            qint64 step = 0;
            int failed = 0;
            while (failed < maxFailedProbes) {
                const Probe next = probe(db, name, last + step, true);
                if (next.failed) {
                    // Stops before the doubled step added to `last` could exceed the largest
                    // 64-bit id.
                    if (step > std::numeric_limits<qint64>::max() / 2 - last)
                        break;
                    // With `last` at 10, failing probes start from 10, 11, 12, 14, 18 and so on,
                    // so a wide damaged stretch is crossed in few tries.
                    step = step == 0 ? 1 : step * 2;
                    ++failed;
                    continue;
                }
                if (!next.row)
                    break;
                // Probes stepped over a damaged page: the rows between it and this row are read downwards.
                QList<Template> between;
                // If the probe from 18 finds row 21, rows 20, 19 and lower are fetched one at a
                // time until a read fails or `last` is reached. When the first probe succeeded,
                // `step` is 0 and nothing was skipped, so the loop does not run.
                for (qint64 below = next.row->id; step > 0;) {
                    const Probe lower = probe(db, name, below, false);
                    if (!lower.row || lower.row->id <= last)
                        break;
                    below = lower.row->id;
                    // Rows arrive with falling ids, so each goes in front to keep the result in
                    // rising order.
                    between.prepend(*lower.row);
                }
                rows += between;
                rows.append(*next.row);
                last = next.row->id;
                // Back on readable ground, the search returns to direct neighbours, and the
                // failure count applies to the next damaged stretch alone.
                step = 0;
                failed = 0;
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}

// True only when a row went away; an id that is not there gives false, just as a failed statement
// does.
bool AppDatabase::deleteTemplate(qint64 id, bool record)
{
    if (!open())
        return false;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    return run(query, QStringLiteral("DELETE FROM \"%1\" WHERE \"id\" = ?").arg(table(record)), {id}) &&
           query.numRowsAffected() > 0;
}

// Gives -1 when the file or the statement failed, and 0 when there was nothing to set or no row
// has the id.
int AppDatabase::updateTemplate(qint64 id, const TemplatesCompanion &row, bool record)
{
    if (!open())
        return -1;
    QStringList sets;
    QVariantList values;
    for (const auto &[name, value] : row.columns()) {
        // The id picks the row and is never rewritten, even if the companion carries one.
        if (name == QLatin1String("id"))
            continue;
        sets << QStringLiteral("\"%1\" = ?").arg(name);
        values << value;
    }
    if (sets.isEmpty())
        return 0;
    // The id is bound last because its mark in WHERE follows those of SET: for title and width the
    // values are title, width, id.
    values << id;
    QSqlQuery query(QSqlDatabase::database(connection_, false));
    if (!run(query, QStringLiteral("UPDATE \"%1\" SET %2 WHERE \"id\" = ?").arg(table(record), sets.join(QStringLiteral(", "))),
             values))
        return -1;
    return query.numRowsAffected();
}

// All three parts must match exactly, and more than one row may come back, in no set order.
std::optional<QList<Template>> AppDatabase::queryTemplateFile(const QString &dir, bool internal, const QString &name)
{
    return selectRows(QStringLiteral("SELECT %1 FROM \"template\" WHERE \"fileDir\" = ? AND \"fileName\" = ? AND "
                                     "\"fileInternal\" = ?")
                          .arg(selectColumns()),
                      {dir, name, internal ? 1 : 0});
}

std::optional<QList<Template>> AppDatabase::querySaveNetTemplates()
{
    return selectRows(QStringLiteral("SELECT %1 FROM \"template\" WHERE \"saveNet\" != 2 AND \"fileInternal\" = 1 "
                                     "ORDER BY \"id\"")
                          .arg(selectColumns()),
                      {});
}

// Only rows with "fileInternal" set are listed, despite the wider name; queryOutsideTemplates()
// gives the others, for the "template" table.
std::optional<QList<Template>> AppDatabase::queryAllTemplates(bool record)
{
    return selectRows(
        QStringLiteral("SELECT %1 FROM \"%2\" WHERE \"fileInternal\" = 1 ORDER BY \"id\"").arg(selectColumns(), table(record)),
        {});
}

std::optional<QList<Template>> AppDatabase::queryOutsideTemplates()
{
    return selectRows(
        QStringLiteral("SELECT %1 FROM \"template\" WHERE \"fileInternal\" = 0 ORDER BY \"id\"").arg(selectColumns()), {});
}

// A trial runs the same deletes and then rolls them back, so its count is what a real run would
// remove while the file stays as it was. One failed delete undoes all of them and reports 0 with
// the reason.
RowsDeleted AppDatabase::deleteAllTemplates(const QList<qint64> &ids, bool record, Deletion deletion)
{
    if (!open())
        return {0, QStringLiteral("cannot open ") + path_};
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    if (!db.transaction())
        return {0, QStringLiteral("cannot begin a transaction: ") + db.lastError().text()};
    int deleted = 0;
    QSqlQuery query(db);
    for (qint64 id : ids) {
        if (!run(query, QStringLiteral("DELETE FROM \"%1\" WHERE \"id\" = ?").arg(table(record)), {id})) {
            // The reason is copied before finish() and rollback(), since either may clear or
            // replace the error.
            const QString why = query.lastError().text();
            query.finish();
            db.rollback();
            return {0, why};
        }
        // An id that is absent or repeated adds 0: for 3, 3 and 9 with only row 3 present the
        // count is 1.
        deleted += query.numRowsAffected();
    }
    query.finish();
    if (deletion == Deletion::trial) {
        if (!db.rollback())
            return {0, QStringLiteral("cannot roll the trial back: ") + db.lastError().text()};
        return {deleted, {}};
    }
    if (!db.commit()) {
        const QString why = db.lastError().text();
        // Without this rollback a failed commit could leave the transaction open, and the next one
        // on this connection could not begin.
        db.rollback();
        return {0, QStringLiteral("cannot commit: ") + why};
    }
    return {deleted, {}};
}

std::optional<qint64> AppDatabase::rowCount(bool record)
{
    // Only the table is chosen and no filter is given. No value means the count failed, which is
    // not the same as 0 rows.
    return queryTemplateTotal(TemplateQuery{.record = record});
}
