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

    bool ok() const { return status == Status::printed; }

    static PrintOutcome printed() { return {}; }
    static PrintOutcome cancelled() { return {Status::cancelled, {}, false}; }
    static PrintOutcome failed(QString reason, bool shown) { return {Status::failed, std::move(reason), shown}; }
};

Q_DECLARE_METATYPE(PrintOutcome)
