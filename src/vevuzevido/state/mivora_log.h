// The editor's trace of its own steps (undo records, data rows, date patterns): off unless
// QT_LOGGING_RULES="tagwell.editor.debug=true" turns it on, so that editing writes nothing to stderr.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcEditor)
