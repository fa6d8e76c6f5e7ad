// What the exit asks of the print jobs: whether one runs and how far it has come, stopping it, and hearing
// it end. The exit knows the jobs only through this, so the print road can change behind it.
#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ExitPrintWatch {
public:
    virtual ~ExitPrintWatch() = default;

    // The exit's question about the running job, counting what it counts as far as it has come ("A print is
    // under way: 338 of 1,000 labels printed."); none when no job runs.
    virtual std::optional<QString> runningProgress() const = 0;
    // Asks every running job to stop as its Cancel does; a job past the point of stopping ends by itself.
    virtual void stop() = 0;
    // Completes on the UI thread once no job runs.
    virtual QFuture<void> ended() = 0;
    // Calls `changed` on the UI thread whenever a job moves on, for as long as `context` lives.
    virtual void whenChanged(QObject *context, std::function<void()> changed) = 0;

    // The watch over the application's print jobs.
    static std::unique_ptr<ExitPrintWatch> ofPrintJobs();
};
