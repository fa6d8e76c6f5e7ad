// The job runner of the connected Bluetooth printer: each job's shape (its printer pages, what each carries,
// in how many passes), the manager's busy state and wake lock around it, and its pages written one by one.
#include "plugins/printer/printer_manager.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "async/future_await.h"
#include "plugins/printer/print_job.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/print_progress.h"

#include <exception>
#include <numeric>

namespace {

QString text(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

constexpr const char *kTemplateErrorPrefix = "打印pdf异常:";
constexpr const char *kExcelErrorPrefix = "打印Excel异常:";

// The places of row k of a job laid out in rows of `columns`, the row holding `count` labels.
QList<int> rowIndices(int columns, int row, int count)
{
    QList<int> indices;
    for (int at = columns * row; at < columns * row + count; ++at)
        indices.append(at);
    return indices;
}

// Two-colour printing is TSPL's; the other languages print the full-colour image.
bool twoColourOn(const DeviceBean &device, bool redBlack)
{
    const QString &command = device.attribute.command;
    return redBlack && command != QLatin1String("ESC") && command != QLatin1String("CPCL");
}

PrintOutcome busy()
{
    return PrintOutcome::failed(text("dialog_waiting"), true);
}

qint64 sum(const QList<int> &counts)
{
    return std::accumulate(counts.cbegin(), counts.cend(), qint64(0));
}

} // namespace

// A job on this printer: the job itself and what the manager holds while it runs.
struct PrinterManager::Job {
    std::shared_ptr<PrintJob> print;
    QString errorPrefix;
    std::unique_ptr<WakeLock::Hold> wakeHold;
};

void PrinterManager::setStatus(const QString &text)
{
    statusText_ = text;
    eventBus().fire(PrinterLoadingRefreshEvent{text});
}

std::optional<PrintOutcome> PrinterManager::refused(int copies)
{
    if (cannotPrint())
        return busy();
    return beyondCopies(copies);
}

std::optional<PrintOutcome> PrinterManager::beyondCopies(int copies)
{
    if (copies <= PrintCopies::most)
        return std::nullopt;
    const QString limit = copiesLimitText(PrintCopies::most);
    AppOverlay::toast(limit);
    return PrintOutcome::failed(limit, true);
}

QString PrinterManager::copiesLimitText(int limit)
{
    return text("print_copies_limit").arg(PrintProgress::number(limit));
}

std::shared_ptr<PrinterManager::Job> PrinterManager::startJob(const QString &errorPrefix, Action action,
                                                              PrintOutcome::Unit unit, qint64 total, int pages)
{
    auto job = std::make_shared<Job>();
    job->errorPrefix = errorPrefix;
    job->wakeHold = wakeLock_ ? wakeLock_->hold() : nullptr;
    PrintJob::Options options;
    options.unit = unit;
    options.total = total;
    options.pages = pages;
    options.inFlight = PrintPageBuilder::pagesInFlight();
    options.errorPrefix = errorPrefix;
    const std::weak_ptr<Job> weak = job;
    options.write = [this, weak](QByteArray bytes, bool) { return writePage(weak.lock(), std::move(bytes)); };
    options.onCancel = [this, weak] { stopped(weak.lock()); };
    options.onText = [this](const QString &text) { setStatus(text); };
    job->print = PrintJob::start(std::move(options));
    job->print->setAction(std::move(action));
    statusText_ = text("hint_rendering");
    isCancel_ = false;
    isRendering_ = true;
    job_ = job;
    return job;
}

PrintOutcome PrinterManager::endJob(const std::shared_ptr<Job> &job)
{
    job->wakeHold.reset();
    // A job cancelled while it awaited may unwind after a newer job started; the newer one's state stays.
    if (job_ == job) {
        job_.reset();
        isRendering_ = false;
    }
    return job->print->finish();
}

void PrinterManager::failJob(Job &job, const std::exception &error)
{
    // A job that stops on an error says so, not only the log.
    ErrorLog::write(job.errorPrefix + QString::fromUtf8(error.what()));
    toast("failure_print");
    job.print->fail(text("failure_print"), true);
}

void PrinterManager::stopped(const std::shared_ptr<Job> &job)
{
    if (!job)
        return;
    // The job unwinds once what it awaits is done; the machine may sleep again now.
    job->wakeHold.reset();
    if (job_ != job)
        return;
    isCancel_ = true;
    // A page being written goes out whole, and until it has the cancelled job still holds the printer: a
    // new job now would write between its chunks. The write's end lets the printer go.
    if (!isPrinting_) {
        job_.reset();
        isRendering_ = false;
    }
}

void PrinterManager::onCancelPrint()
{
    isCancel_ = true;
    if (job_)
        job_->print->cancel();
}

QFuture<bool> PrinterManager::writePage(std::shared_ptr<Job> job, QByteArray bytes)
{
    if (!job)
        co_return false;
    const bool reachable = connected() && tsplSet_;
    isPrinting_ = true;
    readMark_ = ReadMark::OPERATE_PRINT;
    bool written = false;
    if (reachable) {
        // A write with response: it ends once the printer acknowledged every chunk.
        const QFuture<nubo::WroteReporter> writing = send(std::move(bytes));
        const nubo::WroteReporter sent = co_await exclusively(writing);
        written = wrote(sent, QString::fromUtf8(dataSendErrorPrefix), true);
    }
    if (job_ == job) {
        isPrinting_ = false;
        readMark_ = ReadMark::NONE;
        // A job cancelled during this write held the printer until the write ended.
        if (job->print->cancelled()) {
            job_.reset();
            isRendering_ = false;
        }
    }
    if (!written) {
        job->print->fail(reachable ? text("failure_command_send") : text("print_disconnect"), reachable);
        if (job_ == job)
            onCancelPrint();
    }
    co_return written;
}

QFuture<PrintOutcome> PrinterManager::doPrintTemplate(int columns, int copies, int mirror, Action action,
                                                      QList<PrintBean> pages, double gap, int quarterTurns,
                                                      bool redBlack)
{
    if (const std::optional<PrintOutcome> refusal = refused(copies))
        co_return *refusal;
    // Every page is made for the printer the job started with, whatever is chosen meanwhile.
    const DeviceBean device = CurrentPrinter::instance().device();
    const bool twoColour = twoColourOn(device, redBlack);
    PrintJob::Pass pass;
    qint64 total = 0;
    if (columns <= 1) {
        const int count = int(pages.size());
        const int perPage = count <= 1 ? copies : 1;
        pass.count = count;
        pass.weight = [perPage](int) { return qint64(perPage); };
        pass.mill = [=] {
            return PrintPageBuilder::millOnPainters(count, [=](int i) {
                return PrintPageBuilder::buildItem(device, pages[i], perPage, i, mirror, quarterTurns, twoColour,
                                                   defaultThreshold);
            });
        };
        total = qint64(count) * perPage;
    } else if (!pages.isEmpty()) {
        const QList<int> rows = rowCounts(copies, columns);
        pass.count = int(rows.size());
        pass.weight = [rows](int k) { return qint64(rows[k]); };
        pass.mill = [=, count = pass.count] {
            return PrintPageBuilder::millOnPainters(count, [=](int k) {
                return PrintPageBuilder::buildColumn(device, columns, {pages.first()}, rows[k], mirror, quarterTurns,
                                                     gap, twoColour);
            });
        };
        total = sum(rows);
    }
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kTemplateErrorPrefix), std::move(action),
                                              PrintOutcome::Unit::copy, total, pass.count);
    co_await runPasses(job, pass, 1);
    co_return endJob(job);
}

QFuture<PrintOutcome> PrinterManager::doPrintPDF(bool collate, int copies, QList<HomePdfDetailBean> pages, int mirror,
                                                 Action action, int quarterTurns, HomePdfSettingBean settings)
{
    if (const std::optional<PrintOutcome> refusal = refused(copies))
        co_return *refusal;
    const DeviceBean device = CurrentPrinter::instance().device();
    const int columns = int(settings.columnCount);
    PrintJob::Pass pass;
    int passes = 1;
    qint64 total = 0;
    if (columns <= 1) {
        const int count = int(pages.size());
        const int threshold = settings.printIndex == 2 ? ditheredPdfThreshold : defaultThreshold;
        const int perPage = copiesPerPage(copies, collate);
        passes = passCount(copies, collate);
        pass.count = count;
        pass.weight = [perPage](int) { return qint64(perPage); };
        pass.start = [=](int i) {
            return PrintPageBuilder::startOnWorker([=] {
                const std::optional<PrintBean> label = PrintPageBuilder::pdfLabel(pages[i], settings);
                if (!label)
                    return PrintPageBuilder::Page{std::nullopt, {}, nullptr, true};
                return PrintPageBuilder::buildItem(device, *label, perPage, i, mirror, quarterTurns, false, threshold);
            });
        };
        total = qint64(passes) * count * perPage;
    } else {
        const QList<HomePdfDetailBean> list = expandForColumns(pages, copies, collate);
        const QList<int> counts = rowCounts(int(list.size()), columns);
        pass.count = int(counts.size());
        pass.weight = [counts](int k) { return qint64(counts[k]); };
        pass.start = [=](int k) {
            return PrintPageBuilder::startOnWorker([=] {
                QList<PrintBean> row;
                for (int at : rowIndices(columns, k, counts[k])) {
                    const std::optional<PrintBean> label = PrintPageBuilder::pdfLabel(list[at], settings);
                    if (!label)
                        return PrintPageBuilder::Page{std::nullopt, {}, nullptr, true};
                    row.append(*label);
                }
                return PrintPageBuilder::buildColumn(device, columns, row, counts[k], mirror, quarterTurns,
                                                     settings.column_gap, false);
            });
        };
        total = sum(counts);
    }
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kTemplateErrorPrefix), std::move(action),
                                              PrintOutcome::Unit::label, total, passes * pass.count);
    co_await runPasses(job, pass, passes);
    co_return endJob(job);
}

QFuture<PrintOutcome> PrinterManager::doPrintExcel(bool collate, int columns, int copies, QList<WrapperRowBean> rows,
                                                   int mirror, double gap, double labelHeight, double resolution,
                                                   double labelWidth, Action action, int quarterTurns, bool redBlack,
                                                   bool useIndex)
{
    if (const std::optional<PrintOutcome> refusal = refused(copies))
        co_return *refusal;
    const DeviceBean device = CurrentPrinter::instance().device();
    const bool twoColour = twoColourOn(device, redBlack);
    PrintPageBuilder::RowsPage shape;
    shape.device = device;
    shape.mirror = mirror;
    shape.quarterTurns = quarterTurns;
    shape.gap = gap;
    shape.labelWidth = labelWidth;
    shape.labelHeight = labelHeight;
    shape.resolution = resolution;
    shape.redBlack = twoColour;
    shape.useIndex = useIndex;
    PrintJob::Pass pass;
    int passes = 1;
    qint64 total = 0;
    if (columns <= 1) {
        const int count = int(rows.size());
        const int perPage = copiesPerPage(copies, collate);
        passes = passCount(copies, collate);
        shape.copies = perPage;
        pass.count = count;
        pass.weight = [perPage](int) { return qint64(perPage); };
        const std::function<PrintPageBuilder::RowsPage(int)> pageAt = [shape](int i) {
            PrintPageBuilder::RowsPage page = shape;
            page.index = i;
            return page;
        };
        if (PrintPageBuilder::madeOnPainters(rows, rowRenderer_))
            pass.mill = [=] {
                return PrintPageBuilder::millOnPainters(
                    count, [=](int i) { return PrintPageBuilder::rowsPageHere(pageAt(i), {rows[i]}); });
            };
        else
            pass.start = [=, this](int i) { return PrintPageBuilder::rowsPage(pageAt(i), {rows[i]}, rowRenderer_); };
        total = qint64(passes) * count * perPage;
    } else {
        const QList<WrapperRowBean> list = expandForColumns(rows, copies, collate);
        const QList<int> counts = rowCounts(int(list.size()), columns);
        shape.columns = columns;
        pass.count = int(counts.size());
        pass.weight = [counts](int k) { return qint64(counts[k]); };
        const std::function<PrintPageBuilder::RowsPage(int)> pageAt = [shape, counts](int k) {
            PrintPageBuilder::RowsPage page = shape;
            page.index = k;
            page.count = counts[k];
            return page;
        };
        const std::function<QList<WrapperRowBean>(int)> rowsAt = [list, columns, counts](int k) {
            return list.mid(qsizetype(columns) * k, counts[k]);
        };
        if (PrintPageBuilder::madeOnPainters(list, rowRenderer_))
            pass.mill = [=, count = pass.count] {
                return PrintPageBuilder::millOnPainters(
                    count, [=](int k) { return PrintPageBuilder::rowsPageHere(pageAt(k), rowsAt(k)); });
            };
        else
            pass.start = [=, this](int k) { return PrintPageBuilder::rowsPage(pageAt(k), rowsAt(k), rowRenderer_); };
        total = sum(counts);
    }
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kExcelErrorPrefix), std::move(action),
                                              PrintOutcome::Unit::label, total, passes * pass.count);
    co_await runPasses(job, pass, passes);
    co_return endJob(job);
}

QFuture<void> PrinterManager::runPasses(std::shared_ptr<Job> job, PrintJob::Pass pass, int passes)
{
    try {
        for (int at = 0; at < passes; ++at) {
            pass.first = at == 0;
            pass.last = at + 1 == passes;
            if (!co_await job->print->run(pass))
                break;
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
}
