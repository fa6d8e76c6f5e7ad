// tagwell-dev print: a label, or one label per CSV row, printed on the scripted Bluetooth printer as the
// application prints; the bytes the printer received are written to a folder, one file per job.
#include "dev_command.h"

#include "app/utils/app_limit.h"
#include "app/utils/cache/db/cache_db_util.h"
#include "app/utils/cache/cache_helper.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/locale_text_util.h"
#include "fake_peripheral/quick_ble_clock.h"
#include "fake_peripheral/scripted_printer.h"
#include "nubo/windows_bluetooth.h"
#include "plugins/bluetooth/bluetooth.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/print_progress.h"
#include "plugins/printer/printer_manager.h"
#include "plugins/printer/wake_lock.h"
#include "print/parallel_print_check.h"
#include "utils/printer_util.h"
#include "label_document/entity/lv_excel_entity.h"
#include "label_document/entity/lv_variable_link.h"
#include "vevuzevido/state/mivora_controller.h"
#include "label_document/label_print_check.h"
#include "label_document/mivora_json.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

namespace print_dev {

constexpr const char *kUsage =
    "usage: tagwell-dev print DOC.json [--rows FILE.csv] [--copies N] [--force] --config DEVICE.json --out DIR\n"
    "       tagwell-dev print DOC.json [--rows FILE.csv] [--copies N] [--force] --system-printer --out DIR\n"
    "Connects the scripted Bluetooth printer, makes DEVICE.json (a printer configuration, or a printer\n"
    "record holding one under \"attribute\") its configuration and prints the label document as the\n"
    "application does: once with --copies copies, or with --rows one label per CSV row (the first row\n"
    "names the columns, matched to the label's variables). The bytes the printer received are written\n"
    "to DIR as job-1.bin. Bad input writes nothing.\n"
    "With --system-printer the job goes the system printers' road instead, to the print library's folder\n"
    "target, which writes every page it receives to DIR as a PNG file.\n"
    "A label that cannot print as it stands (a barcode whose content its symbology refuses or is longer than\n"
    "its type allows, an element wholly outside the label) stops the job, naming the element, unless --force\n"
    "is given, which prints the labels without such barcodes: a single label before anything is sent, rows as\n"
    "they are drawn, and nothing is written. An element that could not be drawn fails the job, naming it.\n";

struct Failure {
    QString text;
};

// RFC 4180 text: quoted fields with doubled quotes, line breaks inside quotes, CRLF or LF rows.
QList<QStringList> readCsv(QString text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    bool fieldStarted = false;
    for (qsizetype at = 0; at < text.size(); ++at) {
        const QChar c = text[at];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (at + 1 < text.size() && text[at + 1] == QLatin1Char('"')) {
                    field += c;
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldStarted = true;
        } else if (c == QLatin1Char(',')) {
            row << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && at + 1 < text.size() && text[at + 1] == QLatin1Char('\n'))
                ++at;
            if (fieldStarted || !field.isEmpty() || !row.isEmpty())
                rows << (row << field);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted)
        throw Failure{QStringLiteral("a quoted field is not closed")};
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure{QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    return file.readAll();
}

// The CSV rows and the label as the editor's data-row code fills it (columns bound by header name): each row's
// document is a copy of the editor's export of the label with the row's values in it, made when its label is
// about to be drawn, on the thread that draws it, and let go after it, so a long table costs its text and not
// a document a row.
class RowFiller {
public:
    RowFiller(LabelTemplateStoragePtr label, QList<QStringList> table) : label_(std::move(label)), table_(std::move(table)) {}

    int rowCount() const { return int(table_.size()) - 1; }

    // Reads only what nothing changes once the filler is made: rows are filled on several threads at once.
    LabelTemplateStoragePtr fill(int row) const
    {
        LabelTemplateStoragePtr document = label_->copy(false);
        document->fillWithRow(label_->schema().excel->headers, table_[row + 1], row);
        return document;
    }

private:
    LabelTemplateStoragePtr label_;
    QList<QStringList> table_;
};

// What the rows' own check found while they were drawn: a row that cannot print as it stands stops the job.
struct RowsCheck {
    std::atomic<bool> found{false};
};

// One label per CSV row, each filled when it is printed. With `check`, each row is checked as it is filled, with
// its barcodes encoded for its drawing, and the first that cannot print cancels the job.
// The CSV file's rows, its header row first; at least one data row.
QList<QStringList> tableOf(const QString &csvPath)
{
    QList<QStringList> table = readCsv(QString::fromUtf8(readFile(csvPath)));
    if (table.size() < 2)
        throw Failure{QStringLiteral("%1 holds no data rows under its header row").arg(csvPath)};
    return table;
}

QList<WrapperRowBean> rowsOf(const LabelTemplateStoragePtr &document, const QString &csvPath, QList<QStringList> table,
                             const std::shared_ptr<RowsCheck> &check = nullptr)
{
    const QStringList headers = table.first();
    MivoraControllerArgs args;
    args.size = QSizeF(document->schema().size.width() / document->schema().scale,
                       document->schema().size.height() / document->schema().scale);
    MivoraController editor(args);
    editor.importStorage(document->copy(false));
    QStringList variables;
    for (const LabelNodePtr &node : document->labelNodes())
        if (node->isLinkVariable() && node->variable() && !variables.contains(*node->variable()))
            variables << *node->variable();
    LvVariableLinks links;
    for (const QString &variable : variables)
        links.append(std::make_shared<LvVariableLink>(variable));
    editor.variableLinks = links;
    editor.checkNodeVariableIds();

    auto excel = std::make_shared<LvExcelEntity>();
    excel->fileName = QFileInfo(csvPath).fileName();
    for (qsizetype column = 0; column < headers.size(); ++column) {
        const QString header = headers[column].trimmed();
        LvExcelHeader entry{column, header, std::nullopt};
        if (variables.contains(header))
            entry.variable = header;
        excel->headers << entry;
    }
    if (std::none_of(excel->headers.cbegin(), excel->headers.cend(), [](const auto &h) { return h.variable; }))
        throw Failure{QStringLiteral("no column of %1 is named like a variable of the label (%2)")
                          .arg(csvPath, variables.join(QStringLiteral(", ")))};
    editor.excel = excel;
    // Bad input writes nothing: a label that cannot be filled shows before the printer is connected.
    if (!editor.exportExcelTemplateJson(table[1], 0))
        return {};
    auto filler = std::make_shared<const RowFiller>(editor.exportStorage(), std::move(table));
    const bool paintsAnywhere = PrintPageBuilder::paintsAnywhere(*document);
    QList<WrapperRowBean> rows;
    rows.reserve(filler->rowCount());
    for (int row = 0; row < filler->rowCount(); ++row) {
        WrapperRowBean label;
        label.fillsAnywhere = paintsAnywhere;
        if (check)
            label.fill = [filler, row, check] {
                LabelTemplateStoragePtr document = filler->fill(row);
                if (!LabelPrintCheck::issuesOfOwnDocument(*document).isEmpty() && !check->found.exchange(true))
                    QMetaObject::invokeMethod(QCoreApplication::instance(),
                                              [] { PrinterManager::instance().onCancelPrint(); }, Qt::QueuedConnection);
                return document;
            };
        else
            label.fill = [filler, row] { return filler->fill(row); };
        rows.append(std::move(label));
    }
    return rows;
}

// A file that is removed when it goes out of scope unless it was renamed away first.
struct PartFile {
    QString path;
    ~PartFile() { QFile::remove(path); }
};

template <class T>
T waitFor(QFuture<T> future)
{
    while (!future.isFinished())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return future.result();
}

// The labels through the system printers' road to the print library's folder target in outDir: one page a
// row (the document itself without rows), each filled before the job starts, as the application fills them.
void printOnTheFolderTarget(const LabelTemplateStoragePtr &document, const QList<WrapperRowBean> &rows, int copies,
                            const QString &title, const QString &outDir, QTextStream &out)
{
    qputenv("TAGWELL_PRINT_FOLDER", QDir(outDir).absolutePath().toUtf8());
    CacheDBUtil::init();
    PrinterUtil::init();
    CurrentPrinter::instance().set(DeviceBean(QStringLiteral("Tagwell Folder"), QStringLiteral("Tagwell Folder")));
    const LabelTemplateSchema &schema = document->schema();
    TemplateBean bean;
    bean.title = title;
    bean.width = schema.size.width() / schema.scale;
    bean.height = schema.size.height() / schema.scale;
    bean.column_count = schema.columnCount.value_or(1);
    bean.column_gap = schema.columnSpacing.value_or(0);
    QList<LabelTemplateStoragePtr> labels;
    for (const WrapperRowBean &row : rows)
        labels.append(row.document());
    if (labels.isEmpty())
        labels.append(document);
    QStringList toasts;
    AppOverlay::setToastSink([&](const QString &text) { toasts << text; });
    const PrintOutcome outcome = waitFor(PrinterUtil::printTemplateExcel(true, copies, 0, 0, false, bean, labels));
    if (!outcome.ok())
        throw Failure{QStringLiteral("the job ended with \"%1\"%2")
                          .arg(PrintProgress::resultText(outcome),
                               toasts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(toasts.join("; ")))};
    // What the library printed, as the job counted it: never the number asked for.
    out << outcome.done << " pages written to " << outDir << '\n';
}

// Stops a job of which some label cannot print as it stands, naming the first label's elements, as the
// application asks before such a print.
void refuseWhatCannotPrint(const LabelTemplateStoragePtr &document, const QList<WrapperRowBean> &rows)
{
    // The rows are checked on every core, each filled as its label is checked and let go after it.
    const LabelPrintTally tally =
        waitFor(rows.isEmpty() ? ParallelPrintCheck::tally({document})
                               : ParallelPrintCheck::tally(int(rows.size()), [rows](int i) { return rows[i].document(); }));
    if (tally.labels == 0)
        return;
    QStringList said;
    for (const LabelPrintIssue &issue : tally.firstIssues)
        said << LabelPrintCheck::describe(issue);
    const QString where = rows.isEmpty() ? QString() : QStringLiteral(" (row %1)").arg(tally.firstLabel + 1);
    throw Failure{QStringLiteral("%1 of %2 labels cannot be printed as they stand: %3%4; --force prints them anyway")
                      .arg(tally.labels)
                      .arg(rows.isEmpty() ? 1 : rows.size())
                      .arg(said.join(QStringLiteral("; ")), where)};
}

// Where a run keeps what lasts no longer than the run: the user's runtime folder, or the shared memory folder,
// both in memory, so that the stores' writes and their syncs never wait for a busy disk; else the temporary
// folder.
QString folderForTheRun()
{
    for (const QString &folder : {qEnvironmentVariable("XDG_RUNTIME_DIR"), QStringLiteral("/dev/shm")}) {
        const QFileInfo info(folder);
        if (!folder.isEmpty() && info.isDir() && info.isWritable())
            return folder;
    }
    return QDir::tempPath();
}

// A run without --data keeps its stores in a support folder of its own, removed at the very end of the run,
// after the stores' last write: removed before it, the write would make the folder again and leave it.
bool useSupportFolderOfItsOwn(QTextStream &err)
{
    const QString pattern = QStringLiteral("/tagwell-dev-XXXXXX");
    auto *support = new QTemporaryDir(folderForTheRun() + pattern);
    if (!support->isValid()) {
        delete support;
        support = new QTemporaryDir(QDir::tempPath() + pattern);
    }
    // Never the user's own folders: without a folder of its own the run stops here.
    if (!support->isValid()) {
        err << "tagwell-dev print: cannot make a temporary folder: " << support->errorString() << '\n';
        delete support;
        return false;
    }
    CacheHelper::initUnder(support->path());
    DevCommandRegistry::atEnd().push_back([support] { delete support; });
    return true;
}

int print(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QString documentPath, rowsPath, configPath, outDir;
    int copies = 1;
    bool systemPrinter = false;
    bool force = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (!arg.startsWith(QLatin1String("--"))) {
            if (!documentPath.isEmpty())
                return devUsageError(err, kUsage, QStringLiteral("print: one document only"));
            documentPath = arg;
            continue;
        }
        if (arg == QLatin1String("--system-printer")) {
            systemPrinter = true;
            continue;
        }
        if (arg == QLatin1String("--force")) {
            force = true;
            continue;
        }
        if (i + 1 >= args.size())
            return devUsageError(err, kUsage, QStringLiteral("print: %1 needs a value").arg(arg));
        const QString value = args[++i];
        if (arg == QLatin1String("--rows")) {
            rowsPath = value;
        } else if (arg == QLatin1String("--config")) {
            configPath = value;
        } else if (arg == QLatin1String("--out")) {
            outDir = value;
        } else if (arg == QLatin1String("--copies")) {
            bool ok = false;
            copies = value.toInt(&ok);
            if (!ok || copies < 1)
                return devUsageError(err, kUsage, QStringLiteral("print: --copies takes a positive number"));
        } else {
            return devUsageError(err, kUsage, QStringLiteral("print: unknown option %1").arg(arg));
        }
    }
    if (documentPath.isEmpty() || configPath.isEmpty() != systemPrinter || outDir.isEmpty())
        return devUsageError(err, kUsage);
    if (copies > PrintCopies::most)
        return devUsageError(err, kUsage,
                             QStringLiteral("print: --copies: %1").arg(PrinterManager::copiesLimitText(PrintCopies::most)));

    if (!CacheHelper::isInitialized() && !useSupportFolderOfItsOwn(err))
        return 1;

    try {
        const LabelDocumentRead label = LabelTemplateStorage::read(readFile(documentPath));
        if (!label)
            throw Failure{QStringLiteral("%1: %2").arg(documentPath, label.error)};
        const LabelTemplateStoragePtr document = label.storage;
        if (systemPrinter) {
            const QList<WrapperRowBean> rows =
                rowsPath.isEmpty() ? QList<WrapperRowBean>() : rowsOf(document, rowsPath, tableOf(rowsPath));
            if (!rowsPath.isEmpty() && rows.isEmpty())
                throw Failure{QStringLiteral("%1 gave no label").arg(rowsPath)};
            if (!force)
                refuseWhatCannotPrint(document, rows);
            if (!QDir().mkpath(outDir))
                throw Failure{QStringLiteral("cannot make %1").arg(outDir)};
            printOnTheFolderTarget(document, rows, copies, QFileInfo(documentPath).completeBaseName(), outDir, out);
            return 0;
        }
        const fakeble::PrinterConfigRead read = fakeble::readPrinterConfig(configPath);
        if (!read.config)
            throw Failure{read.error};
        const DeviceConfigBean &config = *read.config;
        try {
            PrinterManager::resolution(config);
        } catch (const PrintJobError &e) {
            throw Failure{QStringLiteral("%1: %2").arg(configPath, QString::fromUtf8(e.what()))};
        }
        // The job's wake lock finds the session bus connected when the job starts.
        WakeLock::connectAhead();
        const LabelTemplateSchema &schema = document->schema();
        const QSizeF sizeMm(schema.size.width() / schema.scale, schema.size.height() / schema.scale);
        const int ratio = AppLimit::templateImageRatio(sizeMm);
        // The painters load their fonts while the printer connects and the rows are bound to the label: they
        // start as soon as the number of rows is known.
        QList<QStringList> table;
        if (!rowsPath.isEmpty()) {
            table = tableOf(rowsPath);
            PrintPageBuilder::preparePainters(document, ratio, PrinterManager::resolution(config).dotn,
                                              int(table.size()) - 1);
        }
        // The connection procedure: the central connects the printer, the print manager takes it over. The
        // printer connects while the rows are bound and checked (and a run that stops there has sent nothing).
        // What the printer receives goes straight to a hidden file beside the job file, made at the first byte
        // and renamed to the job file when the job printed: a long job keeps no copy of its bytes in memory,
        // and a failed one leaves nothing.
        const QString path = QDir(outDir).filePath(QStringLiteral("job-1.bin"));
        PartFile part{QDir(outDir).filePath(QStringLiteral(".job-1.bin.part"))};
        QFile::remove(part.path);
        auto clock = std::make_shared<fakeble::QuickBleClock>();
        fakeble::ScriptedPrinter printer(config, clock, part.path);
        printer.central().keepChunks = false;
        PrinterManager &manager = PrinterManager::instance();
        manager.setClock(clock);
        QStringList toasts;
        AppOverlay::setToastSink([&](const QString &text) { toasts << text; });
        const auto connecting = Bluetooth::instance().connectDevice(
            nubo::WindowsBluetoothDevice({QString::fromLatin1(printer.id), QString::fromLatin1(printer.name), -40}));

        // The rows are checked on the painters as they are filled for the job, and a job that met a row that
        // cannot print ends without its file: the rows are filled once, and encoded once.
        const auto rowsCheck = force ? nullptr : std::make_shared<RowsCheck>();
        const QList<WrapperRowBean> rows =
            rowsPath.isEmpty() ? QList<WrapperRowBean>() : rowsOf(document, rowsPath, std::move(table), rowsCheck);
        if (!rowsPath.isEmpty() && rows.isEmpty())
            throw Failure{QStringLiteral("%1 gave no label").arg(rowsPath)};
        if (!force && rows.isEmpty())
            refuseWhatCannotPrint(document, rows);
        if (!QDir().mkpath(outDir))
            throw Failure{QStringLiteral("cannot make %1").arg(outDir)};
        if (!waitFor(connecting))
            throw Failure{QStringLiteral("the scripted printer did not connect: %1")
                              .arg(ErrorLog::read().isEmpty() ? QString()
                                                                        : ErrorLog::read().last().error)};
        printer.applyConfig();

        const int columns = schema.columnCount.value_or(1);
        const double gap = schema.columnSpacing.value_or(0);
        QFuture<PrintOutcome> job;
        if (rows.isEmpty()) {
            const InfiniteDrawImage::Bitmap image = waitFor(MivoraJson::toBitmapBackgroundColor(document, ratio));
            if (image.image.isNull())
                throw Failure{QStringLiteral("%1 did not render: %2").arg(documentPath, image.failures.join("; "))};
            // What did not draw would print as the editor's error badge: the job fails, naming it.
            if (!image.failures.isEmpty())
                throw Failure{QStringLiteral("%1 cannot be printed: an element could not be drawn (%2)")
                                  .arg(documentPath, image.failures.join("; "))};
            PrintBean page;
            page.width = sizeMm.width();
            page.height = sizeMm.height();
            page.pageImage = image.image;
            job = manager.doPrintTemplate(columns, copies, 0, {}, {page}, gap, 0, false);
        } else {
            job = manager.doPrintExcel(true, columns, copies, rows, 0, gap, sizeMm.height(), ratio, sizeMm.width(), {}, 0);
        }
        const PrintOutcome outcome = waitFor(job);
        // Named as a check before the job would name it: every row's issues, with the first row's.
        if (rowsCheck && rowsCheck->found)
            refuseWhatCannotPrint(document, rows);
        if (!outcome.ok())
            throw Failure{QStringLiteral("the job ended with \"%1\"%2")
                              .arg(PrintProgress::resultText(outcome),
                                   toasts.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(toasts.join("; ")))};

        printer.flushReceived();
        // A record cut short (a full disk) is no record of the job: the run fails with the reason.
        if (const std::optional<QString> why = printer.recordFailure())
            throw Failure{QStringLiteral("the bytes the printer received could not be kept: %1").arg(*why)};
        const qint64 size = QFileInfo(part.path).size();
        QFile::remove(path);
        if (!QFile::rename(part.path, path))
            throw Failure{QStringLiteral("cannot write %1").arg(path)};
        out << size << " bytes written to " << path << '\n';
        return 0;
    } catch (const Failure &failure) {
        err << "tagwell-dev print: " << failure.text << '\n';
        return 1;
    }
}

} // namespace print_dev

TAGWELL_DEV_COMMAND("print", "print a label or CSV rows on the scripted Bluetooth printer, bytes to a folder",
                    print_dev::kUsage, print_dev::print);
