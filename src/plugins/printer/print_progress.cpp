/*
 * Keeps a list of print jobs in memory and turns their state into sentences for the user. A job
 * enters through begin, which gives the id that the other calls use, then takes shape, steps and
 * texts until end stores its outcome; after that, reports for it are ignored. The stop callbacks
 * live in a separate hash under the same id, and last only as long as the job can be stopped.
 * Changes of state are signalled immediately, while counts and texts share one queued signal.
 */
#include "plugins/printer/print_progress.h"

#include "app/utils/locale_text_util.h"
#include "app/utils/locale_util.h"
#include "plural_text/plural_text.h"

#include <QMetaMethod>

#include <algorithm>
#include <utility>

namespace {

QString progressText(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

QString unitKey(PrintOutcome::Unit unit, const char *labelKey, const char *copyKey)
{
    return QString::fromLatin1(unit == PrintOutcome::Unit::copy ? copyKey : labelKey);
}

} // namespace

PrintProgress &PrintProgress::instance()
{
    static PrintProgress progress;
    return progress;
}

// With no listener connected nothing is queued and the flag stays unset, so the first change after
// someone connects still gets its signal.
void PrintProgress::changedSoon()
{
    // A job steps a page at a time: whoever follows it hears once a turn of the event loop, however many
    // pages went by in it.
    if (changeQueued_ || !isSignalConnected(QMetaMethod::fromSignal(&PrintProgress::changed)))
        return;
    changeQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The flag may have been cleared by changedNow since this call was queued. Ten steps
            // followed by end then give one immediate signal, and this call emits nothing.
            if (std::exchange(changeQueued_, false))
                emit changed();
        },
        Qt::QueuedConnection);
}

void PrintProgress::changedNow()
{
    changeQueued_ = false;
    emit changed();
}

// The pointer leads into jobs_, so it holds only until the list is appended to or erased from.
PrintProgress::Job *PrintProgress::find(int id)
{
    const auto at = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job &job) { return job.id == id; });
    return at == jobs_.end() ? nullptr : &*at;
}

std::optional<PrintProgress::Job> PrintProgress::job(int id) const
{
    for (const Job &job : jobs_)
        if (job.id == id)
            return job;
    return std::nullopt;
}

QList<PrintProgress::Job> PrintProgress::running() const
{
    QList<Job> list;
    for (const Job &job : jobs_)
        if (job.running())
            list << job;
    return list;
}

int PrintProgress::begin(std::function<void()> cancel)
{
    Job job;
    job.id = nextId_++;
    job.text = progressText("hint_rendering");
    // Both flags start equal, but only cancellable is lowered later; stoppable keeps telling that
    // the job once had a way to stop.
    job.stoppable = job.cancellable = bool(cancel);
    if (cancel)
        cancels_.insert(job.id, std::move(cancel));
    jobs_.append(job);
    changedNow();
    return job.id;
}

void PrintProgress::shape(int id, Unit unit, qint64 total, int pages)
{
    Job *job = find(id);
    if (!job || !job->running())
        return;
    job->unit = unit;
    job->total = total;
    job->pages = pages;
    changedNow();
}

void PrintProgress::step(int id, qint64 done, const QString &text)
{
    Job *job = find(id);
    if (!job || !job->running())
        return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. With a total of 3, a done of 5 is stored as 3; before shape sets a total, it is
    // stored as 0.
    job->done = std::clamp<qint64>(done, 0, std::max<qint64>(job->total, 0));
    if (!text.isEmpty())
        job->text = text;
    changedSoon();
}

void PrintProgress::setText(int id, const QString &text)
{
    Job *job = find(id);
    if (!job || !job->running() || job->text == text)
        return;
    job->text = text;
    changedSoon();
}

void PrintProgress::handedOver(int id)
{
    Job *job = find(id);
    if (!job || !job->running() || job->handedOver)
        return;
    job->handedOver = true;
    job->cancellable = false;
    // Dropping the callback also releases whatever it captured.
    cancels_.remove(id);
    changedNow();
}

void PrintProgress::end(int id, const PrintOutcome &outcome)
{
    Job *job = find(id);
    if (!job || !job->running())
        return;
    // Setting the outcome is what makes running() false, so the count below already includes this
    // job.
    job->outcome = outcome;
    job->text = resultText(outcome);
    job->cancellable = false;
    cancels_.remove(id);
    // The oldest ended jobs go once more than a few are kept: nobody may be there to let them go.
    int ended = int(std::count_if(jobs_.cbegin(), jobs_.cend(), [](const Job &kept) { return !kept.running(); }));
    // Jobs stand in the order they began, and running ones are stepped over. With nine ended jobs,
    // one is erased and eight stay. The job pointer may dangle after this loop, so only id and
    // outcome are used from here.
    for (auto at = jobs_.begin(); ended > kKeptEnded && at != jobs_.end();) {
        if (!at->running()) {
            at = jobs_.erase(at);
            --ended;
        } else {
            ++at;
        }
    }
    changedNow();
    emit this->ended(id, outcome);
}

void PrintProgress::cancel(int id)
{
    Job *job = find(id);
    if (!job || !job->running() || !job->cancellable || job->cancelAsked)
        return;
    job->cancelAsked = true;
    job->cancellable = false;
    // The callback is taken out of the hash and called last, because it may come back into this
    // object and end the job. The flags set above already turn a second cancel away.
    const std::function<void()> stop = cancels_.take(id);
    changedNow();
    if (stop)
        stop();
}

void PrintProgress::forget(int id)
{
    const auto at = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job &job) { return job.id == id; });
    if (at == jobs_.end() || at->running())
        return;
    jobs_.erase(at);
    changedNow();
}

QString PrintProgress::number(qint64 value)
{
    // As the plural sentences write their counts.
    return LocaleTextUtil::number(value);
}

QString PrintProgress::countText(qint64 done, qint64 total)
{
    return progressText("print_progress_count").arg(number(done), number(total));
}

QString PrintProgress::printingText(Unit unit, qint64 at, qint64 total)
{
    // A job asks for one a page with the same total: the sentence around the page's number is made once for
    // the text and the language in force.
    struct Sentence {
        QString pattern;
        qint64 total;
        QString locale;
        QString text;
    };
    // One sentence is kept per thread, so no lock is needed. A change of total, unit wording or
    // language rebuilds it; otherwise only the label's number is filled in.
    thread_local std::optional<Sentence> last;
    const QString pattern = LocaleTextUtil::text(unitKey(unit, "print_printing_label", "print_printing_copy"));
    const QString locale = LocaleUtil::getLocaleCode();
    if (!last || last->total != total || last->pattern != pattern || last->locale != locale)
        last = Sentence{pattern, total, locale, PluralText::format(pattern, total, locale)};
    return last->text.arg(number(at));
}

QString PrintProgress::resultText(const PrintOutcome &outcome)
{
    const Unit unit = outcome.unit;
    QString sentence;
    switch (outcome.status) {
    case PrintOutcome::Status::printed:
        // The total picks the plural form, while done fills the placeholder. A job without a total
        // gets the plain sentence.
        sentence = outcome.total > 0
                       ? LocaleTextUtil::plural(unitKey(unit, "print_printed_label", "print_printed_copy"), outcome.total)
                             .arg(number(outcome.done))
                       : progressText("success_print");
        break;
    case PrintOutcome::Status::cancelled:
        sentence = outcome.total > 0
                       ? LocaleTextUtil::plural(unitKey(unit, "print_cancelled_label", "print_cancelled_copy"),
                                                outcome.total)
                             .arg(number(outcome.done))
                       : progressText("print_cancelled");
        break;
    case PrintOutcome::Status::failed: {
        const QString reason = outcome.reason.isEmpty() ? progressText("failure_print") : outcome.reason;
        // The place of the failure is named only when both the page and the total are known;
        // otherwise the reason stands alone.
        if (outcome.page > 0 && outcome.total > 0)
            sentence = LocaleTextUtil::plural(unitKey(unit, "print_failed_label", "print_failed_copy"), outcome.total)
                           .arg(number(outcome.page), reason);
        else
            sentence = reason;
        break;
    }
    }
    // This wraps whichever sentence was chosen above, so a record failure is reported after a
    // printed job as well as a failed one.
    if (!outcome.recordFailure.isEmpty())
        sentence = progressText("print_record_not_kept").arg(sentence, outcome.recordFailure);
    return sentence;
}
