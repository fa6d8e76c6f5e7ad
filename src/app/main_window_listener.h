// Answers the system's request to close the window: the main window's exit procedure decides first when
// one is registered; once the exit is allowed the SQL manager is stopped and the window closes.
#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class MainWindowListener : public QObject {
    Q_OBJECT
public:
    using StopSql = std::function<QFuture<void>()>;

    // Stops the application's SQL data-source manager.
    static QFuture<void> stopSqlManager();

    // Watches the window's close requests; `stopSql` is replaced in tests.
    explicit MainWindowListener(QWidget *window, StopSql stopSql = stopSqlManager);

    // The close as the system requests it; a request while one is being decided is dropped.
    void onWindowClose();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void stopAndClose();

    QPointer<QWidget> window_;
    StopSql stopSql_;
    bool deciding_ = false;
    bool closing_ = false;
};
