#include "plugins/printer/print_job.h"

#include "app/utils/app_overlay.h"
#include "app/utils/cache/error_log.h"
#include "app/utils/locale_text_util.h"
#include "async/future_await.h"
#include "nubo/nubo_exception.h"
#include "plugins/printer/print_progress.h"
#include "print/new_template_image.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace {

QString jobText(const char *key)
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

} // namespace

std::shared_ptr<PrintJob> PrintJob::start(Options options)
{
    std::shared_ptr<PrintJob> job(new PrintJob(std::move(options)));
    PrintProgress &progress = job->progress();
    job->id_ = progress.begin([weak = std::weak_ptr<PrintJob>(job)] {
        if (const std::shared_ptr<PrintJob> running = weak.lock())
            running->cancel();
    });
    progress.shape(job->id_, job->options_.unit, job->options_.total, job->options_.pages);
    return job;
}

PrintJob::PrintJob(Options options) : options_(std::move(options))
{
    options_.inFlight = std::max(1, options_.inFlight);
    result_.start();
}

PrintProgress &PrintJob::progress() const
{
    return options_.progress ? *options_.progress : PrintProgress::instance();
}

void PrintJob::cancel()
{
    if (cancelled_ || handedOver_ || ended_)
        return;
    cancelled_ = true;
    progress().cancel(id_);
    if (options_.onCancel)
        options_.onCancel();
}

void PrintJob::handOver()
{
    if (handedOver_ || ended_)
        return;
    handedOver_ = true;
    progress().handedOver(id_);
}

void PrintJob::fail(const QString &reason, bool shown, bool atLabel)
{
    if (failure_ || ended_)
        return;
    failure_ = PrintOutcome::failed(reason, shown, atLabel ? labelUnderWay() : 0);
}

qint64 PrintJob::labelUnderWay() const
{
    return std::min(done_ + heldBack_ + 1, std::max<qint64>(options_.total, 1));
}

void PrintJob::setDone(qint64 done)
{
    done_ = std::clamp<qint64>(done, 0, options_.total);
    progress().step(id_, done_, QString());
}

void PrintJob::report(const QString &text)
{
    if (ended_)
        return;
    progress().setText(id_, text);
    if (options_.onText)
        options_.onText(text);
}

PrintOutcome PrintJob::outcome() const
{
    PrintOutcome outcome = PrintOutcome::printed();
    if (failure_)
        outcome = *failure_;
    else if (cancelled_ && !(wroteLast_ && done_ == options_.total))
        outcome = PrintOutcome::cancelled();
    else if (failedAlone_ > 0)
        outcome = PrintOutcome::failed(failedAloneText_, false, failedAlone_);
    outcome.done = done_;
    outcome.total = options_.total;
    outcome.unit = options_.unit;
    if (outcome.ok())
        outcome.recordFailure = recordFailure_;
    return outcome;
}

PrintOutcome PrintJob::finish()
{
    if (endedWith_)
        return *endedWith_;
    endedWith_ = outcome();
    // The last word of the job is its result, whatever it showed last.
    if (options_.onText)
        options_.onText(PrintProgress::resultText(*endedWith_));
    ended_ = true;
    progress().end(id_, *endedWith_);
    result_.addResult(*endedWith_);
    result_.finish();
    return *endedWith_;
}

QFuture<bool> PrintJob::writePage(QByteArray bytes, int index, bool last, const Pass &pass)
{
    const std::shared_ptr<PrintJob> self = shared_from_this();
    report(PrintProgress::printingText(options_.unit, std::min(done_ + 1, options_.total), options_.total));
    // Both roads write through a coroutine that the event loop resumes once the printer or the library took
    // the page: the count goes on inside its return.
    const QFuture<bool> writing = options_.write(std::move(bytes), last);
    const bool written = co_await directly(writing);
    if (!written)
        co_return false;
    done_ = std::min(done_ + (pass.weight ? pass.weight(index) : 1), options_.total);
    progress().step(id_, done_, QString());
    if (last) {
        wroteLast_ = true;
        handOver();
    }
    if (index == 0 && pass.first && !actionDone_) {
        actionDone_ = true;
        if (const std::optional<QString> why = action_())
            recordFailure_ = *why;
    }
    co_return true;
}

QFuture<bool> PrintJob::run(Pass pass)
{
    const std::shared_ptr<PrintJob> self = shared_from_this();
    // Made by the painters themselves when the pass has a mill, which stops as the pass ends.
    const PageMill::Held mill(pass.mill ? pass.mill() : nullptr);
    std::deque<QFuture<Page>> making;
    int started = 0;
    // The newest made page a page stream keeps back, and its index.
    std::optional<QByteArray> held;
    int heldIndex = 0;
    bool going = true;
    for (int index = 0; index < pass.count && going; ++index) {
        if (cancelled_ || failure_)
            break;
        if (!mill)
            while (started < pass.count && int(making.size()) < options_.inFlight)
                making.push_back(pass.start(started++));
        // The job's sentence is made while its first page is drawn: the first sentence of a thread loads the
        // locale's number and plural formats, which the page's own sentence then finds kept.
        if (index == 0)
            PrintProgress::printingText(options_.unit, std::min(done_ + 1, options_.total), options_.total);
        std::optional<Page> made;
        if (mill) {
            // Taken at once when the painters made it ahead, as they mostly do.
            made = mill->take();
            if (!made) {
                co_await exclusively(mill->whenNextMade());
                made = mill->take();
                if (!made)
                    throw FutureCanceled();
            }
        } else {
            const QFuture<Page> next = making.front();
            making.pop_front();
            made = co_await exclusively(next);
        }
        Page page = std::move(*made);
        if (cancelled_ || failure_)
            break;
        // Why a page that ends the job ends it, when it says more than that it failed.
        QString endsWith;
        if (page.error) {
            try {
                std::rethrow_exception(page.error);
            } catch (const nubo::NuboException &e) {
                ErrorLog::write(options_.errorPrefix + QString::fromUtf8(e.what()));
                page.bytes.reset();
            } catch (const NewTemplateImage::ElementNotDrawn &e) {
                // Its error badge would print in its place: the job ends, naming the element.
                ErrorLog::write(options_.errorPrefix + QString::fromUtf8(e.what()));
                page.bytes.reset();
                page.endsJob = true;
                endsWith = jobText("failure_print_element").arg(e.element());
            }
        }
        if (page.endsJob) {
            // The page cannot be printed: say so rather than end silently.
            AppOverlay::toastKey(QStringLiteral("failure_print"));
            fail(endsWith.isEmpty() ? jobText("failure_print") : endsWith, true);
            break;
        }
        if (!page.failure.isEmpty())
            report(shownFailure(page.failure));
        if (!page.bytes) {
            if (failedAlone_ == 0) {
                failedAlone_ = labelUnderWay();
                failedAloneText_ = jobText("failure_render");
            }
            report(jobText("failure_render"));
            continue;
        }
        const bool last = pass.last && index + 1 == pass.count;
        // A page's write is a coroutine of this job's alone: the job goes on inside its return, rather than
        // by a turn of the event loop (and a watcher's events) for every page.
        if (!options_.holdsBack) {
            const QFuture<bool> writing = writePage(std::move(*page.bytes), index, last, pass);
            going = co_await directly(writing);
            continue;
        }
        if (held) {
            const std::optional<QByteArray> previous = std::exchange(held, std::nullopt);
            heldBack_ = 0;
            const QFuture<bool> writing = writePage(*previous, heldIndex, false, pass);
            if (!co_await directly(writing)) {
                going = false;
                continue;
            }
        }
        if (last) {
            const QFuture<bool> writing = writePage(std::move(*page.bytes), index, true, pass);
            going = co_await directly(writing);
            continue;
        }
        held = std::move(page.bytes);
        heldIndex = index;
        heldBack_ = pass.weight ? pass.weight(index) : 1;
    }
    // A stream stopped early, or whose last pages failed alone, ends with the page it kept back, so that the
    // library prints what it was given rather than waiting for a last page that never comes.
    if (held && !wroteLast_) {
        heldBack_ = 0;
        const bool stopped = !going || cancelled_ || failure_;
        const QFuture<bool> writing = writePage(*held, heldIndex, pass.last || stopped, pass);
        going = co_await directly(writing) && going;
    }
    co_return going && !cancelled_ && !failure_;
}
