// The check of what cannot print over a job's labels, spread over the shared pool in parts, so that a long
// job is neither checked on the UI thread nor by one worker alone; the tally comes back on the event loop of
// the thread that asked, as the serial tally would give it.
#pragma once

#include "label_document/label_print_check.h"

#include <QFuture>

#include <functional>

class ParallelPrintCheck {
public:
    // label(i) for i below count is called on pool threads, several at once: it reads only what nothing
    // changes while the check runs (a snapshot, or documents the caller no longer edits).
    static QFuture<LabelPrintTally> tally(int count, std::function<LabelTemplateStoragePtr(int)> label);
    static QFuture<LabelPrintTally> tally(QList<LabelTemplateStoragePtr> labels);
};
