// The print jobs as the user follows them: how far each has come while it runs, how it ended, and the way
// to stop it. Each PrintJob reports here; the progress panel shows it, and the exit procedure asks it
// whether a job runs.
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
    using Unit = PrintOutcome::Unit;

    struct Job {
        int id = 0;
        // The latest progress text ("Printing label 3 of 200", "Rendering failed"), then the result.
        QString text;
        // Labels (or copies) the printer acknowledged, of all the job prints.
        qint64 done = 0;
        qint64 total = 0;
        Unit unit = Unit::label;
        // Printer pages over every pass.
        int pages = 0;
        // The job could be stopped when it began; it can be now. Once the printer or the library has it all,
        // or a stop was asked for, there is nothing more to stop.
        bool stoppable = false;
        bool cancellable = false;
        bool cancelAsked = false;
        bool handedOver = false;
        std::optional<PrintOutcome> outcome;

        bool running() const { return !outcome.has_value(); }
        // A job of one page shows only its result.
        bool showsProgress() const { return pages > 1; }
    };

    // Ended jobs kept for the panel to show, the oldest let go first.
    static constexpr int kKeptEnded = 8;

    static PrintProgress &instance();
    // A model of its own (tests); the application's is instance().
    PrintProgress() = default;

    // A job begins; `cancel` stops it (none: it cannot be stopped). Gives the job's id.
    int begin(std::function<void()> cancel = {});
    // What the job counts and how many printer pages it has.
    void shape(int id, Unit unit, qint64 total, int pages);
    // How far the job has come: `done` acknowledged, and what it does now.
    void step(int id, qint64 done, const QString &text);
    void setText(int id, const QString &text);
    // The job's pages are all with the printer or the library: Cancel stays in view, disabled.
    void handedOver(int id);
    void end(int id, const PrintOutcome &outcome);
    // Asks the job to stop, once; nothing for a job that ended, was handed over or cannot be stopped.
    void cancel(int id);
    // Lets an ended job go from the list.
    void forget(int id);

    const QList<Job> &jobs() const { return jobs_; }
    std::optional<Job> job(int id) const;
    // The jobs still running, for a question before the application closes.
    QList<Job> running() const;

    // The sentence the user reads when a job ended: "Printed 3 of 3 labels", "Cancelled: 2 of 200 labels
    // sent", "Failed at label 4 of 10: Failed to send command", with the print record's failure after it.
    static QString resultText(const PrintOutcome &outcome);
    // "3 of 200", in the language's digits and grouping.
    static QString countText(qint64 done, qint64 total);
    // The progress text of label (or copy) `at` (1-based) of `total`: "Printing label 918 of 1,000".
    static QString printingText(Unit unit, qint64 at, qint64 total);
    // A number in the language's grouping ("1,000", "1.000").
    static QString number(qint64 value);

signals:
    // Something of the jobs changed: at once when a job begins, is shaped, asked to stop, handed over or
    // ends; for its count and text, once in the turn of the event loop after them.
    void changed();
    // A job ended (the exit procedure waits for this after its cancel).
    void ended(int id, const PrintOutcome &outcome);

private:
    Job *find(int id);
    // A job's start, shape and end are heard at once; how far it came, once a turn of the event loop.
    void changedNow();
    void changedSoon();

    QList<Job> jobs_;
    QHash<int, std::function<void()>> cancels_;
    int nextId_ = 1;
    bool changeQueued_ = false;
};
