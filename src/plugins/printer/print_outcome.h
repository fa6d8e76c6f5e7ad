// How a print job ended: printed, cancelled, or failed with the reason the user is given, and how many of the
// labels (or copies) it asked for came out.
#pragma once

#include <QMetaType>
#include <QString>

struct PrintOutcome {
    enum class Status { printed, cancelled, failed };
    // What a job counts: data rows, serial numbers and PDF pages are labels; one label printed several times
    // prints copies.
    enum class Unit { label, copy };

    Status status = Status::printed;
    // The translated text of why the job failed; empty when it stopped without a word (nothing to print).
    QString reason;
    // The print road has already put the reason in front of the user (a toast), so a caller need not.
    bool shown = false;
    // The label (or copy) the job failed at, 1-based; 0 when the failure is not one label's.
    qint64 page = 0;
    // The labels (or copies) the printer acknowledged or the print library printed, of all the job asked for.
    qint64 done = 0;
    qint64 total = 0;
    Unit unit = Unit::label;
    // Why the print record of a job that printed could not be kept; empty when it was, or none was due.
    QString recordFailure;

    bool ok() const { return status == Status::printed; }

    static PrintOutcome printed() { return {}; }
    static PrintOutcome cancelled()
    {
        PrintOutcome outcome;
        outcome.status = Status::cancelled;
        return outcome;
    }
    static PrintOutcome failed(QString reason, bool shown, qint64 page = 0)
    {
        PrintOutcome outcome;
        outcome.status = Status::failed;
        outcome.reason = std::move(reason);
        outcome.shown = shown;
        outcome.page = page;
        return outcome;
    }
};

Q_DECLARE_METATYPE(PrintOutcome)
