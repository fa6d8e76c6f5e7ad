// The main window's exit procedure as the window's close handling asks it; the main window registers its
// implementation in the service locator (borrowed) while it exists.
#pragma once

#include <QFuture>

class AppExitProcedure {
public:
    virtual ~AppExitProcedure() = default;

    // Deals with the unsaved labels and asks whether to exit; true when the application may end. It
    // neither stops the SQL manager nor closes the window: the close handling does both afterwards.
    virtual QFuture<bool> confirmExit() = 0;
};
