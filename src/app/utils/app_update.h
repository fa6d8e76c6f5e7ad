// The update check: asks the server for the latest release and offers it through the update dialog.
#pragma once

#include "app/bean/version_bean.h"

#include <QFuture>
#include <QString>

#include <functional>

class AppUpdate {
public:
    // A silent check asks for "TIP" and "FORCE" releases and offers only a version newer than this one, at
    // most once a day per version when the release asks to be reminded by days; a manual check shows the
    // dialog either way (as "latest" when nothing newer exists) and a failed manual check shows the network
    // error.
    enum class Result { shown, nothingShown, failed };
    static QFuture<Result> check(bool checkTip = true, bool silence = true);
    // The last answer of the server.
    static inline VersionBean latest;
    // True when `candidate` is newer than `current`, dotted parts compared as numbers.
    static bool isNewer(const QString &candidate, const QString &current);
    // What the update dialog is asked to show; the dialog registry installs the hook that shows it.
    struct DialogRequest {
        QString content;
        bool force = false;
        bool manual = false;
        QString link;
        // The dialog shows only the "latest version" message when this is not newer than the application.
        QString version;
    };
    static void setDialogHook(std::function<void(const DialogRequest &)> hook);
};
