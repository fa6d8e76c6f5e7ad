#include "plugins/printer/print_progress.h"

#include "app/utils/locale_text_util.h"

#include <algorithm>

namespace {

QString progressText(const char *key)
{
    return LocaleTextUtil::text(QString::fromLatin1(key));
}

} // namespace

PrintProgress &PrintProgress::instance()
{
    static PrintProgress progress;
    return progress;
}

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

int PrintProgress::begin(std::function<void()> cancel)
{
    Job job;
    job.id = nextId_++;
    job.text = progressText("hint_rendering");
    job.cancellable = bool(cancel);
    if (cancel)
        cancels_.insert(job.id, std::move(cancel));
    jobs_.append(job);
    emit changed();
    return job.id;
}

void PrintProgress::step(int id, int page, int count, const QString &text)
{
    Job *job = find(id);
    if (!job || !job->running())
        return;
    job->page = page;
    job->count = count;
    job->text = text;
    emit changed();
}

void PrintProgress::setText(int id, const QString &text)
{
    Job *job = find(id);
    if (!job || !job->running() || job->text == text)
        return;
    job->text = text;
    emit changed();
}

void PrintProgress::handedOver(int id)
{
    Job *job = find(id);
    if (!job || !job->running() || !job->cancellable)
        return;
    job->cancellable = false;
    cancels_.remove(id);
    emit changed();
}

void PrintProgress::end(int id, const PrintOutcome &outcome)
{
    Job *job = find(id);
    if (!job || !job->running())
        return;
    job->outcome = outcome;
    job->text = resultText(outcome, job->count);
    cancels_.remove(id);
    // The oldest ended jobs go once more than a few are kept: nobody may be there to let them go.
    int ended = int(std::count_if(jobs_.cbegin(), jobs_.cend(), [](const Job &kept) { return !kept.running(); }));
    for (auto at = jobs_.begin(); ended > kKeptEnded && at != jobs_.end();) {
        if (!at->running()) {
            at = jobs_.erase(at);
            --ended;
        } else {
            ++at;
        }
    }
    emit changed();
}

void PrintProgress::cancel(int id)
{
    Job *job = find(id);
    if (!job || !job->running() || !job->cancellable || job->cancelAsked)
        return;
    job->cancelAsked = true;
    const std::function<void()> stop = cancels_.value(id);
    emit changed();
    if (stop)
        stop();
}

void PrintProgress::forget(int id)
{
    const auto at = std::find_if(jobs_.begin(), jobs_.end(), [id](const Job &job) { return job.id == id; });
    if (at == jobs_.end() || at->running())
        return;
    jobs_.erase(at);
    emit changed();
}

QString PrintProgress::resultText(const PrintOutcome &outcome, int count)
{
    switch (outcome.status) {
    case PrintOutcome::Status::printed:
        return progressText("success_print");
    case PrintOutcome::Status::cancelled:
        return progressText("print_cancelled");
    case PrintOutcome::Status::failed:
        break;
    }
    if (outcome.page > 0 && count > 1)
        return progressText("failure_print_page").arg(countText(outcome.page, count));
    return progressText("failure_print");
}

QString PrintProgress::countText(int page, int count)
{
    return progressText("print_progress_count").arg(page).arg(count);
}

QString PrintProgress::printingText(int page, int count)
{
    return PrintingTexts().of(page, count);
}

PrintProgress::PrintingTexts::PrintingTexts()
    : single_(progressText("print_printing")), before_(progressText("hint_printing0")),
      middle_(progressText("hint_printing1")), after_(progressText("hint_printing2"))
{
}

QString PrintProgress::PrintingTexts::of(int page, int count) const
{
    if (count <= 1)
        return single_;
    return before_ + QString::number(count) + middle_ + QString::number(page) + after_;
}
