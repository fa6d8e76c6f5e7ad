#include "app/main_window_listener.h"

#include "app/utils/app_exit_procedure.h"
#include "app/utils/service_locator.h"
#include "kesql/fkesqlt_manager.h"

#include <QEvent>
#include <QTimer>

#include <exception>

QFuture<void> MainWindowListener::stopSqlManager()
{
    return FkesqltManager::instance().close().then([](const std::optional<QString> &) {});
}

MainWindowListener::MainWindowListener(QWidget *window, StopSql stopSql)
    : QObject(window), m_window(window), m_stopSql(std::move(stopSql))
{
    window->installEventFilter(this);
}

bool MainWindowListener::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close && !m_closing) {
        // The window stays until the exit is decided and the SQL manager has stopped.
        event->ignore();
        onWindowClose();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void MainWindowListener::onWindowClose()
{
    if (m_deciding || m_closing)
        return;
    m_deciding = true;
    AppExitProcedure *procedure = ServiceLocator::instance().find<AppExitProcedure>();
    if (!procedure) {
        stopAndClose();
        return;
    }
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
                      m_deciding = false;
                  }
              })
        .onCanceled(this, [this] { m_deciding = false; });
}

void MainWindowListener::stopAndClose()
{
    // Queued: a stop that is already done answers at once, still inside the refused close request, which
    // would swallow a nested close.
    const auto close = [this] {
        QTimer::singleShot(0, this, [this] {
            m_closing = true;
            m_deciding = false;
            if (m_window)
                m_window->close();
        });
    };
    QFuture<void> stopped;
    try {
        stopped = m_stopSql();
    } catch (const std::exception &failure) {
        qWarning("stopping the SQL manager failed: %s", failure.what());
        close();
        return;
    }
    // A failed stop does not keep the window open.
    stopped.then(this, [close](QFuture<void> done) {
        try {
            done.waitForFinished();
        } catch (const std::exception &failure) {
            qWarning("stopping the SQL manager failed: %s", failure.what());
        }
        close();
    }).onCanceled(this, close);
}
