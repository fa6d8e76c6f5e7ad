// The exit procedure: no label closes with unsaved changes without the user being asked, the exit is
// confirmed (with the choice to wait for or stop a running print), the local SQL server is stopped and the
// window closed. Cancelling at any question keeps every label open.
#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ExitPrintWatch;
class TemplateTabPage;

class AppChannel {
public:
    // How long the selected unsaved label shows before the question about it.
    static constexpr int kSaveTipDelayMs = 200;

    // Asks about every unsaved label in tab order, then for confirmation (about the running print when one
    // runs), then stops the local SQL server and closes the window; completes when the window was closed or
    // the user stopped. Never fails.
    static QFuture<void> onExitApp();
    // The questions alone: true when the user chose to exit. A call while the questions are under way
    // joins them, so a second close request asks nothing twice.
    static QFuture<bool> confirmExit();
    // Stops the local SQL server and closes the window without asking, for a caller that asked already.
    static QFuture<void> closeApp();
    // Asks whether to save the page ("Save", "Don't save", "Cancel"): true when a save was tried or the
    // label is to close unsaved with the window, false on "Cancel" or a dismissed question. The tab stays
    // open either way until the window closes.
    static QFuture<bool> showSaveTip(TemplateTabPage *page);

    // True only while the confirmed exit closes the window: the window lets its own close request
    // through then, and otherwise runs the procedure first.
    static bool isClosing();

    // What stops the local SQL server and what closes the window; tests put their own in place.
    using StopServer = std::function<QFuture<std::optional<QString>>()>;
    static void setStopServer(StopServer stop);
    static void setCloseWindow(std::function<void()> close);
    // What tells of the running print jobs; none puts the application's own back.
    static void setPrintWatch(std::unique_ptr<ExitPrintWatch> watch);
};
