// The error log "error.json": the newest failures of printing, connecting and reading, each with the time,
// the application's version and the computer, for the feedback the user sends.
#pragma once

#include "app/bean/error_log_bean.h"

#include <QList>
#include <QString>

class ErrorLog {
public:
    static constexpr int limit = 1000;

    // An entry that cannot be kept goes to the debug output instead, so no caller has more to do with the
    // answer.
    static bool write(const QString &error);
    // Its newest entries, oldest first.
    static QList<ErrorLogDetailBean> read();
};
