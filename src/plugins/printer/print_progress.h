// The print jobs as the user follows them: how far each has come while it runs, how it ended, and the way
// to stop it. The print roads report here; the progress panel shows it.
#pragma once

#include "plugins/printer/print_outcome.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class PrintProgress : public QObject {
    Q_OBJECT
public:
    struct Job {
        int id = 0;
        // The road's latest progress text ("A total of 200 copies, printing 3 copy", "Rendering failed").
        QString text;
        // The page under way, 1-based, of count; 0 before the first.
        int page = 0;
        int count = 0;
        bool cancellable = false;
        bool cancelAsked = false;
        std::optional<PrintOutcome> outcome;

        bool running() const { return !outcome.has_value(); }
        // A job of one page shows only its result.
        bool showsProgress() const { return count > 1; }
    };

    // Ended jobs kept for the panel to show, the oldest let go first.
    static constexpr int kKeptEnded = 8;

    static PrintProgress &instance();

    // A job begins; `cancel` stops it (none: it cannot be stopped). Gives the job's id.
    int begin(std::function<void()> cancel = {});
    void step(int id, int page, int count, const QString &text);
    void setText(int id, const QString &text);
    // The job's pages are all with the printer: it can no longer be stopped.
    void handedOver(int id);
    void end(int id, const PrintOutcome &outcome);
    // Asks the job to stop, once; nothing for a job that ended or cannot be stopped.
    void cancel(int id);
    // Lets an ended job go from the list.
    void forget(int id);

    const QList<Job> &jobs() const { return jobs_; }
    std::optional<Job> job(int id) const;

    // What the user reads when a job of `count` pages ended: "Printed successfully", "Print failed" with
    // the page it failed on, "Cancelled".
    static QString resultText(const PrintOutcome &outcome, int count);
    // "3 of 200".
    static QString countText(int page, int count);
    // The progress text of page `page` (1-based) of `count`: "A total of 200 copies, printing 3 copy", or
    // "printing" for a job of one page.
    static QString printingText(int page, int count);
    // The same texts of one job, looked up in the language once: a long job reports every page.
    class PrintingTexts {
    public:
        PrintingTexts();
        QString of(int page, int count) const;

    private:
        QString single_, before_, middle_, after_;
    };

signals:
    void changed();

private:
    PrintProgress() = default;
    Job *find(int id);

    QList<Job> jobs_;
    QHash<int, std::function<void()>> cancels_;
    int nextId_ = 1;
};
