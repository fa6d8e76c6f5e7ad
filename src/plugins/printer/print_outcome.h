// How a print job ended: printed, cancelled, or failed with the reason the user is given.
#pragma once

#include <QMetaType>
#include <QString>

struct PrintOutcome {
    enum class Status { printed, cancelled, failed };

    Status status = Status::printed;
    // The translated text of why the job failed; empty when it stopped without a word (nothing to print).
    QString reason;
    // The print road has already put the reason in front of the user (a toast), so a caller need not.
    bool shown = false;
    // The 1-based page of the job it failed on; 0 when the failure is not one page's.
    int page = 0;

    bool ok() const { return status == Status::printed; }

    static PrintOutcome printed() { return {}; }
    static PrintOutcome cancelled() { return {Status::cancelled, {}, false, 0}; }
    static PrintOutcome failed(QString reason, bool shown, int page = 0)
    {
        return {Status::failed, std::move(reason), shown, page};
    }
};

Q_DECLARE_METATYPE(PrintOutcome)
