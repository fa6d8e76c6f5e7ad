// Keeps one running instance per user and support folder: a later start hands its argument list to the
// running one and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <sys/types.h>
#include <unistd.h>

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // The identity every instance shares, so that a second start finds the first.
    static constexpr const char *pipeName = "A0488AD7-D9E4-4632-90CF-ACA24C18B7DB";

    // The local socket's path: the identity, the user and the canonical path of the support folder (one
    // folder however it is reached, through links or "..", is one instance), in a folder only the user can
    // create entries in: the user's runtime folder when it is the user's own and closed to others, else
    // a folder of the user's own inside the support folder.
    static QString serverName(const QString &supportFolder, const QString &identity = QString::fromLatin1(pipeName),
                              uid_t user = ::geteuid());

    explicit SingleInstanceGuard(QString name, QObject *parent = nullptr);

    // True when this process runs as an instance of its own: it then listens for later starts where it
    // safely can. False when another instance of this user answered; it has been given `arguments` and this
    // process should end. A socket of someone else's, or a folder others can write, is reported and never
    // handed anything.
    bool acquire(const QStringList &arguments);

signals:
    // A later start's argument list, delivered on this object's thread.
    void secondStart(const QStringList &arguments);

private:
    void readConnection();

    QString name_;
    QLocalServer server_;
};
