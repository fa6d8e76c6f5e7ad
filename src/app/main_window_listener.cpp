/*
 * Holds back the first close of a window until the exit is allowed and an asynchronous stop has
 * ended, then closes it for real. The event filter refuses the close event and hands over to
 * `onWindowClose`, which asks the registered procedure or goes straight to `stopAndClose`. Two
 * flags carry the state: `deciding_` drops repeated requests meanwhile, and `closing_` lets the
 * final close through the filter.
 */
#include "app/main_window_listener.h"

#include "app/utils/app_exit_procedure.h"
#include "app/utils/service_locator.h"
#include "kesql/fkesqlt_manager.h"

#include <QEvent>
#include <QTimer>

#include <exception>

QFuture<void> MainWindowListener::stopSqlManager()
{
    // The optional string is dropped, so a close that delivers one still counts as stopped; an
    // exception skips this step and travels on to the caller's handlers.
    return FkesqltManager::instance().close().then([](const std::optional<QString> &) {});
}

MainWindowListener::MainWindowListener(QWidget *window, StopSql stopSql)
    : QObject(window), window_(window), stopSql_(std::move(stopSql))
{
    window->installEventFilter(this);
}

bool MainWindowListener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == window_ && event->type() == QEvent::Close && !closing_) {
        // The window stays until the exit is decided and the SQL manager has stopped.
        event->ignore();
        onWindowClose();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowListener::onWindowClose()
{
    if (deciding_ || closing_)
        return;
    // Stays set through the question and the stop; a refusal, a cancelled question or the final
    // close clears it.
    deciding_ = true;
    AppExitProcedure *procedure = ServiceLocator::instance().find<AppExitProcedure>();
    if (!procedure) {
        stopAndClose();
        return;
    }
    // The continuation takes the future itself, not a bool, so an exception from the procedure
    // surfaces at `result()` inside the try and counts as a refusal.
    procedure->confirmExit()
        .then(this,
              [this](QFuture<bool> answer) {
                  bool allowed = false;
                  try {
                      allowed = answer.resultCount() > 0 && answer.result();
                  } catch (const std::exception &failure) {
                      qWarning("exit procedure failed: %s", failure.what());
                  }
                  if (allowed) {
                      stopAndClose();
                  } else {
                      deciding_ = false;
                  }
              })
        .onCanceled(this, [this] { deciding_ = false; });
}

void MainWindowListener::stopAndClose()
{
    // Queued: a stop that is already done answers at once, still inside the refused close request, which
    // would swallow a nested close.
    const auto close = [this] {
        QTimer::singleShot(0, this, [this] {
            // Must be set before `close()`, or the filter would refuse this close as well.
            closing_ = true;
            deciding_ = false;
            if (window_)
                window_->close();
        });
    };
    QFuture<void> stopped;
    try {
        stopped = stopSql_();
    } catch (const std::exception &failure) {
        qWarning("stopping the SQL manager failed: %s", failure.what());
        close();
        return;
    }
    // A failed stop does not keep the window open.
    stopped.then(this, close)
        .onFailed(this,
                  [close](const std::exception &failure) {
                      qWarning("stopping the SQL manager failed: %s", failure.what());
                      close();
                  })
        .onFailed(this,
                  [close] {
                      qWarning("stopping the SQL manager failed");
                      close();
                  })
        .onCanceled(this, close);
}
