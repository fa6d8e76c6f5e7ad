// Keeps one running instance per user: a later start hands its argument list to the running one and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // The identity every instance shares, so that a second start finds the first.
    static constexpr const char *pipeName = "A0488AD7-D9E4-4632-90CF-ACA24C18B7DB";

    // The local socket name: the identity, the user's name and the folder that holds the support folder
    // ("--data DIR", else the XDG data home), so that two users of one machine, and two support folders of
    // one user, each get their own instance.
    static QString serverName(const QString &dataFolder, const QString &identity = QString::fromLatin1(pipeName));

    explicit SingleInstanceGuard(QString name, QObject *parent = nullptr);

    // True when this process is the only instance: it then listens for later starts. False when another
    // instance answered; it has been given `arguments` and this process should end.
    bool acquire(const QStringList &arguments);

signals:
    // A later start's argument list, delivered on this object's thread.
    void secondStart(const QStringList &arguments);

private:
    void readConnection();

    QString name_;
    QLocalServer server_;
};
