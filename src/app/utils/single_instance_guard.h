// Keeps one running instance per support folder: a lock on the folder decides which start runs; a later
// start hands its argument list to the running one over a local socket and ends.
#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <sys/types.h>
#include <sys/un.h>
#include <unistd.h>

class SingleInstanceGuard : public QObject {
    Q_OBJECT
public:
    // The identity every instance shares, so that a second start finds the first.
    static constexpr const char *pipeName = "A0488AD7-D9E4-4632-90CF-ACA24C18B7DB";
    // The longest socket path Qt's local sockets take: the address holds the path with a zero before (for
    // the abstract namespace) and after it.
    static constexpr qsizetype maxSocketPathBytes = qsizetype(sizeof(sockaddr_un::sun_path)) - 2;

    // The places the instance of this support folder may listen on, best first: the user's runtime folder
    // when it is the user's own and closed to others, a folder of the user's own inside the support folder,
    // and a name in the abstract namespace (no path at all, so it always fits). A path that would not fit a
    // socket's address is left out. Each holds the identity, the user and the canonical path of the support
    // folder (one folder however it is reached, through links or "..", is one instance). A later start tries
    // them all: it may see another runtime folder than the running instance did.
    static QStringList serverNames(const QString &supportFolder, const QString &identity = QString::fromLatin1(pipeName),
                                   uid_t user = ::geteuid());
    // The first of serverNames.
    static QString serverName(const QString &supportFolder, const QString &identity = QString::fromLatin1(pipeName),
                              uid_t user = ::geteuid());
    // The folder as one path however it is named; a folder not made yet is resolved through its nearest
    // existing parent, so a link and its target name one folder before either has made it.
    static QString canonicalFolder(const QString &folder);

    explicit SingleInstanceGuard(QString supportFolder, QString identity = QString::fromLatin1(pipeName),
                                 QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // True when this process holds the support folder's lock and runs as its instance: it then listens for
    // later starts. False when this process should end: another instance of this user was given `arguments`,
    // or, with refusal() saying why, the folder is held by an instance this start cannot reach (or the folder
    // cannot be locked at all), and nothing of it may be opened here.
    bool acquire(const QStringList &arguments);
    // Why acquire() ended this start without handing over; empty otherwise.
    const QString &refusal() const { return refusal_; }
    // Where this instance listens for later starts; empty when it could listen nowhere.
    const QString &listeningOn() const { return listening_; }

signals:
    // A later start's argument list, delivered on this object's thread.
    void secondStart(const QStringList &arguments);

private:
    bool lock();
    void listen();
    bool handOver(const QStringList &arguments);
    void readConnection();

    QString folder_;
    QString identity_;
    int lock_ = -1;
    QString refusal_;
    QString listening_;
    QLocalServer server_;
};
