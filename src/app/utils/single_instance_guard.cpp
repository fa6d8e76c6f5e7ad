#include "app/utils/single_instance_guard.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>

#include <memory>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

// A running instance answers at once; a socket file left by a crashed one refuses at once.
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 3000;
// An argument list is a few paths; anything longer is not from a start of this application.
constexpr qsizetype kMaxMessageBytes = 1 << 20;

// A folder no one but this user can create or replace entries in: a real folder (no link), the user's own,
// that neither group nor others may write in.
bool privateFolder(const QString &path, uid_t user)
{
    struct stat status {};
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == user && (status.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The support folder as one path however it was named: a folder not made yet keeps its cleaned absolute path.
QString canonicalFolder(const QString &folder)
{
    const QFileInfo info(folder);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

// The user of the process at the other end of a connected local socket.
std::optional<uid_t> peerUser(qintptr descriptor)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}

} // namespace

QString SingleInstanceGuard::serverName(const QString &supportFolder, const QString &identity, uid_t user)
{
    // A socket's path is short: the folder goes in as a few bytes of its hash.
    constexpr qsizetype folderHexDigits = 16;
    const QString folder = canonicalFolder(supportFolder);
    const QByteArray hash =
        QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(folderHexDigits);
    const QString name = identity + QLatin1Char('-') + QString::number(user) + QLatin1Char('-') + QLatin1String(hash);
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && privateFolder(runtime, user))
        return QDir(runtime).filePath(name);
    const QString beside = QDir(QDir(folder).filePath(QStringLiteral(".instance-%1").arg(user))).filePath(name);
    // A socket's whole path must fit the address: beside a deep support folder it would not, no instance could
    // listen, and a second start would run on the same database. The user's own private folder in the
    // temporary folder is short, and acquire() refuses it when it is not this user's alone.
    if (QFile::encodeName(beside).size() < qsizetype(sizeof(sockaddr_un::sun_path)))
        return beside;
    return QDir(QDir(QDir::tempPath()).filePath(QStringLiteral("tagwell-%1").arg(user))).filePath(name);
}

SingleInstanceGuard::SingleInstanceGuard(QString name, QObject *parent) : QObject(parent), name_(std::move(name))
{
    // Only this user may hand arguments to this user's instance.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstanceGuard::readConnection);
}

bool SingleInstanceGuard::acquire(const QStringList &arguments)
{
    const QString folder = QFileInfo(name_).path();
    // The folder is made private when it is ours to make; one that anybody else could write in, or that is
    // someone else's, is never used: a socket there could be anyone's.
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!privateFolder(folder, ::geteuid())) {
        qWarning("single-instance guard: %s is not a folder of this user's that only this user can write; "
                 "this start runs as an instance of its own",
                 qUtf8Printable(folder));
        return true;
    }
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (socket.waitForConnected(kConnectMs)) {
        const std::optional<uid_t> peer = peerUser(socket.socketDescriptor());
        if (peer != ::geteuid()) {
            qWarning("single-instance guard: %s is held by user %s, not this one; nothing is handed over and this "
                     "start runs as an instance of its own",
                     qUtf8Printable(name_), peer ? qUtf8Printable(QString::number(*peer)) : "unknown");
            socket.abort();
            return true;
        }
        socket.write(QJsonDocument(QJsonArray::fromStringList(arguments)).toJson(QJsonDocument::Compact));
        socket.waitForBytesWritten(kWriteMs);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(kWriteMs);
        return false;
    }
    // Nobody answers: whatever socket file is left belongs to an instance that ended without removing it.
    QLocalServer::removeServer(name_);
    if (!server_.listen(name_))
        qWarning("single-instance guard cannot listen on %s: %s", qUtf8Printable(name_),
                 qUtf8Printable(server_.errorString()));
    return true;
}

void SingleInstanceGuard::readConnection()
{
    while (QLocalSocket *socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Held by the connections below, which go with the socket.
        auto buffer = std::make_shared<QByteArray>();
        const auto take = [socket, buffer] {
            buffer->append(socket->readAll());
            if (buffer->size() > kMaxMessageBytes) {
                buffer->clear();
                socket->abort();
            }
        };
        connect(socket, &QLocalSocket::readyRead, socket, take);
        // The sender closes after writing, so the list is whole once the connection ends.
        const auto finish = [this, buffer, take] {
            take();
            const QJsonDocument document = QJsonDocument::fromJson(*buffer);
            buffer->clear();
            if (!document.isArray())
                return;
            QStringList arguments;
            for (const QJsonValue &value : document.array())
                arguments.append(value.toString());
            emit secondStart(arguments);
        };
        connect(socket, &QLocalSocket::disconnected, this, finish);
        take();
        if (socket->state() == QLocalSocket::UnconnectedState) {
            finish();
            socket->deleteLater();
        }
    }
}
