// The local template database as the application uses it: rows turned into template records read from
// their files, the template and print-record folders, and the one database of the process.
#pragma once

#include "app/bean/template_bean.h"
#include "app/utils/cache/db/app_database.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The columns an update may change besides the time and the variable flag, which it always writes.
struct TemplateUpdate {
    std::optional<QString> fileBookmark{};
    // Stored split into folder and file name.
    std::optional<QString> filePath{};
    std::optional<double> height{};
    std::optional<QString> netId{};
    std::optional<qint64> saveNet{};
    std::optional<qint64> saveNetErrorTimes{};
    std::optional<qint64> timestamp{};
    std::optional<QString> title{};
    std::optional<double> width{};
};

// The named values of a new row besides its file, title and size.
struct TemplateInsert {
    std::optional<qint64> customized{};
    QString fileBookmark{};
    QString netId{};
    bool record = false;
    qint64 saveNet = 0;
    std::optional<qint64> timestamp{};
};

// What deleting all templates did.
struct [[nodiscard]] DeleteAllResult {
    int deletedRows = 0;
    // Rows kept because their file could not be deleted.
    int keptRows = 0;
    // Entries of the folder that could not be deleted.
    int failedEntries = 0;
    // Why the database kept every row (and so every file); empty when it did its part.
    QString error;

    // Everything went.
    bool ok() const { return error.isEmpty() && keptRows == 0 && failedEntries == 0; }
};

class CacheDBUtil {
public:
    static constexpr const char *fileName = "UserDB.db";

    // What a start did with a database SQLite could not use.
    struct Rebuild {
        // Where the damaged file was kept.
        QString keptAs;
        int templates = 0;
        int records = 0;
        // The labels the old rows or the list of outside labels named whose files could not be found.
        QStringList missing;
    };
    // The small list beside the database of the labels kept outside the template folder, rewritten whole
    // whenever their rows change, so that a rebuild finds them when the old rows cannot be read.
    static constexpr const char *outsideListName = "OutsideLabels.json";

    // Creates the database, template and print-record folders and the database of this process
    // (opened at its first statement).
    static void init();
    static AppDatabase &appDatabase();
    // The rebuild this start found untold (its own, or one of a start that ended before its notice showed),
    // once per start.
    static std::optional<Rebuild> takeRebuild();
    // The notice of the rebuild has been shown: later starts say nothing of it.
    static void rebuildTold();

    // Writes the cloud id the upload answered into the label's file (and, when the file is still the one
    // uploaded, that it is uploaded), so that a rebuilt database links the label to its cloud copy again.
    // False when the file could not be written; the row holds the link meanwhile.
    static bool recordCloudLink(const QString &db_id, const QString &netId, qint64 uploadedTimestamp, bool uploaded);

    static QString dbPath();
    static QString templatePath(bool record = false);
    static QString templateFileDir(bool record = false);
    // The template or print-record folder joined with the title's file name.
    static QString templateFilePath(const QString &name, bool record = false);

    static std::optional<TemplateBean> queryOneTemplate(const QString &db_id, const QString &netId);
    // One page of at most 20 records, newest first. A file whose text is no template marks its record
    // `localFileError` instead of failing the page.
    static QList<TemplateBean> queryTemplates(const TemplateQuery &query, int offset);
    // The same page with its files read and decoded on the worker pool, one file per task (what takes the
    // time); the rows come from the database here, and the page ends on this thread.
    static QFuture<QList<TemplateBean>> queryTemplatesOnWorkers(const TemplateQuery &query, int offset);
    static qint64 queryTemplateTotalPage(const TemplateQuery &query);
    // The new row's id, or none.
    static std::optional<qint64> insertTemplate(const QString &filePath, const QString &title, double width,
                                                double height, const TemplateInsert &values);
    static bool deleteTemplate(const QString &db_id, const QString &netId, bool record = false);
    // A record from a row and its file.
    static TemplateBean changeTemplate(const Template &row, bool record = false);
    // The row's part of a record (its ids, path, title, times and cloud state) put on `bean`.
    static void takeRow(TemplateBean &bean, const Template &row, bool record = false);

    // The rows changed, -1 on failure.
    [[nodiscard]] static int updateTemplate(qint64 id, qint64 customized, const TemplateUpdate &update);
    // -1 for an empty id, else the rows changed.
    [[nodiscard]] static int updateTemplateSaveNet(const QString &db_id, qint64 state);
    [[nodiscard]] static int updateTemplateTitle(const QString &db_id, const QString &filePath, qint64 state, const QString &title);
    // The one "template" row of this file; none when there is none, several, or on failure. The file is not
    // read: a large label's document would otherwise be decoded once more beside the copy being opened.
    static std::optional<Template> queryOneTemplateFile(const QString &dir, bool internal, const QString &name);
    // The application's own templates not yet uploaded whose files read as templates, in id order.
    static QList<TemplateBean> querySaveNetTemplates();
    // Empties the template or print-record folder but for the files of the rows in `spare`; how many
    // entries could not be deleted. Nothing goes when the database would not let the rows of those files go too.
    static int deleteTemplateDirectory(bool record, const QList<qint64> &spare = {});
    // Deletes the files of the application's own rows but those in `spare`, then the rows whose files are
    // gone, all in one transaction. When the database refuses, no file is deleted and the result says why.
    static DeleteAllResult deleteDataTemplateTable(bool record, const QList<qint64> &spare = {});
    static QStringList stringToList(const QString &text);
};
