// The print jobs of the connected Bluetooth printer: the common frame of every job, its page loop and its
// cancellation.
#include "plugins/printer/printer_manager.h"

#include "app/utils/app_events.h"
#include "app/utils/app_overlay.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/current_printer.h"
#include "app/utils/event_bus.h"
#include "app/utils/locale_text_util.h"
#include "async/future_await.h"
#include "nubo/nubo_exception.h"
#include "plugins/printer/print_page_builder.h"
#include "plugins/printer/print_progress.h"

#include <deque>
#include <exception>

namespace {

QString text(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

// "failure_image:2" shows as the translated text, the colon and the page number.
QString shownFailure(const QString &failure)
{
    const qsizetype colon = failure.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return LocaleTextUtil::text(failure);
    return LocaleTextUtil::text(failure.left(colon)) + failure.mid(colon);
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

} // namespace

struct PrinterManager::Job {
    QString errorPrefix;
    Action action;
    bool actionDone = false;
    bool cancelled = false;
    bool pageFailed = false;
    // What the user follows: the job's entry, its printer pages over every pass, the one under way and the
    // first that failed (1-based).
    int progressId = 0;
    int pages = 0;
    int page = 0;
    int failedPage = 0;
    // Why the job stopped, once it did.
    std::optional<PrintOutcome> failure;
    std::unique_ptr<WakeLock::Hold> wakeHold;
};

void PrinterManager::setStatus(const QString &text)
{
    statusText_ = text;
    eventBus().fire(PrinterLoadingRefreshEvent{text});
}

void PrinterManager::report(const Job &job, const QString &text)
{
    setStatus(text);
    PrintProgress::instance().step(job.progressId, job.page, job.pages, text);
}

std::shared_ptr<PrinterManager::Job> PrinterManager::startJob(const QString &errorPrefix, Action action)
{
    if (cannotPrint())
        return nullptr;
    auto job = std::make_shared<Job>();
    job->errorPrefix = errorPrefix;
    job->action = std::move(action);
    job->wakeHold = wakeLock_ ? wakeLock_->hold() : nullptr;
    job->progressId = PrintProgress::instance().begin([this, running = std::weak_ptr<Job>(job)] {
        if (const std::shared_ptr<Job> cancelled = running.lock(); cancelled && cancelled == job_)
            onCancelPrint();
    });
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
    PrintOutcome outcome = PrintOutcome::printed();
    if (job->failure)
        outcome = *job->failure;
    else if (job->cancelled)
        outcome = PrintOutcome::cancelled();
    else if (job->pageFailed)
        outcome = PrintOutcome::failed(text("failure_print"), false, job->failedPage);
    PrintProgress::instance().end(job->progressId, outcome);
    return outcome;
}

void PrinterManager::failJob(Job &job, const std::exception &error)
{
    // A job that stops on an error says so, not only the log.
    ErrorLog::write(job.errorPrefix + QString::fromUtf8(error.what()));
    report(job, text("failure_print"));
    toast("failure_print");
    job.failure = PrintOutcome::failed(text("failure_print"), true);
}

QFuture<bool> PrinterManager::printPages(std::shared_ptr<Job> job, int count, bool firstPass, PageStart start)
{
    // Several pages are made at once; they go to the printer strictly in order, each after the last one
    // was written.
    const int window = PrintPageBuilder::pagesInFlight();
    // Texts looked up once a pass, not once a page.
    const QString rendering = text("hint_rendering");
    const PrintProgress::PrintingTexts printing;
    std::deque<QFuture<PrintPageBuilder::Page>> making;
    int started = 0;
    for (int index = 0; index < count; ++index) {
        if (job->cancelled)
            co_return false;
        while (started < count && int(making.size()) < window)
            making.push_back(start(started++));
        statusText_ = rendering;
        const QFuture<PrintPageBuilder::Page> next = making.front();
        making.pop_front();
        const PrintPageBuilder::Page built = co_await exclusively(next);
        if (job->cancelled)
            co_return false;
        std::optional<QByteArray> bytes = built.bytes;
        if (built.error) {
            try {
                std::rethrow_exception(built.error);
            } catch (const nubo::NuboException &e) {
                ErrorLog::write(job->errorPrefix + QString::fromUtf8(e.what()));
                bytes.reset();
            }
        }
        if (built.endsJob) {
            // The page cannot be printed: say so rather than end silently.
            report(*job, text("failure_print"));
            toast("failure_print");
            job->failure = PrintOutcome::failed(text("failure_print"), true, job->page + 1);
            co_return false;
        }
        if (!built.failure.isEmpty())
            report(*job, shownFailure(built.failure));
        // The page's write is awaited here, with no coroutine of its own between: a long job resumes once a
        // page, not once for each layer of the write.
        bool ok = false;
        if (startPage(*job, bytes.has_value(), printing.of(index + 1, count))) {
            const bool reachable = connected() && tsplSet_;
            isPrinting_ = true;
            readMark_ = ReadMark::OPERATE_PRINT;
            bool written = false;
            if (reachable) {
                const QFuture<nubo::WroteReporter> writing = send(std::move(*bytes));
                const nubo::WroteReporter sent = co_await exclusively(writing);
                written = wrote(sent, QString::fromUtf8(dataSendErrorPrefix), true);
            }
            ok = pageWritten(job, written, reachable, index, count);
        }
        if (ok && index == 0 && firstPass && !job->actionDone) {
            job->actionDone = true;
            if (job->action)
                job->action();
        }
        if (job->cancelled || job->failure)
            co_return false;
    }
    co_return true;
}

bool PrinterManager::startPage(Job &job, bool made, const QString &printing)
{
    if (job.cancelled)
        return false;
    const int page = ++job.page;
    if (!made) {
        job.pageFailed = true;
        if (job.failedPage == 0)
            job.failedPage = page;
        report(job, text("failure_render"));
        return false;
    }
    report(job, printing);
    return true;
}

bool PrinterManager::pageWritten(const std::shared_ptr<Job> &job, bool written, bool reachable, int index, int count)
{
    if (job_ == job) {
        isPrinting_ = false;
        readMark_ = ReadMark::NONE;
        // A job cancelled during this write held the printer until the write ended.
        if (job->cancelled) {
            job_.reset();
            isRendering_ = false;
        }
    }
    if (written) {
        // The last page reports the whole job: a job with a failed page did not print successfully.
        if (index + 1 == count && !job->cancelled)
            report(*job, text(job->pageFailed ? "failure_print" : "success_print"));
        return true;
    }
    report(*job, text("failure_print"));
    job->failure = reachable ? PrintOutcome::failed(text("failure_command_send"), true, job->page)
                             : PrintOutcome::failed(text("print_disconnect"), false, job->page);
    if (job_ == job)
        onCancelPrint();
    return false;
}

void PrinterManager::onCancelPrint()
{
    if (job_) {
        job_->cancelled = true;
        // The job unwinds once what it awaits is done; the machine may sleep again now.
        job_->wakeHold.reset();
    }
    isCancel_ = true;
    // A page being written goes out whole, and until it has the cancelled job still holds the printer: a
    // new job now would write between its chunks. The write's end lets the printer go.
    if (!isPrinting_) {
        job_.reset();
        isRendering_ = false;
    }
}

QFuture<PrintOutcome> PrinterManager::doPrintTemplate(int columns, int copies, int mirror, Action action,
                                                      QList<PrintBean> pages, double gap, int quarterTurns,
                                                      bool redBlack)
{
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kTemplateErrorPrefix), std::move(action));
    if (!job)
        co_return busy();
    try {
        const DeviceBean device = CurrentPrinter::instance().device();
        const bool twoColour = twoColourOn(device, redBlack);
        if (columns <= 1) {
            const int count = int(pages.size());
            const PageStart start = [=](int i) {
                return PrintPageBuilder::startOnWorker([=] {
                    return PrintPageBuilder::buildItem(device, pages[i], count <= 1 ? copies : 1, i, mirror, quarterTurns,
                                                   twoColour, defaultThreshold);
                });
            };
            job->pages = count;
            co_await printPages(job, count, true, start);
        } else if (!pages.isEmpty()) {
            const QList<int> rows = rowCounts(copies, columns);
            const PageStart start = [=](int k) {
                return PrintPageBuilder::startOnWorker([=] {
                    return PrintPageBuilder::buildColumn(device, columns, {pages.first()}, rows[k], mirror, quarterTurns, gap, twoColour);
                });
            };
            job->pages = int(rows.size());
            co_await printPages(job, int(rows.size()), true, start);
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
    co_return endJob(job);
}

QFuture<PrintOutcome> PrinterManager::doPrintPDF(bool collate, int copies, QList<HomePdfDetailBean> pages, int mirror,
                                                 Action action, int quarterTurns, HomePdfSettingBean settings)
{
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kTemplateErrorPrefix), std::move(action));
    if (!job)
        co_return busy();
    try {
        const DeviceBean device = CurrentPrinter::instance().device();
        const int columns = int(settings.columnCount);
        if (columns <= 1) {
            const int count = int(pages.size());
            const int threshold = settings.printIndex == 2 ? ditheredPdfThreshold : defaultThreshold;
            const int perPage = copiesPerPage(copies, collate);
            const int passes = passCount(copies, collate);
            const PageStart start = [=](int i) {
                return PrintPageBuilder::startOnWorker([=] {
                    const std::optional<PrintBean> label = PrintPageBuilder::pdfLabel(pages[i], settings);
                    if (!label)
                        return PrintPageBuilder::Page{std::nullopt, {}, nullptr, true};
                    return PrintPageBuilder::buildItem(device, *label, perPage, i, mirror, quarterTurns, false, threshold);
                });
            };
            job->pages = passes * count;
            for (int pass = 0; pass < passes; ++pass)
                if (!co_await printPages(job, count, pass == 0, start))
                    break;
        } else {
            const QList<HomePdfDetailBean> list = expandForColumns(pages, copies, collate);
            const QList<int> counts = rowCounts(int(list.size()), columns);
            const PageStart start = [=](int k) {
                return PrintPageBuilder::startOnWorker([=] {
                    QList<PrintBean> row;
                    for (int at : rowIndices(columns, k, counts[k])) {
                        const std::optional<PrintBean> label = PrintPageBuilder::pdfLabel(list[at], settings);
                        if (!label)
                            return PrintPageBuilder::Page{std::nullopt, {}, nullptr, true};
                        row.append(*label);
                    }
                    return PrintPageBuilder::buildColumn(device, columns, row, counts[k], mirror, quarterTurns, settings.column_gap,
                                       false);
                });
            };
            job->pages = int(counts.size());
            co_await printPages(job, int(counts.size()), true, start);
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
    co_return endJob(job);
}

QFuture<PrintOutcome> PrinterManager::doPrintExcel(bool collate, int columns, int copies, QList<WrapperRowBean> rows,
                                                   int mirror, double gap, double labelHeight, double resolution,
                                                   double labelWidth, Action action, int quarterTurns, bool redBlack,
                                                   bool useIndex)
{
    const std::shared_ptr<Job> job = startJob(QString::fromUtf8(kExcelErrorPrefix), std::move(action));
    if (!job)
        co_return busy();
    try {
        // Every page is made for the printer the job started with, whatever is chosen meanwhile.
        const DeviceBean device = CurrentPrinter::instance().device();
        const bool twoColour = twoColourOn(device, redBlack);
        if (columns <= 1) {
            const int count = int(rows.size());
            const int perPage = copiesPerPage(copies, collate);
            const int passes = passCount(copies, collate);
            const PageStart start = [=, this](int i) {
                PrintPageBuilder::RowsPage shape{device,      1,          1,          perPage,    i,         mirror,
                                                 quarterTurns, gap,       labelWidth, labelHeight, resolution,
                                                 twoColour,   useIndex};
                return PrintPageBuilder::rowsPage(shape, {rows[i]}, rowRenderer_);
            };
            job->pages = passes * count;
            for (int pass = 0; pass < passes; ++pass)
                if (!co_await printPages(job, count, pass == 0, start))
                    break;
        } else {
            const QList<WrapperRowBean> list = expandForColumns(rows, copies, collate);
            const QList<int> counts = rowCounts(int(list.size()), columns);
            const PageStart start = [=, this](int k) {
                PrintPageBuilder::RowsPage shape{device,      columns,    counts[k],  1,          k,         mirror,
                                                 quarterTurns, gap,       labelWidth, labelHeight, resolution,
                                                 twoColour,   useIndex};
                return PrintPageBuilder::rowsPage(shape, list.mid(qsizetype(columns) * k, counts[k]), rowRenderer_);
            };
            job->pages = int(counts.size());
            co_await printPages(job, int(counts.size()), true, start);
        }
    } catch (const std::exception &e) {
        failJob(*job, e);
    }
    co_return endJob(job);
}
