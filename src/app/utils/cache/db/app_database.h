// The local template database "UserDB.db": the tables "template" (the user's templates) and "record"
// (print records), opened at its first statement and brought to the current schema then.
#pragma once

#include "app/utils/cache/db/template_row.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The filter of a list page or count.
struct TemplateQuery {
    std::optional<qint64> customized{};
    bool record = false;
    std::optional<qint64> timestamp_end{};
    std::optional<qint64> timestamp_start{};
    QString title{};
};

// How many rows a deletion took, or why it took none.
struct [[nodiscard]] RowsDeleted {
    int rows = 0;
    QString error; // empty when the deletion held
    bool ok() const { return error.isEmpty(); }
};

class AppDatabase {
public:
    static constexpr int schemaVersion = 3;
    static constexpr int pageSize = 20;
    // An end time is the start of its day and reaches to the day's last millisecond.
    static constexpr qint64 endOfDayMs = 86'399'999;

    explicit AppDatabase(QString path);
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    QString path() const { return path_; }
    // Opens the file and migrates it when not done yet; false (logged) when that fails.
    bool open();
    // The stored schema version, or none when the file cannot be opened.
    std::optional<int> userVersion();

    static QString table(bool record) { return record ? QStringLiteral("record") : QStringLiteral("template"); }

    // The row with this id, else the row with this cloud id (the most recently saved when several hold
    // it), always in "template"; none without either or on failure.
    std::optional<Template> queryTemplate(std::optional<qint64> id, const QString &netId);
    // One page of rows, newest first.
    std::optional<QList<Template>> queryTemplates(const TemplateQuery &query, int offset);
    std::optional<qint64> queryTemplateTotal(const TemplateQuery &query);
    // Pages of 20; an empty table has one page.
    std::optional<qint64> queryTemplateTotalPage(const TemplateQuery &query);
    // The new row's id, or none on failure.
    std::optional<qint64> insertTemplate(const TemplatesCompanion &row, bool record);
    // Whether a row was deleted.
    bool deleteTemplate(qint64 id, bool record);
    // Writes the given columns of the row with this id; the rows changed, or -1 on failure.
    [[nodiscard]] int updateTemplate(qint64 id, const TemplatesCompanion &row, bool record = false);
    // "template" rows of one file.
    std::optional<QList<Template>> queryTemplateFile(const QString &dir, bool internal, const QString &name);
    // "template" rows not yet uploaded whose files are the application's own, in id order.
    std::optional<QList<Template>> querySaveNetTemplates();
    // Rows whose files are the application's own.
    std::optional<QList<Template>> queryAllTemplates(bool record);
    // "template" rows of files outside the application's folders, in id order.
    std::optional<QList<Template>> queryOutsideTemplates();
    // Deletes the rows with these ids in one transaction: all go or none. A trial asks the database the
    // same and rolls back, to learn before anything else is deleted whether it would let the rows go.
    enum class Deletion { commit, trial };
    [[nodiscard]] RowsDeleted deleteAllTemplates(const QList<qint64> &ids, bool record,
                                                 Deletion deletion = Deletion::commit);
    std::optional<qint64> rowCount(bool record);
    // Inserts the rows of both tables, ids and all, in one transaction: a process killed meanwhile leaves
    // the file without any of them.
    [[nodiscard]] bool insertAll(const QList<TemplatesCompanion> &templates, const QList<TemplatesCompanion> &records);

    // Every row SQLite can still read from the table of the database file at `path`, in id order. Rows are
    // read one at a time and a damaged page is stepped over, so it costs only the rows it holds; the file
    // is only read. Columns the file lacks read as their empty value.
    static QList<Template> salvageRows(const QString &path, bool record);

private:
    bool migrate(int from);
    void addIndexes();
    bool addColumn(const QString &table, const QString &column, const QString &declared, const QString &type);
    void resetColumn(const QString &table, const QString &column, const QString &type);
    std::optional<QList<Template>> selectRows(const QString &sql, const QVariantList &values);

    QString path_;
    QString connection_;
    bool opened_ = false;
};
