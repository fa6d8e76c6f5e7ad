// The exit procedure: no label closes with unsaved changes without the user being asked, the exit is
// confirmed, the local SQL server is stopped and the window closed.
#pragma once

#include <QFuture>
#include <QString>

#include <functional>
#include <optional>

class TemplateTabPage;

class AppChannel {
public:
    // How long the selected unsaved label shows before the question about it.
    static constexpr int kSaveTipDelayMs = 200;

    // Asks about every unsaved label in tab order, then for confirmation, then stops the local SQL server
    // and closes the window; completes when the window was closed or the user stopped. Never fails.
    static QFuture<void> onExitApp();
    // The questions alone: true when the user chose to exit. A call while the questions are under way
    // joins them, so a second close request asks nothing twice.
    static QFuture<bool> confirmExit();
    // Stops the local SQL server and closes the window without asking, for a caller that asked already.
    static QFuture<void> closeApp();
    // Asks whether to save the page: true when it was closed or a save was tried, false when the question
    // was dismissed.
    static QFuture<bool> showSaveTip(TemplateTabPage *page);

    // True only while the confirmed exit closes the window: the window lets its own close request
    // through then, and otherwise runs the procedure first.
    static bool isClosing();

    // What stops the local SQL server and what closes the window; tests put their own in place.
    using StopServer = std::function<QFuture<std::optional<QString>>()>;
    static void setStopServer(StopServer stop);
    static void setCloseWindow(std::function<void()> close);
};
