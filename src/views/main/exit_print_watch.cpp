#include "views/main/exit_print_watch.h"

#include "app/utils/locale_text_util.h"
#include "plugins/printer/print_progress.h"

#include <QCoreApplication>
#include <QPromise>

#include <memory>

namespace {

bool anyRunning()
{
    for (const PrintProgress::Job &job : PrintProgress::instance().jobs()) {
        if (job.running())
            return true;
    }
    return false;
}

class PrintJobsWatch final : public ExitPrintWatch {
public:
    std::optional<QString> runningProgress() const override
    {
        for (const PrintProgress::Job &job : PrintProgress::instance().jobs()) {
            if (job.running()) {
                const char *key = job.unit == PrintOutcome::Unit::copy ? "hint_exit_printing_copy"
                                                                       : "hint_exit_printing_label";
                return LocaleTextUtil::plural(key, job.total).arg(PrintProgress::number(job.done));
            }
        }
        return std::nullopt;
    }

    void stop() override
    {
        QList<int> running;
        for (const PrintProgress::Job &job : PrintProgress::instance().jobs()) {
            if (job.running())
                running << job.id;
        }
        for (int id : running)
            PrintProgress::instance().cancel(id);
    }

    QFuture<void> ended() override
    {
        auto promise = std::make_shared<QPromise<void>>();
        promise->start();
        if (!anyRunning()) {
            promise->finish();
            return promise->future();
        }
        auto heard = std::make_shared<QMetaObject::Connection>();
        *heard = QObject::connect(&PrintProgress::instance(), &PrintProgress::changed, QCoreApplication::instance(),
                                  [promise, heard] {
                                      if (anyRunning())
                                          return;
                                      QObject::disconnect(*heard);
                                      promise->finish();
                                  });
        return promise->future();
    }

    void whenChanged(QObject *context, std::function<void()> changed) override
    {
        QObject::connect(&PrintProgress::instance(), &PrintProgress::changed, context, std::move(changed));
    }
};

} // namespace

std::unique_ptr<ExitPrintWatch> ExitPrintWatch::ofPrintJobs()
{
    return std::make_unique<PrintJobsWatch>();
}
